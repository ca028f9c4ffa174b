// What one drag step of the PEQ graph costs: the handle dragged across the
// plot with eleven Peaking bands on, each mouse move writing the band,
// recomputing its response and the total, and repainting the graph at once.
// No unit is connected, so nothing is sent.
//   build/tests/peq_drag_bench [steps]
#include "controls/kvd/EqResponse.h"
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/PeqPage.h"
#include "resources/PageTemplates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Report(const char* what, std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us)
        sum += v;
    std::printf("  %s: mean %.1f us, median %.1f us, 99th percentile %.1f us\n", what, sum / double(us.size()),
                us[us.size() / 2], us[us.size() * 99 / 100]);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;

    g_connectedId = 0;
    CControllerDlg main;
    main.ShowModeless();
    QApplication::processEvents();
    ProgramRecord& rec = g_programs[0];
    rec.eqMode = 1;
    rec.peqLink = 0;
    for (int b = 0; b < 11; ++b)
        rec.peqBand[b][0] = EqBand{EqTypePeaking, std::uint8_t(5 + 11 * b), 36, 40};
    main.SelectPage(3);
    CPeqPage& page = main.m_peqPage;
    if (auto* band = page.Item<QAbstractButton>(resources::IdcPeqBand0 + 5))
        band->click();
    CPeqGraph& graph = page.m_graph;
    graph.repaint();
    QApplication::processEvents();

    const GraphHandles handles = graph.SelectedHandles();
    if (!handles.shown) {
        std::fprintf(stderr, "no handle\n");
        return 1;
    }
    const QPoint h(handles.h.x, handles.h.y);
    Mouse(&graph, QEvent::MouseButtonPress, h, Qt::LeftButton);
    std::vector<double> us;
    us.reserve(std::size_t(steps));
    const long long before = graph.ComputedSections();
    for (int k = 0; k < steps; ++k) {
        // Back and forth over the plot, up and down: a new frequency and gain every step.
        const int x = 40 + (k * 7) % 380;
        const int y = 20 + (k * 5) % 160;
        const auto t0 = std::chrono::steady_clock::now();
        Mouse(&graph, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Mouse(&graph, QEvent::MouseButtonRelease, h, Qt::NoButton);
    const long long sections = graph.ComputedSections() - before;

    std::printf("PEQ graph drag step: %d steps, %lld band responses computed (%.2f a step)\n", steps, sections,
                double(sections) / steps);
    Report("whole step (mouse move, band and total, repaint)", us);

    // The same change made to the record, and only the graph's picture
    // composed: the part that is the graph's own.
    us.clear();
    EqBand& band = rec.peqBand[5][0];
    for (int k = 0; k < steps; ++k) {
        band.frequency = std::uint8_t(1 + (k * 7) % 121);
        const auto t0 = std::chrono::steady_clock::now();
        graph.RenderPicture();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report("picture only (band and total, compose)", us);

    us.clear();
    GraphResponse out;
    for (int k = 0; k < steps; ++k) {
        band.frequency = std::uint8_t(1 + (k * 7) % 121);
        const auto t0 = std::chrono::steady_clock::now();
        ComputeEqSection(band, out);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report("one band response alone", us);
    main.DestroyWindow();
    return 0;
}
