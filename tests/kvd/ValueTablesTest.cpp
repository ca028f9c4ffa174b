/*
 * Checks the display-text and numeric tables from ValueTables.h and the functions that read them.
 * Texts turns a fixed-width char table into strings, Tenths formats a count of tenths, and Shown
 * reads back the number a text displays. With these helpers the tests check table counts and row
 * widths, spot-check telling entries, and rebuild each text table from its rule in integer
 * arithmetic. They also check the frequency, gain and Q numbers against their series, and check
 * that every reader clamps an out-of-range index to the first or last entry. The tests share no
 * state and can run in any order.
 */
#include "core/kvd/ValueTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The rules below are computed in integers and formatted with integer
// conversions only, so that no rounding of the test itself can agree with
// a wrong table.

namespace {

// N is the entry count and W the row size in bytes, terminator included; each string is built from
// the row up to its first NUL, so a padded row gives W - 1 characters.
template <std::size_t N, std::size_t W>
std::vector<std::string> Texts(const char (&table)[N][W])
{
    std::vector<std::string> out;
    for (const auto& entry : table) {
        // A row whose last byte is not the terminator fails here; a row with an earlier NUL passes
        // and shows up later as a short string.
        EXPECT_EQ(entry[W - 1], '\0');
        out.emplace_back(entry);
    }
    return out;
}

// tenths (may be negative) right-aligned in `width` with one decimal.
std::string Tenths(int tenths, int width)
{
    // Sign and magnitude are formatted apart so that negative values below one keep their zero: -5
    // gives "-0.5" and not "0.-5"; Tenths(-95, 5) gives " -9.5".
    const int a = std::abs(tenths);
    char body[32];
    std::snprintf(body, sizeof body, "%s%d.%d", tenths < 0 ? "-" : "", a / 10, a % 10);
    char out[32];
    // %*s pads on the left up to width but never cuts a longer body.
    std::snprintf(out, sizeof out, "%*s", width, body);
    return out;
}

// The value a text shows, as the typed-entry search reads it.
double Shown(const char* text)
{
    // Dropping spaces lets padded or split texts parse: "- 9.5" reads as -9.5 and " 1.25k" as 1.25
    // before scaling.
    std::string t;
    for (const char* p = text; *p; ++p)
        if (*p != ' ')
            t += *p;
    double v = std::atof(t.c_str());  // the tests run in the C locale
    // atof stops at the 'k', so the suffix only scales: " 1.25k" gives 1.25 x 1000 = 1250; a text
    // such as " Off  " reads as 0.
    if (t.find('k') != std::string::npos)
        v *= 1000.0;
    return v;
}

} // namespace

