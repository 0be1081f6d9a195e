#pragma once
// The JSON store's access to the files of a save folder.
//
// Only regular files are ever opened, and never in a way that can block: a
// FIFO, a device or a folder standing where a save file should be is reported
// as such and left alone. A file that cannot be reached (its folder missing
// or not a folder, permission denied, a disk error) is an I/O error, told
// apart from a missing file: neither is the file's fault, and neither makes
// it damaged. Also here: the stamp a cache compares to tell whether a file
// changed, and clearing the temporary files of writes that never finished.
#include <cstdint>
#include <string>
#include <vector>

// What identifies one version of a file: which file it is and its size and
// times. An atomic replace makes a new file; an edit in place moves the times.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

enum class FileFound { Regular, Missing, NotRegular, Unreachable };

struct FileLook {
    FileFound found = FileFound::Missing;
    FileStamp stamp;  // set for Regular
    std::string why;  // set for NotRegular and Unreachable
};

// What stands at `path`, without opening it.
FileLook LookAtFile(const std::string& path);

struct FileContent : FileLook {
    std::string bytes;  // set for Regular
};

// The whole content of a regular file (its stamp as opened); anything else is
// reported and not read.
FileContent ReadRegularFile(const std::string& path);

// True while a change to the file could still leave its times as they are:
// file times move in ticks of the kernel's clock (seconds on some file
// systems), so two writes within one tick look alike. A cache must compare
// the bytes of such a file, not only its stamp.
bool ChangedTooRecentlyToTell(const FileStamp& stamp);

// Removes "<name>.tmp<pid>" files of atomic writes that were killed before
// their rename (a process still running under that id other than this one
// may be writing it; those stay). The names removed.
std::vector<std::string> RemoveUnfinishedWrites(const std::string& folder);
