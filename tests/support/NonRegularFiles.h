#pragma once
// Names that are no regular file (pipes, device nodes, links to them), made
// in a test's own folder, for saves that must leave them as they are.
// Header-only and Qt-free, so every test binary can use it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tests/support/NoWait.h"

// A character device node with the null device's numbers, so no real
// device is ever near a save. False where the process may not make nodes.
inline bool MakeCharDevice(const std::string& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// What kind of file a name gives once links are followed (S_IFIFO, S_IFCHR,
// S_IFREG, ...), 0 for none.
inline mode_t FileKind(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

struct NotRegularFile {
    std::string path;
    mode_t kind;  // S_IFIFO or S_IFCHR, links followed
    bool link;    // a symbolic link to the pipe or the device
};

// A pipe, a device node and a relative link to each in dir, every name
// ending in suffix. Where no device node may be made, the pipe and its link
// alone, and *device is false so the test can say what it skipped. Empty
// when even those could not be made.
inline std::vector<NotRegularFile> MakeNotRegularFiles(const std::string& dir, const std::string& suffix,
                                                       bool* device)
{
    std::vector<NotRegularFile> names;
    const auto add = [&](const std::string& name, mode_t kind) {
        names.push_back({dir + "/" + name + suffix, kind, false});
        names.push_back({dir + "/to-" + name + suffix, kind, true});
        return ::symlink((name + suffix).c_str(), names.back().path.c_str()) == 0;
    };
    if (!MakeFifo(dir + "/pipe" + suffix) || !add("pipe", S_IFIFO))
        return {};
    *device = MakeCharDevice(dir + "/device" + suffix);
    if (*device && !add("device", S_IFCHR))
        return {};
    return names;
}

// The names in dir, sorted: what a save left beside its target shows here.
inline std::vector<std::string> DirectoryEntries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}
