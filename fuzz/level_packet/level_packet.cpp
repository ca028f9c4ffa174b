// Level packets: chunks of any kind never overrun the assembly, a packet is
// taken only when it is the unit's own and all digits, a decode of anything
// but 48 digits changes nothing, and a whole packet in one chunk is taken
// whatever came before it.
#include "core/kvd/LevelPacket.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool AllDigits(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int unitId = in.byte() % 101;

    static LevelAssembler assembler;
    assembler.clear();
    char digits[LevelDigitCount];
    while (!in.empty()) {
        const std::string chunk = in.bytes(in.byte() % 80);
        std::memset(digits, 'x', sizeof digits);
        const bool taken = assembler.feed(chunk.data(), static_cast<int>(chunk.size()), unitId, digits);
        FUZZ_CHECK(assembler.length() >= 0 && assembler.length() <= LevelAssembler::Capacity);
        if (taken) {
            FUZZ_CHECK(unitId >= 1 && unitId <= 99);
            FUZZ_CHECK(AllDigits(digits, LevelDigitCount));
        }

        LevelData before;
        std::memset(&before, 0x33, sizeof before);
        LevelData levels = before;
        if (chunk.size() >= static_cast<std::size_t>(LevelDigitCount)) {
            DecodeLevelPacket(chunk.data(), levels);
            if (!AllDigits(chunk.data(), LevelDigitCount))
                FUZZ_CHECK(std::memcmp(&levels, &before, sizeof levels) == 0);
        }
    }

    if (unitId >= 1 && unitId <= 99) {
        char packet[LevelPacketLength + 1];
        std::snprintf(packet, sizeof packet, "(%02dM%048d", unitId, 0);
        packet[10] = '7';
        FUZZ_CHECK(assembler.feed(packet, LevelPacketLength, unitId, digits));
        FUZZ_CHECK(std::memcmp(digits, packet + 4, LevelDigitCount) == 0);
    }
    return 0;
}
