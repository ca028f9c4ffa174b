// How much of a core the controller's main thread uses while the level
// stream runs: the simulated unit serves a real pseudo-terminal at line
// speed on its own thread, the main window polls it on real timers and
// repaints its meters, and the main thread's CPU time is measured. For
// comparison, a thread that does nothing but wake every 50 ms (the level
// poll's period) is measured over the same time: on a virtual machine the
// wake-ups alone can cost a good part of one per cent.
//   build/tests/level_bench [seconds] [tab]
// With a tab (0-14) that page is shown while measuring, e.g. 5 for the
// Compressor page, whose gain-reduction bars repaint at every packet.
#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/Settings.h"
#include "sim/Device.h"
#include "platform/MessageBox.h"
#include "sim/PtyServer.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <thread>

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class CountingDlg : public CControllerDlg {
public:
    int packets = 0;

protected:
    void OnLevelsDecoded() override
    {
        ++packets;
        CControllerDlg::OnLevelsDecoded();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int tab = argc > 2 ? std::atoi(argv[2]) : -1;

    sim::Device device(1);
    device.SetLinePacing(true);
    sim::PtyServer server(device);
    if (!server.Open()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", server.ErrorText().c_str());
        return 1;
    }
    qputenv("A480_COM1", QByteArray::fromStdString(server.SlavePath()));
    std::atomic<bool> stop{false};
    std::thread unit([&] { sim::ServePty(server, device, std::cerr, true, &stop); });

    // Nobody answers boxes here: print them and go on.
    platform::SetMessageBoxHandler([](const platform::MessageBoxRecord& box) {
        std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
        return static_cast<int>(platform::IdOk);
    });
    CountingDlg main;
    main.ShowModeless();
    if (tab >= 0 && tab <= 14)
        main.SelectPage(tab);
    g_connectedId = 1;
    main.ResetLink();
    std::string port = "1";
    if (!main.OpenDevicePort(port)) {
        stop = true;
        unit.join();
        return 1;
    }
    main.m_levelStreamOn = 1;
    main.SendCommand(CmdLevelOn);

    // The cost of waking alone, measured alongside.
    std::atomic<bool> measuring{false}, stopIdle{false};
    double idleCpu = 0;
    std::thread idle([&] {
        double cpu0 = 0;
        bool started = false;
        while (!stopIdle.load()) {
            if (measuring.load() && !started) {
                started = true;
                cpu0 = ThreadCpuSeconds();
            }
            if (!measuring.load() && started)
                break;
            ::poll(nullptr, 0, 50);
        }
        idleCpu = ThreadCpuSeconds() - cpu0;
    });

    // Let the stream settle, then measure.
    QTimer::singleShot(1000, &app, [&] {
        std::fprintf(stderr, "settled\n");
        measuring = true;
        const double cpu0 = ThreadCpuSeconds();
        const int packets0 = main.packets;
        const auto wall0 = std::chrono::steady_clock::now();
        QTimer::singleShot(seconds * 1000, &app, [&, cpu0, packets0, wall0] {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            const double cpu = ThreadCpuSeconds() - cpu0;
            measuring = false;
            std::printf("level stream: %d packets decoded in %.1f s (%.1f a second); "
                        "main thread CPU %.3f s = %.1f %% of one core\n",
                        main.packets - packets0, wall, (main.packets - packets0) / wall, cpu, 100.0 * cpu / wall);
            idle.join();
            std::printf("a thread only waking every 50 ms: CPU %.3f s = %.1f %% of one core\n", idleCpu,
                        100.0 * idleCpu / wall);
            std::fflush(stdout);
            app.exit(0); // quit() would close the windows, and closing asks questions
        });
    });
    app.exec();
    stopIdle = true;
    if (idle.joinable())
        idle.join();
    main.ResetLink();
    main.m_serialPort.Close();
    g_connectedId = 0;
    stop = true;
    unit.join();
    return 0;
}
