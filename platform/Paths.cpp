/*
 * Finds the directory that holds the settings from environment variables and the home directory,
 * and offers file and directory checks. It can also create a directory with its missing parents.
 * The anonymous helpers stay private to this file.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Falls back from $HOME to the password entry for the current user, and then to ".", so the result
// is never empty.
std::string HomeDirectory()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

bool IsDirectory(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string WindowsDirectory()
{
    std::string dir = Environment("A480_WINDIR");
    if (!dir.empty())
        return dir;
    dir = Environment("XDG_CONFIG_HOME");
    if (!dir.empty())
        return dir + "/kvd-a480";
    return HomeDirectory() + "/.config/kvd-a480";
}

bool FileExists(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EnsureDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsDirectory(path))
        return true;
    // Parents first, one component at a time.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string part = path.substr(0, pos);
        // An existing component (EEXIST) is accepted. For "/a/b/c" this makes "/a" and then
        // "/a/b". The search starts at 1, so a leading slash never yields an empty name.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    // Checked again, since EEXIST also covers a plain file of that name.
    return IsDirectory(path);
}

} // namespace platform