// The width is sizeof one row, which counts the terminator, so a width of 7 means six visible
// characters.
TEST(ValueTables, SizesAndWidths)
{
    struct Row {
        const char* name;
        std::size_t entries, width, wantEntries, wantWidth;
        bool fullWidth;  // every entry fills its width
    };
    const Row rows[] = {
        {"FrequencyTexts", std::size(FrequencyTexts), sizeof FrequencyTexts[0], 123, 7, true},
        {"GainTexts", std::size(GainTexts), sizeof GainTexts[0], 49, 6, true},
        {"QTexts", std::size(QTexts), sizeof QTexts[0], 73, 13, true},
        {"LevelTexts", std::size(LevelTexts), sizeof LevelTexts[0], 242, 6, true},
        {"GeqBandTexts", std::size(GeqBandTexts), sizeof GeqBandTexts[0], 31, 7, false},
        {"AttackTexts", std::size(AttackTexts), sizeof AttackTexts[0], 61, 6, true},
        {"ReleaseTexts", std::size(ReleaseTexts), sizeof ReleaseTexts[0], 49, 6, true},
        {"ThresholdTexts", std::size(ThresholdTexts), sizeof ThresholdTexts[0], 97, 6, true},
        {"RatioTexts", std::size(RatioTexts), sizeof RatioTexts[0], 101, 7, true},
        {"LimiterTexts", std::size(LimiterTexts), sizeof LimiterTexts[0], 54, 6, true},
        {"FilterTypeTexts", std::size(FilterTypeTexts), sizeof FilterTypeTexts[0], 12, 21, true},
        {"EqTypeTexts", std::size(EqTypeTexts), sizeof EqTypeTexts[0], 6, 10, true},
        {"SourceTexts", std::size(SourceTexts), sizeof SourceTexts[0], 3, 5, true},
    };
    // Each failure names its table, because all tables share one loop.
    for (const Row& r : rows) {
        EXPECT_EQ(r.entries, r.wantEntries) << r.name;
        EXPECT_EQ(r.width, r.wantWidth) << r.name;
    }
    // The numeric tables must line up index for index with their text tables of 123, 49 and 73
    // entries.
    EXPECT_EQ(std::size(FrequencyValues), 123u);
    EXPECT_EQ(std::size(GainValues), 49u);
    EXPECT_EQ(std::size(QValues), 73u);

    // Requires each text to be exactly width - 1 long, so that entries are space-padded and
    // contain no early NUL; the failure output shows the index and the quoted text.
    auto full = [](const std::vector<std::string>& texts, std::size_t width, const char* name) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].size(), width - 1) << name << " " << i << " '" << texts[i] << "'";
    };
    full(Texts(FrequencyTexts), 7, "FrequencyTexts");
    full(Texts(GainTexts), 6, "GainTexts");
    full(Texts(QTexts), 13, "QTexts");
    full(Texts(LevelTexts), 6, "LevelTexts");
    full(Texts(AttackTexts), 6, "AttackTexts");
    full(Texts(ReleaseTexts), 6, "ReleaseTexts");
    full(Texts(ThresholdTexts), 6, "ThresholdTexts");
    full(Texts(RatioTexts), 7, "RatioTexts");
    full(Texts(LimiterTexts), 6, "LimiterTexts");
    full(Texts(FilterTypeTexts), 21, "FilterTypeTexts");
    full(Texts(EqTypeTexts), 10, "EqTypeTexts");
    full(Texts(SourceTexts), 5, "SourceTexts");
    // GEQ band texts vary in length ("   20" has five characters, " 1.25k" has six), so they are
    // only bounded by the row width.
    for (const std::string& t : Texts(GeqBandTexts))
        EXPECT_LE(t.size(), 6u) << t;
}

// The samples sit at the ends of each table and where a format changes: frequency switches to kHz
// at index 69, gain and level move their sign, Q's reciprocal gains a third decimal by index 54,
// and ratio switches precision at 90 and 99.
TEST(ValueTables, TellingEntries)
{
    struct Row {
        const char* text;
        const char* want;
    };
    const Row rows[] = {
        {FrequencyTexts[0], " Off  "}, {FrequencyTexts[1], "  20.0"}, {FrequencyTexts[29], " 100.0"},
        {FrequencyTexts[69], " 1.00k"}, {FrequencyTexts[109], "10.00k"}, {FrequencyTexts[121], "20.00k"},
        {FrequencyTexts[122], " Off  "},
        {GainTexts[0], "-12.0"}, {GainTexts[5], "- 9.5"}, {GainTexts[23], "- 0.5"}, {GainTexts[24], "  0.0"},
        {GainTexts[25], "  0.5"}, {GainTexts[48], " 12.0"},
        {QTexts[0], "0.31 (3.26) "}, {QTexts[46], "4.33 (0.23) "}, {QTexts[54], "6.86 (0.145)"},
        {QTexts[72], "19.4 (0.052)"},
        {LevelTexts[0], "-Inf "}, {LevelTexts[1], "-90.0"}, {LevelTexts[141], "-20.0"}, {LevelTexts[162], " -9.5"},
        {LevelTexts[181], "  0.0"}, {LevelTexts[205], " 12.0"}, {LevelTexts[241], " 30.0"},
        {GeqBandTexts[0], "   20"}, {GeqBandTexts[2], " 31.5"}, {GeqBandTexts[17], "   1k"},
        {GeqBandTexts[18], " 1.25k"}, {GeqBandTexts[19], " 1.6k"}, {GeqBandTexts[21], "  2.5k"},
        {GeqBandTexts[22], " 3.15k"}, {GeqBandTexts[28], " 12.5k"}, {GeqBandTexts[30], "  20k"},
        {AttackTexts[0], "0.010"}, {AttackTexts[11], "0.082"}, {AttackTexts[12], " 0.10"}, {AttackTexts[24], "  1.0"},
        {AttackTexts[35], "  8.2"}, {AttackTexts[36], "   10"}, {AttackTexts[48], "  100"}, {AttackTexts[60], " 1000"},
        {ReleaseTexts[0], "  1.0"}, {ReleaseTexts[28], "  220"}, {ReleaseTexts[48], "10000"},
        {ThresholdTexts[0], "  0.0"}, {ThresholdTexts[1], " -0.5"}, {ThresholdTexts[20], "-10.0"},
        {ThresholdTexts[96], "-48.0"},
        {RatioTexts[0], "1.00:1"}, {RatioTexts[7], "1.08:1"}, {RatioTexts[68], "3.13:1"}, {RatioTexts[89], "9.09:1"},
        {RatioTexts[90], "10.0:1"}, {RatioTexts[93], "14.2:1"}, {RatioTexts[94], "16.6:1"}, {RatioTexts[97], "33.3:1"},
        {RatioTexts[98], "50.0:1"}, {RatioTexts[99], " 100:1"}, {RatioTexts[100], " Inf:1"},
        {LimiterTexts[0], " Off "}, {LimiterTexts[1], "  6.0"}, {LimiterTexts[13], "  0.0"}, {LimiterTexts[14], " -0.5"},
        {LimiterTexts[53], "-20.0"},
        {FilterTypeTexts[0], "-12dB Butterworth   "}, {FilterTypeTexts[4], "-36dB Butterworth   "},
        {FilterTypeTexts[5], "-12dB Bessel        "}, {FilterTypeTexts[9], "-36dB Bessel        "},
        {FilterTypeTexts[10], "-12dB Linkwitz-Riley"}, {FilterTypeTexts[11], "-24dB Linkwitz-Riley"},
        {EqTypeTexts[0], " Off     "}, {EqTypeTexts[1], " Peaking "}, {EqTypeTexts[2], " Bandpass"},
        {EqTypeTexts[3], " Hi-Shelf"}, {EqTypeTexts[4], " Lo-Shelf"}, {EqTypeTexts[5], " Notch   "},
        {SourceTexts[0], "MIX "}, {SourceTexts[1], "IN-1"}, {SourceTexts[2], "IN-2"},
    };
    // STREQ compares contents, so these checks hold whether or not the readers share storage.
    for (const Row& r : rows)
        EXPECT_STREQ(r.text, r.want);
}

