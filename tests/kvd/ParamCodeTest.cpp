/*
 * Checks the decimal command text used for single parameters: the builders that produce code and
 * value text, the table of known codes, and ApplyParamCommand, which parses a text and writes it
 * into a ProgramRecord. A code text is three digits, usually followed by a channel digit and, for
 * band parameters, a two-digit band. The value then follows at a fixed width for each code. Every
 * applying case starts from a copy of the default program. The malformed cases require both a
 * false result and a record still equal to that copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/kvd/CommandTable.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/ProgramRecord.h"

namespace {

// SetDefaultProgram rewrites g_programs[0], and returning it by value gives each case its own
// record, so applying commands never alters the global slot.
ProgramRecord DefaultRecord()
{
    SetDefaultProgram();
    return g_programs[0];
}

TEST(ParamCodeTest, SendersTextsFollowTheirCodes)
{
    // In "012205030" the parts are code 012, channel digit 2, band 05 and value 030. The channel
    // digit is the input argument plus one for GEQ, compressor and delay codes, and 0 for a linked
    // GEQ. Values are three digits, link values four and delays six. GeqAllBands becomes band 31,
    // and a whole PEQ band is four three-digit fields.
    struct Case {
        std::string code, value, expected;
    } cases[] = {
        // GEQ band 5 of IN-2 to gain 30, link off and on.
        {ParamCodeText(ParamGeqBandGain, 1, 5), ParamValueText(ParamGeqBandGain, 30), "012205030"},
        {ParamCodeText(ParamGeqBandGain, 1, 5, true), ParamValueText(ParamGeqBandGain, 30),
         "012005030"},
        // Output channels are 0-based, compressor and delay inputs 1-based.
        {ParamCodeText(ParamOutputOn, 5), ParamValueText(ParamOutputOn, 0), "0535000"},
        {ParamCodeText(ParamMasterDelay, 0), ParamValueText(ParamMasterDelay, 9600), "0381009600"},
        {ParamCodeText(ParamCompOn, 1), ParamValueText(ParamCompOn, 1), "0272001"},
        {ParamCodeText(ParamGeqLink), ParamValueText(ParamGeqLink, 2001), "0112001"},
        {ParamCodeText(ParamPeqLink), ParamValueText(ParamPeqLink, 0), "0200000"},
        {ParamCodeText(ParamGeqBandGain, 0, GeqAllBands), ParamValueText(ParamGeqBandGain, 24),
         "012131024"},
        {ParamCodeText(ParamPeqBand, 0, 10), EqBandValueText(EqBand{1, 69, 24, 46}),
         "0211" "10" "001069024046"},
        {ParamCodeText(ParamOutputEqQ, 2, 2), ParamValueText(ParamOutputEqQ, 72), "048202072"},
        {ParamCodeText(ParamChannelDelay, 3), ParamValueText(ParamChannelDelay, 131071),
         "0513131071"},
        {ParamCodeText(ParamInputSelect), ParamValueText(ParamInputSelect, 4), "007004"},
    };
    // Compares code and value joined together, which is the form they take inside a frame.
    for (const Case& c : cases)
        EXPECT_EQ(c.code + c.value, c.expected);

    // And through the frame builder, as a page sends it.
    CommandEntry table[CommandCount];
    InitCommandTable(table);
    FrameArgs args;
    args.code = ParamCodeText(ParamOutputOn, 0);
    args.value = ParamValueText(ParamOutputOn, 0);
    std::string frame;
    // The expected frame carries the code and value text unchanged after "(01$", followed by
    // "(01ME".
    ASSERT_TRUE(BuildCommandFrame(table, CmdSetParam, 1, args, frame));
    EXPECT_EQ(frame, "(01$0530000(01ME");

    // Outputs 0 and 1 share 0x30 (48), and outputs 2 to 4 keep their single bits 8, 4 and 2. The
    // value holds only the masks of outputs 0 to 4, three digits each.
    ProgramRecord rec = DefaultRecord();
    rec.output[0].linkMask = 0x30;
    rec.output[1].linkMask = 0x30;
    EXPECT_EQ(OutputLinkValueText(rec), "048048008004002");
}

TEST(ParamCodeTest, BuildersRefuseWhatWouldMisformAFrame)
{
    // Each builder returns empty text rather than text with an out-of-range channel, band or digit
    // count.
    EXPECT_EQ(ParamCodeText(ParamGeqBandGain, 2, 5), "");  // no third input
    EXPECT_EQ(ParamCodeText(ParamGeqBandGain, -1, 5), ""); // unlinked needs an input
    EXPECT_EQ(ParamCodeText(ParamGeqBandGain, 0, 32), "");
    EXPECT_EQ(ParamCodeText(ParamPeqGain, 0, 11), "");
    EXPECT_EQ(ParamCodeText(ParamPeqGain, 0, GeqAllBands), ""); // "31" is the GEQ's alone
    EXPECT_EQ(ParamCodeText(ParamOutputEqBand, 0, 3), "");
    EXPECT_EQ(ParamCodeText(ParamOutputLevel, 6), "");
    EXPECT_EQ(ParamCodeText(ParamAttack, -1), "");
    // 8 is not a parameter code, since FindParamCode(8) returns nullptr below, so the builder has
    // nothing to format.
    EXPECT_EQ(ParamCodeText(static_cast<ParamCode>(8)), "");
    // A three-digit field holds at most 999, so 1000 would need a fourth digit. The six-digit
    // master delay field likewise cannot hold the seven digits of 1000000.
    EXPECT_EQ(ParamValueText(ParamOutputLevel, 1000), ""); // would widen the field
    EXPECT_EQ(ParamValueText(ParamMasterDelay, 1000000), "");
    EXPECT_EQ(ParamValueText(ParamPeqBand, 1), "");         // whole bands use EqBandValueText
    // With link off there is no third input to name, so '\0' marks the failure. With link on the
    // input is ignored and the digit is '0'.
    EXPECT_EQ(EqChannelCode(false, 2), '\0');
    EXPECT_EQ(EqChannelCode(true, 1), '0');
}

TEST(ParamCodeTest, TableHoldsEveryCodeSentAndNoOther)
{
    // Collecting the codes in a set turns any duplicate table entry into a size mismatch with
    // ParamCodeCount.
    std::set<int> codes;
    for (const ParamCodeInfo& info : ParamCodeTable) {
        codes.insert(info.code);
        // The lookup must return the address of that very table entry, not another entry with the
        // same code.
        EXPECT_EQ(FindParamCode(info.code), &info);
    }
    EXPECT_EQ(codes.size(), ParamCodeCount);
    // Numbers in the gaps between used codes, and 0, must find nothing.
    for (int never : {0, 8, 9, 15, 16, 17, 18, 19, 39, 55})
        EXPECT_EQ(FindParamCode(never), nullptr) << never;
    // An entry's name is the spelling of its enumerator.
    EXPECT_STREQ(FindParamCode(ParamOutputLink)->name, "ParamOutputLink");
}

TEST(ParamCodeTest, AppliesWhatTheControllerSends)
{
    using Check = std::function<bool(const ProgramRecord&)>;
    // Each case pairs a command text with a predicate. The predicate checks the fields the text
    // should set and, in some cases, neighbours that must keep their default values.
    struct Case {
        std::string text;
        Check applied;
    } cases[] = {
        {"001001", [](auto& r) { return r.sourceMode == 1; }},
        {"002000", [](auto& r) { return r.generatorType == 0; }},
        {"003205", [](auto& r) { return r.pinkNoiseLevel == 205; }},
        {"004121", [](auto& r) { return r.sineFrequency == 121; }},
        {"005000", [](auto& r) { return r.sineLevel == 0; }},
        {"006001", [](auto& r) { return r.generatorOn == 1; }},
        {"007002", [](auto& r) { return r.inputSelect[0] == 2; }},
        {"010001", [](auto& r) { return r.eqMode == 1; }},
        {"012205030",
         [](auto& r) { return r.geqGain[5][1] == 30 && r.geqGain[5][0] == 24 && r.geqGain[4][1] == 24; }},
        {"012005030", [](auto& r) { return r.geqGain[5][0] == 30 && r.geqGain[5][1] == 30; }},
        {"012231000",
         [](auto& r) {
             // Band 31 on channel 2 sets every band of the second input to 0, while the first
             // input keeps its default 24.
             for (auto& g : r.geqGain)
                 if (g[1] != 0 || g[0] != 24)
                     return false;
             return true;
         }},
        {"0131100", [](auto& r) { return r.geqLevel[0] == 100 && r.geqLevel[1] == 181; }},
        {"0140000", [](auto& r) { return r.geqOn[0] == 0 && r.geqOn[1] == 0; }},
        {"0212" "00" "003121048072",
         [](auto& r) { return r.peqBand[0][1] == EqBand{3, 121, 48, 72} && r.peqBand[0][0] == NeutralBand; }},
        {"0221" "10" "001", [](auto& r) { return r.peqBand[10][0].frequency == 1; }},
        {"0230" "05" "000", [](auto& r) { return r.peqBand[5][0].gain == 0 && r.peqBand[5][1].gain == 0; }},
        {"0242" "07" "000", [](auto& r) { return r.peqBand[7][1].q == 0 && r.peqBand[7][0].q == 46; }},
        {"0250050", [](auto& r) { return r.peqLevel[0] == 50 && r.peqLevel[1] == 50; }},
        {"0262000", [](auto& r) { return r.peqOn[1] == 0 && r.peqOn[0] == 1; }},
        {"0272001", [](auto& r) { return r.compOn[1] == 1 && r.compOn[0] == 0; }},
        {"0281" "004001024046", [](auto& r) { return r.sideEq[0] == EqBand{4, 1, 24, 46}; }},
        {"0292100", [](auto& r) { return r.sideEq[1].frequency == 100; }},
        {"0301000", [](auto& r) { return r.sideEq[0].gain == 0; }},
        {"0311072", [](auto& r) { return r.sideEq[0].q == 72; }},
        {"0321060", [](auto& r) { return r.attack[0] == 60; }},
        {"0332048", [](auto& r) { return r.release[1] == 48; }},
        {"0341096", [](auto& r) { return r.threshold[0] == 96; }},
        {"0352100", [](auto& r) { return r.ratio[1] == 100; }},
        {"0361241", [](auto& r) { return r.gainMake[0] == 241; }},
        {"037003", [](auto& r) { return r.compLinkMode == 3; }},
        {"0381009600", [](auto& r) { return r.masterDelay[0] == 9600 && r.masterDelay[1] == 0; }},
        {"0382131071", [](auto& r) { return r.masterDelay[1] == 131071; }},
        {"0400000", [](auto& r) { return r.output[0].source == 0; }},
        {"0415011", [](auto& r) { return r.output[5].hpfType == 11; }},
        {"0421000", [](auto& r) { return r.output[1].hpfFrequency == 0; }},
        {"0432000", [](auto& r) { return r.output[2].lpfType == 0; }},
        {"0443122", [](auto& r) { return r.output[3].lpfFrequency == 122; }},
        {"0454" "02" "005069030010", [](auto& r) { return r.output[4].eq[2] == EqBand{5, 69, 30, 10}; }},
        {"0460" "00" "001", [](auto& r) { return r.output[0].eq[0].frequency == 1; }},
        {"0471" "01" "048", [](auto& r) { return r.output[1].eq[1].gain == 48; }},
        {"0485" "02" "000", [](auto& r) { return r.output[5].eq[2].q == 0; }},
        {"0493000", [](auto& r) { return r.output[3].level == 0; }},
        {"0504053", [](auto& r) { return r.output[4].limiter == 53; }},
        {"0515000480", [](auto& r) { return r.output[5].delay == 480 && r.output[4].delay == 0; }},
        {"0520001", [](auto& r) { return r.output[0].phase == 1; }},
        {"0535000", [](auto& r) { return r.output[5].outputOn == 0 && r.output[4].outputOn == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh default record per case keeps one case's writes from satisfying or breaking
        // another case's check.
        ProgramRecord rec = DefaultRecord();
        // A failed ASSERT here returns from the whole test, so the remaining cases are skipped.
        ASSERT_TRUE(ApplyParamCommand(rec, c.text));
        EXPECT_TRUE(c.applied(rec));
    }
}

TEST(ParamCodeTest, ChannelLinksCopyTheKeptInput)
{
    // Link is off, and input 2's GEQ values are made to differ from input 1's, so the copy on
    // link-on is visible.
    ProgramRecord rec = DefaultRecord();
    rec.geqLink = 0;
    rec.geqGain[3][1] = 40;
    rec.geqLevel[1] = 100;
    rec.geqOn[1] = 0;
    // Value 2001 turns the GEQ link on and copies input 2's gains, level and on-state into input
    // 1.
    ASSERT_TRUE(ApplyParamCommand(rec, "0112001"));
    EXPECT_EQ(rec.geqLink, 1);
    EXPECT_EQ(rec.geqGain[3][0], 40);
    EXPECT_EQ(rec.geqLevel[0], 100);
    EXPECT_EQ(rec.geqOn[0], 0);

    rec.peqLink = 0;
    rec.peqBand[2][0] = EqBand{1, 10, 11, 12};
    rec.peqLevel[0] = 7;
    // Value 1001 copies in the other direction, putting input 1's PEQ bands and level into input
    // 2.
    ASSERT_TRUE(ApplyParamCommand(rec, "0201001"));
    EXPECT_EQ(rec.peqLink, 1);
    EXPECT_EQ(rec.peqBand[2][1], (EqBand{1, 10, 11, 12}));
    EXPECT_EQ(rec.peqLevel[1], 7);

    // Link off keeps both inputs' values.
    ASSERT_TRUE(ApplyParamCommand(rec, "0110000"));
    // Link off leaves both inputs holding the values copied at link-on.
    EXPECT_EQ(rec.geqLink, 0);
    EXPECT_EQ(rec.geqGain[3][0], 40);
    EXPECT_EQ(rec.geqGain[3][1], 40);
}

TEST(ParamCodeTest, OutputLinkMasksSetAllSixOutputs)
{
    ProgramRecord rec = DefaultRecord();
    // The value gives five three-digit masks for outputs 0 to 4 (48, 48, 12, 12, 3). Output 5's
    // mask is not in the text, yet it comes out as 0x03, matching output 4's group.
    ASSERT_TRUE(ApplyParamCommand(rec, "054048048012012003"));
    const int paired[6] = {0x30, 0x30, 0x0C, 0x0C, 0x03, 0x03};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(rec.output[k].linkMask, paired[k]) << k;

    // Five masks of 63 (0x3F) put output 5 into the single group as well.
    ASSERT_TRUE(ApplyParamCommand(rec, "054063063063063063"));
    EXPECT_EQ(rec.output[5].linkMask, 0x3F);

    // The text builder and the applier agree.
    ProgramRecord copy = DefaultRecord();
    // Rebuilding the text from rec and applying it to a fresh default record must reproduce all
    // six masks, including output 5's, which the text does not carry.
    ASSERT_TRUE(ApplyParamCommand(copy, "054" + OutputLinkValueText(rec)));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(copy.output[k].linkMask, rec.output[k].linkMask);

    // With output 4 alone (002), output 5 is left alone with 0x01.
    ASSERT_TRUE(ApplyParamCommand(rec, "054032016008004002"));
    EXPECT_EQ(rec.output[5].linkMask, 0x01);
}

TEST(ParamCodeTest, RefusesMalformedCommandsAndChangesNothing)
{
    // The texts fail on length, a non-digit, the code, channel, band, value range or inconsistent
    // output link masks. The applier refuses the mask mismatches that LinkRowsFromRecord
    // tolerates.
    const char* bad[] = {
        "",
        "01",
        "0122050300",        // value too wide
        "01220503",          // value too short
        "012205o30",         // non-digit
        "008000",            // never-sent code
        "039000000",
        "012305030",         // no channel 3
        "012232030",         // band 32
        "0211" "11" "001069024046", // PEQ band 11
        "0221" "31" "101",  // band "31" is for code 012 only
        "0460" "03" "001",  // output EQ band 3
        "0536000",           // output 6 is digit 5
        "0270001",           // compressor inputs are 1 and 2
        "0383000000",
        "012205049",         // gain out of range
        "0040000",           // no channel digit for code 004
        "004000",            // frequency index 0 is not a frequency
        "0381131072",        // beyond the longest delay
        "0111000",           // link values are 0000, 1001 and 2001
        "0110001",
        "0210" "00" "006069024046", // band type 6
        "0540480480080040",  // sixteen digits
        "054000016008004002", // output 1 without its own bit
        "054048016008004002", // output 1 claims output 2, which disagrees
        "054033016008004003", // output 6 in two groups
        "054064016008004002", // mask beyond six outputs
    };
    // One default record serves both as the start of each case and as the reference for "changes
    // nothing".
    const ProgramRecord before = DefaultRecord();
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ProgramRecord rec = before;
        // A rejected text must leave every field equal to before, not just the field its code
        // names.
        EXPECT_FALSE(ApplyParamCommand(rec, text));
        EXPECT_EQ(rec, before);
    }
}

} // namespace
