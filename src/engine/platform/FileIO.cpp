// Whole-file reads and atomic whole-file writes.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

template <class Buffer>
Result<Buffer> ReadWhole(const fs::path& file, size_t maxBytes) {
    auto fail = [&](const std::string& why) { return Error{Format("Cannot read {0}: {1}", file.string(), why)}; };
    // Non-blocking, so that opening a FIFO with no writer returns at once; it is refused below.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(ErrnoText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        return fail(ErrnoText(err));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? ErrnoText(EISDIR) : std::string("not a regular file"));
    }
    auto tooLarge = [&] {
        ::close(fd);
        return fail(Format("larger than {0} bytes", maxBytes));
    };
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Buffer data;
    data.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(ErrnoText(err));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (data.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    return data;
}

// write() may take fewer bytes than asked: if 6 of 10 go out, the next round starts at byte 6 with
// 4 left. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Temporary files of a write are named "." + file name + ".tmp." + process id + "." + serial.
std::string TemporaryPrefix(const std::string& name) { return Format(".{0}.tmp.", name); }

}  // namespace

int RemoveStaleTemporaryFiles(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file.filename().string());
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind(prefix, 0) != 0) continue;
        // "<pid>.<serial>": left by a process that is gone, or by this one outside a write.
        const std::string rest = entry.substr(prefix.size());
        const size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string::npos || rest.find_first_not_of("0123456789.") != std::string::npos) continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid <= 0 || pid > INT_MAX) continue;
        const bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (!gone && pid != ::getpid()) continue;
        std::error_code removeError;
        if (!fs::is_regular_file(it->symlink_status(removeError)) || removeError) continue;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

Result<std::string> ReadTextFile(const fs::path& file, size_t maxBytes) { return ReadWhole<std::string>(file, maxBytes); }

Result<std::vector<uint8_t>> ReadBinaryFile(const fs::path& file, size_t maxBytes) {
    return ReadWhole<std::vector<uint8_t>>(file, maxBytes);
}

namespace {
std::atomic<bool> g_waitForDisk{true};
}  // namespace

void SetWritesWaitForDisk(bool wait) { g_waitForDisk.store(wait); }
bool WritesWaitForDisk() { return g_waitForDisk.load(); }

Status WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    auto fail = [&](std::string_view step, int err) {
        return Error{Format("Cannot write {0} ({1}): {2}", file.string(), step, ErrnoText(err))};
    };
    std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") return fail("no file name", EINVAL);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";

    // A name of our own in the same folder, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / Format("{0}{1}.{2}", TemporaryPrefix(name), ::getpid(), counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("creating a temporary file", errno);

    auto abandon = [&](std::string_view step) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(step, err);
    };
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, bytes)) return abandon("writing");
    const bool waitForDisk = WritesWaitForDisk();
    if (waitForDisk && ::fsync(fd) != 0) return abandon("flushing to disk");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("closing");
    if (::rename(temp.c_str(), file.c_str()) != 0) return abandon("replacing the old file");
    if (!waitForDisk) return Success();

    // The rename itself must reach the disk too.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("opening its folder", errno);
    int synced = ::fsync(dir);
    int err = errno;
    ::close(dir);
    if (synced != 0 && err != EINVAL) return fail("flushing its folder", err);
    return Success();
}

std::string SetFileAside(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return "";
    constexpr int KEPT = 9;
    fs::path aside;
    for (int n = 1; n <= KEPT; ++n) {
        aside = file;
        aside += n == 1 ? std::string(".damaged") : Format(".damaged-{0}", n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(file, aside, ec);
    return ec ? "" : Format(", kept as {0}", aside.filename().string());
}

fs::path LinkTarget(const fs::path& file) {
    std::error_code ec;
    fs::path target = file;
    // A chain of links ends somewhere: the system's own bound on them applies to canonical().
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.lexically_normal();
}

Status UpdateFileLocked(const fs::path& file,
                        const std::function<Result<std::string>(const std::optional<std::string>& current)>& change) {
    const fs::path target = LinkTarget(file);
    auto fail = [&](const std::string& why) { return Error{Format("Cannot update {0}: {1}", file.string(), why)}; };
    int fd = -1;
    // Another writer may replace the file while this one waits for the lock: the lock then holds
    // a file that is gone, and the new one is locked instead.
    bool missing = false;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            missing = true;  // a new file: nothing to lock yet
            break;
        }
        if (fd < 0) return fail(ErrnoText(errno));
        struct stat held {}, now {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return fail("it is not a regular file");
        }
        int locked;
        do locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            int err = errno;
            ::close(fd);
            return fail(ErrnoText(err));
        }
        if (::stat(target.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev) break;
        ::close(fd);
        fd = -1;
    }
    // Never taken for a missing file: that would write over what the other writers keep adding.
    if (fd < 0 && !missing) return fail("it was replaced again and again while waiting for its lock");
    std::optional<std::string> current;
    if (fd >= 0) {
        auto text = ReadTextFile(target);
        if (!text) {
            ::close(fd);
            return Error{text.ErrorText()};
        }
        current = std::move(text).Value();
    }
    auto next = change(current);
    Status written = next ? WriteFileAtomically(target, *next) : Status(Error{next.ErrorText()});
    if (fd >= 0) ::close(fd);  // releases the lock, after the new file is in place
    return written;
}

}  // namespace engine
