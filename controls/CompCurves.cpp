/*
 * Draws the Compressor page's curve graph and gain-reduction bars over pictures that are loaded
 * once. CPictureOverlay loads its picture on the first draw. After that, each paint or
 * RenderPicture fills the button face, copies the picture and calls the subclass's DrawOverlay.
 * The graph draws a two-segment line for each input the link mode shows, built from the current
 * program's threshold, ratio and make-up gain. The bar fills a green strip whose width comes from
 * g_levels.
 */
#include "controls/CompCurves.h"

#include "controls/kvd/CompressorDrawing.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"
#include "platform/Drawing.h"

#include <QPainter>

namespace {

constexpr int GraphPicture = 140;
constexpr int GraphSize = 150;
constexpr int BarPicture = 249;
constexpr int BarWidth = 100;
constexpr int BarHeight = 10;

const QColor CurveColours[2] = {QColor(255, 0, 255), QColor(0, 255, 255)};
const QColor BarGreen(0, 255, 0);

} // namespace

CPictureOverlay::CPictureOverlay(int pictureId, int width, int height, QWidget* parent)
    : QWidget(parent), m_pictureId(pictureId)
{
    // Every paint fills the whole rectangle with the face first, so Qt need not clear the
    // background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width, height);
}

void CPictureOverlay::Draw(QPainter& painter)
{
    // Rendered once for the control's life (the page keeps its controls for
    // the whole run); a picture that does not load leaves the button face.
    if (!m_loaded) {
        const QImage image = platform::LoadImageResource(m_pictureId);
        if (!image.isNull())
            m_picture = QPixmap::fromImage(image);
        // This is set even when loading fails, so a missing picture is not retried at every paint.
        m_loaded = true;
    }
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawPixmap(0, 0, m_picture);
    DrawOverlay(painter);
}

void CPictureOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}

QImage CPictureOverlay::RenderPicture()
{
    // It goes through the same Draw as paintEvent, so the image matches what the screen shows.
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    Draw(painter);
    return image;
}

CCompCurveGraph::CCompCurveGraph(QWidget* parent) : CPictureOverlay(GraphPicture, GraphSize, GraphSize, parent) {}

void CCompCurveGraph::DrawCompCurves(QPainter& painter)
{
    // CompCurveInputs gives how many inputs the link mode shows, and which ones.
    const CurveInputs shown = CompCurveInputs(CompLinkModeOf(g_programs[g_currentSlot].compLinkMode));
    for (int k = 0; k < shown.count; ++k)
        DrawCompCurve(painter, shown.input[k]);
}

void CCompCurveGraph::DrawCompCurve(QPainter& painter, int input)
{
    const ProgramRecord& rec = g_programs[g_currentSlot];
    const CompCurve c = CompCurveOf(rec.threshold[input], rec.ratio[input], rec.gainMake[input]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Clipping to the plot area cuts off any part of a curve that falls outside the graph.
    painter.setClipRect(CompPlotMin, CompPlotMin, CompPlotMax - CompPlotMin, CompPlotMax - CompPlotMin);
    // A pen of width 0 is Qt's cosmetic one-pixel line, whatever the painter's scale.
    painter.setPen(QPen(CurveColours[input], 0));
    painter.drawLine(c.a.x, c.a.y, c.b.x, c.b.y);
    painter.drawLine(c.b.x, c.b.y, c.c.x, c.c.y);
    painter.restore();
}

CGainReductionBar::CGainReductionBar(int input, QWidget* parent)
    : CPictureOverlay(BarPicture, BarWidth, BarHeight, parent), m_input(input)
{
}

void CGainReductionBar::DrawGainReductionMeter(QPainter& painter)
{
    const int mode = CompLinkModeOf(g_programs[g_currentSlot].compLinkMode);
    const int w = GainReductionWidth(GainReductionValue(g_levels, mode, m_input));
    if (w > 0)
        painter.fillRect(GainBarRight - w, GainBarTop, w, GainBarBottom - GainBarTop, BarGreen);
}
