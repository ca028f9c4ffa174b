// Back up (all) and Restore (all) at line speed, against their line-rate
// bound. The whole back-up tool runs as its tests run it (scripted boxes and
// file dialogs, simulated unit 7 with 50 programs and device information),
// with the unit pacing both directions of the line at 19200 baud. Each
// sequence is timed from its button to its end, and set against every
// character of every frame and reply of the sequence at 1920 characters a
// second; the main thread's CPU time is given for information. The
// exchanges are summed up per command: line time, the wait for the link's
// reply poll, and the wait for the sequence's step timers; exchanges without
// the command's whole reply (short, none, an error reply or another echo)
// and replies longer than it are counted. Between the two sequences the unit's programs, current program
// and device information are changed; after the restore they are compared
// with the unit that was backed up.
//   build/tests/backup_bench          manual clock advanced in 1 ms steps,
//                                     the unit behind an in-process port
//   build/tests/backup_bench --pty    real clock and Qt timers; the tool opens
//                                     its serial device on a pseudo-terminal
//                                     the unit serves from a thread of its own
//                                     (takes about 80 s)
#include "core/kvd/CommandTable.h"
#include "sim/PtyServer.h"
#include "tests/backup/BackupToolRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <thread>

namespace {

constexpr double CharsPerSecond = 1920.0;
constexpr int SequenceLimitMs = 180000;

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// What crossed the port, on the clock in force.
struct PortEvent {
    std::int64_t ms;
    bool written;
    std::string text;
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
            m_log.push_back(PortEvent{platform::Timers().nowMs(), false, std::string(buffer, static_cast<std::size_t>(n))});
        return n;
    }
    bool write(const char* data, int length) override
    {
        const bool ok = m_inner->write(data, length);
        if (ok && length > 0)
            m_log.push_back(PortEvent{platform::Timers().nowMs(), true, std::string(data, static_cast<std::size_t>(length))});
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

// Qt's event loop, real timers and all, until done() holds or limitMs have
// passed.
void RunEventLoopUntil(const std::function<bool()>& done, int limitMs)
{
    if (done())
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || elapsed.elapsed() >= limitMs)
            loop.quit();
    });
    check.start(10);
    loop.exec();
}

class BenchRig : public BackupToolRunner {
public:
    explicit BenchRig(bool manualClock)
    {
        if (manualClock)
            clock.emplace();
    }

    void RunUntil(const std::function<bool()>& done, int limitMs) override
    {
        if (clock)
            testsupport::RunClockUntil(*clock, done, limitMs, 1);
        else
            RunEventLoopUntil(done, limitMs);
    }

    std::optional<platform::ManualClock> clock;
    int problems = 0;
    std::vector<PortEvent> log;

protected:
    void Unexpected(const std::string& what) override
    {
        ++problems;
        BackupToolRunner::Unexpected(what);
    }
};

// The unit's side of the pseudo-terminal, served on a thread of its own;
// stopped, the unit may be changed from here.
class UnitThread {
public:
    UnitThread(sim::PtyServer& server, sim::Device& device) : m_server(server), m_device(device) {}
    ~UnitThread() { Stop(); }
    void Start()
    {
        m_stop = false;
        m_thread = std::thread([this] { sim::ServePty(m_server, m_device, std::cerr, false, &m_stop); });
    }
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_thread.join();
    }

private:
    sim::PtyServer& m_server;
    sim::Device& m_device;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The expected reply length of a written frame: rows that share a code's
// first letter share it.
std::size_t ReplyLengthOf(const CommandEntry (&table)[CommandCount], const std::string& frame)
{
    for (const CommandEntry& row : table)
        if (frame.size() > 3 && row.code[0] == frame[3])
            return row.replyLength;
    return 0;
}

