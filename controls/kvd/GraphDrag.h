#pragma once

// What the PEQ graph and the Output graph share: the height of a dB value,
// the drag handles of the selected band or filter, which handle a press
// hits, and the three drags (frequency by the nearest column, gain by the
// height, Q by the handles' spread). The graphs differ only in the mapping
// below; each paints its own picture.
//
// Columns are points of GraphFrequencyAxis (0-381); frequency index i sits
// at column 6 + 3i (GraphColumn). x = originX + column.

#include <cstdint>

#include "core/kvd/EqBandRules.h"
#include "core/kvd/ProgramRecord.h"

struct GraphMapping {
    int originX;       // x of column 0
    int zeroY;         // y of 0 dB
    int pixelsPerDb;   // one gain step (0.5 dB) is pixelsPerDb / 2 pixels
    int minDb;         // the plot's range
    int maxDb;
    int yAboveMax;     // where a value above maxDb is drawn
    int yBelowMin;     // where a value below minDb is drawn
};

// PEQ graph: 4 pixels per dB, 0 dB at y 102, +24 at 6, -24 at 198.
inline constexpr GraphMapping PeqGraphMapping{38, 102, 4, -24, 24, 6, 198};
// Output graph: 2 pixels per dB, 0 dB at y 54, +24 at 6, -60 at 174.
inline constexpr GraphMapping OutputGraphMapping{39, 54, 2, -60, 24, 5, 175};

// Frequency limits of the output filters (0 = HPF off, 122 = LPF off).
inline constexpr IndexRange HpfFrequencyRange{0, 121};
inline constexpr IndexRange LpfFrequencyRange{1, 122};

// The y of a value in dB: zeroY - R(pixelsPerDb x v), R rounding half away
// from zero; beyond the range yAboveMax / yBelowMin.
int GraphHeightOfDb(const GraphMapping& m, double db);

// The output level's shift of the handles in pixels: trunc(pixelsPerDb x
// level dB); -1000 for -Inf, which puts the handles out of reach. The PEQ
// graph has no level shift (0).
int GraphLevelShift(const GraphMapping& m, std::uint8_t level);

struct GraphPoint {
    int x;
    int y;
};

// Left, top, right, bottom; right and bottom excluded from hits.
struct GraphRect {
    int left;
    int top;
    int right;
    int bottom;
    bool Contains(GraphPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
};

enum class GraphHandle { None, Diamond, LeftQ, RightQ };

// The handles of the selected band or filter. The diamond is at H; with Q
// handles the left one at (H.x - spread, H.y) and the right one at
// (H.x + spread, H.y). Pictures are drawn at each rectangle's top left.
struct GraphHandles {
    bool shown = false;   // false: nothing drawn, nothing hit (an Off band)
    bool hasQ = false;    // Peaking, Bandpass, Notch
    GraphPoint h{0, 0};
    int spread = 0;       // 10 + 2 x (72 - q)

    GraphPoint Point(GraphHandle which) const;
    GraphRect DiamondRect() const { return {h.x - 5, h.y - 5, h.x + 5, h.y + 5}; }
    GraphRect LeftQRect() const { return {h.x - spread - 6, h.y - 5, h.x - spread, h.y + 5}; }
    GraphRect RightQRect() const { return {h.x + spread, h.y - 5, h.x + spread + 6, h.y + 5}; }
    // The diamond first, then the left and the right Q handle.
    GraphHandle HitTest(GraphPoint p) const;
};

// The handles of an EQ band (stored bytes are clamped for display) at its
// column. peakingDb is the band's own response at its column (used for
// Peaking: the handle sits on the curve). Bandpass and Notch sit at 0 dB,
// the shelves at their gain. levelShift: GraphLevelShift (0 on the PEQ graph).
GraphHandles EqBandHandles(const GraphMapping& m, const EqBand& band, int column,
                           double peakingDb, int levelShift);

// The handle of an HPF or LPF: a diamond only, always shown, on the filter's
// own response (filterDb at its column).
GraphHandles FilterHandles(const GraphMapping& m, int column, double filterDb, int levelShift);

// The column under the pointer: pointerX (plus the grab offset) - originX,
// kept within 1-381.
int GraphColumnAt(const GraphMapping& m, int pointerX);

// The frequency index whose column 6 + 3i is nearest to the column, within
// the limits.
int FrequencyIndexAtColumn(int column, IndexRange limits);

// The gain index (0-48) under pointerY (plus the grab offset): one step per
// pixelsPerDb / 2 pixels from zeroY, the level shift taken off, truncated
// toward zero, kept within -24..+24 steps of 0 dB.
int GainIndexAt(const GraphMapping& m, int pointerY, int levelShift);

// The q index (0-72) that the spread from the diamond's x (handleX) to
// pointerX (plus the grab offset) gives; `left` for the left Q handle.
int QIndexAt(int handleX, int pointerX, bool left);
