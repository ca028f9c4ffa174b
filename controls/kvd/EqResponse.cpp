/*
 * Computes the dB responses the graphs draw, one value for each GraphFrequencyAxis point, with a
 * sample rate of 96 kHz. HPF and LPF curves are read by sliding along a table of normalised
 * high-pass responses, one row per filter type, built on first use. EQ band types are computed in
 * closed form from the band's frequency, gain and Q after EqBandForDisplay. ComputeOutputTotal and
 * ComputePeqTotal add these sections the way the two graphs do, with the output level added for
 * outputs.
 */
#include "controls/kvd/EqResponse.h"

#include "core/kvd/EqBandRules.h"
#include "core/kvd/ValueTables.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double SampleRate = 96000.0;
constexpr int CutoffColumn = 373;

// Rounds to five decimals; for example, 0.1234567 becomes 0.12346.
double Round5(double v) { return std::round(v * 100000.0) / 100000.0; }

// |theta_n(i y)| of the reverse Bessel polynomial.
double BesselMagnitude(int n, double y)
{
    std::complex<double> sum = 0.0;
    std::complex<double> power = 1.0;
    const std::complex<double> s(0.0, y);
    for (int k = 0; k <= n; ++k) {
        double c = std::tgamma(2.0 * n - k + 1) /
                   (std::pow(2.0, n - k) * std::tgamma(k + 1.0) * std::tgamma(n - k + 1.0));
        sum += c * power;
        power *= s;
    }
    return std::abs(sum);
}

// Normalised analogue high-pass of filter type t at x (cutoff 1), in dB.
double PrototypeDb(int type, double x)
{
    if (type <= 4) {
        const int n = type + 2;
        // Types 0-4 have order type + 2; each is -3.01 dB at x = 1 and falls away below it.
        return -10.0 * std::log10(1.0 + std::pow(x, -2.0 * n));
    }
    if (type <= 9) {
        // Scales at which each low-pass is -3.0 dB at 1.
        static constexpr double Scale[5] = {1.359316, 1.752919, 2.110605, 2.423522, 2.698984};
        // Types 5-9 use orders 2-6. Dividing by theta(0) makes the response tend to 0 dB far above
        // the cutoff.
        const int n = type - 3;
        const double theta0 = BesselMagnitude(n, 0.0);
        return 20.0 * std::log10(theta0 / BesselMagnitude(n, Scale[type - 5] / x));
    }
    // Type 10 uses order 2, and any higher type uses order 4; both are -6.02 dB at x = 1.
    const double order = type == 10 ? 2.0 : 4.0;
    return -20.0 * std::log10(1.0 + std::pow(x, -order));
}

struct FilterTable {
    FilterResponseRows rows;

    FilterTable()
    {
        const double warped = std::tan(TwoPi * 100.0 / SampleRate / 2.0);
        for (int j = 0; j < FilterResponseColumns; ++j) {
            // Columns are spaced 120 per decade around column 373 at 100 Hz; for example, column
            // 493 is 1000 Hz.
            const double f = 100.0 * std::pow(10.0, (j - CutoffColumn) / 120.0);
            const double w = TwoPi * f / SampleRate;
            // The tangent warp makes x exactly 1 at 100 Hz.
            const double x = std::fabs(std::tan(w / 2.0)) / warped;
            for (int t = 0; t < FilterTypeCount; ++t)
                rows[t][j] = Round5(PrototypeDb(t, x));
        }
    }
};

double Omega(double f) { return TwoPi * f / SampleRate; }

void Flat(GraphResponse& out) { std::fill(std::begin(out), std::end(out), 0.0); }

// k of the Peaking, Bandpass and Notch sections, with w1 for the Bandpass.
struct BandShape {
    double cosW0;
    double sinW1;
    double cosW1;
    double k;

    BandShape(double f0, double q)
    {
        const double w0 = Omega(f0);
        // For example, q = 1 gives w1 = 2 w0 / (1 + sqrt 5), about 0.618 w0.
        const double w1 = 2.0 * q * w0 / (1.0 + std::sqrt(1.0 + 4.0 * q * q));
        cosW0 = std::cos(w0);
        sinW1 = std::sin(w1);
        cosW1 = std::cos(w1);
        k = (cosW1 - cosW0) / sinW1;
    }
};

} // namespace