TEST(ValueTables, TextsFollowTheirRules)
{
    // Frequencies: mantissa (hundredths) at (i + 11) mod 40, decade (i + 11) div 40.
    const int mantissas[40] = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
                               224, 237, 250, 265, 280, 295, 315, 335, 355, 375, 400, 425, 450, 475,
                               500, 530, 560, 595, 630, 670, 710, 750, 800, 850, 900, 950};
    // Indexes 0 and 122 are the " Off  " entries and follow no rule.
    for (int i = 1; i <= 121; ++i) {
        // i = 1 gives k = 12, mantissa 200 and decade 0, which is 200 tenths or "  20.0"; i = 69
        // gives k = 80, mantissa 100 and decade 2, which is 10000 tenths or 1 kHz.
        const int k = i + 11;
        long tenthsHz = mantissas[k % 40];  // m x 10 x 10^d Hz = m(hundredths) x 10^d tenths
        for (int d = 0; d < k / 40; ++d)
            tenthsHz *= 10;
        std::string w;
        // Below 10000 tenths (1 kHz) the text is Hz with one decimal, six wide.
        if (tenthsHz < 10000) {
            w = Tenths(static_cast<int>(tenthsHz), 6);
        } else {
            // i = 121 gives 200 x 1000 = 200000 tenths, so h = 2000 and the text is "20.00k".
            const long h = tenthsHz / 100;  // hundredths of kHz
            char body[16], out[16];
            std::snprintf(body, sizeof body, "%ld.%02ldk", h / 100, h % 100);
            std::snprintf(out, sizeof out, "%6s", body);
            w = out;
        }
        EXPECT_EQ(FrequencyTexts[i], w) << i;
    }

    for (int i = 0; i < 49; ++i) {
        // The sign takes column 0 and the magnitude is right-aligned in the other four: i = 5
        // gives -95, which is "-" + " 9.5"; zero and positive values start with a space.
        const int tenths = (i - 24) * 5;
        EXPECT_EQ(GainTexts[i], std::string(tenths < 0 ? "-" : " ") + Tenths(std::abs(tenths), 4)) << i;
    }
    // Index 0 is "-Inf "; from i = 1 the steps are half a dB from -90.0, so i = 181 gives 0 ("
    // 0.0") and i = 241 gives 300 (" 30.0").
    for (int i = 1; i < 242; ++i)
        EXPECT_EQ(LevelTexts[i], Tenths(-900 + (i - 1) * 5, 5)) << i;
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(ThresholdTexts[i], Tenths(-i * 5, 5)) << i;  // no "-0.0"
    // Index 0 is " Off "; i = 1 is 6.0 dB, i = 13 is 0.0 and i = 53 is 60 - 260 = -200 tenths,
    // "-20.0".
    for (int i = 1; i < 54; ++i)
        EXPECT_EQ(LimiterTexts[i], Tenths(60 - (i - 1) * 5, 5)) << i;

    // E12 in thousandths of a millisecond.
    const int e12[12] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
    // There are four formats by size: 10 gives "0.010", 100 gives " 0.10", 8200 gives "  8.2" (the
    // hundredths digit is cut, not rounded) and 10000 gives "   10" whole milliseconds.
    auto msec = [](long thousandths) {
        char out[48];
        if (thousandths < 100)
            std::snprintf(out, sizeof out, "0.%03ld", thousandths);
        else if (thousandths < 1000)
            std::snprintf(out, sizeof out, " 0.%02ld", thousandths / 10);
        else if (thousandths < 10000)
            std::snprintf(out, sizeof out, "%3ld.%ld", thousandths / 1000, thousandths / 100 % 10);
        else
            std::snprintf(out, sizeof out, "%5ld", thousandths / 1000);
        return std::string(out);
    };
    for (int i = 0; i < 61; ++i) {
        long t = e12[i % 12];  // 10^(i div 12 - 2) msec: 1.0 = 10 thousandths x 100 at i = 24
        for (int d = 0; d < i / 12; ++d)
            t *= 10;
        EXPECT_EQ(AttackTexts[i], msec(t)) << i;
    }
    for (int i = 0; i < 49; ++i) {
        // Release starts a hundred times higher than attack: i = 0 is 1000 thousandths ("  1.0"),
        // i = 28 is 22 x 100 x 100 = 220000 ("  220"), and i = 48 is 10000 ms.
        long t = e12[i % 12] * 100L;
        for (int d = 0; d < i / 12; ++d)
            t *= 10;
        EXPECT_EQ(ReleaseTexts[i], msec(t)) << i;
    }

    // Index 100 is " Inf:1"; it is outside this loop and checked among the telling entries.
    for (int i = 0; i < 100; ++i) {
        const int n = 100 - i;  // r = 100 / n
        char want[16];
        if (n > 10) {
            // i = 7 gives n = 93, 20000 / 93 = 215, then (215 + 1) / 2 = 108, which is "1.08:1"; i
            // = 68 gives n = 32, which is 313 or "3.13:1".
            const int hundredths = (20000 / n + 1) / 2;  // 10000 / n rounded half up
            std::snprintf(want, sizeof want, "%d.%02d:1", hundredths / 100, hundredths % 100);
        } else if (n >= 2) {
            // i = 93 gives n = 7 and 1000 / 7 = 142, shown "14.2:1" although the ratio is 14.28; n
            // = 10 falls here too and gives "10.0:1".
            const int tenths = 1000 / n;  // cut
            std::snprintf(want, sizeof want, "%d.%d:1", tenths / 10, tenths % 10);
        } else {
            // n = 1 (i = 99) is the only case left.
            std::snprintf(want, sizeof want, " 100:1");
        }
        EXPECT_STREQ(RatioTexts[i], want) << i;
    }

    // Q: "q.qq (r.rr) " or "q.qq (0.rrr)", the Q within the texts' rounding of
    // QValues and the reciprocal near 1 / Q; both rise and fall steadily.
    for (int i = 0; i < 73; ++i) {
        const std::string t = QTexts[i];
        const std::size_t open = t.find(" (");
        // Every Q text starts with four characters "q.qq", so " (" must sit at offset 4.
        ASSERT_EQ(open, 4u) << t;
        const std::size_t close = t.find(')');
        ASSERT_NE(close, std::string::npos) << t;
        const std::string recip = t.substr(open + 2, close - open - 2);
        // A reciprocal with two decimals ("3.26") is followed by one padding space after ')'; one
        // with three ("0.145") fills the text and has none.
        const bool twoDecimals = recip.size() - recip.find('.') - 1 == 2;
        EXPECT_EQ(t.substr(close + 1), twoDecimals ? " " : "") << t;
        const double q = std::atof(t.c_str());
        // 1.6 % leaves room for the two-decimal rounding of small Q values, such as 0.31 for
        // 0.3068.
        EXPECT_NEAR(q / QValues[i], 1.0, 0.016) << t;
        // For example 0.31 x 3.26 = 1.0106.
        EXPECT_NEAR(q * std::atof(recip.c_str()), 1.0, 0.03) << t;
        if (i > 0) {
            EXPECT_GT(q, std::atof(QTexts[i - 1])) << t;
            // QTexts[i - 1] + 6 points just past "q.qq (", at the previous reciprocal; atof stops
            // at ')'.
            EXPECT_LT(std::atof(recip.c_str()), std::atof(QTexts[i - 1] + 6)) << t;
        }
    }

    // GEQ: nominal one-third-octave centres, 10^((i + 13) / 10) within 2 %.
    for (int i = 0; i < 31; ++i)
        EXPECT_NEAR(Shown(GeqBandTexts[i]) / std::pow(10.0, (i + 13) / 10.0), 1.0, 0.02) << GeqBandTexts[i];

    // Filter types: slope, family, padded to 20.
    const char* filters[12] = {"-12dB Butterworth", "-18dB Butterworth", "-24dB Butterworth", "-30dB Butterworth",
                               "-36dB Butterworth", "-12dB Bessel",      "-18dB Bessel",      "-24dB Bessel",
                               "-30dB Bessel",      "-36dB Bessel",      "-12dB Linkwitz-Riley",
                               "-24dB Linkwitz-Riley"};
    // %-20s pads on the right to 20 characters, which fills the 21-byte rows.
    for (int i = 0; i < 12; ++i) {
        char want[32];
        std::snprintf(want, sizeof want, "%-20s", filters[i]);
        EXPECT_STREQ(FilterTypeTexts[i], want) << i;
    }
}

