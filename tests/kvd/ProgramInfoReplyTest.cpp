// The back-up tool's reading of Q and I replies into one ProgramInfo entry.
#include "core/kvd/ProgramDataText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ProgramRecord Program5()
{
    ProgramRecord rec{};
    rec.programNo = 5;
    rec.recallLock = 255;
    rec.overwriteEnable = 0;
    std::memset(rec.name, ' ', sizeof rec.name);
    std::memcpy(rec.name, "Choir", 5);
    std::memset(rec.info, ' ', sizeof rec.info);
    return rec;
}

// The 11-character prefix is "(", unit 07, the echoed command letter, program 005 and the
// four-digit text length: 1019 for the data text and 0297 for the information text.
const std::string QReply = "(07Q0051019" + EncodeProgramDataText(Program5());
const std::string IReply = "(07I0050297" + EncodeProgramInfoText(Program5());

// Values that no valid reply would write, so a refused reply that touched the entry would show.
ProgramInfo Marker()
{
    ProgramInfo info{};
    info.programNo = 99;
    info.notUsed = 7;
    return info;
}

struct ReplyCase {
    const char* name;
    std::string reply;
    int programNo;
    int result;
    bool parsed;        // the entry holds program 5 afterwards
    int notUsedAfter;   // otherwise the entry's notUsed byte
};

class ProgramInfoReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ProgramInfoReply, FillsTheEntryOnlyFromItsOwnCompleteReply)
{
    const ReplyCase& c = GetParam();
    ProgramInfo entry = Marker();
    // The result is 1 when the entry was filled and 0 otherwise.
    EXPECT_EQ(ParseProgramInfoReply(c.reply.data(), c.reply.size(), c.programNo, entry), c.result);
    if (c.parsed) {
        ProgramInfo expected{};
        const std::string text = EncodeProgramInfoText(Program5());
        ASSERT_TRUE(DecodeProgramInfoText(text.data(), text.size(), expected));
        EXPECT_TRUE(entry == expected);
    } else {
        ProgramInfo unchanged = Marker();
        // On failure only notUsed may differ from the marker, and every listed case expects it to
        // stay 7.
        unchanged.notUsed = static_cast<std::uint8_t>(c.notUsedAfter);
        EXPECT_TRUE(entry == unchanged);
    }
}

std::string WithLength(std::string reply, const char* length)
{
    // Offset 7 starts the four length digits, just after "(07Q005" or "(07I005".
    std::memcpy(reply.data() + 7, length, 4);
    return reply;
}

std::string Damaged(std::string reply, std::size_t at)
{
    // 'G' is no hex digit.
    reply[at] = 'G';
    return reply;
}

// BadHexBeyondTheInformation damages character 600 of the Q text, past the 297 characters an
// information entry needs, so the whole data text is checked. ProgramOutOfRange asks for program
// 51 and is refused even though the reply itself is valid.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProgramInfoReply,
    ::testing::Values(ReplyCase{"DataReply", QReply, 5, 1, true, 0},
                      ReplyCase{"InformationReply", IReply, 5, 1, true, 0},
                      ReplyCase{"ErrorElevenChangesNothing", "(07e11", 5, 0, false, 7},
                      ReplyCase{"OtherErrorChangesNothing", "(07e30", 5, 0, false, 7},
                      ReplyCase{"LengthField298", WithLength(IReply, "0298"), 5, 0, false, 7},
                      ReplyCase{"AnotherProgramsReply", IReply, 6, 0, false, 7},
                      ReplyCase{"ShortReply", IReply.substr(0, 200), 5, 0, false, 7},
                      ReplyCase{"BadHexBeyondTheInformation", Damaged(QReply, 11 + 600), 5, 0, false, 7},
                      ReplyCase{"ProgramOutOfRange", IReply, 51, 0, false, 7}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The one rule for a reply to Q or I: error 11 of the unit asked is an
// empty program, and nothing else is.
TEST(JudgeProgramReply, OnlyErrorElevenOfTheUnitAskedIsAnEmptyProgram)
{
    using Kind = ProgramReplyKind;
    struct Case {
        const char* what;
        std::string reply;
        Kind kind;
    };
    // Copies the reply and changes one character, leaving the good reply intact for the next case.
    const auto with = [](std::string reply, std::size_t at, char c) {
        reply[at] = c;
        return reply;
    };
    for (const std::string& good : {QReply, IReply}) {
        const char letter = good[3];
        // Errors 11, 16 and 17 from unit 07 mean an empty program. The same codes from unit 08,
        // any other code, or a cut-short error are failures. So is any reply whose unit, letter,
        // number, length or hex differs. The text's first two characters carry the program number
        // in hex, so "05" changed to "15" reads as 21.
        const Case cases[] = {
            {"the program", good, Kind::Program},
            {"error 11", "(07e11", Kind::NotUsed},
            {"error 16, no normal program", "(07e16", Kind::NotUsed},
            {"error 17, no special program", "(07e17", Kind::NotUsed},
            {"error 16 of another unit", "(08e16", Kind::Failed},
            {"error 12", "(07e12", Kind::Failed},
            {"error 00", "(07e00", Kind::Failed},
            {"error 03", "(07e03", Kind::Failed},
            {"error 30", "(07e30", Kind::Failed},
            {"error 11 of another unit", "(08e11", Kind::Failed},
            {"error 11 cut short", "(07e1", Kind::Failed},
            {"another unit's reply", with(good, 2, '8'), Kind::Failed},
            {"wrong echo", with(good, 3, 'X'), Kind::Failed},
            {"the other command's reply", with(good, 3, letter == 'Q' ? 'I' : 'Q'), Kind::Failed},
            {"wrong number", with(good, 6, '6'), Kind::Failed},
            {"one non-hex byte", with(good, 11 + 2, 'Z'), Kind::Failed},
            {"short", good.substr(0, good.size() - 1), Kind::Failed},
            {"the text of program 6", with(good, 11 + 1, '6'), Kind::Failed},
            {"the text of program 21 (hex 15)", with(good, 11, '1'), Kind::Failed},
            {"a text without a number", with(good, 11, ' '), Kind::Failed},
        };
        // Unit 7 and program 5 match the good replies' "07" and "005".
        for (const Case& c : cases)
            EXPECT_EQ(JudgeProgramReply(c.reply.data(), c.reply.size(), letter, 7, 5), c.kind)
                << letter << ": " << c.what;
    }
}

// The current program's text names the memory it was recalled from, so its
// number is no check for program 00.
TEST(JudgeProgramReply, TheCurrentProgramMayNameAnyMemory)
{
    for (const std::string& good : {QReply, IReply}) {
        std::string current = good;
        // Offsets 4 to 6 hold the program digits. "000" asks for the current program while the
        // text still says 05, and the reply must be accepted.
        std::memcpy(current.data() + 4, "000", 3);
        EXPECT_EQ(JudgeProgramReply(current.data(), current.size(), good[3], 7, 0), ProgramReplyKind::Program)
            << good[3];
    }
}

} // namespace
