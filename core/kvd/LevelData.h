#pragma once

#include <cstdint>

// The newest level packet, one byte per meter value.
struct LevelData { std::uint8_t inLevel[2], outLevel[6], peqOver[2], compGr[2], geqOver[2], limiter[6]; };

extern LevelData g_levels;

// All meters at rest: every value 0, the gain-reduction values at 90 (none).
void ResetLevels(LevelData&);
