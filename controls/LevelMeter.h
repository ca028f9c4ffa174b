#pragma once
// The main window's level meter panel: two input and six output meters with
// the COMP and LIMITER lamps, drawn from g_levels as bars (Fine) or lamps
// (Coarse) by g_levelMeterMode.
#include "controls/DrawnStatic.h"

class CLevelMeter : public CDrawnStatic {
public:
    explicit CLevelMeter(QWidget* parent = nullptr);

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
};