TEST(ValueTables, NumericTables)
{
    for (int i = 0; i < 123; ++i) {
        // The series has 40 steps per decade, with index 69 at 1 kHz and 29 at 100 Hz; the
        // tolerance is half of the fifth decimal plus a relative term for the large values.
        const double exact = 1000.0 * std::pow(10.0, (i - 69) / 40.0);
        EXPECT_NEAR(FrequencyValues[i], exact, 0.5e-5 + 1e-9 * exact) << i;
        // Stored with five decimals.
        const double scaled = FrequencyValues[i] * 1e5;
        // A value stored with five decimals, times 1e5, lies within rounding noise of an integer.
        EXPECT_NEAR(scaled, std::round(scaled), 1e-3) << i;
        // The texts are preferred numbers near the series.
        if (i >= 1 && i <= 121) {
            // i = 1 gives 1000 x 10^-1.7 = 19.95 against the text 20.0, a ratio of about 1.0025.
            EXPECT_NEAR(Shown(FrequencyTexts[i]) / FrequencyValues[i], 1.0, 0.025) << i;
        }
    }
    EXPECT_DOUBLE_EQ(FrequencyValues[0], 18.83649);
    EXPECT_DOUBLE_EQ(FrequencyValues[29], 100.0);
    EXPECT_DOUBLE_EQ(FrequencyValues[69], 1000.0);
    EXPECT_DOUBLE_EQ(FrequencyValues[109], 10000.0);
    EXPECT_DOUBLE_EQ(FrequencyValues[122], 21134.8904);

    // Half steps are exact in binary, so exact equality is used on doubles: i = 0 is -12.0.
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(GainValues[i], (i - 24) / 2.0) << i;  // exactly

    for (int i = 0; i < 73; ++i) {
        // The step is again 40 per decade, so index 40 is ten times index 0; the 3e-7 relative
        // bound lets stored values differ from the rule in their seventh significant digit.
        const double rule = 0.3067787 * std::pow(10.0, i / 40.0);
        EXPECT_LE(std::fabs(QValues[i] - rule) / rule, 3e-7) << i;
    }
    EXPECT_DOUBLE_EQ(QValues[0], 0.3067787);
    EXPECT_DOUBLE_EQ(QValues[20], 0.9701197);
    EXPECT_DOUBLE_EQ(QValues[40], 3.0677878);
    EXPECT_DOUBLE_EQ(QValues[46], 4.3333655);
    EXPECT_DOUBLE_EQ(QValues[72], 19.356432);
}

