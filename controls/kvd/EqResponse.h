#pragma once

#include "core/kvd/EqBandRules.h"
#include "core/kvd/ProgramRecord.h"

// Magnitude responses in dB for the Output and PEQ graphs, one value per point
// of GraphFrequencyAxis (which SetDefaultProgram fills), for the device's
// 96 kHz sample rate. Nothing is cached: the graphs recompute at every paint.

inline constexpr int GraphPointCount = 382;
inline constexpr int FilterResponseColumns = 745;

using GraphResponse = double[GraphPointCount];
using FilterResponseRows = double[FilterTypeCount][FilterResponseColumns];

// High-pass magnitude in dB of each filter type (FilterTypeTexts order) at
// f / fc = 10^((j - 373) / 120), five decimals. Built once on first use.
const FilterResponseRows& FilterResponseTable();

// Axis point of a FrequencyValues index: 6 + 3i (index clamped to 0-122).
int GraphColumn(int frequencyIndex);

// Section responses; f0 in Hz, gain in dB.
void ComputePeakingResponse(double f0, double gain, double q, GraphResponse& out);
void ComputeBandpassResponse(double f0, double q, GraphResponse& out);
void ComputeNotchResponse(double f0, double q, GraphResponse& out);
void ComputeHiShelfResponse(double f0, double gain, GraphResponse& out);
void ComputeLoShelfResponse(double f0, double gain, GraphResponse& out);

// By band.type; Off and unknown types are flat, and so is a band whose
// frequency is outside 1-121 (EqBandForDisplay).
void ComputeEqSection(const EqBand& band, GraphResponse& out);

// An index outside 1-121 is Off (flat); a type past the table reads its last row.
void ComputeHpfResponse(const OutputRecord& output, GraphResponse& out);
void ComputeLpfResponse(const OutputRecord& output, GraphResponse& out);

// Level in dB of OutputRecord.level: -1000 for -Inf.
double OutputLevelDb(std::uint8_t level);

// HPF + LPF + the three EQ sections + level.
void ComputeOutputTotal(const OutputRecord& output, GraphResponse& out);
// Sum of the eleven PEQ bands of input (0 or 1, clamped); the PEQ level is not included.
void ComputePeqTotal(const ProgramRecord& program, int input, GraphResponse& out);
