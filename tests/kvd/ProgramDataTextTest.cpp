/*
 * Covers the fixed-length hexadecimal text form of a ProgramRecord and the replies that carry it.
 * The text is a 20-character header, then 21 name and 256 info characters as plain text, then hex
 * fields, 1019 characters in all. The first 297 characters form the info part, and the payload is
 * the text without its first four characters. Encoding is checked against a hand-written default
 * text and by round trips of a record whose bytes all differ. Decoding must refuse malformed or
 * mis-sized text without touching its target. The ProgramReply fixture fills all 51 slots of
 * g_programs and the off-button memory with distinct values and snapshots them, so each reply test
 * shows which slot and which parts changed.
 */
#include "core/kvd/ProgramDataText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Concatenates n copies of s; an n of zero or less gives an empty string.
std::string Rep(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The default program written out from its tables, field by field.
std::string DefaultProgramText()
{
    const std::string neutral = "0045182E";  // Off, 1.00k, 0.0 dB, Q index 46
    std::string t;
    // The header is ten fields of two hex digits each, so the name starts at character 20.
    t += "00" "00" "00" "FF" + Rep("00", 6);
    // The default name and info appear as 21 and 256 dots.
    t += std::string(21, '.') + std::string(256, '.');
    t += "00" "01" "B5" "45" "8D" "00";
    t += "04" + Rep("00", 8);                 // inputSelect of a zeroed slot
    t += "00" "01" "0101" + Rep("18", 62) + "B5B5";
    t += "01" "0101" + Rep(neutral, 22) + "B5B5";
    t += "01";                                // compLinkMode
    t += "0000" + Rep(neutral, 2) + "1818" "1C1C" "0000" "0000" "B5B5";
    // The two master delays, eight hex digits each, start at character 691.
    t += "00000000" "00000000";
    // Each row gives an output's linkMask, source, HPF frequency and LPF frequency. With the fixed
    // fields around them, each output takes 52 characters starting at 707, and its delay sits 40
    // characters in.
    const char* outputs[6][4] = {
        {"20", "01", "00", "1D"}, {"10", "01", "1D", "45"}, {"08", "01", "45", "7A"},
        {"04", "02", "00", "1D"}, {"02", "02", "1D", "45"}, {"01", "02", "45", "7A"},
    };
    for (const auto& o : outputs) {
        t += std::string(o[0]) + o[1] + "01" + o[2] + "01" + o[3];
        t += Rep(neutral, 3) + "B5" "00" "00000000" "00" "01";
    }
    return t;
}

// Byte i becomes (i*7 + seed) mod 256, so adjacent bytes always differ and any field the codec
// moves or swaps changes the comparison.
void FillBytes(void* object, std::size_t size, unsigned seed)
{
    auto* bytes = static_cast<unsigned char*>(object);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed);
}

// Every field different from its neighbours; name and info without NUL and
// with bytes above 0x7F.
ProgramRecord DistinctRecord(unsigned seed)
{
    // Left uninitialised because FillBytes overwrites every byte.
    ProgramRecord r;
    FillBytes(&r, sizeof r, seed);
    // 1 + x % 255 ranges from 1 to 255, so name and info never hold a NUL that would end their
    // text early.
    for (std::size_t i = 0; i < sizeof r.name; ++i)
        r.name[i] = static_cast<char>(1 + (i * 13 + seed) % 255);
    for (std::size_t i = 0; i < sizeof r.info; ++i)
        r.info[i] = static_cast<char>(1 + (i * 11 + seed) % 255);
    return r;
}

// Formats v as eight upper-case hex digits with leading zeros, the form each 32-bit field takes in
// the text.
std::string Hex8(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
    return buf;
}

// displayMask is not carried by the text, so comparisons first copy it from the record to be
// matched.
void CopyDisplayMasks(const ProgramRecord& from, ProgramRecord& to)
{
    for (int k = 0; k < 6; ++k)
        to.output[k].displayMask = from.output[k].displayMask;
}

