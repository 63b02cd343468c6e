// cheesepot-levelpot LEVELFILE NAME [OWNADS NAME]: prints the texts the asset files show the
// player as gettext catalog entries, for the translation template: each stage's opening and
// tutorial texts (and a score text that is more than its numbers) in stage order, then the titles
// of the cross-promotion records. NAME is the file as the entries name it. A file that does not
// read, or an entry of it, is refused with exit 1.
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"

namespace {
// The text as a catalog string, one line of the entry a line of the text.
std::string Quoted(const std::string& text) {
    std::vector<std::string> lines{""};
    for (char c : text) {
        if (c == '\\') lines.back() += "\\\\";
        else if (c == '"') lines.back() += "\\\"";
        else if (c == '\t') lines.back() += "\\t";
        else if (c == '\r') continue;
        else if (c == '\n') {
            lines.back() += "\\n";
            lines.emplace_back();
        } else lines.back() += c;
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (lines.size() == 1) return "\"" + lines[0] + "\"";
    std::string out = "\"\"";
    for (const std::string& line : lines) out += "\n\"" + line + "\"";
    return out;
}

bool OnlyNumbers(const std::string& text) {
    return text.find_first_not_of("0123456789, ") == std::string::npos;
}
int ListTexts(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: cheesepot-levelpot LEVELFILE NAME [OWNADS NAME]\n");
        return 2;
    }
    const std::string name = argv[2];
    auto text = engine::ReadTextFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "cheesepot-levelpot: %s\n", text.ErrorText().c_str());
        return 1;
    }
    // Each text once, where it first appears, with every place it is shown.
    std::vector<std::pair<std::string, std::string>> order;  // the text and its file
    std::map<std::string, std::vector<std::string>> places;
    auto addIn = [&](const std::string& file, const std::string& message, const std::string& place) {
        if (message.empty()) return;
        auto [at, added] = places.try_emplace(message);
        if (added) order.emplace_back(message, file);
        at->second.push_back(place);
    };
    auto add = [&](const std::string& message, const std::string& place) { addIn(name, message, place); };
    const auto entries = cheesepot::LevelFile::SplitEntries(*text);
    for (size_t i = 0; i < entries.size(); ++i) {
        auto record = cheesepot::LevelFile::ParseEntry(entries[i]);
        if (!record) {
            std::fprintf(stderr, "cheesepot-levelpot: %s: entry %zu: %s\n", argv[1], i + 1, record.ErrorText().c_str());
            return 1;
        }
        const std::string stage = engine::Format("stage {0}", record->levelNumber);
        add(record->openningText, stage + " opening");
        add(record->tutorialText.value_or(""), stage + " tutorial");
        if (!OnlyNumbers(record->scoreString.value_or(""))) add(*record->scoreString, stage + " score");
    }
    if (argc == 5) {
        auto ads = engine::ReadTextFile(argv[3]);
        const nlohmann::json root = ads ? nlohmann::json::parse(*ads, nullptr, false) : nlohmann::json();
        if (!root.is_object() || !root.contains("ads") || !root["ads"].is_array()) {
            std::fprintf(stderr, "cheesepot-levelpot: %s: %s\n", argv[3],
                         ads ? "not an object with an \"ads\" list" : ads.ErrorText().c_str());
            return 1;
        }
        int n = 0;
        for (const nlohmann::json& ad : root["ads"]) {
            ++n;
            if (ad.is_object() && ad.contains("title") && ad["title"].is_string())
                addIn(argv[4], ad["title"].get<std::string>(), engine::Format("cross-promotion {0} title", n));
        }
    }
    for (const auto& [message, file] : order) {
        std::string shown;
        for (const std::string& place : places[message]) shown += (shown.empty() ? "" : ", ") + place;
        std::printf("#. %s\n#: %s\nmsgid %s\nmsgstr \"\"\n\n", shown.c_str(), file.c_str(), Quoted(message).c_str());
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return ListTexts(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "cheesepot-levelpot: %s\n", failure.what());
        return 1;
    }
}
