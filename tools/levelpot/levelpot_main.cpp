// cheesepot-levelpot FILE [NAME]: prints the texts a level file shows the player (each stage's
// opening and tutorial texts, and a score text that is more than its numbers) as gettext catalog
// entries, in stage order, for the translation template. NAME is the file as the entries name it
// (FILE by default). A file that does not read, or an entry of it, is refused with exit 1.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: cheesepot-levelpot FILE [NAME]\n");
        return 2;
    }
    const std::string name = argc == 3 ? argv[2] : argv[1];
    auto text = engine::ReadTextFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "cheesepot-levelpot: %s\n", text.ErrorText().c_str());
        return 1;
    }
    // Each text once, where it first appears, with every place it is shown.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> places;
    auto add = [&](const std::string& message, const std::string& place) {
        if (message.empty()) return;
        auto [at, added] = places.try_emplace(message);
        if (added) order.push_back(message);
        at->second.push_back(place);
    };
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
    for (const std::string& message : order) {
        std::string shown;
        for (const std::string& place : places[message]) shown += (shown.empty() ? "" : ", ") + place;
        std::printf("#. %s\n#: %s\nmsgid %s\nmsgstr \"\"\n\n", shown.c_str(), name.c_str(), Quoted(message).c_str());
    }
    return 0;
}
