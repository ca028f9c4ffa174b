/*
 * Checks the dB curves drawn on the response graphs, each a GraphResponse holding one value per
 * point of GraphFrequencyAxis. A fixed table gives filter response by type row and column. HPF and
 * LPF curves are that table read around the filter's column, mirrored for the LPF, while each EQ
 * band is computed as its own section. ComputeOutputTotal and ComputePeqTotal add these parts, and
 * for the output the level in dB, and the tests rebuild those sums from separately computed parts.
 * Reference values, exact flatness, symmetry and monotonic shapes pin the arithmetic, on an axis
 * filled in SetUp before every test.
 */
#include "controls/kvd/EqResponse.h"

#include "core/kvd/ProgramRecord.h"
#include "core/kvd/ValueTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class EqResponseTest : public ::testing::Test {
protected:
    // Tests read GraphFrequencyAxis directly, so it is filled before each one.
    void SetUp() override { FillGraphFrequencyAxis(); }

    // A record whose every part is flat: HPF at 0 and LPF at 122 are the off indices, every band
    // is neutral and level 181 is 0 dB, so a test adds only what it sets.
    static OutputRecord FlatOutput()
    {
        OutputRecord out{};
        out.hpfFrequency = 0;
        out.lpfFrequency = 122;
        for (EqBand& band : out.eq)
            band = NeutralBand;
        out.level = 181;  // 0.0 dB
        return out;
    }

    static EqBand Band(EqType type, int frequency, int gain, int q = 46)
    {
        return EqBand{type, static_cast<std::uint8_t>(frequency), static_cast<std::uint8_t>(gain),
                      static_cast<std::uint8_t>(q)};
    }

    // Row t is the filter type and column j a table column; column 373 is where a row is at its
    // cutoff, as the checks below show.
    static double Db(int t, int j) { return FilterResponseTable()[t][j]; }
};

