/*
 * Turns dB values, gain steps, Q values and frequency indexes into handle positions on a graph,
 * and turns pointer positions back into those indexes. EqBandHandles and FilterHandles place the
 * handles from a GraphMapping and a response value the caller has already computed. HitTest then
 * picks the handle under a press, and the At functions map the drag back to stored indexes.
 */
#include "controls/kvd/GraphDrag.h"

#include <algorithm>
#include <cmath>

#include "controls/kvd/EqResponse.h"

namespace {

int RoundHalfAway(double v)
{
    // The cast truncates toward zero, so adding ±0.5 first rounds half away from zero: 2.5 gives 3
    // and -2.5 gives -3.
    return int(v >= 0 ? v + 0.5 : v - 0.5);
}

int PixelsPerStep(const GraphMapping& m)
{
    // PeqGraphMapping gives 2 pixels per step and OutputGraphMapping gives 1; the max keeps
    // GainIndexAt from dividing by zero when pixelsPerDb is below 2.
    return std::max(1, m.pixelsPerDb / 2);
}

} // namespace

int GraphHeightOfDb(const GraphMapping& m, double db)
{
    if (db < m.minDb)
        return m.yBelowMin;
    if (db > m.maxDb)
        return m.yAboveMax;
    return m.zeroY - RoundHalfAway(m.pixelsPerDb * db);
}

int GraphLevelShift(const GraphMapping& m, std::uint8_t level)
{
    if (level == 0)
        return -1000;
    return int(std::trunc(m.pixelsPerDb * OutputLevelDb(level)));
}

GraphPoint GraphHandles::Point(GraphHandle which) const
{
    switch (which) {
    case GraphHandle::LeftQ: return {h.x - spread, h.y};
    case GraphHandle::RightQ: return {h.x + spread, h.y};
    default: return h;
    }
}

GraphHandle GraphHandles::HitTest(GraphPoint p) const
{
    if (!shown)
        return GraphHandle::None;
    if (DiamondRect().Contains(p))
        return GraphHandle::Diamond;
    if (hasQ && LeftQRect().Contains(p))
        return GraphHandle::LeftQ;
    if (hasQ && RightQRect().Contains(p))
        return GraphHandle::RightQ;
    return GraphHandle::None;
}

GraphHandles EqBandHandles(const GraphMapping& m, const EqBand& stored, int column,
                           double peakingDb, int levelShift)
{
    const EqBand band = EqBandForDisplay(stored);
    GraphHandles out;
    out.shown = band.type != EqTypeOff;
    out.hasQ = EqTypeHasQ(band.type);
    int base = m.zeroY;
    if (band.type == EqTypeHiShelf || band.type == EqTypeLoShelf)
        base = m.zeroY + PixelsPerStep(m) * (24 - band.gain);
    else if (band.type == EqTypePeaking)
        base = GraphHeightOfDb(m, peakingDb);
    out.h = {m.originX + column, base - levelShift};
    // The spread shrinks as q grows: q 72 gives 10 pixels and q 70 gives 14. QIndexAt inverts
    // this.
    out.spread = out.hasQ ? 10 + 2 * (EqQMax - band.q) : 0;
    return out;
}

GraphHandles FilterHandles(const GraphMapping& m, int column, double filterDb, int levelShift)
{
    GraphHandles out;
    out.shown = true;
    out.h = {m.originX + column, GraphHeightOfDb(m, filterDb) - levelShift};
    return out;
}

int GraphColumnAt(const GraphMapping& m, int pointerX)
{
    return std::clamp(pointerX - m.originX, 1, GraphPointCount - 1);
}

int FrequencyIndexAtColumn(int column, IndexRange limits)
{
    // Nearest of the columns 6 + 3i: never a tie, as columns are whole.
    const int d = column - 6;
    // Negative d is mirrored so that the division rounds the same way on both sides. Column 7
    // gives d 1 and (1 + 1) / 3 = 0; column 8 gives 3 / 3 = 1, since column 9 is index 1.
    const int nearest = d >= 0 ? (d + 1) / 3 : -((-d + 1) / 3);
    // The max turns an inverted range into limits.min.
    return std::clamp(nearest, limits.min, std::max(limits.min, limits.max));
}

int GainIndexAt(const GraphMapping& m, int pointerY, int levelShift)
{
    // On the PEQ graph, pointerY 95 with no shift gives 7 / 2 = 3 steps, which is index 27; -7
    // truncates to -3.
    const int steps = (m.zeroY - pointerY - levelShift) / PixelsPerStep(m);
    return std::clamp(steps, -24, 24) + 24;
}

int QIndexAt(int handleX, int pointerX, bool left)
{
    const int spread = left ? handleX - pointerX : pointerX - handleX;
    // A spread of 14 gives 72 - 2 = 70. Spreads below 10 would give more than 72 and are clamped.
    return std::clamp(EqQMax - (spread - 10) / 2, 0, EqQMax);
}
