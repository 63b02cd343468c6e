// cheesepot-report: surveys every stage of the level file and writes the stage report.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <system_error>

#include "app/StageReport.h"
#include "app/SolverWorkers.h"
#include "app/StageSolver.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Cores.h"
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
// "1-5,8,12-": stage numbers and ranges (an open end runs to the last stage).
std::optional<std::set<int>> ParseStageList(const std::string& text, int last) {
    // A set, so overlapping pieces merge: with last = 7, "1-3,2,5-" gives 1, 2, 3, 5, 6 and 7.
    std::set<int> stages;
    for (auto& piece : engine::Split(text, ',')) {
        auto dash = piece.find('-');
        // Without a dash, find returns npos and substr takes the whole piece, so a plain number
        // needs no case of its own.
        auto from = engine::ParseInt(engine::Trim(piece.substr(0, dash)));
        if (!from || *from < 1) return std::nullopt;
        int to = *from;
        if (dash != std::string::npos) {
            auto tail = engine::Trim(piece.substr(dash + 1));
            // An open end stands for last, so with last = 12 the piece "8-" runs from 8 to 12.
            // "15-" would run backwards, and like any backward range it makes the whole list
            // invalid. A plain 15 is accepted, but it matches no record later.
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
    // Comes first, so that a process started as a solver worker serves its jobs and leaves with
    // that exit code before any of the report's own setup or option parsing.
    if (auto worker = cheesepot::ServeIfSolverWorker(argc, argv)) return *worker;
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::Consts::DeclareStoreTypes();
    cheesepot::SurveyOptions survey;
    // The values set from here to the parser are the defaults; the options below are bound to the
    // same variables and overwrite them when given.
    survey.threads = engine::UsableCores();
    std::string outFile = "docs/stages.md";
    std::string solutionFolder = cheesepot::RecordedSolutionFolder().string();
    std::string stageList;
    engine::CommandLine commandLine("cheesepot-report",
                                    "Surveys every stage of the level file and writes the stage report with its thumbnails.",
                                    CHEESEPOT_VERSION);
    commandLine.AddText("--out", outFile, "the report (docs/stages.md); its thumbnails go to stages/ beside it", true)
        ->type_name("FILE.md");
    cheesepot::AddLevelsOption(commandLine, survey.levelsFile);
    commandLine.AddText("--solutions", solutionFolder, "the recorded solutions (the game's, assets/Solutions)", true)
        ->type_name("DIR");
    commandLine.AddText("--stages", stageList, "the stages to survey: numbers and ranges, as 1-5,8,12-", true)
        ->type_name("LIST");
    cheesepot::AddSearchOptions(commandLine, survey.budgetSeconds, survey.threads, survey.seed);
    commandLine.AddCount("--nudges", survey.nudges, 1, 4096, "nudged plays of each solution");
    commandLine.AddCount("--effort-seeds", survey.effortSeeds, 0, 64,
                         "seeds of the solver's effort to its first three stars (0: none measured)");
    if (auto stop = commandLine.Parse(argc, argv)) return *stop;
    const std::filesystem::path out = outFile;
    // Made absolute, so that the path means the same file whatever the working directory of the
    // code that opens it later.
    if (survey.levelsFile) survey.levelsFile = std::filesystem::absolute(*survey.levelsFile);
    // The report's heading repeats the command, without --out.
    std::string command = "cheesepot-report";
    // Drops --out in both its forms: "--out a.md" loses two arguments, "--out=a.md" one. So
    // "--stages 1-5 --out a.md" leaves "cheesepot-report --stages 1-5", and the heading does not
    // depend on where the report goes.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out") {
            ++i;
        } else if (arg.rfind("--out=", 0) != 0) {
            command += " " + arg;
        }
    }
    engine::Log::SetEcho(false, false);

    // The override is in place just for this one read. It is reset before the result is checked,
    // so a failed read does not leave it behind either. The survey gets the file through
    // survey.levelsFile instead.
    if (survey.levelsFile) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, *survey.levelsFile);
    auto text = engine::Resources::LoadText(cheesepot::LevelManager::LevelResourcePath);
    engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, {});
    if (!text) return commandLine.Fail("the level file cannot be read: " + text.ErrorText());
    auto records = cheesepot::LevelFile::ParseAll(*text);
    if (records.empty()) return commandLine.Fail("the level file has no stage");
    // Order matters twice: records.back() must hold the highest stage number, which is where an
    // open range ends, and the findings are gathered in this order.
    std::sort(records.begin(), records.end(), [](auto& a, auto& b) { return a.levelNumber < b.levelNumber; });
    if (!stageList.empty()) {
        auto wanted = ParseStageList(stageList, records.back().levelNumber);
        if (!wanted) return commandLine.Fail("bad stage list \"" + stageList + "\"");
        // Listed numbers that the file does not have are passed over; it is an error only when no
        // record is left.
        std::erase_if(records, [&](const cheesepot::LevelData& r) { return !wanted->count(r.levelNumber); });
        if (records.empty()) return commandLine.Fail("no stage of the list \"" + stageList + "\" is in the level file");
    }
    auto solutions = cheesepot::LoadRecordedSolutions(solutionFolder);
    if (!solutions) return commandLine.Fail(solutions.ErrorText());

    // Follows the report: docs/stages.md puts the pictures in docs/stages. The link beside it
    // stays relative to the report, so the two can be moved together.
    survey.thumbnailFolder = out.parent_path() / "stages";
    survey.thumbnailLink = "stages";

    // The thumbnails and the opening comparison are played here, on a data folder of their own.
    std::string scratch = (std::filesystem::temp_directory_path() / "cheesepot-report-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on scratch holds the name of the folder
    // really made.
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "cheesepot-report: no scratch folder: %s\n", std::generic_category().message(errno).c_str());
        return 1;
    }
    // Both the data path and the settings file must point into the scratch folder before the first
    // stage is prepared, as the plays below run in this process.
    engine::Paths::SetPersistentDataPath(scratch);
    engine::Settings::UseFile(std::filesystem::path(scratch) / engine::Settings::FILE_NAME);

    std::vector<cheesepot::StageFindings> findings;
    std::vector<cheesepot::SkippedStage> skipped;
    for (auto& record : records) {
        std::optional<cheesepot::RecordedSolution> solution;
        // A stage without a recorded solution is still prepared, with an empty optional.
        if (auto found = solutions->find(record.levelNumber); found != solutions->end()) solution = found->second;
        auto prepared = cheesepot::PrepareStage(record, solution);
        if (!prepared) {
            // One line for the stage; the others are still surveyed.
            std::fprintf(stderr, "cheesepot-report: %s; the stage is left out\n", prepared.ErrorText().c_str());
            // Kept with its reason, because the report is given the skipped stages too, and a
            // single one turns the exit code into 1.
            skipped.push_back({record.levelNumber, prepared.ErrorText()});
            continue;
        }
        std::fprintf(stderr, "cheesepot-report: stage %d\n", record.levelNumber);
        // Stored before the survey, which fills in the stored element. The reference from back()
        // is used for this one call only, since the next push_back may move the elements.
        findings.push_back(std::move(prepared).Value());
        try {
            cheesepot::SurveyStage(findings.back(), record, survey);
        } catch (const std::runtime_error& failure) {
            // A worker that died or stuck: no report rather than a wrong one.
            std::fprintf(stderr, "cheesepot-report: stage %d: %s\n", record.levelNumber, failure.what());
            // The settings are taken off the scratch file before its folder is removed; the normal
            // way out below keeps the same order.
            engine::Settings::UseFile({});
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
            return 1;
        }
    }
    // Runs once all the surveys have succeeded, and while the scratch folder is still in place.
    for (auto& stage : findings) cheesepot::LookAtStage(stage, survey);
    engine::Settings::UseFile({});
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    cheesepot::ReportHeading heading;
    // Just the file name goes into the heading, not the absolute path made above.
    heading.levelsName = survey.levelsFile ? survey.levelsFile->filename().string() : "the game's level file";
    heading.command = command;
    heading.budgetSeconds = survey.budgetSeconds;
    heading.threads = survey.threads;
    heading.seed = survey.seed;
    heading.nudges = survey.nudges;
    std::string chartLink;
    std::error_code madeFolder;
    // Makes missing parents as well, so the folder of the report itself exists by the time it is
    // written. With an error_code, a failure does not throw.
    std::filesystem::create_directories(survey.thumbnailFolder, madeFolder);
    // The chart is optional: if it cannot be drawn, chartLink stays empty and the report is
    // written all the same.
    if (auto drawn = cheesepot::WriteStageChart(findings, survey.thumbnailFolder / "chart.png"); drawn) {
        chartLink = survey.thumbnailLink + "/chart.png";
    } else {
        std::fprintf(stderr, "cheesepot-report: the chart was not drawn: %s\n", drawn.ErrorText().c_str());
    }
    // Unlike the chart, a report that cannot be written ends the program with 1.
    if (auto written = engine::WriteFileAtomically(out, cheesepot::WriteStageReport(findings, heading, skipped, chartLink));
        !written) {
        std::fprintf(stderr, "cheesepot-report: %s was not written: %s\n", out.string().c_str(),
                     written.ErrorText().c_str());
        return 1;
    }
    std::fprintf(stderr, "cheesepot-report: wrote %s\n", out.string().c_str());
    // Written, but not whole: the stages left out were each named above.
    return skipped.empty() ? 0 : 1;
}
