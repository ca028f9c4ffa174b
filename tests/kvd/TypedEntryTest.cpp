/*
 * Tests typed numeric entry. ValidateNumberText decides whether a text fits a unit kind.
 * ValueTextToIndex maps the number to the nearest index of a value table within the caller's
 * range. TypedEntryIndex joins the two, using per-control arguments such as TypedLevel. The check
 * and index cases sit in tables run by helpers, so the same cases can run again under a
 * decimal-comma locale. Further tests cover huge and padded texts, embedded NULs, the message
 * handler, the argument table, and the round trip from each shown table text back to its index.
 */
#include "core/kvd/TypedEntry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "core/kvd/ProgramRecord.h"

namespace {

struct CheckCase {
    const char* text;
    ValueUnitKind kind;
    // 1 when the text must be accepted, 0 when refused.
    int want;
};

// A minus counts only in front, and only for kinds that take negative values. After blanks and
// case are dropped, a unit suffix must match the kind exactly. Ratio takes ":1" but not ":2",
// words such as off and -inf pass only for kinds that show them, and at least one digit is needed.
const CheckCase kCheckCases[] = {
    // Points and minus signs.
    {"1..5", UnitDb, 0},
    {"1.5", UnitDb, 1},
    {"4.33(0.23)", UnitQ, 1},
    {"4.33 (0.23) ", UnitQ, 1},
    {"5-3", UnitDb, 0},
    {"5-3", UnitNumber, 0},
    {"-3", UnitHz, 0},
    {"-3", UnitDb, 1},
    {"-3", UnitNumber, 1},
    {"-3", UnitMsec, 0},
    // Suffixes match exactly.
    {"3db", UnitDb, 1},
    {"3db", UnitDbfs, 0},
    {"3dbfs", UnitDbfs, 1},
    {"3dbfs", UnitDb, 0},
    {"12dbxyzdb", UnitDb, 0},
    {"3d", UnitDb, 0},
    {"3db", UnitNumber, 0},
    {"100hz", UnitHz, 1},
    {"1.5khz", UnitHz, 1},
    {"2k", UnitHz, 1},
    {"2kk", UnitHz, 0},
    {"2hzk", UnitHz, 0},
    {"1.00kHz", UnitHzOff, 1},
    {"2khz", UnitMsec, 0},
    {"10msec", UnitMsec, 1},
    {"10ms", UnitMsec, 0},
    {"4:1", UnitRatio, 1},
    {"4:2", UnitRatio, 0},
    {"4", UnitRatio, 1},
    // Blanks and case do not matter.
    {"3 dB", UnitDb, 1},
    {" 1 K H z ", UnitHz, 1},
    {"-6.0 DBFS", UnitDbfsOff, 1},
    // No digit, no number.
    {".", UnitDb, 0},
    {"-", UnitDb, 0},
    {"-.", UnitDb, 0},
    {"k", UnitHz, 0},
    {".k", UnitHz, 0},
    {"db", UnitDb, 0},
    {"()", UnitQ, 0},
    {".5", UnitDb, 1},
    {"5.", UnitDb, 1},
    // Words, only for the kinds that show them.
    {"off", UnitDbfsOff, 1},
    {"OFF", UnitHzOff, 1},
    {" Off  ", UnitHzOff, 1},
    {"off", UnitHz, 0},
    {"off", UnitDbfs, 0},
    {"off", UnitDbInf, 0},
    {"offhz", UnitHzOff, 0},
    {"-infinite", UnitDbfsInf, 1},
    {"-infinite", UnitDbInf, 1},
    {"-Inf dB", UnitDbInf, 1},
    {"-inf", UnitDb, 0},
    {"-inf", UnitRatio, 0},
    {"inf", UnitRatio, 1},
    {" Inf:1", UnitRatio, 1},
    {"inf", UnitDbInf, 0},
    {"inf", UnitNumber, 0},
    // Empty.
    {"", UnitDb, 0},
    {"   ", UnitDb, 0},
    // Characters outside every set.
    {"1,5", UnitDb, 0},
    {"\xe9", UnitDb, 0},
    {"3\xc4" "db", UnitDb, 0},
    // An unknown kind is UnitNumber.
    {"3", static_cast<ValueUnitKind>(11), 1},
    {"-3.5", static_cast<ValueUnitKind>(-1), 1},
    {"3db", static_cast<ValueUnitKind>(11), 0},
    {"off", static_cast<ValueUnitKind>(42), 0},
};

struct IndexCase {
    const char* text;
    ValueTableId table;
    int min, max;
    int want;
};

// Steps the cases show: gain goes in 0.5 dB steps with 0 dB at 24, so -12 dB is at 0 and +12 dB at
// 48. Level goes in 0.5 dB steps with 0 dB at 181 and -90 at 1, and anything lower gives 0.
// Threshold and limiter fall as the value rises, threshold -10 dBFS sitting at 20. A value halfway
// between two entries takes the lower index.
const IndexCase kIndexCases[] = {
    // Frequency 1-121.
    {"1k", TableFrequency, 1, 121, 69},
    {"1000", TableFrequency, 1, 121, 69},
    {"1000hz", TableFrequency, 1, 121, 69},
    {"1 KHz", TableFrequency, 1, 121, 69},
    {"1.5khz", TableFrequency, 1, 121, 76},
    {"100hz", TableFrequency, 1, 121, 29},
    {"19", TableFrequency, 1, 121, 1},
    {"20.6", TableFrequency, 1, 121, 1},  // halfway 20.0 and 21.2: the lower
    {"20.7", TableFrequency, 1, 121, 2},
    {"1.09k", TableFrequency, 1, 121, 70},
    {"25k", TableFrequency, 1, 121, 121},
    {"19.4k", TableFrequency, 1, 121, 120},
    {"19.5k", TableFrequency, 1, 121, 120},  // halfway: the lower
    {"20k", TableFrequency, 1, 110, 110},    // Hi-Shelf
    {"20", TableFrequency, 12, 121, 12},     // Lo-Shelf
    // HPF 0-121 and LPF 1-122.
    {"off", TableHpfFrequency, 0, 121, 0},
    {"19.9", TableHpfFrequency, 0, 121, 0},
    {"20", TableHpfFrequency, 0, 121, 1},
    {"20.5", TableHpfFrequency, 0, 121, 1},
    {"off", TableLpfFrequency, 1, 122, 122},
    {"OFF", TableLpfFrequency, 1, 122, 122},
    {"20000", TableLpfFrequency, 1, 122, 121},
    {"20001", TableLpfFrequency, 1, 122, 122},
    {"19.9", TableLpfFrequency, 1, 122, 1},
    // Gain 0-48.
    {"-11.6", TableGain, 0, 48, 1},
    {"-11.8", TableGain, 0, 48, 0},
    {"-13", TableGain, 0, 48, 0},
    {"0.25", TableGain, 0, 48, 24},
    {"0.26", TableGain, 0, 48, 25},
    {"0", TableGain, 0, 48, 24},
    {"-0.25", TableGain, 0, 48, 23},
    {"11.5", TableGain, 0, 48, 47},
    {"11.6", TableGain, 0, 48, 47},
    {"11.8", TableGain, 0, 48, 48},
    {"13", TableGain, 0, 48, 48},
    // Level 0-205.
    {"-95", TableLevel, 0, 205, 0},
    {"-90.1", TableLevel, 0, 205, 0},
    {"-inf", TableLevel, 0, 205, 0},
    {"-infinite", TableLevel, 0, 205, 0},
    {"-90", TableLevel, 0, 205, 1},
    {"-89.75", TableLevel, 0, 205, 1},
    {"0", TableLevel, 0, 205, 181},
    {"-20dbfs", TableLevel, 0, 181, 141},
    {"11.9", TableLevel, 0, 205, 205},
    {"40", TableLevel, 0, 205, 205},
    {"40", TableLevel, 0, 181, 181},
    {"40", TableLevel, 0, 241, 241},
    // Threshold 0-96, falling.
    {"-0.3", TableThreshold, 0, 96, 1},
    {"-0.25", TableThreshold, 0, 96, 0},
    {"-0.2", TableThreshold, 0, 96, 0},
    {"3", TableThreshold, 0, 96, 0},
    {"-0.5", TableThreshold, 0, 96, 1},
    {"-10dbfs", TableThreshold, 0, 96, 20},
    {"-47.6", TableThreshold, 0, 96, 95},
    {"-47.8", TableThreshold, 0, 96, 96},
    {"-60", TableThreshold, 0, 96, 96},
    // Limiter 0-53, falling.
    {"7", TableLimiter, 0, 53, 0},
    {"6.1", TableLimiter, 0, 53, 0},
    {"6", TableLimiter, 0, 53, 1},
    {"5.8", TableLimiter, 0, 53, 1},
    {"0", TableLimiter, 0, 53, 13},
    {"-19.8", TableLimiter, 0, 53, 53},
    {"-25", TableLimiter, 0, 53, 53},
    {"off", TableLimiter, 0, 53, 0},
    // Ratio 0-100.
    {"inf", TableRatio, 0, 100, 100},
    {"25", TableRatio, 0, 100, 96},
    {"3.125", TableRatio, 0, 100, 68},
    {"1.145", TableRatio, 0, 100, 12},  // halfway 1.14 and 1.15: the lower
    {"100", TableRatio, 0, 100, 99},
    {"101", TableRatio, 0, 100, 100},
    {"0.5", TableRatio, 0, 100, 0},
    {"4:1", TableRatio, 0, 100, 75},
    // Attack 0-60 and release 0-48, msec.
    {"830", TableAttack, 0, 60, 59},
    {"911", TableAttack, 0, 60, 60},
    {"2000", TableAttack, 0, 60, 60},
    {"0.005", TableAttack, 0, 60, 0},
    {"0.011", TableAttack, 0, 60, 0},
    {"0.020", TableAttack, 0, 60, 3},  // halfway 0.018 and 0.022
    {"1msec", TableAttack, 0, 60, 24},
    {"1.1", TableRelease, 0, 48, 0},   // halfway 1.0 and 1.2
    {"220", TableRelease, 0, 48, 28},
    {"9100", TableRelease, 0, 48, 47},
    {"9200", TableRelease, 0, 48, 48},
    // Q 0-72.
    {"4.33", TableQ, 0, 72, 46},
    {"4.33(0.23)", TableQ, 0, 72, 46},
    {"0.40", TableQ, 0, 72, 4},  // halfway 0.39 and 0.41
    {"0.1", TableQ, 0, 72, 0},
    {"25", TableQ, 0, 72, 72},
    {"(4)", TableQ, 0, 72, 0},  // no leading number reads as 0
    // GEQ bands.
    {"1k", TableGeqBand, 0, 30, 17},
    {"1.1k", TableGeqBand, 0, 30, 17},
    {"31", TableGeqBand, 0, 30, 2},
    // The range the caller passes: min raised to 0, max cut to the table's
    // end (and never below 0); for min >= max the result is max.
    {"-13", TableGain, -5, 100, 0},
    {"13", TableGain, -5, 100, 48},
    {"0", TableGain, 10, 10, 10},
    {"0", TableGain, 30, 20, 20},
    {"0", TableGain, 0, -3, 0},
    {"0", TableGain, 20, 30, 24},
    {"-12", TableGain, 20, 30, 20},
    {"off", TableGain, 5, 30, 5},
    {"-inf", TableGain, 5, 30, 5},
    {"inf", TableGain, 5, 30, 30},
    // Unknown tables give min.
    {"3", static_cast<ValueTableId>(0), 0, 10, 0},
    {"3", static_cast<ValueTableId>(99), 5, 10, 5},
};

void RunCheckCases()
{
    // false: a rejected text sends no message here.
    for (const CheckCase& c : kCheckCases)
        EXPECT_EQ(ValidateNumberText(c.text, c.kind, false), c.want) << "'" << c.text << "' kind " << c.kind;
}

void RunIndexCases()
{
    for (const IndexCase& c : kIndexCases)
        EXPECT_EQ(ValueTextToIndex(c.text, c.table, c.min, c.max), c.want)
            << "'" << c.text << "' table " << c.table << " " << c.min << "-" << c.max;
}

// Decimal comma with dot grouping in threes, so a stream in this locale does not read "11.5" as
// 11.5.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(TypedEntry, ValidateNumberTextCases) { RunCheckCases(); }

TEST(TypedEntry, ValueTextToIndexCases) { RunIndexCases(); }

// A user's locale with a decimal comma changes nothing: neither the C
// library's (strtod) nor the C++ global one (streams).
TEST(TypedEntry, CasesHoldUnderCommaDecimalLocale)
{
    // The name is copied into a string because the pointer setlocale returns may be overwritten by
    // the next call.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    bool commaC = false;
    // Tries several locales whose decimal point is a comma and keeps the first one this machine
    // has.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            commaC = true;
            break;
        }
    }
    if (!commaC) {
        std::setlocale(LC_ALL, "C.UTF-8");
        std::printf("note: no decimal-comma C locale installed; C.UTF-8 and a comma numpunct only\n");
    }
    // std::locale::global returns the previous global locale, put back at the end. Only EXPECT
    // checks run in between, so the restore is always reached.
    const std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));

    // The environment really reads "11.5" differently.
    std::istringstream in("11.5");
    double streamed = 0;
    in >> streamed;
    // Shows that the comma locale is in force; otherwise the runs below would prove nothing.
    EXPECT_NE(streamed, 11.5);
    if (commaC) {
        // strtod stops at the '.', giving 11.
        EXPECT_EQ(std::strtod("11.5", nullptr), 11.0);
    }

    RunCheckCases();
    RunIndexCases();

    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, savedC.c_str());
}