// True when the memory holds the empty state expected after loading into slot 0: no PEQ or output
// EQ band type set, HPF at 0 and LPF at 122.
bool NothingKept(const OffButtonMemory& m)
{
    for (const auto& band : m.peqBand)
        for (const EqBand& b : band)
            if (b.type != 0)
                return false;
    for (const OutputRecord& out : m.output) {
        if (out.hpfFrequency != 0 || out.lpfFrequency != 122)
            return false;
        for (const EqBand& eq : out.eq)
            if (eq.type != 0)
                return false;
    }
    return true;
}

}  // namespace

TEST(ProgramDataText, DefaultProgramEncodesToItsTables)
{
    // Zeroing slot 0 first keeps the expected text independent of what earlier tests left there.
    g_programs[0] = ProgramRecord{};
    SetDefaultProgram();
    const std::string expected = DefaultProgramText();
    // Checks the hand-built text against the length constant before comparing contents, so a
    // miscounted helper fails here.
    ASSERT_EQ(expected.size(), ProgramDataTextLength);

    const std::string text = EncodeProgramDataText(g_programs[0]);
    EXPECT_EQ(text, expected);
    // Character 649 is compLinkMode. It follows the 297-character info part and the 12, 18, 136
    // and 186 characters of the lines built after it.
    EXPECT_EQ(text.substr(649, 2), "01");
    // The info text is exactly the first ProgramInfoTextLength characters of the full text.
    EXPECT_EQ(EncodeProgramInfoText(g_programs[0]), expected.substr(0, ProgramInfoTextLength));
    // The payload equals the text without its first two hex fields.
    EXPECT_EQ(BuildProgramPayload(g_programs[0]), expected.substr(4));
}

