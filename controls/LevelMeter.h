#pragma once
// The main window's level meter panel: two input and six output meters with
// the COMP and LIMITER lamps, drawn from g_levels as bars (Fine) or lamps
// (Coarse) by g_levelMeterMode.
#include "controls/DrawnStatic.h"

#include <array>

class CLevelMeter : public CDrawnStatic {
public:
    explicit CLevelMeter(QWidget* parent = nullptr);

    // Invalidates the panel only when what it would show differs from what
    // it showed at its last paint (bar heights, lit lamps, meter mode): the
    // level stream calls this at every packet, and most packets move no
    // segment. The Option menu invalidates the panel itself.
    void UpdateIfChanged();

    int m_isOutput = 0;
    int m_meterIndex = 0;

protected:
    void DrawContent(QPainter& painter) override;
    int BackgroundBitmapId() const override;
    void DrawBarMeter(QPainter& painter);
    void DrawLampMeter(QPainter& painter);
    void DrawCompLimiterLamp(QPainter& painter);
    // Left edge of the current meter's column in bar or lamp style.
    int MeterColumn(bool lampStyle) const;
    // The current meter's value in g_levels (90 + dBFS).
    int MeterValue() const;

private:
    // What one paint shows: the meter mode, then per meter (IN 1, IN 2,
    // A-F) its bar segments or lit lamps, and its COMP or LIMITER lamp.
    using Face = std::array<int, 1 + 8 * 2>;
    static Face CurrentFace();
    Face m_shownFace{};
    bool m_faceShown = false;
};
