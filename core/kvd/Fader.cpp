/*
 * Converts between a fader knob's top pixel and its level for a FaderGeometry. Every move ends in
 * FaderClampTop, which stops at topClamp and snaps anything below lowestTop to infTop. With
 * LevelFader, top 72 is level 181 and top 252 is level 1.
 */
#include "core/kvd/Fader.h"

#include <algorithm>

int FaderKnobCentre(const FaderGeometry& g, int top)
{
    return top + g.HalfHeight();
}

int FaderLevel(const FaderGeometry& g, int top)
{
    const int clamped = FaderClampTop(g, top);
    return clamped == g.infTop ? 0 : g.levelBase - clamped;
}

int FaderKnobTop(const FaderGeometry& g, int level)
{
    if (level <= 0)
        return g.infTop;
    return g.levelBase - std::min(level, g.MaxLevel());
}

int FaderClampTop(const FaderGeometry& g, int top)
{
    if (top < g.topClamp)
        return g.topClamp;
    if (top > g.lowestTop)
        return g.infTop;
    return top;
}

int FaderDragTop(const FaderGeometry& g, int centreY)
{
    return FaderClampTop(g, centreY - g.HalfHeight());
}

int FaderStepTop(const FaderGeometry& g, int top, int pointerY)
{
    if (top >= g.lowestTop && pointerY > g.lowestTop + g.HalfHeight())
        return g.infTop;
    const int centre = FaderKnobCentre(g, top);
    int next = top;
    if (pointerY > centre)
        next = top + 1;
    else if (pointerY < centre)
        next = top >= g.infTop ? g.lowestTop : top - 1;
    return FaderClampTop(g, next);
}
