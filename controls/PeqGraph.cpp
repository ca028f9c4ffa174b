#include "controls/PeqGraph.h"

#include "pages/PeqPage.h"
#include "platform/Drawing.h"

#include <QMouseEvent>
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

// Axis point p is drawn at x = p + OriginX.
constexpr int OriginX = 38;
constexpr int Top = 6;
constexpr int Bottom = 198;
constexpr int ZeroDbY = 102;
constexpr int LabelY = 225;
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
            plain[b] = platform::WithMaskTransparent(platform::LoadImageResource(PlainLabel[b]), white);
            selected[b] = platform::WithMaskTransparent(platform::LoadImageResource(SelectedLabel[b]), white);
        }
        handle = platform::WithMaskTransparent(platform::LoadImageResource(HandleBitmap), black);
        leftQ = platform::WithMaskTransparent(platform::LoadImageResource(LeftQBitmap), black);
        rightQ = platform::WithMaskTransparent(platform::LoadImageResource(RightQBitmap), black);
    }
};

const Pictures& Kept()
{
    static const Pictures pictures;
    return pictures;
}

bool HasQ(std::uint8_t type)
{
    return type == EqTypePeaking || type == EqTypeBandpass || type == EqTypeNotch;
}

} // namespace

QRect CPeqGraph::Handles::HandleRect() const
{
    return QRect(QPoint(handle.x() - 5, handle.y() - 5), QPoint(handle.x() + 4, handle.y() + 4));
}

QRect CPeqGraph::Handles::LeftQRect() const
{
    return QRect(QPoint(leftQ.x() - 6, leftQ.y() - 5), QPoint(leftQ.x() - 1, leftQ.y() + 4));
}

QRect CPeqGraph::Handles::RightQRect() const
{
    return QRect(QPoint(rightQ.x(), rightQ.y() - 5), QPoint(rightQ.x() + 5, rightQ.y() + 4));
}

CPeqGraph::CPeqGraph(QWidget* parent) : CDrawnStatic(parent)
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
    if (!page)
        return NeutralBand;
    return CPeqPage::DrawnBand(CPageBase::Program().peqBand[b][page->m_shownInput]);
}

int CPeqGraph::HeightOf(double db)
{
    if (!(db >= -24.0))  // below the plot, or not a number
        return Bottom;
    if (db > 24.0)
        return Top;
    const double v = 4.0 * db;
    const int r = static_cast<int>(v >= 0.0 ? v + 0.5 : v - 0.5);
    return ZeroDbY - r;
}

void CPeqGraph::Refresh()
{
    const CPeqPage* page = Owner();
    const int input = page ? int(page->m_shownInput) : 0;
    if (input != m_computedInput)
        std::fill(std::begin(m_valid), std::end(m_valid), false);
    m_computedInput = input;
    bool changed = false;
    for (int b = 0; b < BandCount; ++b) {
        const EqBand band = ShownBand(b);
        if (m_valid[b] && m_computedFor[b] == band)
            continue;
        ComputeEqSection(band, m_response[b]);
        m_computedFor[b] = band;
        m_valid[b] = true;
        changed = true;
        ++m_computed;
    }
    if (!changed)
        return;
    for (int p = 0; p < GraphPointCount; ++p) {
        double sum = 0.0;
        for (int b = 0; b < BandCount; ++b)
            sum += m_response[b][p];
        m_response[TotalRow][p] = sum;
    }
}

bool CPeqGraph::SelectedHandles(Handles& out)
{
    const CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0 || page->m_selectedBand >= BandCount)
        return false;
    const int b = page->m_selectedBand;
    const EqBand band = ShownBand(b);
    if (band.type == EqTypeOff)
        return false;
    const int column = page->FrequencyToGraphColumn(b);
    int y = ZeroDbY;
    if (band.type == EqTypeHiShelf || band.type == EqTypeLoShelf) {
        y = ZeroDbY + 2 * (24 - int(band.gain));
    } else if (band.type == EqTypePeaking) {
        Refresh();
        y = HeightOf(m_response[b][std::clamp(column, 0, GraphPointCount - 1)]);
    }
    const int d = 10 + 2 * (72 - int(band.q));
    out.handle = QPoint(column + OriginX, y);
    out.leftQ = QPoint(out.handle.x() - d, y);
    out.rightQ = QPoint(out.handle.x() + d, y);
    out.hasQ = HasQ(band.type);
    return true;
}

