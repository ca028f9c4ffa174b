#pragma once

// Delays: sample counts at 96 kHz, 0-131071, shown in milliseconds and in
// meters or feet and inches (sound at 344 m/s). Shared by the Output page's
// channel delay and the Delay page's master and channel delays. The display
// side uses the single-precision constants 0.344 and 13.543307, the typed
// side the double constants 344.0, 96000.0 and 13.54330709, as the device's
// own panel does, so a typed value and its text round-trip. Texts and
// messages are returned; the pages show them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/kvd/ProgramRecord.h"

inline constexpr std::uint32_t MaxDelaySamples = 131071;

// The delay a stored count shows and steps from: a count past 131071 (from
// a file or a unit) is 131071, the most the edits and the unit hold.
inline constexpr std::uint32_t DelayShown(std::uint32_t delay) { return delay < MaxDelaySamples ? delay : MaxDelaySamples; }

// Which edit a typed delay comes from.
enum DelayEntryKind : int {
    DelayMsec = 0,
    DelayMeters = 1,
    DelayFeet = 2,
    DelayInches = 3,
};

// Whose delay: the message wording and the box caption.
enum class DelayOwner { Master, Channel };

// Texts of a sample count (64 bits: a total may exceed the range).
std::string DelayMsecText(std::uint64_t samples);                  // "%9.4f"
std::string DelayMetersText(std::uint64_t samples, int width = 9); // "%9.4f" / "%8.4f"
std::string DelayFeetText(std::uint64_t samples);                  // "%04d'"
std::string DelayInchesText(std::uint64_t samples);                // "%05.2f\""

// An output's total delay: its channel delay plus the master delay of its
// source (IN-1 or IN-2; MIX adds nothing), each delay and the source as
// shown (DelayShown, OutputSourceShown). Not limited: it may pass 131071.
std::uint64_t OutputTotalDelay(const ProgramRecord& rec, int output);

// The number of a msec or meter edit, as the dialog data exchange reads it:
// blanks around, then the whole text one number ('.' decimal point whatever
// the locale). Nothing when it is not a number: the page then shows
// DelayNotNumberMessage and goes on with the value it held before.
std::optional<double> ParseDelayNumber(std::string_view text);

inline constexpr const char* DelayNotNumberMessage = "Please enter a number.";

// "Master Delay" or "Channel Delay": the caption of every delay message.
const char* DelayCaption(DelayOwner owner);
// The range message of a kind, e.g. "Channel Delay can be\n0.0 - 1365.3 [msec]".
const char* DelayRangeMessage(DelayOwner owner, DelayEntryKind kind);

struct DelayEntryResult {
    enum Status {
        Accepted,
        RefusedText,   // the feet or inch text itself: bad characters, feet
                       // above 1540, inches outside 0-11.99
        RefusedRange,  // the converted delay is outside 0-131071
    };
    Status status = Accepted;
    std::uint32_t samples = 0;  // when Accepted
    const char* message = "";   // when refused
};

// A typed msec (kind DelayMsec) or meter (DelayMeters) value: trunc(ms x 96
// + 0.5) or trunc(m / 344 x 96000 + 0.5). The range check is done in double,
// so a huge or non-finite value is refused with the range message.
DelayEntryResult ConvertTypedDelay(DelayEntryKind kind, DelayOwner owner, double value);

// A typed feet (kind DelayFeet) or inch (DelayInches) text; the other edit's
// text gives the other part, read leniently (its leading number, else 0).
// Feet: digits and at most a trailing apostrophe, else "Please enter an
// integer."; above 1540 refused with the feet message (a long text
// saturates, it never wraps). Inches: digits, points and at most a trailing
// double quote, else "Please enter a number."; outside 0-11.99 refused with
// the inch message. Then trunc((feet x 12 + inches) / 13.54330709 x 96 +
// 0.5), range checked as above.
DelayEntryResult ConvertTypedFeetInches(DelayEntryKind kind, DelayOwner owner,
                                        std::string_view feetText, std::string_view inchText);

// An arrow step from the delay shown (DelayShown): up adds step, down
// subtracts it (0 when the delay <= step); limited to 131071.
std::uint32_t SteppedDelay(std::uint32_t delay, bool up, std::uint32_t step);

// The held arrow's repeat: each tick counts (held at 60) and steps 1 for
// ticks below 30, 10 below 60, else 100. Returns the step; updates ticks.
std::uint32_t DelayRepeatStep(int& ticks);

// The two arrows of an arrow icon whose top-left is (left, top): the up
// half (left, top)-(left + 16, top + 11) and the down half below it to
// top + 22, right and bottom exclusive. -1 none, 0 up, 1 down.
int DelayArrowAt(int left, int top, int x, int y);
