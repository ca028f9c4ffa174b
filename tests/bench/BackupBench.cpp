// Back up (all) and Restore (all) at line speed, against their line-rate
// bound. The whole back-up tool runs as its tests run it (scripted boxes and
// file dialogs, simulated unit 7 with 50 programs and device information,
// manual clock advanced in 1 ms steps), with the unit pacing both directions
// of the line at 19200 baud. Each sequence is timed from its button to its
// end on the manual clock, and set against every character of every frame
// and reply of the sequence at 1920 characters a second; the process's CPU
// time is given for information. The exchanges are summed up per command:
// line time, the wait for the link's reply poll, and the wait for the
// sequence's step timers.
//   build/tests/backup_bench
#include "tests/backup/BackupToolRig.h"

#include <QApplication>

#include <cstdio>
#include <ctime>
#include <map>

namespace {

constexpr double CharsPerSecond = 1920.0;
constexpr std::int64_t SequenceLimitMs = 600000;

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// What crossed the port, with the manual clock's time.
struct PortEvent {
    std::int64_t ms;
    bool written;
    int chars;
    char code; // the command letter of a written frame
};

class CountingPort final : public platform::SerialDevice {
public:
    CountingPort(std::unique_ptr<platform::SerialDevice> inner, std::vector<PortEvent>& log)
        : m_inner(std::move(inner)), m_log(log)
    {
    }
    bool openPath(const std::string& path) override { return m_inner->openPath(path); }
    bool readSettings() override { return m_inner->readSettings(); }
    bool applySettings(int baud, int parity, int dataBits, int stopBits) override
    {
        return m_inner->applySettings(baud, parity, dataBits, stopBits);
    }
    int bytesWaiting() override { return m_inner->bytesWaiting(); }
    int read(char* buffer, int max) override
    {
        const int n = m_inner->read(buffer, max);
        if (n > 0)
            m_log.push_back(PortEvent{platform::Timers().nowMs(), false, n, 0});
        return n;
    }
    bool write(const char* data, int length) override
    {
        const bool ok = m_inner->write(data, length);
        if (ok && length > 0)
            m_log.push_back(PortEvent{platform::Timers().nowMs(), true, length, length > 3 ? data[3] : '?'});
        return ok;
    }
    void purgeInput() override { m_inner->purgeInput(); }
    void purgeOutput() override { m_inner->purgeOutput(); }
    void close() override { m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    std::string errorText() const override { return m_inner->errorText(); }

private:
    std::unique_ptr<platform::SerialDevice> m_inner;
    std::vector<PortEvent>& m_log;
};

class BenchRig : public BackupToolRig {
public:
    int problems = 0;
    std::vector<PortEvent> log;

protected:
    void Unexpected(const std::string& what) override
    {
        ++problems;
        BackupToolRig::Unexpected(what);
    }
};

// Clicks button and runs the clock in 1 ms steps until the sequence it
// started has ended; prints the figures. False when it did not run.
bool TimeSequence(BenchRig& rig, CBackupToolDlg& main, const char* title, int button)
{
    rig.log.clear();
    const std::int64_t start = rig.clock.nowMs();
    const double cpu0 = CpuSeconds();
    if (!BackupToolRig::Press(main, button) || !main.SequenceRunning()) {
        std::printf("%s: did not start\n", title);
        return false;
    }
    while (main.SequenceRunning() && rig.clock.nowMs() - start < SequenceLimitMs)
        rig.clock.advance(1);
    const std::int64_t end = rig.clock.nowMs();
    const double cpu = CpuSeconds() - cpu0;
    if (main.SequenceRunning()) {
        std::printf("%s: still running after %lld s\n", title, static_cast<long long>(SequenceLimitMs / 1000));
        return false;
    }

    // One exchange per frame written: the reply characters read until the
    // next frame (or the end).
    struct Sum {
        int exchanges = 0;
        double lineMs = 0, pollMs = 0, stepMs = 0;
    };
    std::map<char, Sum> sums;
    long chars = 0;
    for (std::size_t i = 0; i < rig.log.size(); ++i) {
        const PortEvent& w = rig.log[i];
        chars += w.chars;
        if (!w.written)
            continue;
        int exchangeChars = w.chars;
        std::int64_t lastRead = w.ms;
        std::size_t j = i + 1;
        for (; j < rig.log.size() && !rig.log[j].written; ++j) {
            exchangeChars += rig.log[j].chars;
            lastRead = rig.log[j].ms;
        }
        const std::int64_t next = j < rig.log.size() ? rig.log[j].ms : end;
        const double line = 1000.0 * exchangeChars / CharsPerSecond;
        Sum& s = sums[w.code];
        ++s.exchanges;
        s.lineMs += line;
        s.pollMs += static_cast<double>(lastRead - w.ms) - line;
        s.stepMs += static_cast<double>(next - lastRead);
    }
    const double measured = static_cast<double>(end - start) / 1000.0;
    const double bound = static_cast<double>(chars) / CharsPerSecond;
    std::printf("%s: %ld characters, bound %.3f s, measured %.3f s, ratio %.3f (CPU %.3f s)\n", title, chars, bound,
                measured, bound > 0 ? measured / bound : 0.0, cpu);
    if (!rig.log.empty() && rig.log.front().written)
        std::printf("  first frame after %lld ms\n", static_cast<long long>(rig.log.front().ms - start));
    for (const auto& [code, s] : sums)
        std::printf("  %c x %d: per exchange line %.1f ms, reply poll %.1f ms, step timers %.1f ms\n", code,
                    s.exchanges, s.lineMs / s.exchanges, s.pollMs / s.exchanges, s.stepMs / s.exchanges);
    return true;
}

bool BoxShown(const BenchRig& rig, const std::string& text)
{
    for (const std::string& t : rig.boxes.Texts())
        if (t == text)
            return true;
    return false;
}

bool BackUpAll(BenchRig& rig, CBackupToolDlg& main, const std::string& path)
{
    rig.boxes.Clear();
    rig.fileAnswers.push_back(path);
    if (!TimeSequence(rig, main, "Back up (all)", butool::IdcBackup))
        return false;
    if (!BoxShown(rig, path + "\n\n  Completed.")) {
        std::printf("Back up (all): the file was not written\n");
        return false;
    }
    return true;
}

// Opens the file Back up (all) wrote, clicks "<< Restore (all)", answers the
// confirmation (and every later box) OK, and times it to the sequence's end.
bool RestoreAll(BenchRig& rig, CBackupToolDlg& main, const std::string& path)
{
    rig.fileAnswers.push_back(path);
    if (!BackupToolRig::Press(main, butool::IdcFileOpen) || !rig.fileAnswers.empty()) {
        std::printf("Restore (all): the back-up file was not opened\n");
        return false;
    }
    if (!main.GetDlgItem(butool::IdcRestore)->isEnabled()) {
        std::printf("Restore (all): the button is disabled\n");
        return false;
    }
    rig.boxes.Clear();
    rig.boxes.Answer(platform::IdOk); // the confirmation
    if (!TimeSequence(rig, main, "Restore (all)", butool::IdcRestore))
        return false;
    if (!BoxShown(rig, "Restoring Completed.")) {
        std::printf("Restore (all): did not complete\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    BenchRig rig;
    if (!rig.Install() || !rig.RememberUnit7()) {
        std::fprintf(stderr, "no settings directory\n");
        return 1;
    }
    platform::SetSerialDeviceFactory(
        [&rig] { return std::make_unique<CountingPort>(sim::CreateSimSerialDevice(rig.device), rig.log); });
    rig.device->SetDeviceInfo("Bench rack, 50 programs");
    rig.device->SetCurrentProgram(BackupToolRig::Program(12, "Current"));
    for (int n = 1; n <= sim::Device::ProgramCount; ++n)
        rig.device->SetProgram(n, BackupToolRig::Program(n, "Program " + std::to_string(n)));
    rig.device->SetLinePacing(true);

    bool ok = false;
    const std::string path = rig.Path("bench.kvb");
    rig.RunTool([&](CBackupToolDlg& main) {
        rig.Connect(main);
        if (g_connectedId != 7) {
            std::printf("not connected\n");
            return;
        }
        ok = BackUpAll(rig, main, path) && RestoreAll(rig, main, path);
    });
    rig.Uninstall();
    return ok && rig.problems == 0 ? 0 : 1;
}
