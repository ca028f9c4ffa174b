// How long the drawn controls take to paint: the level meter in both meter
// modes with changing levels, and the block diagram of a program with most
// blocks lit. Each control is shown in a top-level window and painted
// through its own paint handler (QWidget::repaint), many times over; the
// first showing (which loads the artwork) is reported on its own.
//   build/tests/paint_bench [paints]
#include "controls/BlockDiagram.h"
#include "controls/LevelMeter.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Measure(const char* name, QWidget& widget, int paints, const std::function<void(int)>& change)
{
    change(0);
    const auto first0 = Clock::now();
    widget.show();
    QApplication::processEvents();
    const double first = Ms(Clock::now() - first0);
    const auto t0 = Clock::now();
    for (int i = 1; i <= paints; ++i) {
        change(i);
        widget.repaint();
    }
    const double each = Ms(Clock::now() - t0) / paints;
    std::printf("%-22s shown in %7.3f ms, then %7.3f ms a paint (%d paints)\n", name, first, each, paints);
    widget.hide();
}

void MovingLevels(int i)
{
    for (int k = 0; k < 2; ++k) {
        g_levels.inLevel[k] = static_cast<std::uint8_t>((i * 7 + 40 * k) % 96);
        g_levels.compGr[k] = static_cast<std::uint8_t>(i % 2 ? 80 : 90);
    }
    for (int k = 0; k < 6; ++k) {
        g_levels.outLevel[k] = static_cast<std::uint8_t>((i * 5 + 13 * k) % 96);
        g_levels.limiter[k] = static_cast<std::uint8_t>((i + k) % 3 == 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;

    SetDefaultProgram();
    ResetLevels(g_levels);

    CLevelMeter meter;
    meter.resize(310, 115);
    g_levelMeterMode = 0;
    Measure("level meter, Fine", meter, paints, MovingLevels);
    g_levelMeterMode = 1;
    Measure("level meter, Coarse", meter, paints, MovingLevels);
    g_levelMeterMode = 0;

    // PEQ+Compressor mode with every input and output block lit.
    ProgramRecord& p = g_programs[0];
    g_currentSlot = 0;
    p.eqMode = 1;
    for (int n = 0; n < 2; ++n) {
        p.peqOn[n] = 1;
        p.compOn[n] = 1;
        p.masterDelay[n] = 10;
    }
    for (OutputRecord& o : p.output) {
        o.eq[0].type = EqTypePeaking;
        o.level = 100;
        o.limiter = 1;
        o.delay = 5;
        o.phase = 1;
        o.outputOn = 0;
    }
    CBlockDiagram diagram;
    diagram.resize(677, 233);
    Measure("block diagram", diagram, paints, [&](int i) { p.eqMode = static_cast<std::uint8_t>(i % 2); });
    return 0;
}