const FilterResponseRows& FilterResponseTable()
{
    static const FilterTable table;
    return table.rows;
}

// Indices are clamped to 0-122, 3 columns apart: index 0 is column 6, and index 122 is column 372.
int GraphColumn(int frequencyIndex)
{
    return 6 + 3 * std::clamp(frequencyIndex, 0, 122);
}

void ComputePeakingResponse(double f0, double gain, double q, GraphResponse& out)
{
    const BandShape s(f0, q);
    const double v = std::pow(10.0, gain / 20.0);
    double a, b;
    // A cut divides k by v where a boost multiplies it, so opposite gains mirror each other. Gain
    // 0 gives v = 1, a = b, and 0 dB at every point.
    if (v - 1.0 < 0.0) {
        a = (1.0 - s.k / v) / (1.0 + s.k / v);
        b = (1.0 - s.k) / (1.0 + s.k);
    } else {
        a = (1.0 - s.k) / (1.0 + s.k);
        b = (1.0 - v * s.k) / (1.0 + v * s.k);
    }
    const double xa = (1.0 - a) / (1.0 + a);
    const double xb = (1.0 - b) / (1.0 + b);
    for (int p = 0; p < GraphPointCount; ++p) {
        const double w = Omega(GraphFrequencyAxis[p]);
        const double d = std::cos(w) - s.cosW0;
        if (d == 0.0) {
            // At F0 itself t is unbounded; the limit is the gain.
            out[p] = gain;
            continue;
        }
        const double t = std::sin(w) / d;
        out[p] = 10.0 * std::log10((1.0 + xb * t * xb * t) / (1.0 + xa * t * xa * t));
    }
}

void ComputeBandpassResponse(double f0, double q, GraphResponse& out)
{
    const BandShape s(f0, q);
    // The scale makes r equal 1 at w1, so the response is 0 dB at f0 and -3.01 dB at w1.
    const double scale = s.sinW1 / (s.cosW1 - s.cosW0);
    for (int p = 0; p < GraphPointCount; ++p) {
        const double w = Omega(GraphFrequencyAxis[p]);
        const double r = (std::cos(w) - s.cosW0) * scale / std::sin(w);
        out[p] = 10.0 * std::log10(1.0 / (1.0 + r * r));
    }
}

void ComputeNotchResponse(double f0, double q, GraphResponse& out)
{
    const BandShape s(f0, q);
    for (int p = 0; p < GraphPointCount; ++p) {
        const double w = Omega(GraphFrequencyAxis[p]);
        const double d = std::cos(w) - s.cosW0;
        if (d == 0.0) {
            // The limit at f0 is negative infinity.
            out[p] = -std::numeric_limits<double>::infinity();
            continue;
        }
        const double kt = s.k * std::sin(w) / d;
        out[p] = 10.0 * std::log10(1.0 / (1.0 + kt * kt));
    }
}

void ComputeHiShelfResponse(double f0, double gain, GraphResponse& out)
{
    const double tw = std::tan(Omega(f0) / 2.0);
    const double v = std::pow(10.0, gain / 20.0);
    double a, b;
    if (v - 1.0 < 0.0) {
        a = (1.0 - tw) / (1.0 + tw);
        b = (1.0 - tw / v) / (1.0 + tw / v);
    } else {
        a = (1.0 - v * tw) / (1.0 + v * tw);
        b = (1.0 - tw) / (1.0 + tw);
    }
    const double ra = (1.0 + a) / (1.0 - a);
    const double rb = (1.0 + b) / (1.0 - b);
    for (int p = 0; p < GraphPointCount; ++p) {
        const double u = std::tan(Omega(GraphFrequencyAxis[p]) / 2.0);
        // Tends to 0 dB toward low frequencies, where u approaches 0. Gain 0 makes a = b and flat
        // 0 dB.
        out[p] = 10.0 * std::log10((1.0 + u * rb * u * rb) / (1.0 + u * ra * u * ra));
    }
}

