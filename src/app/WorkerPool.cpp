/*
 * Starts a fixed set of worker processes, each joined to the pool by its own socket pair, and
 * hands them lines of work one at a time. Run sends a job to each idle worker, polls the busy ones
 * until the nearest deadline, collects partial reads in a buffer per worker and files each
 * finished line under its job's index. Serve is the loop at the other end of the socket, on
 * descriptor 3. Trouble with a worker during Run goes through Fail, which stops them all and
 * throws; after that the pool takes no more jobs.
 */
#include "app/WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

extern char** environ;

namespace cheesepot {

namespace {

// Sends all of `text`; false when the other side is gone. MSG_NOSIGNAL: a closed channel is an
// error to handle, not a SIGPIPE that ends the process.
bool SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    // send may take just part of the text, so the loop goes on from the first unsent byte. An
    // empty text sends nothing and counts as sent.
    while (sent < text.size()) {
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string Quoted(const std::string& text) {
    constexpr size_t SHOWN = 200;
    return "\"" + (text.size() > SHOWN ? text.substr(0, SHOWN) + "..." : text) + "\"";
}

// Takes the raw status that waitpid filled in and gives the words that follow "it" or the pid in a
// failure message.
std::string HowItEnded(int status) {
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + sigdescr_np(WTERMSIG(status)) + ")";
    return "ended";
}

}  // namespace

WorkerPool::WorkerPool(std::vector<std::string> command, int count, std::chrono::milliseconds answerWithin)
    : m_command(std::move(command)), m_answerWithin(answerWithin) {
    if (m_command.empty()) throw std::runtime_error("a worker pool needs a command");
    std::vector<char*> argv;
    // argv points into the strings of m_command, not into copies, so m_command must not change
    // while workers are being started.
    for (auto& word : m_command) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (int i = 0; i < count; ++i) {
        int ends[2];
        // Close-on-exec keeps the pool's end out of the workers started later. If one inherited
        // it, closing the channel here would not give the other worker its end of file. The
        // descriptor that dup2 makes on CHANNEL does not carry the flag, so that one survives the
        // exec.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            StopAll();
            throw std::runtime_error("no channel for a worker: " + std::generic_category().message(errno));
        }
        // The worker's end goes to CHANNEL; kept above it first, so that dup2 never sees the same
        // descriptor twice (which would leave it closed on exec).
        int workerEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, CHANNEL + 1);
        close(ends[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, workerEnd, CHANNEL);
        pid_t pid = -1;
        int spawned = workerEnd < 0 ? errno
                                    : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (workerEnd >= 0) close(workerEnd);
        // posix_spawn returns its error number, kept in spawned, so the calls to close and StopAll
        // cannot change the message. StopAll is needed because the destructor does not run when a
        // constructor throws.
        if (spawned != 0) {
            close(ends[0]);
            StopAll();
            throw std::runtime_error("the worker " + Quoted(m_command[0]) + " cannot be started: " +
                                     std::generic_category().message(spawned));
        }
        Worker worker;
        worker.pid = pid;
        worker.channel = ends[0];
        m_workers.push_back(std::move(worker));
    }
}

WorkerPool::~WorkerPool() {
    // Closing the channels is the workers' sign to end (each after the job it may still have).
    for (auto& worker : m_workers) close(worker.channel);
    // The waits come after all the channels are closed, so the workers wind down side by side
    // instead of one after another.
    for (auto& worker : m_workers) {
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// Kills without waiting for running jobs, then reaps. A worker already waited for gets neither
// signal nor wait, since the system may have given its pid to another process.
void WorkerPool::StopAll() {
    for (auto& worker : m_workers) {
        if (!worker.ended) kill(worker.pid, SIGKILL);
        close(worker.channel);
        int status = 0;
        while (!worker.ended && waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // With the list empty, the destructor has no descriptor left to close a second time.
    m_workers.clear();
}

void WorkerPool::Fail(const Worker& worker, const std::string& job, const std::string& what) {
    // worker refers to an element of m_workers, which StopAll clears, so the index and the reason
    // are copied out first.
    const size_t index = worker.job;
    std::string reason = "the worker (pid " + std::to_string(worker.pid) + ") " + what;
    m_failed = true;
    StopAll();
    throw WorkerFailure(index, "job " + std::to_string(index) + " " + Quoted(job) + ": " + reason, reason);
}

std::vector<std::string> WorkerPool::Run(const std::vector<std::string>& jobs) {
    if (m_failed) throw std::runtime_error("the workers were stopped after a failure");
    if (m_workers.empty() && !jobs.empty()) throw std::runtime_error("a worker pool without workers");
    // Sized in advance, so an answer can be stored at its job's index in whatever order the
    // workers finish.
    std::vector<std::string> answers(jobs.size());
    size_t next = 0, done = 0;
    while (done < jobs.size()) {
        for (auto& worker : m_workers) {
            if (worker.busy || next >= jobs.size()) continue;
            worker.job = next;
            worker.busy = true;
            worker.deadline = std::chrono::steady_clock::now() + m_answerWithin;
            if (!SendAll(worker.channel, jobs[next] + "\n")) {
                int status = 0;
                waitpid(worker.pid, &status, 0);
                worker.ended = true;
                Fail(worker, jobs[worker.job], "had ended before it was given the job: it " + HowItEnded(status));
            }
            ++next;
        }
        // Built anew in each pass, as the busy set changes. fds[i] and polled[i] belong to the
        // same worker, and the pointers hold because m_workers is not resized while Run goes on.
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        auto firstDeadline = std::chrono::steady_clock::time_point::max();
        for (auto& worker : m_workers)
            if (worker.busy) {
                fds.push_back({worker.channel, POLLIN, 0});
                polled.push_back(&worker);
                firstDeadline = std::min(firstDeadline, worker.deadline);
            }
        // At least one worker is busy here, so firstDeadline is a real time. Rounding up matters:
        // with 0.4 ms left, rounding down would give 0 and poll would spin until the deadline,
        // while 1 ms sleeps past it. A deadline already past is raised to 0 below, because poll
        // takes a negative timeout as no limit.
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(firstDeadline - std::chrono::steady_clock::now());
        int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait.count())));
        if (ready < 0 && errno != EINTR) throw std::runtime_error("poll: " + std::generic_category().message(errno));
        for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *polled[i];
            char chunk[4096];
            ssize_t got = recv(worker.channel, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                int status = 0;
                waitpid(worker.pid, &status, 0);
                worker.ended = true;
                Fail(worker, jobs[worker.job], HowItEnded(status) + " before it answered");
            }
            worker.buffer.append(chunk, static_cast<size_t>(got));
            for (auto newline = worker.buffer.find('\n'); newline != std::string::npos;
                 newline = worker.buffer.find('\n')) {
                // The first line of a read clears busy, so a second line in the same buffer ends
                // here. job still holds the index just answered.
                if (!worker.busy) Fail(worker, jobs[worker.job], "answered twice");
                answers[worker.job] = worker.buffer.substr(0, newline);
                worker.buffer.erase(0, newline + 1);
                worker.busy = false;
                ++done;
            }
        }
        // Checked after the reads, so an answer picked up in this pass counts even if its deadline
        // has just gone by.
        const auto now = std::chrono::steady_clock::now();
        for (auto& worker : m_workers)
            if (worker.busy && now >= worker.deadline) {
                char bound[32];
                std::snprintf(bound, sizeof bound, "%g", std::chrono::duration<double>(m_answerWithin).count());
                Fail(worker, jobs[worker.job], std::string("did not answer within ") + bound + " s");
            }
    }
    return answers;
}

int WorkerPool::Serve(const std::function<std::string(const std::string& job)>& answer) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        // Lines already buffered are served before the next recv, which could otherwise block with
        // work in hand.
        auto newline = buffer.find('\n');
        if (newline == std::string::npos) {
            ssize_t got = recv(CHANNEL, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return 1;
            // End of file between jobs is the normal end; with half a line left over, the job was
            // cut off and the exit code is 1.
            if (got == 0) return buffer.empty() ? 0 : 1;
            buffer.append(chunk, static_cast<size_t>(got));
            continue;
        }
        std::string job = buffer.substr(0, newline);
        buffer.erase(0, newline + 1);
        if (!SendAll(CHANNEL, answer(job) + "\n")) return 1;
    }
}

}  // namespace cheesepot