TEST(ProgramDataText, RoundTripsEveryFieldButDisplayMask)
{
    const ProgramRecord r = DistinctRecord(3);
    const std::string text = EncodeProgramDataText(r);
    ASSERT_EQ(text.size(), ProgramDataTextLength);
    EXPECT_EQ(BuildProgramPayload(r).size(), ProgramPayloadLength);
    // Name characters pass through as raw bytes, including those above 0x7F, with no hex encoding.
    EXPECT_EQ(text.substr(20, 21), std::string(r.name, 21));
    EXPECT_EQ(text.substr(691, 8), Hex8(r.masterDelay[0]));
    EXPECT_EQ(text.substr(699, 8), Hex8(r.masterDelay[1]));
    // Output 5's delay lies at 707 + 5 × 52 + 40 = 1007.
    EXPECT_EQ(text.substr(707 + 5 * 52 + 40, 8), Hex8(r.output[5].delay));

    // Display masks preset to 0x3F show that the decoder leaves them alone.
    ProgramRecord back{};
    for (OutputRecord& out : back.output)
        out.displayMask = 0x3F;
    ASSERT_TRUE(DecodeProgramDataText(text.data(), text.size(), back));
    for (const OutputRecord& out : back.output)
        EXPECT_EQ(out.displayMask, 0x3F);  // not in the text: kept
    CopyDisplayMasks(r, back);
    EXPECT_EQ(back, r);

    // Lower-case hex reads the same.
    std::string lower = text;
    // Lower-casing skips characters 20 to 296, the name and info. These are raw text, so changing
    // them would change the decoded record.
    std::transform(lower.begin() + 297, lower.end(), lower.begin() + 297,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(lower.begin(), lower.begin() + 20, lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ProgramRecord fromLower{};
    ASSERT_TRUE(DecodeProgramDataText(lower.data(), lower.size(), fromLower));
    CopyDisplayMasks(r, fromLower);
    EXPECT_EQ(fromLower, r);

    // Decoding only the info prefix yields the same ProgramInfo that ExtractProgramInfo takes from
    // the record.
    ProgramInfo info{};
    ASSERT_TRUE(DecodeProgramInfoText(text.data(), ProgramInfoTextLength, info));
    EXPECT_EQ(info, ExtractProgramInfo(r));
}

TEST(ProgramDataText, TextFieldsEndAtTheirFirstNul)
{
    ProgramRecord r = DistinctRecord(5);
    // The NUL at index 5 ends the name, so the bytes after it must not appear in the text.
    std::memcpy(r.name, "ABCDE\0XYZXYZXYZXYZXYZ", 21);
    r.info[0] = '\0';

    const std::string text = EncodeProgramDataText(r);
    ASSERT_EQ(text.size(), ProgramDataTextLength);
    // After the first NUL the field is padded with spaces to its width, so an info starting with
    // NUL becomes 256 spaces.
    EXPECT_EQ(text.substr(20, 21), "ABCDE" + std::string(16, ' '));
    EXPECT_EQ(text.substr(41, 256), std::string(256, ' '));
    // In the payload the name starts four characters earlier, at 16.
    EXPECT_EQ(BuildProgramPayload(r).substr(16, 21), "ABCDE" + std::string(16, ' '));
    // Everything after the info part matches the unmodified record, so NULs affect only the text
    // fields.
    EXPECT_EQ(text.substr(297), EncodeProgramDataText(DistinctRecord(5)).substr(297));
}

TEST(ProgramDataText, MalformedTextFailsAndLeavesTargetAlone)
{
    // Seed 7 for the good text and seed 50 for the target keep the two different, so any write to
    // the target shows.
    const std::string good = EncodeProgramDataText(DistinctRecord(7));
    struct Case {
        const char* what;
        std::size_t pos;
        const char* replacement;
    };
    // A blank or sign before a hex pair and a 0x prefix inside an eight-digit field are each
    // rejected, so only hex digits are accepted.
    const Case cases[] = {
        {"letter in programNo", 0, "G0"},
        {"blank-led hex2", 297, " 1"},
        {"signed hex2", 297, "+1"},
        {"0x inside a hex8", 691, "0x001234"},
        {"last digit", 1018, "g"},
    };
    const ProgramRecord before = DistinctRecord(50);
    for (const Case& c : cases) {
        std::string bad = good;
        bad.replace(c.pos, std::strlen(c.replacement), c.replacement);
        ProgramRecord target = before;
        EXPECT_FALSE(DecodeProgramDataText(bad.data(), bad.size(), target)) << c.what;
        EXPECT_EQ(target, before) << c.what;
    }
    ProgramRecord target = before;
    // A length one short or one long fails even though every character is valid.
    EXPECT_FALSE(DecodeProgramDataText(good.data(), good.size() - 1, target));
    EXPECT_FALSE(DecodeProgramDataText((good + "0").data(), good.size() + 1, target));
    EXPECT_FALSE(DecodeProgramInfoText(good.data(), ProgramInfoTextLength - 1, target));
    EXPECT_EQ(target, before);
}

class ProgramReply : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeds 100 to 150 make every slot different, so a write into the wrong slot shows.
        for (unsigned n = 0; n < 51; ++n)
            g_programs[n] = DistinctRecord(100 + n);
        // Four entries of the reset memory are made non-empty so that emptying by a Q reply is
        // visible.
        ResetOffButtonMemory();
        g_offButtonMemory.peqBand[3][1].type = EqTypeNotch;
        g_offButtonMemory.output[2].hpfFrequency = 40;
        g_offButtonMemory.output[4].lpfFrequency = 50;
        g_offButtonMemory.output[5].eq[1].type = EqTypeHiShelf;
        // kept and snapshot hold the state each test compares against. Tests that expect a change
        // update them or check directly.
        kept = g_offButtonMemory;
        std::copy(std::begin(g_programs), std::end(g_programs), std::begin(snapshot));
    }

    void ExpectUnchanged(const char* what)
    {
        for (int n = 0; n < 51; ++n)
            EXPECT_EQ(g_programs[n], snapshot[n]) << what << ", slot " << n;
        EXPECT_EQ(g_offButtonMemory, kept) << what;
    }

    // Returns ParseProgramReply's result for the whole string: 1 when a program was applied, 0
    // otherwise.
    static int Parse(const std::string& reply, int slot)
    {
        return ParseProgramReply(reply.data(), reply.size(), slot);
    }

    const ProgramRecord source = DistinctRecord(9);
    const std::string data = EncodeProgramDataText(source);
    const std::string qReply = "(01Q000" "1019" + data;
    const std::string iReply = "(01I007" "0297" + data.substr(0, ProgramInfoTextLength);
    OffButtonMemory kept{};
    ProgramRecord snapshot[51];
};