// EXPECT_EQ on const char* compares pointers, so each reader must return an address inside its own
// table.
TEST(ValueTables, ReadsClampTheIndex)
{
    struct Row {
        const char* (*read)(int);
        const char* first;
        const char* last;
        int size;
    };
    const Row rows[] = {
        {FrequencyText, FrequencyTexts[0], FrequencyTexts[122], 123},
        {GainText, GainTexts[0], GainTexts[48], 49},
        {QText, QTexts[0], QTexts[72], 73},
        {LevelText, LevelTexts[0], LevelTexts[241], 242},
        {GeqBandText, GeqBandTexts[0], GeqBandTexts[30], 31},
        {AttackText, AttackTexts[0], AttackTexts[60], 61},
        {ReleaseText, ReleaseTexts[0], ReleaseTexts[48], 49},
        {ThresholdText, ThresholdTexts[0], ThresholdTexts[96], 97},
        {RatioText, RatioTexts[0], RatioTexts[100], 101},
        {LimiterText, LimiterTexts[0], LimiterTexts[53], 54},
        {FilterTypeText, FilterTypeTexts[0], FilterTypeTexts[11], 12},
        {EqTypeText, EqTypeTexts[0], EqTypeTexts[5], 6},
        {SourceText, SourceTexts[0], SourceTexts[2], 3},
    };
    for (const Row& r : rows) {
        // Any index below zero gives the first entry.
        EXPECT_EQ(r.read(-1), r.first);
        EXPECT_EQ(r.read(0), r.first);
        EXPECT_EQ(r.read(r.size - 1), r.last);
        // Any index at or past the size gives the last entry, without wrapping.
        EXPECT_EQ(r.read(r.size), r.last);
        EXPECT_EQ(r.read(255), r.last);  // a record byte from outside
    }
    // The numeric readers clamp the same way and return the stored double unchanged.
    EXPECT_EQ(FrequencyValue(-1), FrequencyValues[0]);
    EXPECT_EQ(FrequencyValue(123), FrequencyValues[122]);
    EXPECT_EQ(GainValue(-1), GainValues[0]);
    EXPECT_EQ(GainValue(49), GainValues[48]);
    EXPECT_EQ(QValue(-1), QValues[0]);
    EXPECT_EQ(QValue(73), QValues[72]);
    EXPECT_EQ(QValue(46), QValues[46]);
}

