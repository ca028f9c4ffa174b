#pragma once

// What a stored byte outside its control's range shows as, field by field.
// Record bytes come from files and units unchecked; every page, dialog and
// drawing that shows one of these fields asks here, so a byte shows one way
// everywhere, and the record keeps it as it came until a send brings it into
// range. The EQ bands and the filters are EqBandRules.h, delays DelayMath.h.

#include <algorithm>

#include "core/kvd/TypedEntry.h"

// An output's source: 0 MIX, 1 IN-1, 2 IN-2 (SourceTexts). Any other byte is
// IN-1, the entry the Output page's Source combo shows for it; the texts,
// the front-panel LEDs and the delay totals take it the same way.
inline constexpr int SourceMix = 0;
inline constexpr int SourceIn1 = 1;
inline constexpr int SourceIn2 = 2;
inline constexpr int OutputSourceShown(int source)
{
    return source >= SourceMix && source <= SourceIn2 ? source : SourceIn1;
}

// Levels (LevelTexts index) show no higher than their control's top, which
// lies below the table's end (241, +30.0): the sine level 181 (0.0 dBFS),
// every other level 205 (+12.0 dB).
inline constexpr int SineLevelShown(int level) { return std::min(level, TypedSineLevel.max); }
inline constexpr int LevelShown(int level) { return std::min(level, TypedLevel.max); }
