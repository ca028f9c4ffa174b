#pragma once
// For tests of calls that must come back at once. Should such a call wait
// (on a pipe nobody writes to, say), the guard ends the test process with a
// failure after a few seconds instead of holding up the run for good.
// Header-only and Qt-free, so every test binary can use it.
#include <csignal>
#include <string>

#include <sys/stat.h>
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

