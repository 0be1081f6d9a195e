#include "game/core/store_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

FileStamp StampOf(const struct stat& st) {
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedNs = Nanoseconds(st.st_mtim);
    s.changedNs = Nanoseconds(st.st_ctim);
    return s;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileLook Unreachable(const std::string& why) { return {FileFound::Unreachable, {}, why}; }

FileLook Classify(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return {FileFound::NotRegular, {}, std::string("it is ") + KindOf(st.st_mode)};
    return {FileFound::Regular, StampOf(st), {}};
}

// A missing file in a folder that is there is an ordinary missing file; a
// missing folder is not.
FileLook Missing(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) return {};
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return Unreachable("its folder " + folder +
                           (errno == ENOENT ? " is missing" : ": " + std::string(std::strerror(errno))));
    if (!S_ISDIR(st.st_mode)) return Unreachable("its folder " + folder + " is not a folder");
    return {};
}

// "<name>.tmp<digits>": the process id of the write.
bool UnfinishedWriteId(std::string_view name, pid_t& pid) {
    const size_t at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0 || at + 4 == name.size()) return false;
    const std::string_view digits = name.substr(at + 4);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc()) pid = 0;
    return true;
}

bool StillWriting(pid_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;  // this process has no write under way while it starts
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// A read that set the access time would dirty the inode, and the next write's
// flush would write that too: the store reads a file before each write.
// Only the file's owner may ask for that.
int OpenToRead(const std::string& path) {
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#ifdef O_NOATIME
    const int fd = ::open(path.c_str(), kFlags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) return fd;
#endif
    return ::open(path.c_str(), kFlags);
}

}  // namespace

FileLook LookAtFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return Classify(st);
    if (errno == ENOENT) return Missing(path);
    return Unreachable(std::strerror(errno));
}

FileContent ReadRegularFile(const std::string& path) {
    FileContent out;
    static_cast<FileLook&>(out) = LookAtFile(path);
    if (out.found != FileFound::Regular) return out;
    // Non-blocking in case something else was put there since the look.
    const int fd = OpenToRead(path);
    if (fd < 0) {
        static_cast<FileLook&>(out) = errno == ENOENT ? Missing(path) : Unreachable(std::strerror(errno));
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        static_cast<FileLook&>(out) = Unreachable(std::strerror(errno));
    } else if (static_cast<FileLook&>(out) = Classify(st); out.found == FileFound::Regular) {
        out.bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        for (;;) {
            if (done == out.bytes.size()) out.bytes.resize(done + 4096 + done / 2);  // grew since the look
            const ssize_t n = ::read(fd, out.bytes.data() + done, out.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                static_cast<FileLook&>(out) = Unreachable(std::strerror(errno));
                out.bytes.clear();
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        if (out.found == FileFound::Regular) out.bytes.resize(done);
    }
    ::close(fd);
    return out;
}

bool ChangedTooRecentlyToTell(const FileStamp& stamp) {
    // The kernel's own clock, which stamps the files; the game's clock may be
    // frozen or moved by tests and scripts.
    constexpr std::int64_t kTick = 2'000'000'000;  // the coarsest file times in use (FAT) are 2 s
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t latest = std::max(stamp.modifiedNs, stamp.changedNs);
    return Nanoseconds(now) - latest < kTick;
}

std::vector<std::string> RemoveUnfinishedWrites(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        pid_t pid = 0;
        std::error_code kind;
        if (!UnfinishedWriteId(name, pid) || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (StillWriting(pid)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) removed.push_back(name);
    }
    return removed;
}
