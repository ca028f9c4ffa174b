#include "core/kvd/ProgramFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/kvd/ProgramDataText.h"

std::string ControllerProgramFileBytes(const ProgramRecord& rec)
{
    return std::string(ControllerProgramFileHeader) + "\r\n" + EncodeProgramDataText(rec);
}

std::string BackupProgramFileBytes(const std::string& programDataText)
{
    if (programDataText.size() < ProgramDataTextLength)
        return {};
    ProgramRecord check{};
    if (!DecodeProgramDataText(programDataText.data(), ProgramDataTextLength, check))
        return {};
    return std::string(BackupProgramFileHeader) + "\n" +
           programDataText.substr(0, ProgramDataTextLength);
}

bool ParseProgramFile(const std::string& bytes, ProgramRecord& out)
{
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string::npos)
        return false;
    const std::size_t magic = sizeof ProgramFileMagic - 1;
    if (lf < magic || bytes.compare(0, magic, ProgramFileMagic) != 0)
        return false;

    // One line end after the text is accepted: back-up texts keep theirs.
    std::size_t bodyLength = bytes.size() - (lf + 1);
    if (bodyLength == ProgramDataTextLength + 1 && bytes.back() == '\n')
        bodyLength -= 1;
    else if (bodyLength == ProgramDataTextLength + 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0)
        bodyLength -= 2;
    if (bodyLength != ProgramDataTextLength)
        return false;
    return DecodeProgramDataText(bytes.data() + lf + 1, bodyLength, out);
}

namespace {

void SetError(std::string* error, const std::string& what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Follows symbolic links to the file they name, so a save replaces that file
// and leaves the link a link. A dangling link gives the path it points to.
bool FollowLinks(const std::string& path, std::string& target, int& err)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string link(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    err = ELOOP;
    return false;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    static std::atomic<unsigned> counter{0};
    if (path.empty()) {
        SetError(error, "no file name", ENOENT);
        return false;
    }

    std::string target;
    int linkError = 0;
    if (!FollowLinks(path, target, linkError)) {
        SetError(error, "cannot follow the link " + path, linkError);
        return false;
    }
    // Only a regular file is replaced: a pipe, a device or a directory of
    // that name stays as it is, and nothing is created beside it. An
    // existing file keeps its owner and permissions; until they are set the
    // new data is readable by nobody else.
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        if (error)
            *error = target + " is not a regular file";
        return false;
    }

    // A new name beside the target, so the rename stays on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            SetError(error, "cannot create " + temp, errno);
            return false;
        }
    }
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + target, EEXIST);
        return false;
    }

    auto fail = [&](const std::string& what, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, what, err);
        return false;
    };
    if (replacing) {
        // Owner and group only where we may; the mode always, or no save.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail("cannot keep the permissions of " + target, errno);
    }
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        return fail("cannot write " + temp, errno);
    if (::fsync(fd) != 0)
        return fail("cannot flush " + temp, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("cannot close " + temp, errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("cannot replace " + target, errno);

    // Make the rename itself durable; the file is in place either way.
    const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit)
{
    // Looked at before it is opened: opening a pipe waits for a writer, and
    // opening a device may act on it.
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR || path.empty() ? FileReadResult::Missing
                                                                   : FileReadResult::Unreadable;
    if (!S_ISREG(st.st_mode))
        return FileReadResult::Unreadable;
    if (static_cast<std::uintmax_t>(st.st_size) > limit)
        return FileReadResult::TooLarge;
    // The name may have been replaced since: still no waiting, and the
    // opened file is checked again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileReadResult::Missing : FileReadResult::Unreadable;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileReadResult::Unreadable;
    }
    std::string data;
    char buf[4096];
    FileReadResult result = FileReadResult::Read;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = FileReadResult::Unreadable;
            break;
        }
        if (n == 0)
            break;
        // It may have grown since it was looked at.
        if (data.size() + static_cast<std::size_t>(n) > limit) {
            result = FileReadResult::TooLarge;
            break;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result == FileReadResult::Read)
        bytes = std::move(data);
    return result;
}

std::string FileTooLargeText(const std::string& path, std::size_t limit)
{
    return path + "\n\nThis file is too large to open (more than " + std::to_string((limit + 1023) / 1024)
           + " KB).";
}
