// Parameter codes of the parameter command "$": which digits follow each
// code, how its value is written and which record field it carries. Every
// sender builds its texts through the builders here, so the fixed widths the
// device relies on are kept in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kvd/ProgramRecord.h"

enum ParamCode {
    ParamSourceMode = 1,
    ParamGeneratorType = 2,
    ParamPinkNoiseLevel = 3,
    ParamSineFrequency = 4,
    ParamSineLevel = 5,
    ParamGeneratorOn = 6,
    ParamInputSelect = 7,
    ParamEqMode = 10,
    ParamGeqLink = 11,
    ParamGeqBandGain = 12,
    ParamGeqLevel = 13,
    ParamGeqOn = 14,
    ParamPeqLink = 20,
    ParamPeqBand = 21,
    ParamPeqFrequency = 22,
    ParamPeqGain = 23,
    ParamPeqQ = 24,
    ParamPeqLevel = 25,
    ParamPeqOn = 26,
    ParamCompOn = 27,
    ParamSideEqBand = 28,
    ParamSideEqFrequency = 29,
    ParamSideEqGain = 30,
    ParamSideEqQ = 31,
    ParamAttack = 32,
    ParamRelease = 33,
    ParamThreshold = 34,
    ParamRatio = 35,
    ParamGainMake = 36,
    ParamCompLinkMode = 37,
    ParamMasterDelay = 38,
    ParamOutputSource = 40,
    ParamHpfType = 41,
    ParamHpfFrequency = 42,
    ParamLpfType = 43,
    ParamLpfFrequency = 44,
    ParamOutputEqBand = 45,
    ParamOutputEqFrequency = 46,
    ParamOutputEqGain = 47,
    ParamOutputEqQ = 48,
    ParamOutputLevel = 49,
    ParamLimiter = 50,
    ParamChannelDelay = 51,
    ParamPhase = 52,
    ParamOutputOn = 53,
    ParamOutputLink = 54,
};

// The digit that follows the three-digit code.
enum class ParamChannel {
    None,      // no channel digit
    EqChannel, // EqChannelCode: "0" both inputs (link on), "1" IN-1, "2" IN-2
    Input,     // "1" IN-1, "2" IN-2
    Output,    // "0" output 1 (A) to "5" output 6 (F)
};

enum class ParamValueFormat {
    Digits3,    // "%03d"
    Digits4,    // "%04d": channel link values "0000", "1001", "2001"
    Digits6,    // "%06d": delays in samples
    EqBand12,   // a whole EqBand: type, frequency, gain, q as four "%03d"
    LinkMasks15 // linkMask of outputs 1-5 as five "%03d"
};

struct ParamCodeInfo {
    ParamCode code;
    const char* name;
    ParamChannel channel;
    int bandCount;            // band digits follow when nonzero: "%02d" of 0 .. bandCount-1
    ParamValueFormat format;
    std::uint32_t minValue;   // range of a single value (Digits3 / Digits6)
    std::uint32_t maxValue;
};

constexpr std::size_t ParamCodeCount = 46;
extern const ParamCodeInfo ParamCodeTable[ParamCodeCount];

// The table row of a code number, or nullptr for a code that is never sent.
const ParamCodeInfo* FindParamCode(int code);

// Band digits "31" of ParamGeqBandGain: all 31 GEQ bands at once.
constexpr int GeqAllBands = 31;

// '0' when the EQ's channel link is on (one command for both inputs),
// else '1' for input 0 and '2' for input 1; '\0' for any other input.
char EqChannelCode(bool linked, int input);

// Code text: the three digits, then the channel digit and band digits the
// code needs. channelOrOutput is the 0-based input or output index; linked
// applies to EqChannel codes only. Empty when an argument the code needs is
// missing or out of range, so no malformed code ever reaches a frame.
std::string ParamCodeText(ParamCode code, int channelOrOutput = -1, int band = -1,
                          bool linked = false);

// Value text of a single-value code ("%03d", "%04d" or "%06d" by code).
// Empty when the code takes a whole band or the link masks, or when the
// value does not fit the width.
std::string ParamValueText(ParamCode code, std::uint32_t value);

// Twelve digits: type, frequency, gain, q.
std::string EqBandValueText(const EqBand& band);

// Fifteen digits: the linkMask of outputs 1 to 5. Output 6's mask follows
// from them, as every member of a group carries the group's mask.
std::string OutputLinkValueText(const ProgramRecord& rec);

// Applies the text after "$" (code, digits, value; without the trailing
// "(" ID "ME") to a record, as the device does. Strict: an unknown code, a
// wrong length, a non-digit, a channel or band out of range, or a value out
// of its range gives false and leaves the record unchanged.
bool ApplyParamCommand(ProgramRecord& rec, const std::string& codeAndValue);
