#pragma once
// Worker processes started from one command line, each answering one line for each line of work
// it is sent. A worker is a program of its own (started with posix_spawn, not forked), so the
// threads and the state of the process that starts it never reach it. It talks on descriptor 3
// (WorkerPool::CHANNEL), a socket both ways; its standard input and output are /dev/null, its
// standard error is the pool's.
//
// The pool does not hang and does not guess: a worker that ends, or does not answer within the
// bound, stops the pool with a WorkerFailure naming the job it had.
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cheesepot {

class WorkerFailure : public std::runtime_error {
public:
    WorkerFailure(size_t job, const std::string& what, std::string worker)
        : std::runtime_error(what), m_job(job), m_worker(std::move(worker)) {}
    // The index of the job (in the Run call) the worker had.
    size_t Job() const { return m_job; }
    // What became of the worker ("the worker (pid N) did not answer within 120 s").
    const std::string& Worker() const { return m_worker; }

private:
    size_t m_job;
    std::string m_worker;
};

class WorkerPool {
public:
    static constexpr int CHANNEL = 3;

    // Starts `count` workers of `command` (program first, found as given: no PATH search).
    // Throws std::runtime_error when a worker cannot be started.
    WorkerPool(std::vector<std::string> command, int count, std::chrono::milliseconds answerWithin);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    size_t Size() const { return m_workers.size(); }

    // Each job is one line (no newline in it); the answers come in the order of the jobs,
    // whichever worker did each. Throws WorkerFailure (the message naming the job, its text and
    // what became of the worker) when a worker ends or stops answering; every worker is then
    // stopped, and each later Run fails at once.
    std::vector<std::string> Run(const std::vector<std::string>& jobs);

    // The worker's side: reads jobs from CHANNEL and answers each with `answer` (one line, no
    // newline in it) until the pool closes the channel. Returns the worker's exit code.
    static int Serve(const std::function<std::string(const std::string& job)>& answer);

private:
    struct Worker {
        int pid = -1;
        bool ended = false;  // waited for already
        int channel = -1;
        bool busy = false;
        size_t job = 0;
        std::chrono::steady_clock::time_point deadline;
        std::string buffer;
    };
    [[noreturn]] void Fail(const Worker& worker, const std::string& job, const std::string& what);
    void StopAll();

    std::vector<std::string> m_command;
    std::chrono::milliseconds m_answerWithin;
    std::vector<Worker> m_workers;
    bool m_failed = false;
};

}  // namespace cheesepot
