/*
 * Converts delay sample counts, 96 to a millisecond, into the texts the delay edits show, converts
 * typed values back into counts, and does the arrow stepping, repeat speed and hit test of the
 * delay edits. Display texts go through Fixed, which formats with std::to_chars so the decimal
 * point never follows the locale. Typed numbers are read with from_chars-based readers. Both typed
 * converters finish in Checked, which enforces the 0-131071 range and puts the range message into
 * the refused result.
 */
#include "core/kvd/DelayMath.h"

#include "core/kvd/ShownValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

// printf's "%W.Pf" (with zero padding for "%0W.Pf"), but never the locale's
// decimal comma.
std::string Fixed(double value, int width, int precision, bool zeroPad)
{
    char buf[400];
    // A failed conversion leaves the text empty, and it is then padded to the full width.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string text(buf, res.ec == std::errc() ? res.ptr : buf);
    if (int(text.size()) < width) {
        const std::size_t pad = std::size_t(width) - text.size();
        if (zeroPad) {
            // Zero padding goes after a minus sign: -1.5 at width 6 with one decimal gives
            // "-001.5".
            const std::size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
            text.insert(at, pad, '0');
        } else {
            text.insert(0, pad, ' ');
        }
    }
    return text;
}

// Inches of a sample count, as the display computes them.
double DisplayInches(std::uint64_t samples)
{
    // The float product gives the display's own rounding: 96 samples give about 13.5433 inches.
    const float product = float(samples) * 13.543307f;
    return double(product) / 96.0;
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The leading decimal number of a text, 0 when there is none.
double LeadingNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    return res.ec == std::errc() ? value : 0.0;
}

// The leading integer of a text, 0 when there is none; a long run of digits
// saturates instead of wrapping.
double LeadingInteger(std::string_view text)
{
    constexpr std::int64_t limit = 1000000000000;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(limit, value * 10 + (text[i] - '0'));
    return double(negative ? -value : value);
}

// Only characters of `allowed`, and `mark` (if present) once at the end and
// not at the start.
bool WellFormed(std::string_view text, std::string_view allowed, char mark)
{
    for (char c : text)
        if (!(c >= '0' && c <= '9') && allowed.find(c) == std::string_view::npos)
            return false;
    const std::size_t at = text.find(mark);
    // Only the first mark is located, so "5'" passes and "'" and "5''" fail. An empty text passes
    // and is later read as 0.
    return at == std::string_view::npos || (at != 0 && at + 1 == text.size());
}

DelayEntryResult Checked(double samples, DelayOwner owner, DelayEntryKind kind)
{
    DelayEntryResult r;
    // Also false for NaN.
    if (!(samples >= 0.0 && samples <= double(MaxDelaySamples))) {
        r.status = DelayEntryResult::RefusedRange;
        r.message = DelayRangeMessage(owner, kind);
        return r;
    }
    // The count was already truncated by the caller, so the cast loses nothing.
    r.samples = static_cast<std::uint32_t>(samples);
    return r;
}

DelayEntryResult RefusedText(const char* message)
{
    DelayEntryResult r;
    r.status = DelayEntryResult::RefusedText;
    r.message = message;
    return r;
}

} // namespace

std::string DelayMsecText(std::uint64_t samples)
{
    // 96 samples give "   1.0000".
    return Fixed(double(samples) / 96.0, 9, 4, false);
}

std::string DelayMetersText(std::uint64_t samples, int width)
{
    // 96000 samples, one second, give 344 meters.
    const float product = float(samples) * 0.344f;
    return Fixed(double(product) / 96.0, width, 4, false);
}

std::string DelayFeetText(std::uint64_t samples)
{
    // In double: no sample count can overflow an integer here.
    const double inches = std::trunc(DisplayInches(samples));
    // 96 samples: 13.54 inches truncate to 13, and (13 - 1) / 12 gives "0001'".
    return Fixed((inches - std::fmod(inches, 12.0)) / 12.0, 4, 0, true) + "'";
}

std::string DelayInchesText(std::uint64_t samples)
{
    const double hundredths = std::trunc(DisplayInches(samples) * 100.0);
    // 96 samples: trunc(1354.33) = 1354, fmod 1200 gives 154, shown as "01.54\"".
    return Fixed(std::fmod(hundredths, 1200.0) / 100.0, 5, 2, true) + "\"";
}

