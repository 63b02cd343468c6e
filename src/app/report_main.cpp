// cheesepot-report: surveys every stage of the level file and writes the stage report.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "app/StageReport.h"
#include "app/StageSolver.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageSolutions.h"

namespace {
constexpr const char* USAGE =
    "usage: cheesepot-report [--out FILE.md] [--levels FILE] [--solutions DIR] [--stages LIST] [--budget SECONDS] "
    "[--threads N] [--seed N] [--nudges N]";

int Fail(const std::string& why) {
    std::fprintf(stderr, "cheesepot-report: %s (%s)\n", why.c_str(), USAGE);
    return 2;
}

// "1-5,8,12-": stage numbers and ranges (an open end runs to the last stage).
std::optional<std::set<int>> ParseStageList(const std::string& text, int last) {
    std::set<int> stages;
    for (auto& piece : engine::Split(text, ',')) {
        auto dash = piece.find('-');
        auto from = engine::ParseInt(engine::Trim(piece.substr(0, dash)));
        if (!from || *from < 1) return std::nullopt;
        int to = *from;
        if (dash != std::string::npos) {
            auto tail = engine::Trim(piece.substr(dash + 1));
            auto parsed = tail.empty() ? std::optional<int>(last) : engine::ParseInt(tail);
            if (!parsed || *parsed < *from) return std::nullopt;
            to = *parsed;
        }
        for (int s = *from; s <= to; ++s) stages.insert(s);
    }
    return stages;
}
}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::Consts::DeclareStoreTypes();
    cheesepot::SurveyOptions survey;
    survey.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::filesystem::path out = "docs/stages.md";
    std::filesystem::path solutionFolder = cheesepot::RecordedSolutionFolder();
    std::string stageList;
    std::string command = "cheesepot-report";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts(USAGE);
            return 0;
        }
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        if (!value) return Fail("missing value after " + arg);
        if (arg != "--out") command += " " + arg + " " + value;
        if (arg == "--out") {
            out = value;
        } else if (arg == "--levels") {
            if (!std::filesystem::is_regular_file(value)) return Fail(std::string("no level file \"") + value + "\"");
            survey.levelsFile = std::filesystem::absolute(value);
        } else if (arg == "--solutions") {
            solutionFolder = value;
        } else if (arg == "--stages") {
            stageList = value;
        } else if (auto search = cheesepot::ReadSearchArgument(arg, value, survey.budgetSeconds, survey.threads,
                                                               survey.seed);
                   search.taken) {
            if (!search.error.empty()) return Fail(search.error);
        } else if (arg == "--nudges") {
            auto nudges = engine::ParseUnsigned(value);
            if (!nudges || *nudges < 1 || *nudges > 4096) return Fail(std::string("bad nudge count \"") + value + "\"");
            survey.nudges = static_cast<int>(*nudges);
        } else {
            return Fail("unknown argument " + arg);
        }
    }
    engine::Log::SetEcho(false, false);

    if (survey.levelsFile) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, *survey.levelsFile);
    auto text = engine::Resources::LoadText(cheesepot::LevelManager::LevelResourcePath);
    engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, {});
    if (!text) return Fail("the level file cannot be read: " + text.ErrorText());
    auto records = cheesepot::LevelFile::ParseAll(*text);
    if (records.empty()) return Fail("the level file has no stage");
    std::sort(records.begin(), records.end(), [](auto& a, auto& b) { return a.levelNumber < b.levelNumber; });
    if (!stageList.empty()) {
        auto wanted = ParseStageList(stageList, records.back().levelNumber);
        if (!wanted) return Fail("bad stage list \"" + stageList + "\"");
        std::erase_if(records, [&](const cheesepot::LevelData& r) { return !wanted->count(r.levelNumber); });
        if (records.empty()) return Fail("no stage of the list \"" + stageList + "\" is in the level file");
    }
    auto solutions = cheesepot::LoadRecordedSolutions(solutionFolder);
    if (!solutions) return Fail(solutions.ErrorText());

    survey.thumbnailFolder = out.parent_path() / "stages";
    survey.thumbnailLink = "stages";

    // The thumbnails and the opening comparison are played here, on a data folder of their own.
    std::string scratch = (std::filesystem::temp_directory_path() / "cheesepot-report-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "cheesepot-report: no scratch folder: %s\n", std::strerror(errno));
        return 1;
    }
    engine::Paths::SetPersistentDataPath(scratch);
    engine::Settings::UseFile(std::filesystem::path(scratch) / engine::Settings::FILE_NAME);

    std::vector<cheesepot::StageFindings> findings;
    for (auto& record : records) {
        std::fprintf(stderr, "cheesepot-report: stage %d\n", record.levelNumber);
        std::optional<std::vector<cheesepot::ScriptedSwipe>> solution;
        if (auto found = solutions->find(record.levelNumber); found != solutions->end()) solution = found->second.swipes;
        findings.push_back(cheesepot::SurveyStage(record, solution, survey));
    }
    for (auto& stage : findings) cheesepot::LookAtStage(stage, survey);
    engine::Settings::UseFile({});
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    cheesepot::ReportHeading heading;
    heading.levelsName = survey.levelsFile ? survey.levelsFile->filename().string() : "the game's level file";
    heading.command = command;
    heading.budgetSeconds = survey.budgetSeconds;
    heading.threads = survey.threads;
    heading.seed = survey.seed;
    heading.nudges = survey.nudges;
    if (auto written = engine::WriteFileAtomically(out, cheesepot::WriteStageReport(findings, heading)); !written) {
        std::fprintf(stderr, "cheesepot-report: %s was not written: %s\n", out.string().c_str(),
                     written.ErrorText().c_str());
        return 1;
    }
    std::fprintf(stderr, "cheesepot-report: wrote %s\n", out.string().c_str());
    return 0;
}
