// Level stream packets: "(" + unit ID + "M" + 48 decimal digits, assembled
// across the chunks the port delivers and decoded into LevelData. A packet
// starts only in a chunk that holds its first four characters ("(" ID "M")
// at its front; one split within those is dropped, and the next one counts.
#pragma once

#include <cstddef>

#include "core/kvd/LevelData.h"

constexpr int LevelPacketLength = 52;
constexpr int LevelDigitCount = 48;

// Decodes the 48 digits: three per value (one per limiter). A value above
// 255 is stored as 255, which keeps its meaning for the meters and lamps.
// Any non-digit leaves `out` unchanged.
void DecodeLevelPacket(const char* digits48, LevelData& out);

// Reassembles level packets across polls. Only a packet of the connected
// unit whose 48 characters are all digits is taken; anything else is
// dropped without a word, as the meters simply keep their last values.
class LevelAssembler {
public:
    static constexpr int Capacity = 1024;

    // Takes one chunk of n characters read by a poll. True when it completed
    // a packet; its digits are then in digitsOut. Characters after the 52nd
    // of a packet are dropped, so a chunk with two packets yields the first.
    bool feed(const char* chunk, int n, int unitId, char digitsOut[LevelDigitCount]);
    void clear();
    int length() const { return m_length; }

private:
    void append(const char* chunk, int n);

    char m_assembly[Capacity] = {};
    int m_length = 0;
};
