// cheesepot-levelfmt FILE: rewrites a level file in the game's own compact format (one record per
// line, every key, keys in order, shortest float text). Entries that do not read are reported
// and the file is left untouched. A symbolic link is followed and its target rewritten; anything
// but a regular file (a folder, a FIFO, a device) is refused before it is opened.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc != 2) {
        std::fprintf(stderr, "usage: cheesepot-levelfmt FILE\n");
        return 2;
    }
    // The rewrite holds the level file's lock, as the editor's writes do, so neither loses the
    // other's records; a link's target is rewritten, atomically.
    const std::filesystem::path file = argv[1];
    size_t written = 0;
    auto updated = engine::UpdateFileLocked(file, [&](const std::optional<std::string>& text) -> engine::Result<std::string> {
        if (!text) return engine::Error{file.string() + ": No such file or directory"};
        auto entries = cheesepot::LevelFile::SplitEntries(*text);
        std::vector<cheesepot::LevelData> records;
        for (size_t i = 0; i < entries.size(); ++i) {
            auto record = cheesepot::LevelFile::ParseEntry(entries[i]);
            if (!record) return engine::Error{engine::Format("entry {0}: {1}", i + 1, record.ErrorText())};
            records.push_back(std::move(record).Value());
        }
        written = records.size();
        return cheesepot::LevelFile::WriteFile(records);
    });
    if (!updated) {
        std::fprintf(stderr, "cheesepot-levelfmt: %s\n", updated.ErrorText().c_str());
        return 1;
    }
    std::printf("%zu records written to %s\n", written, argv[1]);
    return 0;
}
