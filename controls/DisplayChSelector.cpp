/*
 * Draws and toggles the six Display Ch boxes of the Output page. DrawContent reads the displayMask
 * of the output the owning page shows: bit 0x20 is box 0, down to 0x01 for box 5. Each set box is
 * drawn as a coloured square with its letter in runs of black pixels. A click on another box
 * toggles that bit in the current program, asks the page to redraw its graph and repaints the
 * control. Clicks on the shown output's own box are ignored.
 */
#include "controls/DisplayChSelector.h"

#include "core/kvd/ProgramRecord.h"
#include "pages/OutputPage.h"
#include "platform/Drawing.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

struct Run {
    int first, last;
};
// The letters as runs of black pixels, rows 2-8 of a box; {0, -1} ends a row.
constexpr Run None{0, -1};
// Each row holds up to two inclusive column runs, measured from the box's left edge. A run whose
// last column is below its first draws nothing.
constexpr Run Letters[6][7][2] = {
    {{{4, 6}, None}, {{4, 6}, None}, {{3, 4}, {6, 7}}, {{3, 4}, {6, 7}}, {{3, 7}, None}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}},
    {{{2, 7}, None}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}, {{2, 7}, None}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}, {{2, 7}, None}},
    {{{3, 7}, None}, {{2, 3}, {7, 8}}, {{2, 3}, None}, {{2, 3}, None}, {{2, 3}, None}, {{2, 3}, {7, 8}}, {{3, 7}, None}},
    {{{2, 7}, None}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}, {{2, 3}, {7, 8}}, {{2, 7}, None}},
    {{{2, 8}, None}, {{2, 3}, None}, {{2, 3}, None}, {{2, 7}, None}, {{2, 3}, None}, {{2, 3}, None}, {{2, 8}, None}},
    {{{2, 8}, None}, {{2, 3}, None}, {{2, 3}, None}, {{2, 7}, None}, {{2, 3}, None}, {{2, 3}, None}, {{2, 3}, None}},
};

// A slot outside 0-50 falls back to slot 0.
ProgramRecord& Rec() { return g_programs[g_currentSlot < 51 ? g_currentSlot : 0]; }

} // namespace

CDisplayChSelector::CDisplayChSelector(QWidget* parent) : CDrawnStatic(parent)
{
    m_bitmapId = 222;
    m_imageWidth = 92;
    m_maskColour = 0xC0C0C0;
    m_width = 92;
    m_height = 20;
}

int CDisplayChSelector::BoxAt(int x, int y)
{
    // Boxes are 11 pixels wide on a 14-pixel pitch. Box 2 spans x 33-43, and x 44-46 lies between
    // boxes and gives -1.
    for (int k = 0; k < 6; ++k)
        if (x >= 5 + 14 * k && x < 16 + 14 * k && y >= 4 && y < 15)
            return k;
    return -1;
}

void CDisplayChSelector::DrawContent(QPainter& painter)
{
    // m_pOwner is cast without a check, so it must be the Output page; with no owner, only the
    // background is drawn.
    auto* page = static_cast<COutputPage*>(m_pOwner);
    if (!page)
        return;
    // Clamping keeps the shown output inside 0-5 before it indexes the outputs.
    const std::uint8_t mask = Rec().output[std::clamp(page->m_shownOutput, 0, 5)].displayMask;
    for (int k = 0; k < 6; ++k)
        if (mask & (0x20 >> k))
            DrawLinkBox(painter, k);
}

void CDisplayChSelector::DrawLinkBox(QPainter& painter, int k)
{
    const int l = 5 + 14 * k;
    const int t = 4;
    painter.fillRect(l, t, 11, 11, platform::PaletteColor(k));
    // Black corners round the box.
    for (const QPoint corner : {QPoint(l, t), QPoint(l, t + 10), QPoint(l + 10, t), QPoint(l + 10, t + 10)})
        painter.fillRect(corner.x(), corner.y(), 1, 1, Qt::black);
    for (int row = 0; row < 7; ++row)
        for (const Run& run : Letters[k][row])
            if (run.last >= run.first)
                painter.fillRect(l + run.first, t + 2 + row, run.last - run.first + 1, 1, Qt::black);
}

void CDisplayChSelector::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    auto* page = static_cast<COutputPage*>(m_pOwner);
    if (!page || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    const int k = BoxAt(p.x(), p.y());
    const int s = std::clamp(page->m_shownOutput, 0, 5);
    // Gaps between boxes and the shown output's own box change nothing.
    if (k < 0 || k == s)
        return;
    // XOR flips the box's bit, so each click switches it on or off.
    Rec().output[s].displayMask ^= std::uint8_t(0x20 >> k);
    page->RedrawGraph();
    update();
}