TEST(TypedEntry, TextsOfAnyLengthAndContent)
{
    // 1 followed by 400 zeros is beyond the range of a double, yet it must clamp to the table's
    // ends. The huge value gives level 205 and threshold 0, and its negative gives the other ends.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(ValidateNumberText(huge + "db", UnitDbInf, false), 1);
    EXPECT_EQ(ValueTextToIndex(huge, TableLevel, 0, 205), 205);
    EXPECT_EQ(ValueTextToIndex("-" + huge, TableLevel, 0, 205), 0);
    EXPECT_EQ(ValueTextToIndex("-" + huge, TableThreshold, 0, 96), 96);
    EXPECT_EQ(ValueTextToIndex(huge, TableThreshold, 0, 96), 0);
    // A tiny positive value reads as 0 dB, index 181. 400 leading zeros and then 1.5 give 1.5 dB,
    // which is 24 + 3 = 27 on the gain table.
    EXPECT_EQ(ValueTextToIndex("0." + std::string(400, '0') + "1", TableLevel, 0, 205), 181);
    EXPECT_EQ(ValueTextToIndex(std::string(400, '0') + "1.5", TableGain, 0, 48), 27);

    // 200,000 blanks surround "3 dB", and 3 dB is 24 + 6 = 30 on the gain table.
    const std::string padded = std::string(100000, ' ') + "3 dB" + std::string(100000, ' ');
    EXPECT_EQ(ValidateNumberText(padded, UnitDb, false), 1);
    EXPECT_EQ(ValueTextToIndex(padded, TableGain, 0, 48), 30);

    // The text is taken by its length, not up to a NUL.
    const std::string_view withNul("3\0db", 4);
    // Length 4 includes the NUL, a character outside every set, so the text is refused. The next
    // view ends before its NUL and is accepted.
    EXPECT_EQ(ValidateNumberText(withNul, UnitDb, false), 0);
    EXPECT_EQ(ValidateNumberText(std::string_view("3db\0", 3), UnitDb, false), 1);
    // A thousand points and no digit.
    EXPECT_EQ(ValidateNumberText(std::string(1000, '.') , UnitQ, false), 0);
}