// TableText chooses a table by id and then clamps like the single readers.
TEST(ValueTables, TableTextByTableId)
{
    EXPECT_EQ(TableText(TableLevel, 181), LevelTexts[181]);
    EXPECT_EQ(TableText(TableGeqBand, 17), GeqBandTexts[17]);
    EXPECT_EQ(TableText(TableFrequency, 69), FrequencyTexts[69]);
    EXPECT_EQ(TableText(TableQ, 46), QTexts[46]);
    EXPECT_EQ(TableText(TableGain, 24), GainTexts[24]);
    EXPECT_EQ(TableText(TableAttack, 24), AttackTexts[24]);
    EXPECT_EQ(TableText(TableRelease, 28), ReleaseTexts[28]);
    EXPECT_EQ(TableText(TableThreshold, 1), ThresholdTexts[1]);
    EXPECT_EQ(TableText(TableRatio, 68), RatioTexts[68]);
    EXPECT_EQ(TableText(TableLimiter, 13), LimiterTexts[13]);
    // The high-pass and low-pass frequency ids share FrequencyTexts.
    EXPECT_EQ(TableText(TableHpfFrequency, 0), FrequencyTexts[0]);
    EXPECT_EQ(TableText(TableLpfFrequency, 500), FrequencyTexts[122]);
    EXPECT_EQ(TableText(TableRatio, -7), RatioTexts[0]);
    // Ids outside the known set give an empty text and not a null pointer.
    EXPECT_STREQ(TableText(static_cast<ValueTableId>(0), 3), "");
    EXPECT_STREQ(TableText(static_cast<ValueTableId>(13), 3), "");
}
