#pragma once

// Output link groups. Output k (0-5, A-F) is bit (0x20 >> k) of a link mask;
// every member of a group carries the group's mask, so an edit of one output
// goes to every output of its mask. Masks come from files and devices
// unchecked: the own bit is always added and bits above 0x20 are ignored.

#include <array>
#include <cstdint>

#include "core/kvd/ProgramRecord.h"

inline constexpr int OutputCount = 6;

inline constexpr std::uint8_t OutputBit(int output)
{
    return output >= 0 && output < OutputCount ? std::uint8_t(0x20 >> output) : 0;
}

// The group of an output: its linkMask with its own bit.
std::uint8_t OutputLinkGroup(const ProgramRecord& rec, int output);

// Calls f(k) for every output k of the mask, in the order A to F.
template <class F>
void ForEachOutputIn(std::uint8_t mask, F&& f)
{
    for (int k = 0; k < OutputCount; ++k)
        if (mask & OutputBit(k))
            f(k);
}

// Calls f(k) for every output of the group of `output`, in the order A to F
// (the output itself among them).
template <class F>
void ForEachLinkedOutput(const ProgramRecord& rec, int output, F&& f)
{
    ForEachOutputIn(OutputLinkGroup(rec, output), f);
}

// The CH Link table: six rows, each the mask of its members (0 = empty row).
using LinkRows = std::array<std::uint8_t, OutputCount>;

// The rows of the record's groups, filled top-down in the order of each
// group's lowest output. Every output lands in exactly one row: an output
// already placed is skipped when a later (inconsistent) mask names it again.
LinkRows LinkRowsFromRecord(const ProgramRecord& rec);

// Moves an output into a row (out of the row that held it).
void MoveOutputToRow(LinkRows& rows, int output, int row);

// The OK of the CH Link table: every output's linkMask becomes its row's
// mask (an output in no row is left alone in a group of its own), and every
// member takes the settings of its group's lowest output: filters, EQs,
// level, limiter, delay, phase, and the values kept behind its Off buttons
// (HPF and LPF frequency, EQ types). Source, outputOn and displayMask stay.
void ApplyLinkRows(const LinkRows& rows, ProgramRecord& rec, OffButtonMemory& kept);