namespace {
// Calls counted by the handler and the last text it received.
int g_messages = 0;
std::string g_lastMessage;
void CountMessage(const char* text)
{
    ++g_messages;
    g_lastMessage = text;
}
} // namespace

// A message is sent only when the third argument is true and a non-blank text is refused; "off" is
// refused because UnitDb takes no words. With a null handler, no message is sent.
TEST(TypedEntry, MessageOnlyWhenAskedAndNotForEmptyText)
{
    g_messages = 0;
    SetNumberMessageHandler(CountMessage);
    EXPECT_EQ(ValidateNumberText("abc", UnitDb, false), 0);
    EXPECT_EQ(g_messages, 0);
    EXPECT_EQ(ValidateNumberText("  ", UnitDb, true), 0);
    EXPECT_EQ(g_messages, 0);
    EXPECT_EQ(ValidateNumberText("3", UnitDb, true), 1);
    EXPECT_EQ(g_messages, 0);
    EXPECT_EQ(ValidateNumberText("abc", UnitDb, true), 0);
    EXPECT_EQ(ValidateNumberText("off", UnitDb, true), 0);
    EXPECT_EQ(g_messages, 2);
    EXPECT_EQ(g_lastMessage, "Please enter a number.");
    SetNumberMessageHandler(nullptr);
    EXPECT_EQ(ValidateNumberText("abc", UnitDb, true), 0);
    EXPECT_EQ(g_messages, 2);
}

