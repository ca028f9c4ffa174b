#pragma once

// The front-panel LEDs of an output, as the unit lights them: bit 5 IN-1,
// 4 IN-2 (from the source while the inputs feed the chain), 3 HF, 2 MF,
// 1 LF, 0 SLF (from the filter frequencies while the output is on).

#include <cstdint>

#include "core/kvd/ProgramRecord.h"

inline constexpr std::uint8_t LedIn1 = 0x20;
inline constexpr std::uint8_t LedIn2 = 0x10;

// The ledState of output (0-5) of rec. HPF index 0 and LPF index 122 are
// Off, which the thresholds (29 = 100 Hz, 57 = 500 Hz, 69 = 1 kHz) treat as
// the ends of the range; so is a filter byte outside 1-121
// (FilterFrequencyInUse), and a source byte is taken as OutputSourceShown.
std::uint8_t OutputLedState(const ProgramRecord& rec, int output);
