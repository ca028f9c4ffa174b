/*
 * Converts dialog units to pixels with fixed factors: x by 6/4 and y by 13/8. Each value is
 * rounded to nearest with halves away from zero, in 64-bit arithmetic. Example: x 5 gives 8 (7.5
 * rounded up) and x -5 gives -8.
 */
#include "platform/DialogTemplate.h"

namespace platform {

namespace {

// value * num / den rounded to nearest, halves away from zero.
int ScaleRounded(int value, int num, int den)
{
    // Doubling lets one integer division round. Example: y 10 with 13/8 gives 260, and (260 + 8) /
    // 16 = 16, which is 16.25 rounded.
    const long long scaled = static_cast<long long>(value) * num * 2;
    if (scaled >= 0)
        return static_cast<int>((scaled + den) / (2LL * den));
    // Negatives round on their magnitude, so halves go away from zero.
    return -static_cast<int>((-scaled + den) / (2LL * den));
}

} // namespace

int DialogUnitsToPixelsX(int x) { return ScaleRounded(x, 6, 4); }
int DialogUnitsToPixelsY(int y) { return ScaleRounded(y, 13, 8); }

QRect DialogUnitsToPixels(int x, int y, int cx, int cy)
{
    return QRect(DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(cx),
                 DialogUnitsToPixelsY(cy));
}

} // namespace platform
