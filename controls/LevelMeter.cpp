/*
 * Draws the level meters of two inputs and six outputs from g_levels. g_levelMeterMode chooses
 * between bars on bitmap 442 and lamps on bitmap 443. DrawContent walks the eight meters, setting
 * m_isOutput and m_meterIndex before each draw call, which reads them. Each window paint records
 * the face it drew. UpdateIfChanged compares that with the face the current levels would give and
 * asks for a repaint only when they differ, so level packets that change nothing on screen cost no
 * paint.
 */
#include "controls/LevelMeter.h"

#include "core/kvd/LevelData.h"
#include "core/kvd/Settings.h"
#include "platform/Drawing.h"

#include <QPainter>

namespace {

constexpr int MeterWidth = 6;
constexpr int BarBottom = 91;
constexpr int FullBarHeight = 62;
constexpr int NoGainReduction = 90;

const QColor LitGreen(0, 255, 0);
const QColor LitRed(255, 0, 0);

// 2-pixel segments lit for meter value v: 3 dB a segment from -60 dBFS,
// 2 dB from -30, 1 dB from -10; the lowest one is always lit.
int BarSegments(int v)
{
    // Examples: 45 gives 2 + 15/3 = 7 segments, 70 gives 12 + 5 = 17, 85 gives 27, and 90 or more
    // gives all 32. The steps meet without gaps: 59 gives 11 and 60 gives 12.
    if (v < 30)
        return 1;
    if (v < 60)
        return 2 + (v - 30) / 3;
    if (v < 80)
        return 12 + (v - 60) / 2;
    if (v < 90)
        return v - 58;
    return 32;
}

struct LampStep {
    int threshold;
    QColor colour;
};
// Lamp 0 is the top one at y 34. A value of 82 lights the lamps for 80, 70 and 50, which are bits
// 2-4.
const LampStep Lamps[5] = {
    {90, LitRed}, {84, LitGreen}, {80, LitGreen}, {70, LitGreen}, {50, LitGreen},
};

// The lamps of lamp style lit at value v, one bit per lamp.
int LitLampBits(int v)
{
    int bits = 0;
    for (int k = 0; k < 5; ++k)
        if (v >= Lamps[k].threshold)
            bits |= 1 << k;
    return bits;
}

} // namespace

CLevelMeter::CLevelMeter(QWidget* parent) : CDrawnStatic(parent)
{
    m_bitmapId = 0;  // chosen by the meter mode at each paint
    m_imageWidth = 290;
    m_maskColour = 0xC0C0C0;
    m_width = 290;
    m_height = 95;
    m_blitX = 10;
    m_blitY = 10;
}

int CLevelMeter::BackgroundBitmapId() const { return g_levelMeterMode != 0 ? 443 : 442; }

CLevelMeter::Face CLevelMeter::CurrentFace()
{
    const bool lamps = g_levelMeterMode != 0;
    // face[0] is the style. For meter m, face[1 + 2m] holds its segments or lamp bits and face[2 +
    // 2m] its compressor or limiter lamp. Meters 0-1 are inputs and 2-7 are outputs.
    Face face{};
    face[0] = lamps ? 1 : 0;
    for (int m = 0; m < 8; ++m) {
        const bool output = m >= 2;
        const int i = output ? m - 2 : m;
        const int v = output ? g_levels.outLevel[i] : g_levels.inLevel[i];
        face[1 + 2 * m] = lamps ? LitLampBits(v) : BarSegments(v);
        face[2 + 2 * m] = output ? g_levels.limiter[i] != 0 : g_levels.compGr[i] < NoGainReduction;
    }
    return face;
}

void CLevelMeter::UpdateIfChanged()
{
    // Before the first window paint nothing has been recorded, so the first call always asks for a
    // repaint.
    if (m_faceShown && CurrentFace() == m_shownFace)
        return;
    // Only the meter picture's area is invalidated, offset by the blit position.
    update(m_blitX, m_blitY, m_width, m_height);
}

void CLevelMeter::DrawContent(QPainter& painter)
{
    // Only a window paint records the face; RenderPicture leaves it alone, so it cannot hide a
    // change from UpdateIfChanged.
    if (InWindowPaint()) {
        m_shownFace = CurrentFace();
        m_faceShown = true;
    }
    const bool lamps = g_levelMeterMode != 0;
    m_isOutput = 0;
    for (int i = 0; i < 2; ++i) {
        m_meterIndex = i;
        lamps ? DrawLampMeter(painter) : DrawBarMeter(painter);
        DrawCompLimiterLamp(painter);
    }
    m_isOutput = 1;
    for (int i = 0; i < 6; ++i) {
        m_meterIndex = i;
        lamps ? DrawLampMeter(painter) : DrawBarMeter(painter);
        DrawCompLimiterLamp(painter);
    }
}

int CLevelMeter::MeterColumn(bool lampStyle) const
{
    if (!m_isOutput)
        return 4 + 49 * m_meterIndex;
    // Inputs sit at x 4 and 53. Output i sits at 116 + 23i in bar style and at 125 + 23i in lamp
    // style.
    return (lampStyle ? 125 : 116) + 23 * m_meterIndex;
}

int CLevelMeter::MeterValue() const
{
    return m_isOutput ? g_levels.outLevel[m_meterIndex] : g_levels.inLevel[m_meterIndex];
}

void CLevelMeter::DrawBarMeter(QPainter& painter)
{
    const int x = MeterColumn(false);
    const int s = BarSegments(MeterValue());
    // Thirty-one segments already give 62 pixels, so a full bar has the same height and adds the
    // red strip at y 26.
    const int h = s < 32 ? 2 * s : FullBarHeight;
    painter.fillRect(x, BarBottom - h, MeterWidth, h, LitGreen);
    if (s == 32)
        painter.fillRect(x, 26, MeterWidth, 3, LitRed);
}

void CLevelMeter::DrawLampMeter(QPainter& painter)
{
    const int x = MeterColumn(true);
    const int lit = LitLampBits(MeterValue());
    for (int k = 0; k < 5; ++k)
        if (lit & (1 << k))
            painter.fillRect(x, 34 + 12 * k, MeterWidth, 3, Lamps[k].colour);
}

void CLevelMeter::DrawCompLimiterLamp(QPainter& painter)
{
    const int x = MeterColumn(g_levelMeterMode != 0);
    // An input's lamp lights while compGr is below 90; an output's lamp lights while its limiter
    // flag is set.
    const bool lit = m_isOutput ? g_levels.limiter[m_meterIndex] != 0
                                : g_levels.compGr[m_meterIndex] < NoGainReduction;
    // The lamp orange is the palette's own entry.
    painter.fillRect(x, 17, MeterWidth, 3, lit ? platform::PaletteColor(1) : QColor(Qt::black));
}
