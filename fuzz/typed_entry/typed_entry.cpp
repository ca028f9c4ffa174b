// Typed entry: any text gives an index within its range, the check and the
// lookup agree, and nothing reads past a text of any length.
#include <iterator>

#include "core/kvd/TypedEntry.h"
#include "fuzz/FuzzSupport.h"

// kind and table are read as signed bytes, so negative unit kinds and table ids reach the code
// under test as well.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int kind = static_cast<std::int8_t>(in.byte());
    const auto table = static_cast<ValueTableId>(static_cast<std::int8_t>(in.byte()));
    // min and max are each built from two input bytes and cut to a signed 16-bit value, so either
    // can be negative and min can exceed max.
    const int min = static_cast<std::int16_t>(in.byte() << 8 | in.byte());
    const int max = static_cast<std::int16_t>(in.byte() << 8 | in.byte());
    const std::string text = in.rest();

    const int valid = ValidateNumberText(text, static_cast<ValueUnitKind>(kind), false);
    FUZZ_CHECK(valid == 0 || valid == 1);
    const int index = ValueTextToIndex(text, table, min, max);
    // The range is checked only for table ids from TableLevel through TableLpfFrequency; a
    // negative max makes the upper bound 0.
    if (table >= TableLevel && table <= TableLpfFrequency)
        FUZZ_CHECK(index >= 0 && index <= std::max(max, 0));

    const TypedEntryArgs presets[] = {
        TypedAttack, TypedRelease, TypedThreshold, TypedRatio, TypedEqFrequency(kind), TypedEqQ,
        TypedEqLevel, TypedLevel, TypedSineLevel, TypedSineFrequency, TypedGeqBandGain, TypedLimiter,
        TypedHpfFrequency, TypedLpfFrequency,
    };
    // The table byte, taken as unsigned and reduced modulo the 14 presets, always picks a preset,
    // even for negative table ids.
    const TypedEntryArgs& args = presets[static_cast<unsigned>(table) % std::size(presets)];
    const std::optional<int> entered = TypedEntryIndex(text, args);
    // A typed entry gives a value exactly when the preset's own unit kind accepts the text.
    FUZZ_CHECK(entered.has_value() == (ValidateNumberText(text, args.kind, false) == 1));
    if (entered)
        FUZZ_CHECK(*entered >= args.min && *entered <= args.max);
    return 0;
}