TEST_F(EqResponseTest, FilterTableHoldsReferenceValues)
{
    struct Case { int type; int column; double db; double tolerance; };
    // Column 373 is the cutoff: -3.0103 dB is half power and row 10's -6.0206 dB is half
    // amplitude. Tolerances are set per value because the references carry different numbers of
    // digits.
    const Case cases[] = {
        {0, 373, -3.0103, 1e-4},     {0, 372, -3.18017, 1e-5},   {0, 0, -124.3334, 1e-4},
        {4, 0, -373.0002, 1e-4},     {10, 373, -6.0206, 1e-4},   {10, 372, -6.18887, 1e-5},
        {5, 373, -3.00003, 0.01},    {0, 731, -0.13996, 1e-5},   {10, 731, -1.44481, 1e-5},
        {11, 731, -0.27992, 1e-5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Db(c.type, c.column), c.db, c.tolerance) << "row " << c.type << " column " << c.column;

    // Every Bessel row is -3.0 dB at the cutoff column; every row rises to 0 dB
    // well above it (short of the alias near the sample rate) and is rounded.
    for (int t = 5; t <= 9; ++t)
        EXPECT_NEAR(Db(t, 373), -3.0, 0.01) << "row " << t;
    // Column 613 is 240 columns above the cutoff, where every row must be back at 0 dB.
    for (int t = 0; t < FilterTypeCount; ++t) {
        EXPECT_NEAR(Db(t, 373 + 240), 0.0, 0.01) << "row " << t;
        for (int j = 0; j < FilterResponseColumns; ++j) {
            const double v = Db(t, j);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(v, 0.0);
            // v times 1e5 lying on an integer means each value carries at most five decimals.
            ASSERT_NEAR(v * 1e5, std::round(v * 1e5), 1e-6) << "row " << t << " column " << j;
        }
    }
    // Steeper types fall further below the cutoff.
    EXPECT_LT(Db(4, 300), Db(0, 300));
    EXPECT_LT(Db(11, 300), Db(10, 300));
}

TEST_F(EqResponseTest, GraphColumnIsTheNearestAxisPoint)
{
    // For each index, find the first axis point at or above its frequency and take the nearer of
    // that point and the one before, a tie going to the upper. This must equal GraphColumn and
    // also 6 + 3i, e.g. index 69 gives 213.
    for (int i = 0; i <= 122; ++i) {
        const double f = FrequencyValues[i];
        int p = 0;
        while (p < GraphPointCount && GraphFrequencyAxis[p] < f)
            ++p;
        // Every frequency lies above the first axis point and below the end, so p - 1 and p are
        // both valid points.
        ASSERT_GE(p, 1);
        ASSERT_LT(p, GraphPointCount);
        const int nearest = std::abs(GraphFrequencyAxis[p] - f) <= std::abs(f - GraphFrequencyAxis[p - 1]) ? p : p - 1;
        EXPECT_EQ(GraphColumn(i), nearest) << "index " << i;
        EXPECT_EQ(GraphColumn(i), 6 + 3 * i);
    }
    EXPECT_EQ(GraphColumn(69), 213);
    // Indices outside 0..122 clamp: -5 gives index 0's column 6, and 200 gives index 122's 6 + 366
    // = 372.
    EXPECT_EQ(GraphColumn(-5), 6);
    EXPECT_EQ(GraphColumn(200), 372);
}

TEST_F(EqResponseTest, OffAndNeutralSectionsAreExactlyFlat)
{
    // Each band is expected flat: Off or an unknown type byte, gain index 24 (0 dB) on a
    // gain-using type, or a frequency outside 1..121.
    const EqBand bands[] = {
        NeutralBand,
        Band(EqTypeOff, 10, 48),
        Band(static_cast<EqType>(9), 69, 48),  // unknown type byte
        Band(EqTypePeaking, 40, 24),           // 0 dB gain
        Band(EqTypeHiShelf, 40, 24),
        Band(EqTypeLoShelf, 40, 24),
        Band(EqTypePeaking, 0, 48),            // frequency bytes no band can hold
        Band(EqTypePeaking, 122, 48),
        Band(EqTypeLoShelf, 200, 48),
    };
    GraphResponse out;
    for (const EqBand& band : bands) {
        // out is reused across bands, so each call must overwrite every point.
        ComputeEqSection(band, out);
        for (int p = 0; p < GraphPointCount; ++p)
            ASSERT_NEAR(out[p], 0.0, 1e-12) << "type " << int(band.type) << " point " << p;
    }

    // Off filters, and indices that are not a filter frequency, are flat too.
    const std::uint8_t offIndices[] = {0, 122, 123, 255};
    // Flat filters are checked with exact equality, not a tolerance.
    for (std::uint8_t i : offIndices) {
        OutputRecord o = FlatOutput();
        o.hpfFrequency = i;
        o.lpfFrequency = i;
        ComputeHpfResponse(o, out);
        for (double v : out)
            ASSERT_EQ(v, 0.0) << "HPF index " << int(i);
        ComputeLpfResponse(o, out);
        for (double v : out)
            ASSERT_EQ(v, 0.0) << "LPF index " << int(i);
    }
}

TEST_F(EqResponseTest, PeakingReachesItsGainAtItsCentre)
{
    GraphResponse boost, cut;
    // Index 69 is 1 kHz at point 213; gain 48 and gain 0 are +12 and -12 dB.
    ComputeEqSection(Band(EqTypePeaking, 69, 48), boost);
    ComputeEqSection(Band(EqTypePeaking, 69, 0), cut);
    EXPECT_DOUBLE_EQ(boost[213], 12.0);
    // About 9.6 dB at 900 Hz, which lies between points 207 (891 Hz) and 208 (909 Hz).
    EXPECT_LT(boost[207], 9.6);
    EXPECT_GT(boost[208], 9.6);
    EXPECT_NEAR(boost[333], 0.03, 0.01); // 10 kHz
    EXPECT_DOUBLE_EQ(cut[213], -12.0);
    // The cut is the boost mirrored about 0 dB at every point.
    for (int p = 0; p < GraphPointCount; ++p)
        ASSERT_NEAR(cut[p], -boost[p], 1e-9) << "point " << p;
    EXPECT_NEAR(cut[333], -0.03, 0.01);
    for (int p = 0; p < GraphPointCount; ++p) {
        ASSERT_GT(boost[p], 0.0);
        ASSERT_LE(boost[p], 12.0 + 1e-9);
        ASSERT_LT(cut[p], 0.0);
        ASSERT_GE(cut[p], -12.0 - 1e-9);
    }

    // Index 50 is not on an axis point exactly: the value at its point is near G.
    GraphResponse off;
    // Gain 40 is (40 - 24) x 0.5 = 8 dB.
    ComputeEqSection(Band(EqTypePeaking, 50, 40), off);
    EXPECT_NEAR(off[GraphColumn(50)], 8.0, 0.01);
}

TEST_F(EqResponseTest, ExactCentreFrequencies)
{
    // 100 Hz, 1 kHz and 10 kHz fall on an axis point exactly, where t is unbounded.
    for (int i : {29, 69, 109}) {
        GraphResponse peak, notch, bandpass;
        ComputeEqSection(Band(EqTypePeaking, i, 14), peak);
        ComputeEqSection(Band(EqTypeNotch, i, 14), notch);
        ComputeEqSection(Band(EqTypeBandpass, i, 14), bandpass);
        const int c = GraphColumn(i);
        EXPECT_EQ(peak[c], -5.0) << "index " << i;
        EXPECT_TRUE(std::isinf(notch[c]) && notch[c] < 0) << "index " << i;
        EXPECT_EQ(bandpass[c], 0.0) << "index " << i;
        for (int p = 0; p < GraphPointCount; ++p) {
            ASSERT_TRUE(std::isfinite(peak[p]));
            ASSERT_TRUE(std::isfinite(bandpass[p]));
            // Only the notch's centre may be infinite.
            if (p != c) {
                ASSERT_TRUE(std::isfinite(notch[p]));
            }
        }
    }
}

TEST_F(EqResponseTest, SectionShapes)
{
    // Value far below and far above the centre (axis points 0 and 381); at the
    // centre (point 213) each lies strictly between them.
    struct Case { EqBand band; double low; double high; };
    // Gain 36 and gain 12 are +6 and -6 dB; a Hi-Shelf reaches its gain far above the centre and a
    // Lo-Shelf far below.
    const Case cases[] = {
        {Band(EqTypeHiShelf, 69, 36), 0.0, 6.0},
        {Band(EqTypeHiShelf, 69, 12), 0.0, -6.0},
        {Band(EqTypeLoShelf, 69, 36), 6.0, 0.0},
        {Band(EqTypeLoShelf, 69, 12), -6.0, 0.0},
    };
    GraphResponse out;
    for (const Case& c : cases) {
        ComputeEqSection(c.band, out);
        SCOPED_TRACE(testing::Message() << "type " << int(c.band.type) << " gain " << int(c.band.gain));
        EXPECT_NEAR(out[0], c.low, 0.05);
        EXPECT_NEAR(out[381], c.high, 0.05);
        EXPECT_GT(std::abs(out[213]), 1.0);
        EXPECT_LT(std::abs(out[213]), 5.0);
        // The product stays non-negative only if every step moves in the direction from low to
        // high, so the shelf never turns back.
        for (int p = 1; p < GraphPointCount; ++p)
            ASSERT_GE((c.high - c.low) * (out[p] - out[p - 1]), -1e-12) << "point " << p;
    }

    // A bandpass is 0 dB at its centre and falls steadily on both sides.
    ComputeEqSection(Band(EqTypeBandpass, 69, 24, 46), out);
    EXPECT_EQ(out[213], 0.0);
    EXPECT_LT(out[0], -20.0);
    EXPECT_LT(out[381], -20.0);
    for (int p = 1; p < GraphPointCount; ++p) {
        // Strictly rising up to the centre point and strictly falling after it.
        if (p <= 213) {
            ASSERT_GT(out[p], out[p - 1]) << "point " << p;
        } else {
            ASSERT_LT(out[p], out[p - 1]) << "point " << p;
        }
    }

    // A notch falls toward its centre and is flat far from it.
    ComputeEqSection(Band(EqTypeNotch, 50, 24, 46), out);
    // Index 50 is point 6 + 150 = 156.
    const int c = GraphColumn(50);
    EXPECT_LT(out[c], -30.0);
    EXPECT_NEAR(out[0], 0.0, 0.01);
    EXPECT_NEAR(out[381], 0.0, 0.1);
    for (int p = 1; p <= c; ++p)
        ASSERT_LE(out[p], out[p - 1]) << "point " << p;
    for (int p = c + 1; p < GraphPointCount; ++p)
        ASSERT_GE(out[p], out[p - 1]) << "point " << p;
}

TEST_F(EqResponseTest, NotchAndBandpassWidthsMatchReferenceValues)
{
    // 1 kHz (index 69, point 213), q index 46: how far from the centre the
    // response has come, one and thirteen points away.
    struct Case { EqType type; int point; double db; };
    // Equal values at 212 and 214 show each shape is symmetric one point either side of the
    // centre.
    const Case cases[] = {
        {EqTypeNotch, 212, -15.70},    {EqTypeNotch, 214, -15.70},
        {EqTypeBandpass, 212, -0.119}, {EqTypeBandpass, 214, -0.119}, {EqTypeBandpass, 200, -7.612},
    };
    for (const Case& c : cases) {
        GraphResponse out;
        ComputeEqSection(Band(c.type, 69, 24, 46), out);
        EXPECT_NEAR(out[c.point], c.db, 0.001) << "type " << int(c.type) << " point " << c.point;
    }
}

TEST_F(EqResponseTest, FiltersReadTheTableAroundTheirFrequency)
{
    // For type rows 0, 5, 10, 11 and indices 1 to 121, the HPF reads column p - 3i + 366 and the
    // LPF column 378 + 3i - p. So at the filter's own point c = 6 + 3i both read column 372: i =
    // 69 at p = 213 gives 372 for each. The HPF then reaches 373 one point right and the LPF one
    // point left.
    for (int type : {0, 5, 10, 11}) {
        for (int i : {1, 29, 69, 121}) {
            OutputRecord o = FlatOutput();
            o.hpfType = o.lpfType = static_cast<std::uint8_t>(type);
            o.hpfFrequency = o.lpfFrequency = static_cast<std::uint8_t>(i);
            GraphResponse hpf, lpf;
            ComputeHpfResponse(o, hpf);
            ComputeLpfResponse(o, lpf);
            SCOPED_TRACE(testing::Message() << "type " << type << " index " << i);
            const int c = GraphColumn(i);
            EXPECT_EQ(hpf[c], Db(type, 372));
            EXPECT_EQ(lpf[c], Db(type, 372));
            if (c + 1 < GraphPointCount) {
                EXPECT_EQ(hpf[c + 1], Db(type, 373));
            }
            // c is at least 9 here, so c - 1 is always a valid point.
            EXPECT_EQ(lpf[c - 1], Db(type, 373));
            for (int p = 0; p < GraphPointCount; ++p) {
                ASSERT_EQ(hpf[p], Db(type, p - 3 * i + 366));
                ASSERT_EQ(lpf[p], Db(type, 378 + 3 * i - p));
            }
        }
    }

    // -12 dB Butterworth at its nominal point, and a type byte past the table.
    OutputRecord o = FlatOutput();
    // hpfType stays 0 from FlatOutput, so these are row 0's columns 372 and 373.
    o.hpfFrequency = 69;
    GraphResponse out;
    ComputeHpfResponse(o, out);
    EXPECT_NEAR(out[213], -3.18017, 1e-9);
    EXPECT_NEAR(out[214], -3.0103, 1e-4);
    // A type byte of 200 reads row 11, checked at point 0, which is column 0 - 207 + 366 = 159.
    o.hpfType = 200;
    ComputeHpfResponse(o, out);
    EXPECT_EQ(out[0], Db(11, 0 - 3 * 69 + 366));
}

TEST_F(EqResponseTest, OutputTotalSumsFiltersSectionsAndLevel)
{
    OutputRecord o = FlatOutput();
    o.hpfType = 2;
    o.hpfFrequency = 20;
    o.lpfType = 7;
    o.lpfFrequency = 100;
    // Three bands on a record with both filters set, each also computed alone so the total can be
    // rebuilt by hand.
    o.eq[0] = Band(EqTypePeaking, 60, 40);
    o.eq[1] = Band(EqTypeLoShelf, 30, 10);
    o.eq[2] = Band(EqTypeNotch, 69, 24, 60);

    GraphResponse total, hpf, lpf, e0, e1, e2;
    ComputeHpfResponse(o, hpf);
    ComputeLpfResponse(o, lpf);
    ComputeEqSection(o.eq[0], e0);
    ComputeEqSection(o.eq[1], e1);
    ComputeEqSection(o.eq[2], e2);

    struct Case { std::uint8_t level; double db; };
    // Level steps are 0.5 dB from 181 at 0 dB: 1 is (1 - 181) x 0.5 = -90 and 241 is +30, and 255
    // stays at +30.
    const Case cases[] = {{181, 0.0}, {1, -90.0}, {182, 0.5}, {241, 30.0}, {255, 30.0}};
    for (const Case& c : cases) {
        o.level = c.level;
        EXPECT_EQ(OutputLevelDb(c.level), c.db);
        ComputeOutputTotal(o, total);
        for (int p = 0; p < GraphPointCount; ++p) {
            const double sum = hpf[p] + lpf[p] + e0[p] + e1[p] + e2[p] + c.db;
            // The notch at index 69 is infinite at point 213, and a tolerance check cannot hold an
            // infinity, so an infinite sum is compared exactly.
            if (std::isinf(sum)) {
                ASSERT_EQ(total[p], sum);
            } else {
                ASSERT_NEAR(total[p], sum, 1e-9) << "level " << int(c.level) << " point " << p;
            }
        }
    }

    // -Inf level puts a curve without boosts at or below -1000 dB everywhere.
    o.level = 0;
    // Gain 0 turns band 0 into a cut, so no part of the record boosts any point.
    o.eq[0] = Band(EqTypePeaking, 60, 0);
    ComputeOutputTotal(o, total);
    for (double v : total)
        ASSERT_LE(v, -1000.0);
}

TEST_F(EqResponseTest, PeqTotalSumsTheBandsOfOneInput)
{
    ProgramRecord program{};
    // peqBand is indexed by band and then input; both levels are 0, so the expected totals are the
    // sections alone.
    for (auto& bands : program.peqBand)
        bands[0] = bands[1] = NeutralBand;
    program.peqLevel[0] = program.peqLevel[1] = 0;
    program.peqBand[0][0] = Band(EqTypePeaking, 69, 48);
    program.peqBand[10][0] = Band(EqTypeHiShelf, 100, 30);
    program.peqBand[5][1] = Band(EqTypeNotch, 40, 24);

    GraphResponse total, a, b;
    ComputeEqSection(program.peqBand[0][0], a);
    ComputeEqSection(program.peqBand[10][0], b);
    // Input 0 holds only bands 0 and 10, so its total is their sum; band 5's notch belongs to
    // input 1.
    ComputePeqTotal(program, 0, total);
    for (int p = 0; p < GraphPointCount; ++p)
        ASSERT_NEAR(total[p], a[p] + b[p], 1e-9) << "point " << p;

    ComputeEqSection(program.peqBand[5][1], a);
    ComputePeqTotal(program, 1, total);
    for (int p = 0; p < GraphPointCount; ++p)
        ASSERT_NEAR(total[p], a[p], 1e-9) << "point " << p;
}

} // namespace
