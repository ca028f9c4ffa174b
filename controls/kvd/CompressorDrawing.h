#pragma once

// What the Compressor page draws: the static transfer curve of each input's
// compressor on the 150 x 150 graph (2 pixels per dB both ways, plot square
// (4, 4) to (144, 144)) and the gain-reduction bars (100 x 10 pictures, the
// bar growing leftward from x = 97). Stored bytes come from files and devices
// unchecked; everything here reads them clamped to their tables.

#include <cstdint>

#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"

enum CompLinkMode : int {
    CompLinkIndividual = 0,
    CompLinkStereo = 1,
    CompLinkIn1 = 2,
    CompLinkIn2 = 3,
};

// The link mode a stored byte stands for: unknown values are INDIVIDUAL.
int CompLinkModeOf(std::uint8_t stored);

// Whether the input's controls may be edited in a link mode: IN-1 is refused
// in LINK(IN-2), IN-2 in LINK(STEREO) and LINK(IN-1).
bool CompInputValid(int linkMode, int input);

// The input whose values the other input follows in a link mode (the gain
// make copy when entering it); -1 for INDIVIDUAL.
int CompLeadingInput(int linkMode);

struct CurvePoint {
    int x;
    int y;
};
struct CompCurve {
    CurvePoint a;  // the 0 dBFS input end
    CurvePoint b;  // the threshold
    CurvePoint c;  // the -70 dBFS input end
};
// The plot square: pixels from PlotMin to PlotMax - 1 are drawn.
inline constexpr int CompPlotMin = 4;
inline constexpr int CompPlotMax = 144;

// The curve of threshold (ThresholdTexts index), ratio (RatioTexts index) and
// gain make (LevelTexts index), clamped to 96, 100 and 241.
CompCurve CompCurveOf(int threshold, int ratio, int gainMake);

// The inputs whose curves the mode shows, in drawing order (the last on top).
struct CurveInputs {
    int count;
    int input[2];
};
CurveInputs CompCurveInputs(int linkMode);

// The gain-reduction value a bar shows: in LINK(STEREO) and LINK(IN-1) the
// IN-2 bar follows IN-1, in LINK(IN-2) the IN-1 bar follows IN-2.
int GainReductionValue(const LevelData& levels, int linkMode, int bar);

// Bar width in pixels for a meter value (90 - reduction in dB): 0 at 90 and
// above; 4 px per dB up to 10 dB, then 2 px per dB to 33, then in 2 dB steps
// to the widest bar of 94 px at 40 dB and more.
int GainReductionWidth(int value);
// Where the bar is drawn inside its picture.
inline constexpr int GainBarRight = 97;
inline constexpr int GainBarTop = 2;
inline constexpr int GainBarBottom = 8;
