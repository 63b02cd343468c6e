// The worker pool: answers in the order of the jobs, and a loud failure naming the job when a
// worker dies or stops answering.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/SolverWorkers.h"
#include "app/WorkerPool.h"

namespace cheesepot::test {
namespace {

using namespace std::chrono_literals;

// A worker written in the shell: `script` reads its jobs from the channel (descriptor 3).
WorkerPool ShellWorkers(const std::string& script, int count, std::chrono::milliseconds within = 20s) {
    return WorkerPool({"/bin/sh", "-c", script}, count, within);
}

// Each answer belongs to its own job, whichever worker finished first: a job that waits is
// still out when later ones come back.
TEST(WorkerPoolTest, AnswersComeInTheOrderOfTheJobs) {
    auto pool = ShellWorkers("while read -r job <&3; do sleep \"${job%% *}\"; echo \"done ${job#* }\" >&3; done", 3);
    ASSERT_EQ(pool.Size(), 3u);
    const std::vector<std::string> jobs = {"0.3 a", "0 b", "0 c", "0.2 d", "0 e", "0 f", "0 g"};
    auto answers = pool.Run(jobs);
    ASSERT_EQ(answers.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(answers[i], "done " + jobs[i].substr(jobs[i].find(' ') + 1));
    // The same workers serve the next batch.
    EXPECT_EQ(pool.Run({"0 again"}), std::vector<std::string>{"done again"});
}

TEST(WorkerPoolTest, AWorkerThatDiesOrHangsStopsThePoolNamingItsJob) {
    struct Case {
        const char* what;
        const char* script;  // answers "ok" but for the job "bad"
        const char* says;
    } cases[] = {
        {"exits", "while read -r job <&3; do [ \"$job\" = bad ] && exit 7; echo ok >&3; done",
         "exited with status 7 before it answered"},
        {"is killed", "while read -r job <&3; do [ \"$job\" = bad ] && kill -SEGV $$; echo ok >&3; done",
         "was killed by signal 11"},
        {"hangs", "while read -r job <&3; do [ \"$job\" = bad ] && exec sleep 60; echo ok >&3; done",
         "did not answer within 0.3 s"},
    };
    for (auto& c : cases) {
        auto pool = ShellWorkers(c.script, 2, 300ms);
        const auto start = std::chrono::steady_clock::now();
        try {
            pool.Run({"good", "good", "bad", "good"});
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const WorkerFailure& failure) {
            EXPECT_EQ(failure.Job(), 2u) << c.what;
            const std::string message = failure.what();
            EXPECT_NE(message.find("job 2 \"bad\""), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << c.what << ": the pool waited on";
        // Stopped for good: no half-known state is played on.
        EXPECT_THROW(pool.Run({"good"}), std::runtime_error) << c.what;
    }
}

TEST(WorkerPoolTest, AWorkerThatCannotStartIsAnErrorAtOnce) {
    EXPECT_THROW(WorkerPool({"/nonexistent/worker"}, 2, 1s), std::runtime_error);
}

// A worker dying under the solver names the candidate it was playing.
TEST(WorkerPoolTest, TheSolversFailureNamesTheCandidate) {
    SolveOptions options;
    options.globalStage = 1;
    // A worker that ends at once, as a program that does not serve as one would.
    SolverWorkerPool players(1, options, "/bin/false");
    try {
        players.Play({{{{{-1, 2}, {1, 2}, 3.5}}, false}});
        ADD_FAILURE() << "no failure";
    } catch (const WorkerFailure& failure) {
        const std::string message = failure.what();
        EXPECT_NE(message.find("candidate 0 (first time, -1.00,2.00,1.00,2.00@3.50)"), std::string::npos) << message;
        EXPECT_NE(message.find("exited with status 1"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace cheesepot::test
