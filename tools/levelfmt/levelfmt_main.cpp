// cheesepot-levelfmt FILE: rewrites a level file in the game's own compact format (one record per
// line, every key, keys in order, shortest float text). Entries that do not read are reported
// and the file is left untouched. A symbolic link is followed and its target rewritten; anything
// but a regular file (a folder, a FIFO, a device) is refused before it is opened.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc != 2) {
        std::fprintf(stderr, "usage: cheesepot-levelfmt FILE\n");
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "cheesepot-levelfmt: %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::fprintf(stderr, "cheesepot-levelfmt: %s is not a regular file; nothing written\n", argv[1]);
        return 1;
    }
    auto text = engine::ReadTextFile(file);
    if (!text) {
        std::fprintf(stderr, "cheesepot-levelfmt: %s\n", text.ErrorText().c_str());
        return 1;
    }
    auto entries = cheesepot::LevelFile::SplitEntries(*text);
    std::vector<cheesepot::LevelData> records;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto record = cheesepot::LevelFile::ParseEntry(entries[i]);
        if (!record) {
            std::fprintf(stderr, "cheesepot-levelfmt: entry %zu: %s\n", i + 1, record.ErrorText().c_str());
            return 1;
        }
        records.push_back(std::move(record).Value());
    }
    if (auto written = engine::WriteFileAtomically(file, cheesepot::LevelFile::WriteFile(records)); !written) {
        std::fprintf(stderr, "cheesepot-levelfmt: %s\n", written.ErrorText().c_str());
        return 1;
    }
    std::printf("%zu records written to %s\n", records.size(), argv[1]);
    return 0;
}
