/*
 * Checks and decodes 52-character level packets: '(', two ID digits, 'M', then 48 digits.
 * LevelAssembler::feed gathers chunks in m_assembly until 52 characters are held, checks the unit
 * ID and the digits, copies the digits out and clears; DecodeLevelPacket then splits them into
 * LevelData. An error reply or a chunk that continues no packet drops the partial one.
 */
#include "core/kvd/LevelPacket.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::uint8_t Group(const char* d, int width)
{
    int v = 0;
    for (int i = 0; i < width; ++i)
        v = v * 10 + (d[i] - '0');
    // Three digits can reach 999, so the value is capped: "300" gives 255.
    return static_cast<std::uint8_t>(std::min(v, 255));
}

} // namespace

void DecodeLevelPacket(const char* digits48, LevelData& out)
{
    for (int i = 0; i < LevelDigitCount; ++i)
        if (!IsDigit(digits48[i]))
            return;
    const char* d = digits48;
    // Five groups of three-digit values (14 values, 42 digits), then six one-digit limiter values,
    // fill the 48 digits.
    for (auto& v : out.inLevel) { v = Group(d, 3); d += 3; }
    for (auto& v : out.outLevel) { v = Group(d, 3); d += 3; }
    for (auto& v : out.peqOver) { v = Group(d, 3); d += 3; }
    for (auto& v : out.compGr) { v = Group(d, 3); d += 3; }
    for (auto& v : out.geqOver) { v = Group(d, 3); d += 3; }
    for (auto& v : out.limiter) { v = Group(d, 1); d += 1; }
}

void LevelAssembler::clear()
{
    std::memset(m_assembly, 0, sizeof m_assembly);
    m_length = 0;
}

void LevelAssembler::append(const char* chunk, int n)
{
    const int room = Capacity - m_length;
    const int take = std::min(n, room);
    if (take > 0) {
        std::memcpy(m_assembly + m_length, chunk, static_cast<std::size_t>(take));
        m_length += take;
    }
}

bool LevelAssembler::feed(const char* chunk, int n, int unitId, char digitsOut[LevelDigitCount])
{
    if (!chunk || n <= 0)
        return false;

    if (n >= 4 && chunk[3] == 'e') {
        // An error reply discards the packet being assembled.
        clear();
    } else if (chunk[0] == '(' && n >= 4 && chunk[3] == 'M') {
        clear();
        append(chunk, n);
    } else if (m_length != 0) {
        if (m_assembly[0] != '(')
            clear();
        else
            append(chunk, n);
    }

    // With fewer than 52 characters the assembly is kept for the next chunk.
    if (m_length < LevelPacketLength || m_assembly[0] != '(')
        return false;

    const char* id = m_assembly + 1;
    // Unit 7 matches ID "07"; a unit ID outside 1-99 matches nothing.
    const bool ownUnit = unitId >= 1 && unitId <= 99 && IsDigit(id[0]) && IsDigit(id[1]) &&
                         (id[0] - '0') * 10 + (id[1] - '0') == unitId;
    const char* digits = m_assembly + 4;
    const bool allDigits = std::all_of(digits, digits + LevelDigitCount, IsDigit);
    if (ownUnit && allDigits)
        std::memcpy(digitsOut, digits, LevelDigitCount);
    // Cleared whether or not the packet was taken, so characters past the 52nd are lost.
    clear();
    return ownUnit && allDigits;
}
