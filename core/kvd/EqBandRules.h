#pragma once

// The rules of one EQ band (a PEQ band, an output EQ band, a compressor side
// EQ band): the limits of each field by type, the type change, spin steps
// and what an out-of-range stored band shows. The 12-digit band value is
// EqBandValueText (ParamCodes.h); the typed entry of each field is
// TypedEqField below.

#include <cstdint>

#include "core/kvd/ProgramRecord.h"
#include "core/kvd/TypedEntry.h"

inline constexpr int EqTypeCount = 6;
inline constexpr int EqGainMax = 48;   // GainTexts index; 24 = 0.0 dB
inline constexpr int EqQMax = 72;      // QTexts index

enum class EqField { Frequency, Gain, Q };

struct IndexRange {
    int min;
    int max;
};

// Frequency limits of a type: Hi-Shelf 1-110, Lo-Shelf 12-121, every other
// type 1-121.
IndexRange EqFrequencyRange(int type);
// Limits of a field for a type (gain 0-48 and q 0-72 whatever the type).
IndexRange EqFieldRange(int type, EqField field);

// Which fields a type uses (the others' controls are disabled and emptied):
// Off none; Peaking all three; Bandpass and Notch frequency and Q; the
// shelves frequency and gain. Unknown types use none.
bool EqTypeUsesField(int type, EqField field);
// Types with Q handles on the graphs: Peaking, Bandpass, Notch.
inline bool EqTypeHasQ(int type) { return EqTypeUsesField(type, EqField::Q); }

// The band after the user chose newType: Off resets the band to NeutralBand;
// any other type brings the frequency into its limits (Lo-Shelf raises one
// below 12 to 12, Hi-Shelf lowers one above 110 to 110) and gain and q into
// their tables, so a stored byte past its table is never sent; every field
// in range stays.
EqBand EqBandWithType(const EqBand& band, int newType);

// The field of a band, read and written.
std::uint8_t EqFieldValue(const EqBand& band, EqField field);
void SetEqFieldValue(EqBand& band, EqField field, int value);

// One spin step of a field from the value shown (EqBandForDisplay: a gain or
// q past its table steps from its end): direction +1 raises the index, -1
// lowers it (not below 0), then the result is clamped to the type's limits.
// The new index; the band is not changed.
int SteppedEqField(const EqBand& band, EqField field, int direction);

// What a stored band shows and computes as, the stored bytes unchanged: an
// unknown type or a frequency outside 1-121 is Off, gain above 48 is 48 and
// q above 72 is 72.
EqBand EqBandForDisplay(const EqBand& band);

// Whether a stored band is in use (its Off button on, its label and handles
// drawn): its shown type is not Off.
bool EqBandInUse(const EqBand& band);

// The band as a whole-band send writes it to the unit and the record: the
// shown type (EqBandForDisplay), the frequency within that type's limits,
// gain and q within their tables. A band in range is unchanged.
EqBand EqBandForSending(const EqBand& band);

// The output filters' frequencies: HPF index 0 and LPF index 122 are off,
// and so is any stored byte outside 1-121 (from a file or a unit), for the
// texts, the response, the Off buttons and the LEDs alike.
inline constexpr int HpfFrequencyOff = 0;
inline constexpr int LpfFrequencyOff = 122;
inline constexpr bool FilterFrequencyInUse(int frequency) { return frequency >= 1 && frequency <= 121; }
// The frequency a filter shows and steps from: its own, or offIndex
// (HpfFrequencyOff, LpfFrequencyOff) when it is not in use.
inline constexpr int FilterFrequencyShown(int frequency, int offIndex)
{
    return FilterFrequencyInUse(frequency) ? frequency : offIndex;
}

// The output filters' types (FilterTypeTexts 0-11). A byte past the table
// is the last type, -24dB Linkwitz-Riley, for the type combo and the
// response alike; a filter's next send takes that type to the unit first.
inline constexpr int FilterTypeCount = 12;
inline constexpr int FilterTypeShown(int type) { return type >= 0 && type < FilterTypeCount ? type : FilterTypeCount - 1; }

// The typed entry of a field (kind, table and the type's limits).
TypedEntryArgs TypedEqField(int type, EqField field);

// How a field is written into its edit: its page format and table text.
struct EqFieldText {
    const char* format;          // "%sHz", "%sdB", "%s"
    const char* (*text)(int);    // FrequencyText, GainText, QText
};
EqFieldText EqFieldTextOf(EqField field);
