/*
 * Turns stored compressor bytes and meter values into what the Compressor page draws: the
 * link-mode rules, the three points of the transfer curve and the width of the gain-reduction bar.
 * Each function works only from its arguments and clamps what it reads.
 */
#include "controls/kvd/CompressorDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ThresholdMax = 96;
constexpr int RatioMax = 100;
constexpr int GainMakeMax = 241;
constexpr int GainMakeZeroDb = 181;
constexpr int NoReduction = 90;

} // namespace

int CompLinkModeOf(std::uint8_t stored)
{
    // Bytes 0-3 stand for themselves; every byte from 4 to 255 reads as INDIVIDUAL.
    return stored <= CompLinkIn2 ? int(stored) : CompLinkIndividual;
}

bool CompInputValid(int linkMode, int input)
{
    if (input == 0)
        return linkMode != CompLinkIn2;
    return linkMode != CompLinkStereo && linkMode != CompLinkIn1;
}

int CompLeadingInput(int linkMode)
{
    switch (linkMode) {
    case CompLinkStereo:
    case CompLinkIn1: return 0;
    case CompLinkIn2: return 1;
    default: return -1;
    }
}

// For example, threshold 40, ratio 50, gain make 181 gives o = 0 and above = 20. The points are a
// (144, 24), b (104, 44) and c (4, 144). A smaller y is higher, so a gain make above 181 lifts the
// curve.
CompCurve CompCurveOf(int threshold, int ratio, int gainMake)
{
    const int t = std::clamp(threshold, 0, ThresholdMax);
    const int r = std::clamp(ratio, 0, RatioMax);
    const int g = std::clamp(gainMake, 0, GainMakeMax);
    const int o = GainMakeZeroDb - g;  // the gain make moves the curve, 1 px per 0.5 dB
    const int above = static_cast<int>(std::trunc(t * (r / 100.0)));
    return {{CompPlotMax, CompPlotMin + o + above},
            {CompPlotMax - t, CompPlotMin + o + t},
            {CompPlotMin, CompPlotMax + o}};
}

CurveInputs CompCurveInputs(int linkMode)
{
    switch (linkMode) {
    case CompLinkStereo:
    case CompLinkIn1: return {1, {0, 0}};
    case CompLinkIn2: return {1, {1, 1}};
    default: return {2, {1, 0}};
    }
}

int GainReductionValue(const LevelData& levels, int linkMode, int bar)
{
    const int leading = CompLeadingInput(linkMode);
    // In INDIVIDUAL, bar 0 reads compGr[0] and any other bar reads compGr[1].
    return levels.compGr[leading >= 0 ? leading : (bar == 0 ? 0 : 1)];
}

int GainReductionWidth(int value)
{
    if (value >= NoReduction)
        return 0;
    // For example, value 70 gives d = 20, so 40 + 20 = 60 px. d = 35 and d = 34 both give 88, d =
    // 36 gives 90, and d of 40 or more gives 94.
    const int d = NoReduction - value;
    if (d <= 10)
        return 4 * d;
    if (d <= 33)
        return 40 + 2 * (d - 10);
    if (d < 40)
        return 88 + 2 * ((d - 34) / 2);
    return 94;
}
