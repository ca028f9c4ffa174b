#include "controls/CompCurves.h"

#include "controls/kvd/CompressorDrawing.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"
#include "platform/Drawing.h"

#include <QPainter>

#include <functional>

namespace {

constexpr int GraphSize = 150;
constexpr int BarWidth = 100;
constexpr int BarHeight = 10;

const QColor CurveColours[2] = {QColor(255, 0, 255), QColor(0, 255, 255)};
const QColor BarGreen(0, 255, 0);

// The picture of a control, rendered once for the control's life (the page
// object keeps its controls for the whole run).
QPixmap LoadPicture(int id)
{
    const QImage image = platform::LoadImageResource(id);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QImage Render(QWidget& control, int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(control.palette().color(QPalette::Button));
    QPainter painter(&image);
    draw(painter);
    return image;
}

} // namespace

CCompCurveGraph::CCompCurveGraph(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(GraphSize, GraphSize);
}

void CCompCurveGraph::Draw(QPainter& painter)
{
    if (!m_loaded) {
        m_picture = LoadPicture(140);
        m_loaded = true;
    }
    painter.drawPixmap(0, 0, m_picture);
    DrawCompCurves(painter);
}

void CCompCurveGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}

QImage CCompCurveGraph::RenderPicture()
{
    return Render(*this, GraphSize, GraphSize, [this](QPainter& p) { Draw(p); });
}

void CCompCurveGraph::DrawCompCurves(QPainter& painter)
{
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
    painter.setClipRect(CompPlotMin, CompPlotMin, CompPlotMax - CompPlotMin, CompPlotMax - CompPlotMin);
    painter.setPen(QPen(CurveColours[input], 0));
    painter.drawLine(c.a.x, c.a.y, c.b.x, c.b.y);
    painter.drawLine(c.b.x, c.b.y, c.c.x, c.c.y);
    painter.restore();
}

CGainReductionBar::CGainReductionBar(int input, QWidget* parent) : QWidget(parent), m_input(input)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(BarWidth, BarHeight);
}

void CGainReductionBar::Draw(QPainter& painter)
{
    if (!m_loaded) {
        m_picture = LoadPicture(249);
        m_loaded = true;
    }
    painter.drawPixmap(0, 0, m_picture);
    DrawGainReductionMeter(painter);
}

void CGainReductionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}

QImage CGainReductionBar::RenderPicture()
{
    return Render(*this, BarWidth, BarHeight, [this](QPainter& p) { Draw(p); });
}

void CGainReductionBar::DrawGainReductionMeter(QPainter& painter)
{
    const int mode = CompLinkModeOf(g_programs[g_currentSlot].compLinkMode);
    const int w = GainReductionWidth(GainReductionValue(g_levels, mode, m_input));
    if (w > 0)
        painter.fillRect(GainBarRight - w, GainBarTop, w, GainBarBottom - GainBarTop, BarGreen);
}
