/*
 * Draws the PEQ page's graph and turns handle drags into stored values through
 * CPeqPage::StoreDraggedValue. Refresh keeps, for each of the eleven bands of the shown input, the
 * displayed EqBand its response came from. It throws all of them away when the shown input
 * changes, and sums the total row only when a band was computed again. SelectedHandles and
 * DrawContent call Refresh before reading m_response, and the drag steps reach it through
 * SelectedHandles. Label and handle pictures are loaded once, with their mask colours made
 * transparent, so a paint only draws images.
 */
#include "controls/PeqGraph.h"

#include "pages/PeqPage.h"
#include "platform/Drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int BackgroundBitmap = 143;
constexpr int HandleBitmap = 448;
constexpr int RightQBitmap = 449;
constexpr int LeftQBitmap = 450;
constexpr int PlainLabel[11] = {187, 190, 191, 192, 193, 194, 195, 196, 197, 188, 189};
constexpr int SelectedLabel[11] = {198, 201, 202, 203, 204, 205, 206, 207, 176, 199, 200};

constexpr const GraphMapping& Mapping = PeqGraphMapping;
// Axis point p is drawn at x = p + OriginX.
constexpr int OriginX = PeqGraphMapping.originX;
constexpr int Top = 6;
constexpr int Bottom = 198;
constexpr int LabelY = 225;
// Row 11 of m_response, just after the bands.
constexpr int TotalRow = CPeqGraph::BandCount;

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Cyan(0, 255, 255);
const QColor FrameGrey(128, 128, 128);

// The label and handle pictures with their mask colours made transparent,
// prepared on first use and kept.
struct Pictures {
    QImage plain[11];
    QImage selected[11];
    QImage handle;
    QImage leftQ;
    QImage rightQ;

    Pictures()
    {
        const QRgb white = qRgb(255, 255, 255);
        const QRgb black = qRgb(0, 0, 0);
        for (int b = 0; b < 11; ++b) {
            // Labels are indexed by band number; white is their mask colour, and black is the
            // handles' mask colour.
            plain[b] = platform::WithMaskTransparent(platform::LoadImageResource(PlainLabel[b]), white);
            selected[b] = platform::WithMaskTransparent(platform::LoadImageResource(SelectedLabel[b]), white);
        }
        handle = platform::WithMaskTransparent(platform::LoadImageResource(HandleBitmap), black);
        leftQ = platform::WithMaskTransparent(platform::LoadImageResource(LeftQBitmap), black);
        rightQ = platform::WithMaskTransparent(platform::LoadImageResource(RightQBitmap), black);
    }
};

// Built on the first call, which comes from a paint or a drag, and shared afterwards; C++ makes
// this first construction thread-safe.
const Pictures& Kept()
{
    static const Pictures pictures;
    return pictures;
}

} // namespace

CPeqGraph::CPeqGraph(QWidget* parent) : CResponseGraph(parent)
{
    m_bitmapId = BackgroundBitmap;
    m_imageWidth = Width;
    m_maskColour = 0xC0C0C0;
    m_width = Width;
    m_height = Height;
    // The picture covers the whole control: nothing beneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CPeqPage* CPeqGraph::Owner() const { return static_cast<CPeqPage*>(m_pOwner); }

EqBand CPeqGraph::ShownBand(int b) const
{
    const CPeqPage* page = Owner();
    // Without a page, every band reads as NeutralBand.
    if (!page)
        return NeutralBand;
    // peqBand is indexed band first, then input.
    return EqBandForDisplay(CPageBase::Program().peqBand[b][page->m_shownInput]);
}

int CPeqGraph::HeightOf(double db)
{
    // Only NaN is routed to Bottom (198); infinities and every other value go through the mapping.
    return std::isnan(db) ? Bottom : GraphHeightOfDb(Mapping, db);
}

void CPeqGraph::Refresh()
{
    const CPeqPage* page = Owner();
    // With no page, input 0 is shown.
    const int input = page ? int(page->m_shownInput) : 0;
    if (input != m_computedInput)
        std::fill(std::begin(m_valid), std::end(m_valid), false);
    m_computedInput = input;
    bool changed = false;
    for (int b = 0; b < BandCount; ++b) {
        const EqBand band = ShownBand(b);
        // EqBand is compared after display normalisation, so stored bytes that display alike do
        // not recompute.
        if (m_valid[b] && m_computedFor[b] == band)
            continue;
        ComputeEqSection(band, m_response[b]);
        m_computedFor[b] = band;
        m_valid[b] = true;
        changed = true;
        ++m_computed;
    }
    // A drag that moves one band's gain computes that one band here and then one sum; the other
    // ten bands are skipped.
    if (!changed)
        return;
    for (int p = 0; p < GraphPointCount; ++p) {
        double sum = 0.0;
        for (int b = 0; b < BandCount; ++b)
            sum += m_response[b][p];
        m_response[TotalRow][p] = sum;
    }
}

GraphHandles CPeqGraph::SelectedHandles()
{
    const CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0 || page->m_selectedBand >= BandCount)
        return GraphHandles{};
    const int b = page->m_selectedBand;
    // Clamped before both indexing m_response and placing the handles. The shift is 0 because PEQ
    // bands have no level.
    const int column = std::clamp(page->FrequencyToGraphColumn(b), 0, GraphPointCount - 1);
    Refresh();
    return EqBandHandles(Mapping, ShownBand(b), column, m_response[b][column], 0);
}

