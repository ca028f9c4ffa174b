#pragma once
// For tests of calls that must come back at once. Should such a call wait
// (on a pipe nobody writes to, say), the guard ends the test process with a
// failure after a few seconds instead of holding up the run for good.
// Header-only and Qt-free, so every test binary can use it.
#include <csignal>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class NoWaitGuard {
public:
    explicit NoWaitGuard(unsigned seconds = 10)
    {
        struct sigaction action {};
        action.sa_handler = &Expired;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, &m_previous);
        ::alarm(seconds);
    }
    ~NoWaitGuard()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &m_previous, nullptr);
    }
    NoWaitGuard(const NoWaitGuard&) = delete;
    NoWaitGuard& operator=(const NoWaitGuard&) = delete;

private:
    static void Expired(int)
    {
        static const char text[] = "\nFAILED: a call that must return at once is still waiting\n";
        (void)!::write(2, text, sizeof text - 1);
        ::_exit(1);
    }

    struct sigaction m_previous {};
};

// A named pipe with no writer: opening it for reading the usual way waits.
inline bool MakeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// A character device node with the null device's numbers, for saves that
// must leave a device alone without going near a real one. False where the
// process may not make nodes: the test then skips that case.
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