TEST_F(ProgramReply, InfoReplyChangesOnlyTheInfoPartOfItsSlot)
{
    // 11 head characters plus 297 info characters.
    ASSERT_EQ(iReply.size(), 308u);
    EXPECT_EQ(Parse(iReply, 7), 1);

    // Only the info fields from source go into slot 7; every other field of that slot keeps its
    // snapshot value.
    ProgramRecord expected = snapshot[7];
    ApplyProgramInfo(ExtractProgramInfo(source), expected);
    EXPECT_EQ(g_programs[7], expected);
    // Updating the snapshot lets ExpectUnchanged verify that no other slot changed and that the
    // off-button memory did not change.
    snapshot[7] = expected;
    ExpectUnchanged("after I reply");
}

TEST_F(ProgramReply, DataReplyIntoCurrentProgramEmptiesOffButtonMemory)
{
    ASSERT_EQ(qReply.size(), 1030u);
    // The reply buffer may hold characters past the expected length.
    EXPECT_EQ(Parse(qReply + "(01M", 0), 1);

    // Slot 0 takes every field of source except displayMask, which keeps its earlier value.
    ProgramRecord expected = source;
    CopyDisplayMasks(snapshot[0], expected);
    EXPECT_EQ(g_programs[0], expected);
    // Loading into slot 0 empties the off-button memory that SetUp filled.
    EXPECT_TRUE(NothingKept(g_offButtonMemory));
    // The other slots are checked one by one, because the memory has changed and ExpectUnchanged
    // would fail on it.
    for (int n = 1; n < 51; ++n)
        EXPECT_EQ(g_programs[n], snapshot[n]) << "slot " << n;
}

// Whether an error reply tells of an empty memory is the judge's word
// (DeviceLink::TakeProgramReply marks the slot); the parser only decodes.
TEST_F(ProgramReply, ErrorReplyIsNoProgramAndChangesNoSlot)
{
    // "(01e11" returns 0 and leaves the slot and the memory alone, whichever slot is given.
    EXPECT_EQ(Parse("(01e11", 0), 0);
    ExpectUnchanged("error into slot 0");

    EXPECT_EQ(Parse("(01e11", 12), 0);
    ExpectUnchanged("error into slot 12");
}

TEST_F(ProgramReply, RejectedRepliesChangeNothing)
{
    // Replaces one data character; pos counts from the first character after the 11-character
    // head.
    auto withText = [&](std::size_t pos, char c) {
        std::string r = qReply;
        r[11 + pos] = c;
        return r;
    };
    struct Case {
        const char* what;
        std::string reply;
        std::size_t length;
        int slot;
    };
    const std::string qHead = qReply.substr(0, 11);
    // Each case carries its own length, so the one-short cases reuse full replies with a smaller
    // length, and slot 51 lies just past the 51 slots.
    const Case cases[] = {
        {"wrong length field", "(01Q0001018" + data, 1030, 0},
        {"Q with the info length", "(01Q0000297" + data.substr(0, 297), 308, 0},
        {"I with the data length", "(01I0071019" + data, 1030, 7},
        {"unknown letter", "(01X0001019" + data, 1030, 0},
        {"length field not decimal", "(01Q000+019" + data, 1030, 0},
        {"Q reply one short", qReply, 1029, 0},
        {"I reply one short", iReply, 307, 7},
        {"head cut", qHead, 10, 0},
        {"three characters", "(01", 3, 5},
        {"non-hex in programNo", withText(0, 'G'), 1030, 0},
        {"non-hex in the info part", withText(9, 'z'), 1030, 7},
        {"non-hex in a delay", withText(700, ' '), 1030, 0},
        {"non-hex in the last field", withText(1018, '.'), 1030, 0},
        {"slot above the table", qReply, 1030, 51},
        {"negative slot", iReply, 308, -1},
        {"error reply, slot above", "(01e11", 6, 51},
        {"an error other than 11", "(01e30", 6, 12},
    };
    for (const Case& c : cases) {
        // The length must not exceed the string, so the parser never reads past it.
        ASSERT_LE(c.length, c.reply.size()) << c.what;
        // Every case must return 0 and leave all slots and the off-button memory as SetUp made
        // them.
        EXPECT_EQ(ParseProgramReply(c.reply.data(), c.length, c.slot), 0) << c.what;
        ExpectUnchanged(c.what);
    }
}
