/*
 * Draws the Block tab's signal-flow picture and turns clicks on it into tab choices. The
 * constructor sets the background bitmap and the hit rectangles. TabAt looks a point up in those
 * rectangles, and mousePressEvent passes its answer to the main dialog's SelectPage. At each
 * paint, DrawBlockStates reads the current program from g_programs and copies regions of the lit
 * bitmap over the background for each block in use. The picture therefore follows whatever the
 * pages last stored.
 */
#include "controls/BlockDiagram.h"

#include "core/ControllerDlg.h"
#include "core/kvd/EqBandRules.h"
#include "core/kvd/ProgramRecord.h"
#include "platform/Drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int LitBitmapId = 454;
// Levels are compared with this value; any other level lights its block.
constexpr int ZeroDb = 181;

} // namespace

CBlockDiagram::CBlockDiagram(QWidget* parent) : CDrawnStatic(parent)
{
    m_bitmapId = 453;
    m_imageWidth = 677;
    m_maskColour = 0xC0C0C0;
    m_width = 677;
    m_height = 233;

    // The two input channels repeat 101 pixels apart, so the second GEQ box is {78, 116, 183, 148}
    // and covers rows 116-147.
    m_inputRect = {1, 11, 21, 190};
    m_generatorRect = {1, 200, 59, 232};
    for (int n = 0; n < 2; ++n) {
        m_geqRect[n] = {78, 15 + 101 * n, 183, 47 + 101 * n};
        m_peqRect[n] = {78, 56 + 101 * n, 132, 88 + 101 * n};
        m_compRect[n] = {137, 56 + 101 * n, 183, 88 + 101 * n};
        m_delayRect[n] = {210, 36 + 101 * n, 245, 68 + 101 * n};
    }
    // Output rows are 38 pixels apart; output 2 covers rows 77-108.
    for (int k = 0; k < 6; ++k)
        m_outputRect[k] = {284, 1 + 38 * k, 576, 33 + 38 * k};
}

// Tabs are numbered 0 for input or generator, 1-2 GEQ, 3-4 PEQ, 5 compressor, 6 delay and 7-12 the
// outputs; a point outside every rectangle gives -1.
int CBlockDiagram::TabAt(int x, int y) const
{
    if (m_inputRect.Contains(x, y) || m_generatorRect.Contains(x, y))
        return 0;
    if (m_geqRect[0].Contains(x, y))
        return 1;
    if (m_geqRect[1].Contains(x, y))
        return 2;
    if (m_peqRect[0].Contains(x, y))
        return 3;
    if (m_peqRect[1].Contains(x, y))
        return 4;
    if (m_compRect[0].Contains(x, y) || m_compRect[1].Contains(x, y))
        return 5;
    if (m_delayRect[0].Contains(x, y) || m_delayRect[1].Contains(x, y))
        return 6;
    for (int k = 0; k < 6; ++k)
        if (m_outputRect[k].Contains(x, y))
            return 7 + k;
    return -1;
}

void CBlockDiagram::mousePressEvent(QMouseEvent* event)
{
    // The picture is copied to the client origin, so widget and picture
    // coordinates are the same.
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        const int tab = TabAt(p.x(), p.y());
        // Selecting a tab takes this page's window down; the page frame
        // keeps the widgets alive until this handler has returned.
        if (tab >= 0 && g_pMainDlg)
            g_pMainDlg->SelectPage(tab);
    }
    // The press is accepted even when no tab was hit or another button was used, so Qt does not
    // pass it on to the parent.
    event->accept();
}

void CBlockDiagram::DrawContent(QPainter& painter) { DrawBlockStates(painter); }

void CBlockDiagram::DrawBlockStates(QPainter& painter)
{
    // Kept masked once; the regions below never reach past the image width (677).
    const QImage lit = platform::MaskedImageResource(LitBitmapId, static_cast<QRgb>(m_maskColour));
    if (lit.isNull())
        return;

    // Both bitmaps share one layout, so a region is copied from the lit image to the same place.
    // lightRect turns an exclusive Rect into a width and height; the first GEQ box gives 105 x 32.
    auto light = [&](int x, int y, int w, int h) { painter.drawImage(x, y, lit, x, y, w, h); };
    auto lightRect = [&](const Rect& r) { light(r.left, r.top, r.right - r.left, r.bottom - r.top); };

    // The current program, as the pages edit it.
    const ProgramRecord& p = g_programs[g_currentSlot < 51 ? g_currentSlot : 0];

    // A non-zero sourceMode lights the generator box and zero lights the input box; the strip at x
    // 31 is lit either way.
    if (p.sourceMode != 0)
        light(1, 200, 58, 32);
    else
        light(1, 11, 20, 179);
    light(31, 11, 20, 179);

    const bool peqComp = IsPeqCompMode(p);
    if (peqComp) {
        // The routing switches turn to the PEQ path; 453 shows them on the
        // GEQ path, so clear them first.
        const QColor face = palette().color(QPalette::Button);
        painter.fillRect(54, 26, 22, 152, face);
        painter.fillRect(185, 26, 22, 152, face);
        light(54, 26, 22, 152);
        light(185, 26, 22, 152);
    }

    for (int n = 0; n < 2; ++n) {
        if (peqComp) {
            // A PEQ block lights when it is switched on or its level differs from ZeroDb.
            if (p.peqOn[n] == 1 || p.peqLevel[n] != ZeroDb)
                lightRect(m_peqRect[n]);
            bool compLit = false;
            // The link mode chooses whose switch counts: in mode 0 each input uses its own, modes
            // 1 and 2 follow input 0, and mode 3 follows input 1. Any other value lights the block
            // only through make-up gain.
            switch (p.compLinkMode) {
            case 0: compLit = p.compOn[n] == 1; break;
            case 1:
            case 2: compLit = p.compOn[0] == 1; break;
            case 3: compLit = p.compOn[1] == 1; break;
            default: break;
            }
            if (compLit || p.gainMake[n] != ZeroDb)
                lightRect(m_compRect[n]);
        } else if (p.geqOn[n] == 1 || p.geqLevel[n] != ZeroDb) {
            lightRect(m_geqRect[n]);
        }
        if (p.masterDelay[n] != 0)
            lightRect(m_delayRect[n]);
    }

    // The strip at x 249 is lit in every program.
    light(249, 1, 25, 222);

    for (int k = 0; k < 6; ++k) {
        const OutputRecord& o = p.output[k];
        const int y = m_outputRect[k].top;
        const int h = m_outputRect[k].bottom - m_outputRect[k].top;
        bool eqOn = false;
        // The output's EQ counts as on when any one of its bands is in use.
        for (const EqBand& band : o.eq)
            eqOn = eqOn || EqBandInUse(band);
        if (FilterFrequencyInUse(o.hpfFrequency))
            light(284, y, 32, h);
        if (FilterFrequencyInUse(o.lpfFrequency))
            light(320, y, 32, h);
        if (eqOn)
            light(356, y, 43, h);
        if (o.level != ZeroDb)
            light(403, y, 45, h);
        if (o.limiter != 0)
            light(453, y, 42, h);
        if (o.delay != 0)
            light(499, y, 35, h);
        if (o.phase == 1)
            light(538, y, 38, h);
        // This column lights when the output is switched off, not on.
        if (o.outputOn == 0)
            light(580, y, 40, h);
    }
}
