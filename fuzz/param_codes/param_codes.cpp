// Parameter commands: a refused command leaves the record as it was, a taken
// one taken again changes nothing more, and every code and value text the
// builders give for a value in its range is one the device takes.
#include <cctype>

#include "core/kvd/ParamCodes.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool AllDigits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Applies text; when taken, a second apply must change nothing.
bool Apply(ProgramRecord& rec, const std::string& text)
{
    const ProgramRecord before = rec;
    if (!ApplyParamCommand(rec, text)) {
        FUZZ_CHECK(rec == before);
        return false;
    }
    const ProgramRecord once = rec;
    // A command that was taken must be taken again with no further change, meaning applying it is
    // idempotent.
    FUZZ_CHECK(ApplyParamCommand(rec, text));
    FUZZ_CHECK(rec == once);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    ProgramRecord rec;
    in.fill(rec);

    if (mode % 2 == 0) {
        // In even mode, the rest of the input is applied as a raw command to the fuzzed record.
        Apply(rec, in.rest());
        return 0;
    }

    // In odd mode, mode / 2 picks a table entry, wrapping around the table.
    const ParamCodeInfo& info = ParamCodeTable[mode / 2 % ParamCodeCount];
    // Reading signed bytes lets channel and band be negative, so out-of-range indices are tried;
    // the builder may then return an empty code.
    const int channel = static_cast<std::int8_t>(in.byte());
    const int band = static_cast<std::int8_t>(in.byte());
    const bool linked = in.byte() % 2;
    std::uint32_t value = 0;
    // The four bytes are read big-endian; for example, 01 00 00 02 gives 16777218.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | in.byte();

    const std::string code = ParamCodeText(info.code, channel, band, linked);
    if (!code.empty()) {
        FUZZ_CHECK(AllDigits(code));
        // The expected length is 3 digits, plus 1 with a channel, plus 2 with bands; a code with
        // both has 6 digits.
        FUZZ_CHECK(code.size() == 3u + (info.channel != ParamChannel::None ? 1u : 0u) + (info.bandCount ? 2u : 0u));
    }
    std::string valueText;
    bool inRange = false;
    switch (info.format) {
    case ParamValueFormat::Digits3:
    case ParamValueFormat::Digits6:
        // Values wrap into 0..maxValue+1, so maxValue+1 and any values below minValue are also
        // tried; for a maxValue of 100 this covers 0 to 101.
        value %= info.maxValue + 2;
        valueText = ParamValueText(info.code, value);
        inRange = value >= info.minValue && value <= info.maxValue;
        FUZZ_CHECK(!inRange || !valueText.empty());
        break;
    case ParamValueFormat::Digits4: {
        const std::uint32_t links[] = {0, 1001, 2001};
        valueText = ParamValueText(info.code, links[value % 3]);
        inRange = true;
        FUZZ_CHECK(valueText.size() == 4);
        break;
    }
    // EqBand12 and LinkMasks15 leave inRange false, so whether the device accepts those texts is
    // not checked.
    case ParamValueFormat::EqBand12: {
        EqBand b{};
        in.fill(b);
        valueText = EqBandValueText(b);
        FUZZ_CHECK(valueText.size() == 12);
        break;
    }
    case ParamValueFormat::LinkMasks15:
        valueText = OutputLinkValueText(rec);
        FUZZ_CHECK(valueText.size() == 15);
        break;
    }
    FUZZ_CHECK(AllDigits(valueText));
    if (!code.empty() && !valueText.empty()) {
        // In-range values must be accepted; other values only need to keep the invariants that
        // Apply checks.
        const bool taken = Apply(rec, code + valueText);
        if (inRange)
            FUZZ_CHECK(taken);
    }
    return 0;
}
