/*
 * Builds and applies output link groups from the linkMask bytes of a ProgramRecord.
 * LinkRowsFromRecord turns the masks into CH Link rows and MoveOutputToRow edits those rows.
 * ApplyLinkRows writes the rows back as masks and copies each group's lowest output's settings
 * onto the other members, both in the record and in the Off-button memory.
 */
#include "core/kvd/LinkGroup.h"

#include <algorithm>

std::uint8_t OutputLinkGroup(const ProgramRecord& rec, int output)
{
    const int k = std::clamp(output, 0, OutputCount - 1);
    // Output C (bit 0x08) with linkMask 0x30 has the group 0x38.
    return std::uint8_t((rec.output[k].linkMask | OutputBit(k)) & 0x3F);
}

LinkRows LinkRowsFromRecord(const ProgramRecord& rec)
{
    LinkRows rows{};
    std::uint8_t placed = 0;
    int row = 0;
    for (int k = 0; k < OutputCount; ++k) {
        if (placed & OutputBit(k))
            continue;
        // Output k is unplaced here and its own bit is in its group, so each pass places at least
        // one output and at most six rows are filled.
        const std::uint8_t members = OutputLinkGroup(rec, k) & std::uint8_t(~placed);
        rows[std::size_t(row++)] = members;
        placed |= members;
    }
    return rows;
}

void MoveOutputToRow(LinkRows& rows, int output, int row)
{
    if (row < 0 || row >= OutputCount || OutputBit(output) == 0)
        return;
    for (std::uint8_t& r : rows)
        r = std::uint8_t(r & ~OutputBit(output));
    rows[std::size_t(row)] |= OutputBit(output);
}

void ApplyLinkRows(const LinkRows& rows, ProgramRecord& rec, OffButtonMemory& kept)
{
    for (int k = 0; k < OutputCount; ++k)
        rec.output[k].linkMask = OutputBit(k);
    for (std::uint8_t mask : rows)
        ForEachOutputIn(mask, [&](int k) { rec.output[k].linkMask = mask; });

    for (int k = 1; k < OutputCount; ++k) {
        const std::uint8_t mask = rec.output[k].linkMask;
        int lowest = k;
        for (int j = 0; j < k; ++j)
            if (mask & OutputBit(j)) {
                lowest = j;
                break;
            }
        // No lower member means k leads its group and keeps its own settings.
        if (lowest == k)
            continue;
        const OutputRecord& from = rec.output[lowest];
        OutputRecord& to = rec.output[k];
        to.hpfType = from.hpfType;
        to.hpfFrequency = from.hpfFrequency;
        to.lpfType = from.lpfType;
        to.lpfFrequency = from.lpfFrequency;
        for (int e = 0; e < 3; ++e)
            to.eq[e] = from.eq[e];
        to.level = from.level;
        to.limiter = from.limiter;
        to.delay = from.delay;
        to.phase = from.phase;

        const OutputRecord& keptFrom = kept.output[lowest];
        OutputRecord& keptTo = kept.output[k];
        keptTo.hpfFrequency = keptFrom.hpfFrequency;
        keptTo.lpfFrequency = keptFrom.lpfFrequency;
        for (int e = 0; e < 3; ++e)
            keptTo.eq[e].type = keptFrom.eq[e].type;
    }
}