void CPeqGraph::DrawContent(QPainter& painter)
{
    Refresh();
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawLabels(painter);
    DrawCurve(painter, TotalRow);
    const CPeqPage* page = Owner();
    if (page && page->m_selectedBand >= 0 && page->m_selectedBand < BandCount) {
        DrawCurve(painter, page->m_selectedBand);
        if (CPageBase::Program().eqMode == 1)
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
    const QPoint frame[] = {{OriginX, Bottom}, {420, Bottom}, {420, Top}, {OriginX, Top}, {OriginX, Bottom}};
    painter.drawPolyline(frame, 5);
}

void CPeqGraph::DrawBandHandles(QPainter& painter)
{
    Handles h;
    if (!SelectedHandles(h))
        return;
    painter.save();
    painter.setClipRect(QRect(QPoint(35, 3), QPoint(421, 200)));
    const Pictures& pictures = Kept();
    painter.drawImage(h.handle.x() - 5, h.handle.y() - 5, pictures.handle);
    if (h.hasQ) {
        painter.drawImage(h.leftQ.x() - 6, h.leftQ.y() - 5, pictures.leftQ);
        painter.drawImage(h.rightQ.x(), h.rightQ.y() - 5, pictures.rightQ);
        painter.fillRect(QRect(h.leftQ.x(), h.leftQ.y(), h.rightQ.x() - h.leftQ.x(), 1), Cyan);
    }
    painter.restore();
}

void CPeqGraph::mousePressEvent(QMouseEvent* event)
{
    // The press is the graph's own: it never reaches the page's fader.
    event->accept();
    if (event->button() != Qt::LeftButton || CPageBase::Program().eqMode != 1)
        return;
    Handles h;
    if (!SelectedHandles(h))
        return;
    const QPoint point = event->position().toPoint();
    auto grab = [&](int& flag, QPoint at) {
        flag = 1;
        m_mousePoint = point;
        m_grabOffset = QSize(at.x() - point.x(), at.y() - point.y());
    };
    if (h.HandleRect().contains(point))
        grab(m_dragHandle, h.handle);
    else if (h.hasQ && h.LeftQRect().contains(point))
        grab(m_dragLeftQ, h.leftQ);
    else if (h.hasQ && h.RightQRect().contains(point))
        grab(m_dragRightQ, h.rightQ);
}

void CPeqGraph::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_mousePoint = event->position().toPoint();
    if (m_dragHandle == 1) {
        DragFrequency();
        DragGain();
        repaint();
    } else if (m_dragLeftQ == 1 || m_dragRightQ == 1) {
        DragQ();
        repaint();
    }
}

void CPeqGraph::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    EndDrag();
}

void CPeqGraph::EndDrag()
{
    m_dragHandle = 0;
    m_dragLeftQ = 0;
    m_dragRightQ = 0;
}

void CPeqGraph::DragFrequency()
{
    CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0)
        return;
    const EqBand band = ShownBand(page->m_selectedBand);
    if (band.type == EqTypeOff)
        return;
    const int column = std::clamp(m_mousePoint.x() + m_grabOffset.width() - OriginX, 1, GraphPointCount - 1);
    page->StoreDraggedValue(ParamPeqFrequency, CPeqPage::FrequencyFromColumn(column, band.type));
}

void CPeqGraph::DragGain()
{
    CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0)
        return;
    const std::uint8_t type = ShownBand(page->m_selectedBand).type;
    if (type != EqTypePeaking && type != EqTypeHiShelf && type != EqTypeLoShelf)
        return;
    // Division toward zero, as the handle's own height rounds.
    const int g = std::clamp((ZeroDbY - (m_mousePoint.y() + m_grabOffset.height())) / 2, -24, 24);
    page->StoreDraggedValue(ParamPeqGain, g + 24);
}

void CPeqGraph::DragQ()
{
    CPeqPage* page = Owner();
    if (!page || page->m_selectedBand < 0)
        return;
    Handles h;
    if (!SelectedHandles(h) || !h.hasQ)
        return;
    const int c = h.handle.x();
    const int spread = m_dragLeftQ == 1 ? c - m_mousePoint.x() - m_grabOffset.width()
                                        : m_mousePoint.x() + m_grabOffset.width() - c;
    page->StoreDraggedValue(ParamPeqQ, std::clamp(72 - (spread - 10) / 2, 0, 72));
}