void CPeqGraph::DrawContent(QPainter& painter)
{
    Refresh();
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawLabels(painter);
    // The green total is drawn first, so the selected band's red curve lies over it.
    DrawCurve(painter, TotalRow);
    const CPeqPage* page = Owner();
    if (page && page->m_selectedBand >= 0 && page->m_selectedBand < BandCount) {
        DrawCurve(painter, page->m_selectedBand);
        // Handles appear only in PEQ+Compressor mode, matching PressableHandles.
        if (CPeqPage::PeqMode())
            DrawBandHandles(painter);
    }
}

void CPeqGraph::DrawLabels(QPainter& painter)
{
    const CPeqPage* page = Owner();
    if (!page)
        return;
    const int selected = page->m_selectedBand;
    const Pictures& pictures = Kept();
    // Labels sit 32 px right of their band's column, at y 225.
    auto label = [&](int b, bool highlighted) {
        painter.drawImage(page->FrequencyToGraphColumn(b) + 32, LabelY,
                          highlighted ? pictures.selected[b] : pictures.plain[b]);
    };
    for (int b = 0; b < BandCount; ++b) {
        if (b == selected)
            label(b, true);
        else if (ShownBand(b).type != EqTypeOff)
            label(b, false);
    }
    // The selected band's label lies on top of its neighbours'.
    if (selected >= 0 && selected < BandCount)
        label(selected, true);
}

void CPeqGraph::DrawCurve(QPainter& painter, int s)
{
    // Band rows also get the cyan marker at their column, from Top to Bottom - 1; the total has no
    // marker.
    if (s < TotalRow) {
        const CPeqPage* page = Owner();
        const int x = (page ? page->FrequencyToGraphColumn(s) : 0) + OriginX;
        painter.setPen(QPen(Cyan, 1));
        painter.drawLine(x, Top, x, Bottom - 1);
    }
    painter.setPen(QPen(s == TotalRow ? Green : Red, 1));
    QPoint points[GraphPointCount];
    for (int p = 0; p < GraphPointCount; ++p)
        points[p] = QPoint(p + OriginX, HeightOf(m_response[s][p]));
    painter.drawPolyline(points, GraphPointCount);

    painter.setPen(QPen(FrameGrey, 1));
    // The frame is drawn after each curve, so it lies over it. With a band selected, it is drawn
    // twice.
    const QPoint frame[] = {{OriginX, Bottom}, {420, Bottom}, {420, Top}, {OriginX, Top}, {OriginX, Bottom}};
    painter.drawPolyline(frame, 5);
}

void CPeqGraph::DrawBandHandles(QPainter& painter)
{
    const GraphHandles h = SelectedHandles();
    if (!h.shown)
        return;
    painter.save();
    // Clips handle pictures to just around the frame.
    painter.setClipRect(QRect(QPoint(35, 3), QPoint(421, 200)));
    const Pictures& pictures = Kept();
    const GraphRect diamond = h.DiamondRect();
    painter.drawImage(diamond.left, diamond.top, pictures.handle);
    if (h.hasQ) {
        const GraphRect left = h.LeftQRect();
        const GraphRect right = h.RightQRect();
        painter.drawImage(left.left, left.top, pictures.leftQ);
        painter.drawImage(right.left, right.top, pictures.rightQ);
        const GraphPoint l = h.Point(GraphHandle::LeftQ);
        const GraphPoint r = h.Point(GraphHandle::RightQ);
        // The Q line runs from the left Q point to the right one, 1 px high, at the left point's
        // height.
        painter.fillRect(QRect(l.x, l.y, r.x - l.x, 1), Cyan);
    }
    painter.restore();
}

GraphHandles CPeqGraph::PressableHandles()
{
    // Outside PEQ+Compressor mode a press grabs nothing, so no drag can start.
    if (!CPeqPage::PeqMode())
        return {};
    return SelectedHandles();
}

void CPeqGraph::DragFrequency()
{
    CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0)
        return;
    const int type = ShownBand(page->m_selectedBand).type;
    // A band whose type has no frequency field does not move, and the range depends on the type.
    if (!EqTypeUsesField(type, EqField::Frequency))
        return;
    // The grab offset keeps the pointer-to-handle distance from the press.
    const int column = GraphColumnAt(Mapping, m_mousePoint.x() + m_grabOffset.width());
    page->StoreDraggedValue(EqField::Frequency, FrequencyIndexAtColumn(column, EqFrequencyRange(type)));
}

void CPeqGraph::DragGain()
{
    CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0)
        return;
    if (!EqTypeUsesField(ShownBand(page->m_selectedBand).type, EqField::Gain))
        return;
    // The shift is 0 because the PEQ graph has no output level.
    page->StoreDraggedValue(EqField::Gain, GainIndexAt(Mapping, m_mousePoint.y() + m_grabOffset.height(), 0));
}

void CPeqGraph::DragQ()
{
    CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0)
        return;
    // The Q handles' positions come from fresh responses through SelectedHandles.
    const GraphHandles h = SelectedHandles();
    if (!h.shown || !h.hasQ)
        return;
    page->StoreDraggedValue(EqField::Q, QIndexAt(h.h.x, m_mousePoint.x() + m_grabOffset.width(), m_dragLeftQ == 1));
}