TEST(TypedEntry, ArgumentTable)
{
    struct Row {
        const char* name;
        TypedEntryArgs args;
        ValueUnitKind kind;
        ValueTableId table;
        int min, max;
    };
    // Hi-shelf stops at 110 and lo-shelf starts at 12 on the frequency table; peaking, notch and
    // sine frequency use the full range from 1 to 121.
    const Row rows[] = {
        {"attack", TypedAttack, UnitMsec, TableAttack, 0, 60},
        {"release", TypedRelease, UnitMsec, TableRelease, 0, 48},
        {"threshold", TypedThreshold, UnitDbfs, TableThreshold, 0, 96},
        {"ratio", TypedRatio, UnitRatio, TableRatio, 0, 100},
        {"hi-shelf frequency", TypedEqFrequency(EqTypeHiShelf), UnitHz, TableFrequency, 1, 110},
        {"lo-shelf frequency", TypedEqFrequency(EqTypeLoShelf), UnitHz, TableFrequency, 12, 121},
        {"peaking frequency", TypedEqFrequency(EqTypePeaking), UnitHz, TableFrequency, 1, 121},
        {"notch frequency", TypedEqFrequency(EqTypeNotch), UnitHz, TableFrequency, 1, 121},
        {"eq q", TypedEqQ, UnitQ, TableQ, 0, 72},
        {"eq level", TypedEqLevel, UnitDb, TableGain, 0, 48},
        {"level", TypedLevel, UnitDbInf, TableLevel, 0, 205},
        {"sine level", TypedSineLevel, UnitDbfsInf, TableLevel, 0, 181},
        {"sine frequency", TypedSineFrequency, UnitHz, TableFrequency, 1, 121},
        {"geq band gain", TypedGeqBandGain, UnitNumber, TableGain, 0, 48},
        {"limiter", TypedLimiter, UnitDbfsOff, TableLimiter, 0, 53},
        {"hpf frequency", TypedHpfFrequency, UnitHzOff, TableHpfFrequency, 0, 121},
        {"lpf frequency", TypedLpfFrequency, UnitHzOff, TableLpfFrequency, 1, 122},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.args.kind, r.kind) << r.name;
        EXPECT_EQ(r.args.table, r.table) << r.name;
        EXPECT_EQ(r.args.min, r.min) << r.name;
        EXPECT_EQ(r.args.max, r.max) << r.name;
    }
}