// Clicks button and runs time until the sequence it started has ended;
// prints the figures. False when it did not start or did not end.
bool TimeSequence(BenchRig& rig, CBackupToolDlg& main, const char* title, int button)
{
    CommandEntry table[CommandCount];
    InitCommandTable(table, LinkOwner::BackupTool);

    rig.log.clear();
    const std::int64_t start = platform::Timers().nowMs();
    const double cpu0 = CpuSeconds();
    if (!BackupToolRunner::Press(main, button) || !main.SequenceRunning()) {
        std::printf("%s: did not start\n", title);
        return false;
    }
    rig.RunUntil([&main] { return !main.SequenceRunning(); }, SequenceLimitMs);
    const std::int64_t end = platform::Timers().nowMs();
    const double cpu = CpuSeconds() - cpu0;
    if (main.SequenceRunning()) {
        std::printf("%s: still running after %d s\n", title, SequenceLimitMs / 1000);
        return false;
    }

    // One exchange per frame written: the reply characters read until the
    // next frame (or the end).
    struct Sum {
        int exchanges = 0, notWhole = 0, longer = 0;
        double lineMs = 0, pollMs = 0, stepMs = 0;
        std::string firstOdd;
    };
    std::map<char, Sum> sums;
    long chars = 0;
    long stray = 0;
    bool written = false;
    for (std::size_t i = 0; i < rig.log.size(); ++i) {
        const PortEvent& w = rig.log[i];
        chars += static_cast<long>(w.text.size());
        if (!w.written) {
            if (!written)
                stray += static_cast<long>(w.text.size());
            continue;
        }
        written = true;
        std::string reply;
        std::int64_t lastRead = w.ms;
        std::size_t j = i + 1;
        for (; j < rig.log.size() && !rig.log[j].written; ++j) {
            reply += rig.log[j].text;
            lastRead = rig.log[j].ms;
        }
        const std::int64_t next = j < rig.log.size() ? rig.log[j].ms : end;
        const double line = 1000.0 * static_cast<double>(w.text.size() + reply.size()) / CharsPerSecond;
        Sum& s = sums[w.text.size() > 3 ? w.text[3] : '?'];
        ++s.exchanges;
        s.lineMs += line;
        s.pollMs += static_cast<double>(lastRead - w.ms) - line;
        s.stepMs += static_cast<double>(next - lastRead);
        // Whole: the echo of this unit and command with at least the
        // command's reply length.
        const std::size_t length = ReplyLengthOf(table, w.text);
        const bool whole = length > 0 && reply.size() >= length && reply.compare(0, 4, w.text, 0, 4) == 0;
        if (reply.size() > length)
            ++s.longer;
        if (!whole && ++s.notWhole == 1)
            s.firstOdd = w.text.substr(0, 8) + " -> " + std::to_string(reply.size()) + " characters \""
                         + reply.substr(0, 12) + "\"";
    }
    const double measured = static_cast<double>(end - start) / 1000.0;
    const double bound = static_cast<double>(chars) / CharsPerSecond;
    std::printf("%s: %ld characters, bound %.3f s, measured %.3f s, ratio %.3f (CPU %.3f s)\n", title, chars, bound,
                measured, bound > 0 ? measured / bound : 0.0, cpu);
    if (!rig.log.empty() && rig.log.front().written)
        std::printf("  first frame after %lld ms\n", static_cast<long long>(rig.log.front().ms - start));
    if (stray > 0)
        std::printf("  %ld characters read before the first frame\n", stray);
    for (const auto& [code, s] : sums) {
        std::printf("  %c x %d: per exchange line %.1f ms, reply poll %.1f ms, step timers %.1f ms\n", code,
                    s.exchanges, s.lineMs / s.exchanges, s.pollMs / s.exchanges, s.stepMs / s.exchanges);
        if (s.notWhole > 0)
            std::printf("    %d without the whole reply, the first: %s\n", s.notWhole, s.firstOdd.c_str());
        if (s.longer > 0)
            std::printf("    %d replies longer than the command's reply length\n", s.longer);
    }
    return true;
}

// Whether the sequence ended with completion; prints it, and every other
// box it showed.
bool Completed(const BenchRig& rig, const char* title, const std::string& completion)
{
    bool shown = false;
    for (const std::string& text : rig.boxes.Texts()) {
        if (text == completion)
            shown = true;
        else if (text != "It will take a few minutes to download all program data.")
            std::printf("  box: \"%s\"\n", text.c_str());
    }
    std::printf("%s: %s\n", title, shown ? "completed with its box" : "ended without its completion box");
    return shown;
}

bool BackUpAll(BenchRig& rig, CBackupToolDlg& main, const std::string& path)
{
    rig.boxes.Clear();
    rig.fileAnswers.push_back(path);
    return TimeSequence(rig, main, "Back up (all)", butool::IdcBackup)
           && Completed(rig, "Back up (all)", path + "\n\n  Completed.");
}

// Opens the file Back up (all) wrote, clicks "<< Restore (all)", answers the
// confirmation (and every later box) OK, and times it to the sequence's end.
bool RestoreAll(BenchRig& rig, CBackupToolDlg& main, const std::string& path)
{
    rig.fileAnswers.push_back(path);
    if (!BackupToolRunner::Press(main, butool::IdcFileOpen) || !rig.fileAnswers.empty()) {
        std::printf("Restore (all): the back-up file was not opened\n");
        return false;
    }
    if (!main.GetDlgItem(butool::IdcRestore)->isEnabled()) {
        std::printf("Restore (all): the button is disabled\n");
        return false;
    }
    rig.boxes.Clear();
    return TimeSequence(rig, main, "Restore (all)", butool::IdcRestore)
           && Completed(rig, "Restore (all)", "Restoring Completed.");
}