void ComputeLoShelfResponse(double f0, double gain, GraphResponse& out)
{
    const double tw = std::tan(Omega(f0) / 2.0);
    const double v = std::pow(10.0, gain / 20.0);
    double a, b;
    if (v - 1.0 < 0.0) {
        a = (1.0 - tw) / (1.0 + tw);
        b = (1.0 - v * tw) / (1.0 + v * tw);
    } else {
        a = (1.0 - tw / v) / (1.0 + tw / v);
        b = (1.0 - tw) / (1.0 + tw);
    }
    const double ra = (1.0 - a) / (1.0 + a);
    const double rb = (1.0 - b) / (1.0 + b);
    for (int p = 0; p < GraphPointCount; ++p) {
        const double u = std::tan(Omega(GraphFrequencyAxis[p]) / 2.0);
        // Tends to 0 dB toward high frequencies, and to 20 log10(rb/ra) as u approaches 0.
        out[p] = 10.0 * std::log10((rb * rb + u * u) / (ra * ra + u * u));
    }
}

void ComputeEqSection(const EqBand& stored, GraphResponse& out)
{
    // Stored bytes are normalised before being turned into Hz, dB and Q.
    const EqBand band = EqBandForDisplay(stored);
    const double f0 = FrequencyValue(band.frequency);
    const double gain = GainValue(band.gain);
    const double q = QValue(band.q);
    switch (band.type) {
    case EqTypePeaking: ComputePeakingResponse(f0, gain, q, out); break;
    case EqTypeBandpass: ComputeBandpassResponse(f0, q, out); break;
    case EqTypeHiShelf: ComputeHiShelfResponse(f0, gain, out); break;
    case EqTypeLoShelf: ComputeLoShelfResponse(f0, gain, out); break;
    case EqTypeNotch: ComputeNotchResponse(f0, q, out); break;
    default: Flat(out); break;  // Off, or a byte no type knows
    }
}

void ComputeHpfResponse(const OutputRecord& output, GraphResponse& out)
{
    const int i = output.hpfFrequency;
    if (!FilterFrequencyInUse(output.hpfFrequency)) {
        Flat(out);
        return;
    }
    const double* row = FilterResponseTable()[FilterTypeShown(output.hpfType)];
    // Each frequency index moves the curve 3 columns. For example, index 10 puts column 373, the
    // cutoff, at point 37.
    for (int p = 0; p < GraphPointCount; ++p)
        out[p] = row[p - 3 * i + 366];
}

void ComputeLpfResponse(const OutputRecord& output, GraphResponse& out)
{
    const int i = output.lpfFrequency;
    if (!FilterFrequencyInUse(output.lpfFrequency)) {
        Flat(out);
        return;
    }
    const double* row = FilterResponseTable()[FilterTypeShown(output.lpfType)];
    // Reading the high-pass row backwards gives a low-pass; index 10 puts the cutoff at point 35.
    for (int p = 0; p < GraphPointCount; ++p)
        out[p] = row[378 + 3 * i - p];
}

double OutputLevelDb(std::uint8_t level)
{
    // Level 0 gives -1000 dB, far below any plot.
    if (level == 0)
        return -1000.0;
    // The number LevelTexts shows, computed: strtod would follow the locale.
    return -90.0 + 0.5 * (std::min<int>(level, 241) - 1);
}

// Gives the same sum as COutputGraph's cached total, computed from scratch with no caching.
void ComputeOutputTotal(const OutputRecord& output, GraphResponse& out)
{
    GraphResponse part;
    ComputeHpfResponse(output, out);
    ComputeLpfResponse(output, part);
    for (int p = 0; p < GraphPointCount; ++p)
        out[p] += part[p];
    for (const EqBand& band : output.eq) {
        ComputeEqSection(band, part);
        for (int p = 0; p < GraphPointCount; ++p)
            out[p] += part[p];
    }
    const double level = OutputLevelDb(output.level);
    for (int p = 0; p < GraphPointCount; ++p)
        out[p] += level;
}

void ComputePeqTotal(const ProgramRecord& program, int input, GraphResponse& out)
{
    // Any input is pinned to 0 or 1, and every band of that input is added from a flat 0 dB.
    const int n = std::clamp(input, 0, 1);
    Flat(out);
    GraphResponse part;
    for (const auto& bands : program.peqBand) {
        ComputeEqSection(bands[n], part);
        for (int p = 0; p < GraphPointCount; ++p)
            out[p] += part[p];
    }
}