// What a view shows (the table text, with its unit unless it is a word)
// is accepted when confirmed and gives back the same index, for every
// index of every typed entry.
TEST(TypedEntry, ShownTextsGiveBackTheirIndex)
{
    struct Row {
        TypedEntryArgs args;
        const char* unit;
    };
    // Ratio, Q and GEQ gain are shown without a unit. A shown text that contains Off gets no unit
    // either, since that word stands alone.
    const Row rows[] = {
        {TypedAttack, "msec"},       {TypedRelease, "msec"},
        {TypedThreshold, "dBFS"},    {TypedRatio, ""},
        {TypedEqFrequency(EqTypeHiShelf), "Hz"}, {TypedEqFrequency(EqTypeLoShelf), "Hz"},
        {TypedEqFrequency(EqTypePeaking), "Hz"}, {TypedEqQ, ""},
        {TypedEqLevel, "dB"},        {TypedLevel, "dB"},
        {TypedSineLevel, "dBFS"},    {TypedSineFrequency, "Hz"},
        {TypedGeqBandGain, ""},      {TypedLimiter, "dBFS"},
        {TypedHpfFrequency, "Hz"},   {TypedLpfFrequency, "Hz"},
    };
    for (const Row& r : rows) {
        for (int i = r.args.min; i <= r.args.max; ++i) {
            std::string shown = TableText(r.args.table, i);
            if (shown.find("Off") == std::string::npos)
                shown += r.unit;
            EXPECT_EQ(TypedEntryIndex(shown, r.args), i) << "'" << shown << "' table " << r.args.table;
        }
    }
}

TEST(TypedEntry, TypedEntryIndexChecksFirst)
{
    // The result is nullopt when validation fails, as for "off" with a level, whose kind takes
    // -Inf but no off. An accepted value out of range is clamped: "40 dB" to 205, and "25k" to the
    // hi-shelf limit 110.
    EXPECT_EQ(TypedEntryIndex("abc", TypedLevel), std::nullopt);
    EXPECT_EQ(TypedEntryIndex("", TypedLevel), std::nullopt);
    EXPECT_EQ(TypedEntryIndex("off", TypedLevel), std::nullopt);
    EXPECT_EQ(TypedEntryIndex("-", TypedEqLevel), std::nullopt);
    EXPECT_EQ(TypedEntryIndex("-Inf dB", TypedLevel), 0);
    EXPECT_EQ(TypedEntryIndex("40 dB", TypedLevel), 205);
    EXPECT_EQ(TypedEntryIndex("25k", TypedEqFrequency(EqTypeHiShelf)), 110);
    EXPECT_EQ(TypedEntryIndex("off", TypedLpfFrequency), 122);
}
