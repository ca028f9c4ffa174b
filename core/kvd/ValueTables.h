#pragma once

// The value tables. Every stored parameter that is not a flag, a mask or a
// delay is an index into one of them. The texts carry their own blanks and
// are shown as they are (a view appends the unit). The tables are constant
// data; read them through the accessors below, which clamp the index, since
// record bytes come from files and devices unchecked.

// Which table a typed entry is searched in (values as the pages pass them).
enum ValueTableId : int {
    TableLevel = 1,
    TableGeqBand = 2,
    TableFrequency = 3,
    TableQ = 4,
    TableGain = 5,
    TableAttack = 6,
    TableRelease = 7,
    TableThreshold = 8,
    TableRatio = 9,
    TableLimiter = 10,
    TableHpfFrequency = 11,
    TableLpfFrequency = 12,
};

// Text tables: [entries][characters per entry including the terminator].
extern const char FrequencyTexts[123][7];   // 0 and 122 " Off  "
extern const char GainTexts[49][6];
extern const char QTexts[73][13];
extern const char LevelTexts[242][6];       // 0 "-Inf "
extern const char GeqBandTexts[31][7];
extern const char AttackTexts[61][6];       // msec
extern const char ReleaseTexts[49][6];      // msec
extern const char ThresholdTexts[97][6];    // dBFS, falling
extern const char RatioTexts[101][7];       // 100 " Inf:1"
extern const char LimiterTexts[54][6];      // 0 " Off ", dBFS, falling
extern const char FilterTypeTexts[12][21];
extern const char EqTypeTexts[6][10];
extern const char SourceTexts[3][5];

// Numbers behind the texts, for the response computation.
extern const double FrequencyValues[123];   // Hz
extern const double GainValues[49];         // dB
extern const double QValues[73];

// Clamped reads: an index below 0 reads entry 0, one past the end the last.
const char* FrequencyText(int index);
const char* GainText(int index);
const char* QText(int index);
const char* LevelText(int index);
const char* GeqBandText(int index);
const char* AttackText(int index);
const char* ReleaseText(int index);
const char* ThresholdText(int index);
const char* RatioText(int index);
const char* LimiterText(int index);
const char* FilterTypeText(int index);
const char* EqTypeText(int index);
const char* SourceText(int index);
double FrequencyValue(int index);
double GainValue(int index);
double QValue(int index);

// The text table behind a ValueTableId, clamped; "" for an unknown id.
const char* TableText(ValueTableId table, int index);

// A spin step of a table index: direction > 0 raises it by one, otherwise
// it is lowered by one when above 0; the result is then clamped to min..max
// (max below min counts as min).
int StepClampedIndex(int current, int direction, int min, int max);
