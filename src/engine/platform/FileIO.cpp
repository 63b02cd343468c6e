// Whole-file reads and atomic whole-file writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Reads until read() returns 0 instead of relying on the reported size, so a file that grows, or
// one under /proc that reports size 0, is still read to its end.
template <class Buffer>
Result<Buffer> ReadWhole(const fs::path& file) {
    auto fail = [&](int err) { return Error{Format("Cannot read {0}: {1}", file.string(), ErrnoText(err))}; };
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    Buffer data;
    struct stat info {};
    // The size is only a hint that saves reallocations; a failed fstat costs nothing else.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) data.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close() may change errno, so the reason is saved first.
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (n == 0) break;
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

}  // namespace

Result<std::string> ReadTextFile(const fs::path& file) { return ReadWhole<std::string>(file); }

Result<std::vector<uint8_t>> ReadBinaryFile(const fs::path& file) { return ReadWhole<std::vector<uint8_t>>(file); }

Status WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    auto fail = [&](std::string_view step, int err) {
        return Error{Format("Cannot write {0} ({1}): {2}", file.string(), step, ErrnoText(err))};
    };
    std::string name = file.filename().string();
    // A path ending in a slash has an empty file name and is refused here, before anything is
    // created.
    if (name.empty() || name == "." || name == "..") return fail("no file name", EINVAL);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";

    // A name of our own in the same folder, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int fd = -1;
    // O_EXCL refuses a name that already exists, for example one left by an earlier process with
    // the same pid. Each attempt takes a new counter value; errors other than EEXIST end the loop
    // at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / Format(".{0}.tmp.{1}.{2}", name, ::getpid(), counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("creating a temporary file", errno);

    // Must be called right after the failing step, because it reads errno before close() and
    // unlink() can overwrite it.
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
    // The data has to be on disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete content.
    if (::fsync(fd) != 0) return abandon("flushing to disk");
    int closed = ::close(fd);
    // The descriptor is given up even if close() failed, so abandon cannot close a number that
    // another thread may have reused.
    fd = -1;
    if (closed != 0) return abandon("closing");
    if (::rename(temp.c_str(), file.c_str()) != 0) return abandon("replacing the old file");

    // The rename itself must reach the disk too.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The temporary name is gone after the rename, so failures from here on use fail and have
    // nothing to unlink.
    if (dir < 0) return fail("opening its folder", errno);
    int synced = ::fsync(dir);
    int err = errno;
    ::close(dir);
    // EINVAL means the file system does not support fsync on a folder, which is not treated as a
    // failed write.
    if (synced != 0 && err != EINVAL) return fail("flushing its folder", err);
    return Success();
}

}  // namespace engine