std::uint64_t OutputTotalDelay(const ProgramRecord& rec, int output)
{
    // An output number outside 0-5 is clamped to the nearest output.
    const OutputRecord& out = rec.output[std::clamp(output, 0, 5)];
    std::uint64_t total = DelayShown(out.delay);
    const int source = OutputSourceShown(out.source);
    if (source != SourceMix)
        total += DelayShown(rec.masterDelay[source - SourceIn1]);
    return total;
}

std::optional<double> ParseDelayNumber(std::string_view text)
{
    text = TrimBlanks(text);
    // from_chars does not accept a leading '+', so it is removed here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use the whole text, so "12ms" and an empty text are refused.
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

const char* DelayCaption(DelayOwner owner)
{
    return owner == DelayOwner::Master ? "Master Delay" : "Channel Delay";
}

const char* DelayRangeMessage(DelayOwner owner, DelayEntryKind kind)
{
    static const char* const master[] = {
        "Master Delay can be\n0.0 - 1365.3 [msec]",
        "Master Delay can be\n0.0 - 469.6 [meter]",
        "Master Delay can be\n0000' - 1540' [feet]",
        "Master Delay can be\n00.00\" - 11.99\" [inch]",
    };
    static const char* const channel[] = {
        "Channel Delay can be\n0.0 - 1365.3 [msec]",
        "Channel Delay can be\n0.0 - 469.6 [meter]",
        "Channel Delay can be\n0000' - 1540' [feet]",
        "Channel Delay can be\n00.00\" - 11.99\" [inch]",
    };
    // A kind outside 0-3 takes the nearest message.
    const int k = std::clamp(int(kind), 0, 3);
    return owner == DelayOwner::Master ? master[k] : channel[k];
}

DelayEntryResult ConvertTypedDelay(DelayEntryKind kind, DelayOwner owner, double value)
{
    // 10 ms gives trunc(960.5) = 960, and 1 m gives trunc(279.57) = 279. Any kind other than
    // meters is treated as milliseconds, and its message too.
    const double samples = kind == DelayMeters ? std::trunc(value / 344.0 * 96000.0 + 0.5)
                                               : std::trunc(value * 96.0 + 0.5);
    return Checked(samples, owner, kind == DelayMeters ? DelayMeters : DelayMsec);
}

DelayEntryResult ConvertTypedFeetInches(DelayEntryKind kind, DelayOwner owner,
                                        std::string_view feetText, std::string_view inchText)
{
    double feet = 0.0;
    double inches = 0.0;
    if (kind == DelayInches) {
        if (!WellFormed(inchText, ".\"", '"'))
            return RefusedText("Please enter a number.");
        inches = LeadingNumber(inchText);
        if (!(inches >= 0.0 && inches <= 11.99))
            return RefusedText(DelayRangeMessage(owner, DelayInches));
        feet = LeadingInteger(feetText);
    } else {
        // Any kind other than inches is taken as feet.
        kind = DelayFeet;
        if (!WellFormed(feetText, "'", '\''))
            return RefusedText("Please enter an integer.");
        feet = LeadingInteger(feetText);
        // Only the upper bound is checked here, since WellFormed has already refused a minus sign.
        if (feet > 1540.0)
            return RefusedText(DelayRangeMessage(owner, DelayFeet));
        inches = LeadingNumber(inchText);
    }
    // 1' 0" gives trunc(12 / 13.54330709 x 96 + 0.5) = trunc(85.56) = 85.
    const double samples = std::trunc((feet * 12.0 + inches) / 13.54330709 * 96.0 + 0.5);
    return Checked(samples, owner, kind);
}

std::uint32_t SteppedDelay(std::uint32_t delay, bool up, std::uint32_t step)
{
    const std::uint64_t old = DelayShown(delay);
    // Computed in 64 bits: from 5, down 10 gives 0, and from 131070, up 100 is limited to 131071.
    const std::uint64_t next = up ? old + step : (old <= step ? 0 : old - step);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(next, MaxDelaySamples));
}

std::uint32_t DelayRepeatStep(int& ticks)
{
    ticks += 1;
    // A counter at 29 becomes 30 and steps 10. Holding the counter at 60 keeps it from growing
    // while the step stays 100.
    const std::uint32_t step = ticks < 30 ? 1 : ticks < 60 ? 10 : 100;
    ticks = std::min(ticks, 60);
    return step;
}

int DelayArrowAt(int left, int top, int x, int y)
{
    if (x < left || x >= left + 16 || y < top || y >= top + 22)
        return -1;
    // With (left, top) = (0, 0): (5, 10) is 0 (up), (5, 11) is 1 (down), and (16, 5) is -1.
    return y < top + 11 ? 0 : 1;
}
