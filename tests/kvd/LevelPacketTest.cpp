#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/kvd/LevelPacket.h"

namespace {

// inLevel 090 045, outLevel 001..006, peqOver 126 000, compGr 090 072,
// geqOver 000 127, limiter 0 1 2 3 4 9.
const std::string Digits =
    "090045" "001002003004005006" "126000" "090072" "000127" "012349";

std::string Packet(const std::string& id = "01", const std::string& digits = Digits)
{
    return "(" + id + "M" + digits;
}

TEST(LevelPacketTest, DecodesEveryGroup)
{
    ASSERT_EQ(Digits.size(), 48u);
    LevelData d{};
    DecodeLevelPacket(Digits.data(), d);
    EXPECT_EQ(d.inLevel[0], 90);
    EXPECT_EQ(d.inLevel[1], 45);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d.outLevel[k], k + 1);
    EXPECT_EQ(d.peqOver[0], 126);
    EXPECT_EQ(d.peqOver[1], 0);
    EXPECT_EQ(d.compGr[0], 90);
    EXPECT_EQ(d.compGr[1], 72);
    EXPECT_EQ(d.geqOver[1], 127);
    const int limiter[6] = {0, 1, 2, 3, 4, 9};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d.limiter[k], limiter[k]);
}

TEST(LevelPacketTest, DecodeKeepsValuesInOneByteAndRefusesNonDigits)
{
    std::string big = Digits;
    big.replace(0, 3, "999");
    big.replace(24, 3, "256");
    LevelData d{};
    DecodeLevelPacket(big.data(), d);
    EXPECT_EQ(d.inLevel[0], 255); // not 999 mod 256, which would read as silence
    EXPECT_EQ(d.peqOver[0], 255);

    std::string bad = Digits;
    bad[47] = 'x';
    LevelData before{};
    before.inLevel[0] = 7;
    LevelData after = before;
    DecodeLevelPacket(bad.data(), after);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
}

class LevelAssemblerTest : public ::testing::Test {
protected:
    bool feed(const std::string& chunk, int unitId = 1)
    {
        std::memset(digits, '-', sizeof digits);
        return assembler.feed(chunk.data(), static_cast<int>(chunk.size()), unitId, digits);
    }
    std::string taken() const { return std::string(digits, sizeof digits); }

    LevelAssembler assembler;
    char digits[LevelDigitCount];
};

TEST_F(LevelAssemblerTest, CompletesAPacketAcrossPolls)
{
    const std::string packet = Packet();
    EXPECT_FALSE(feed(packet.substr(0, 8))); // '(01M0450'
    EXPECT_EQ(assembler.length(), 8);
    EXPECT_TRUE(feed(packet.substr(8)));
    EXPECT_EQ(taken(), Digits);
    EXPECT_EQ(assembler.length(), 0);

    // In three pieces as well; the first must hold the "M" to start a packet.
    EXPECT_FALSE(feed(packet.substr(0, 4)));
    EXPECT_FALSE(feed(packet.substr(4, 30)));
    EXPECT_TRUE(feed(packet.substr(34)));
    EXPECT_EQ(taken(), Digits);
    EXPECT_FALSE(feed(packet.substr(0, 3)));
    EXPECT_FALSE(feed(packet.substr(3)));
}

TEST_F(LevelAssemblerTest, TakesTheFirstOfSeveralPackets)
{
    std::string second = Digits;
    second.replace(0, 3, "000");
    EXPECT_TRUE(feed(Packet() + Packet("01", second)));
    EXPECT_EQ(taken(), Digits);
    EXPECT_EQ(assembler.length(), 0);

    // A chunk beyond the assembly's size is bounded, not overrun.
    std::string flood = Packet();
    while (flood.size() < 3000)
        flood += Packet("01", second);
    EXPECT_TRUE(feed(flood));
    EXPECT_EQ(taken(), Digits);
}

TEST_F(LevelAssemblerTest, DropsWhatIsNotAGoodPacketOfThisUnit)
{
    const std::string packet = Packet();

    // An error reply discards a half-assembled packet.
    EXPECT_FALSE(feed(packet.substr(0, 20)));
    EXPECT_FALSE(feed("(01e03"));
    EXPECT_EQ(assembler.length(), 0);
    EXPECT_FALSE(feed(packet.substr(20)));
    EXPECT_EQ(assembler.length(), 0);

    // Another unit's packet, whole or in pieces.
    EXPECT_FALSE(feed(Packet("02")));
    EXPECT_FALSE(feed(Packet("02").substr(0, 10)));
    EXPECT_FALSE(feed(Packet("02").substr(10)));
    EXPECT_FALSE(feed(packet, 0)); // not connected

    // Digits that are not all digits.
    std::string garbled = Digits;
    garbled[30] = ' ';
    EXPECT_FALSE(feed(Packet("01", garbled)));
    EXPECT_EQ(assembler.length(), 0);

    // A chunk that neither starts a packet nor continues one.
    EXPECT_FALSE(feed(Digits));
    EXPECT_EQ(assembler.length(), 0);

    // None of it spoils the next good packet.
    EXPECT_TRUE(feed(packet));
    EXPECT_EQ(taken(), Digits);
}

} // namespace