struct UnitState {
    std::optional<ProgramRecord> programs[sim::Device::ProgramCount + 1];
    ProgramRecord current;
    std::string deviceInfo;
};

UnitState Snapshot(const sim::Device& device)
{
    UnitState s;
    for (int n = 1; n <= sim::Device::ProgramCount; ++n)
        s.programs[n] = device.Program(n);
    s.current = device.CurrentProgram();
    s.deviceInfo = device.DeviceInfo();
    return s;
}

// Every slot the restore writes is changed: even programs deleted, odd ones
// renamed (program 01 is the unit's own and only gets its recall lock).
void ChangeUnit(sim::Device& device)
{
    for (int n = 2; n <= sim::Device::ProgramCount; ++n) {
        if (n % 2 == 0)
            device.DeleteProgram(n);
        else
            device.SetProgram(n, BackupToolRunner::Program(n, "Changed"));
    }
    device.SetCurrentProgram(BackupToolRunner::Program(3, "Changed"));
    device.SetDeviceInfo("Changed");
}

// Prints how the unit compares with the one backed up; true when equal.
bool SameUnit(const UnitState& before, const UnitState& after)
{
    std::string differs;
    for (int n = 1; n <= sim::Device::ProgramCount; ++n)
        if (before.programs[n] != after.programs[n])
            differs += " " + std::to_string(n);
    if (!differs.empty())
        differs = " programs" + differs;
    if (!(before.current == after.current))
        differs += " current program";
    if (before.deviceInfo != after.deviceInfo)
        differs += " device information";
    if (differs.empty())
        std::printf("the unit after the restore equals the unit backed up\n");
    else
        std::printf("the unit after the restore differs from the unit backed up:%s\n", differs.c_str());
    return differs.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool pty = argc > 1 && std::strcmp(argv[1], "--pty") == 0;

    BenchRig rig(!pty);
    if (!rig.Install() || !rig.RememberUnit7()) {
        std::fprintf(stderr, "no settings directory\n");
        return 1;
    }
    rig.device->SetDeviceInfo("Bench rack, 50 programs");
    rig.device->SetCurrentProgram(BackupToolRunner::Program(12, "Current"));
    for (int n = 1; n <= sim::Device::ProgramCount; ++n)
        rig.device->SetProgram(n, BackupToolRunner::Program(n, "Program " + std::to_string(n)));
    rig.device->SetLinePacing(true);

    std::optional<sim::PtyServer> server;
    std::optional<UnitThread> unit;
    if (pty) {
        server.emplace(*rig.device);
        if (!server->Open()) {
            std::fprintf(stderr, "no pseudo-terminal: %s\n", server->ErrorText().c_str());
            return 1;
        }
        ::setenv("A480_COM1", server->SlavePath().c_str(), 1);
        platform::SetSerialDeviceFactory(
            [&rig] { return std::make_unique<CountingPort>(platform::CreatePosixSerialDevice(), rig.log); });
        unit.emplace(*server, *rig.device);
        unit->Start();
    } else {
        platform::SetSerialDeviceFactory(
            [&rig] { return std::make_unique<CountingPort>(sim::CreateSimSerialDevice(rig.device), rig.log); });
    }
    const UnitState backedUp = Snapshot(*rig.device);
    // The unit is changed or read only while nobody serves it.
    auto withUnitStill = [&unit](const std::function<void()>& f) {
        if (unit)
            unit->Stop();
        f();
        if (unit)
            unit->Start();
    };

    bool ok = false;
    const std::string path = rig.Path("bench.kvb");
    rig.RunTool([&](CBackupToolDlg& main) {
        rig.Connect(main);
        if (g_connectedId != 7) {
            std::printf("not connected\n");
            return;
        }
        if (!BackUpAll(rig, main, path))
            return;
        withUnitStill([&] { ChangeUnit(*rig.device); });
        const bool restored = RestoreAll(rig, main, path);
        bool same = false;
        withUnitStill([&] { same = SameUnit(backedUp, Snapshot(*rig.device)); });
        ok = restored && same;
    });
    if (unit)
        unit->Stop();
    rig.Uninstall();
    return ok && rig.problems == 0 ? 0 : 1;
}
