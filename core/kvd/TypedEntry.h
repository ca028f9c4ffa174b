#pragma once

#include <optional>
#include <string_view>

#include "core/kvd/ValueTables.h"

// Typed entry: a value the user types into an edit becomes a table index.
// The caller checks the text with ValidateNumberText and, only when that
// returned 1, looks the index up with ValueTextToIndex. Texts may be of any
// length; numbers are read with '.' as the decimal point whatever the locale.

// What a typed text may consist of: its characters, unit suffix and word.
// Any other value behaves as UnitNumber.
enum ValueUnitKind : int {
    UnitNumber = 0,   // -0123456789.
    UnitDbfs = 1,     // -0123456789. "dbfs"
    UnitDb = 2,       // -0123456789. "db"
    UnitHz = 3,       // 0123456789.  "khz", "hz", "k"
    UnitMsec = 4,     // 0123456789.  "msec"
    UnitRatio = 5,    // 0123456789.  ":1", or "inf"
    UnitQ = 6,        // -0123456789.()
    UnitDbfsOff = 7,  // as UnitDbfs, or "off"
    UnitHzOff = 8,    // as UnitHz, or "off"
    UnitDbfsInf = 9,  // as UnitDbfs, or "-inf"
    UnitDbInf = 10,   // as UnitDb, or "-inf"
};

// 1 when the text is acceptable for its kind, else 0. Blanks are ignored
// and case does not matter. A failure other than an empty text calls the
// number message handler when showMessage is set.
int ValidateNumberText(std::string_view text, ValueUnitKind kind, bool showMessage);

// The index within min..max (min raised to 0, max cut to the table's last
// index) of the entry nearest to the typed value; a tie goes to the lower
// index. A value short of the range's first numeric entry gives min, one
// beyond its last gives max. "off" gives 0 (122 for TableLpfFrequency),
// "-inf..." min and "inf..." max. For min >= max the result is max.
int ValueTextToIndex(std::string_view text, ValueTableId tableId, int min, int max);

// Shows "Please enter a number." for ValidateNumberText(..., true); the
// library has no windows of its own. Null (the default) shows nothing.
using NumberMessageHandler = void (*)(const char* text);
void SetNumberMessageHandler(NumberMessageHandler handler);

// The arguments of each typed entry: the kind for the check, the table and
// the index range for the search.
struct TypedEntryArgs {
    ValueUnitKind kind;
    ValueTableId table;
    int min;
    int max;
};

// Compressor.
inline constexpr TypedEntryArgs TypedAttack{UnitMsec, TableAttack, 0, 60};
inline constexpr TypedEntryArgs TypedRelease{UnitMsec, TableRelease, 0, 48};
inline constexpr TypedEntryArgs TypedThreshold{UnitDbfs, TableThreshold, 0, 96};
inline constexpr TypedEntryArgs TypedRatio{UnitRatio, TableRatio, 0, 100};
// Side EQ, PEQ band and output EQ; the frequency range depends on the type.
TypedEntryArgs TypedEqFrequency(int eqType);
inline constexpr TypedEntryArgs TypedEqQ{UnitQ, TableQ, 0, 72};
inline constexpr TypedEntryArgs TypedEqLevel{UnitDb, TableGain, 0, 48};
// Gain make, GEQ level, PEQ level, pink noise level and output level.
inline constexpr TypedEntryArgs TypedLevel{UnitDbInf, TableLevel, 0, 205};
// Input page generator.
inline constexpr TypedEntryArgs TypedSineLevel{UnitDbfsInf, TableLevel, 0, 181};
inline constexpr TypedEntryArgs TypedSineFrequency{UnitHz, TableFrequency, 1, 121};
// GEQ band gain.
inline constexpr TypedEntryArgs TypedGeqBandGain{UnitNumber, TableGain, 0, 48};
// Output page.
inline constexpr TypedEntryArgs TypedLimiter{UnitDbfsOff, TableLimiter, 0, 53};
inline constexpr TypedEntryArgs TypedHpfFrequency{UnitHzOff, TableHpfFrequency, 0, 121};
inline constexpr TypedEntryArgs TypedLpfFrequency{UnitHzOff, TableLpfFrequency, 1, 122};

// Both steps in their order: the index, or nothing when the check fails
// (no message; the caller reports it).
std::optional<int> TypedEntryIndex(std::string_view text, const TypedEntryArgs& args);
