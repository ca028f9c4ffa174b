// Records made from fuzz bytes, and what of them a program data text keeps.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "core/kvd/ProgramRecord.h"

// The text carries name and information up to their first NUL and blanks
// after it, and no display masks: the record a decode of its text gives.
inline ProgramRecord AsTextKeepsIt(ProgramRecord rec)
{
    for (auto field : {std::make_pair(rec.name, sizeof rec.name), std::make_pair(rec.info, sizeof rec.info)}) {
        const void* nul = std::memchr(field.first, '\0', field.second);
        if (nul) {
            const std::size_t at = static_cast<const char*>(nul) - field.first;
            std::memset(field.first + at, ' ', field.second - at);
        }
    }
    return rec;
}

// A record no decode would give, to see whether a failing reader wrote.
inline ProgramRecord SentinelRecord(unsigned char pattern)
{
    ProgramRecord rec;
    std::memset(&rec, pattern, sizeof rec);
    return rec;
}

// Any record: the bytes as they come, zeros past their end.
inline ProgramRecord RecordFrom(const std::string& bytes)
{
    ProgramRecord rec;
    std::memset(&rec, 0, sizeof rec);
    std::memcpy(&rec, bytes.data(), std::min(bytes.size(), sizeof rec));
    return rec;
}
