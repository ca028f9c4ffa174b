/*
 * Applies the value rules of one EQ band: per-type index limits, which fields a type uses, the
 * change of type, spin steps, and the shown and sent forms of a stored band. EqBandForDisplay is
 * the common first step: SteppedEqField steps from its result, EqBandInUse tests its type, and
 * EqBandForSending clamps its frequency to the shown type's limits. Of these functions only
 * SetEqFieldValue writes a band in place; the rest return copies.
 */
#include "core/kvd/EqBandRules.h"

#include <algorithm>

#include "core/kvd/ValueTables.h"

IndexRange EqFrequencyRange(int type)
{
    if (type == EqTypeHiShelf)
        return {1, 110};
    if (type == EqTypeLoShelf)
        return {12, 121};
    return {1, 121};
}

IndexRange EqFieldRange(int type, EqField field)
{
    switch (field) {
    case EqField::Frequency: return EqFrequencyRange(type);
    case EqField::Gain: return {0, EqGainMax};
    case EqField::Q: break;
    }
    return {0, EqQMax};
}

bool EqTypeUsesField(int type, EqField field)
{
    switch (type) {
    case EqTypePeaking: return true;
    case EqTypeBandpass:
    case EqTypeNotch: return field != EqField::Gain;
    case EqTypeHiShelf:
    case EqTypeLoShelf: return field != EqField::Q;
    default: return false;
    }
}

EqBand EqBandWithType(const EqBand& band, int newType)
{
    // Off discards every field, so switching to Off and then back to a type starts from
    // NeutralBand's values rather than the old ones.
    if (newType == EqTypeOff)
        return NeutralBand;
    EqBand out = band;
    out.type = static_cast<std::uint8_t>(newType);
    const IndexRange r = EqFrequencyRange(newType);
    // Only the frequency limits depend on the type: a frequency of 5 taken to Lo-Shelf becomes 12,
    // and 115 taken to Hi-Shelf becomes 110.
    out.frequency = static_cast<std::uint8_t>(std::clamp<int>(out.frequency, r.min, r.max));
    out.gain = std::min<std::uint8_t>(out.gain, EqGainMax);
    out.q = std::min<std::uint8_t>(out.q, EqQMax);
    return out;
}

std::uint8_t EqFieldValue(const EqBand& band, EqField field)
{
    switch (field) {
    case EqField::Frequency: return band.frequency;
    case EqField::Gain: return band.gain;
    case EqField::Q: break;
    }
    return band.q;
}

void SetEqFieldValue(EqBand& band, EqField field, int value)
{
    // The value is narrowed to a byte with no range check here; an index from SteppedEqField is
    // already within EqFieldRange.
    const auto v = static_cast<std::uint8_t>(value);
    switch (field) {
    case EqField::Frequency: band.frequency = v; break;
    case EqField::Gain: band.gain = v; break;
    case EqField::Q: band.q = v; break;
    }
}

int SteppedEqField(const EqBand& band, EqField field, int direction)
{
    const IndexRange r = EqFieldRange(band.type, field);
    // The step starts from the shown value, so a stored gain of 60 steps from 48, not from 60.
    return StepClampedIndex(EqFieldValue(EqBandForDisplay(band), field), direction, r.min, r.max);
}

EqBand EqBandForDisplay(const EqBand& band)
{
    EqBand out = band;
    // Off is set only in the shown copy; a frequency of 0 or 122 makes a band Off even when its
    // type is valid.
    if (out.type >= EqTypeCount || out.frequency < 1 || out.frequency > 121)
        out.type = EqTypeOff;
    out.gain = std::min<std::uint8_t>(out.gain, EqGainMax);
    out.q = std::min<std::uint8_t>(out.q, EqQMax);
    return out;
}

bool EqBandInUse(const EqBand& band) { return EqBandForDisplay(band).type != EqTypeOff; }

EqBand EqBandForSending(const EqBand& band)
{
    EqBand out = EqBandForDisplay(band);
    const IndexRange r = EqFrequencyRange(out.type);
    // Display keeps a shelf's frequency anywhere in 1-121, so this clamp is needed: a Hi-Shelf
    // stored at 115 is sent at 110.
    out.frequency = static_cast<std::uint8_t>(std::clamp<int>(out.frequency, r.min, r.max));
    return out;
}

TypedEntryArgs TypedEqField(int type, EqField field)
{
    switch (field) {
    case EqField::Frequency: {
        const IndexRange r = EqFrequencyRange(type);
        return {UnitHz, TableFrequency, r.min, r.max};
    }
    case EqField::Gain: return TypedEqLevel;
    case EqField::Q: break;
    }
    return TypedEqQ;
}

EqFieldText EqFieldTextOf(EqField field)
{
    switch (field) {
    case EqField::Frequency: return {"%sHz", &FrequencyText};
    case EqField::Gain: return {"%sdB", &GainText};
    case EqField::Q: break;
    }
    return {"%s", &QText};
}
