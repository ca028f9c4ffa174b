#include "core/kvd/LevelData.h"

LevelData g_levels{};

void ResetLevels(LevelData& levels)
{
    levels = LevelData{};
    // 90 is the meter's zero point for gain reduction.
    levels.compGr[0] = 90;
    levels.compGr[1] = 90;
}
