/*
 * Builds and parses parameter commands: three code digits, a channel digit for codes that have
 * one, two band digits for codes with bands, then the value in the code's fixed width.
 * ParamCodeTable gives each code its channel kind, band count, format and limits. ParamCodeText
 * and the value-text functions assemble outgoing parts from it, and ApplyParamCommand checks an
 * incoming command against the same table before writing it into a ProgramRecord. Whole EQ bands
 * and output link masks have their own readers and checks.
 */
#include "core/kvd/ParamCodes.h"

#include <cstdio>
#include <vector>

namespace {

using C = ParamChannel;
using F = ParamValueFormat;

// Upper limit of the two delay codes, master and channel, the only six-digit values.
constexpr std::uint32_t MaxDelay = 131071;

} // namespace

// Each entry gives the code, name, channel kind, band count (0 for none), value format, and the
// minimum and maximum that ApplyParamCommand checks for Digits3 and Digits6 values. Digits4 link
// values are checked against 0, 1001 and 2001 instead, and the EqBand12 and LinkMasks15 entries
// carry 0, 0 because ReadEqBand and ReadLinkMasks hold their own limits.
const ParamCodeInfo ParamCodeTable[ParamCodeCount] = {
    {ParamSourceMode, "ParamSourceMode", C::None, 0, F::Digits3, 0, 1},
    {ParamGeneratorType, "ParamGeneratorType", C::None, 0, F::Digits3, 0, 1},
    {ParamPinkNoiseLevel, "ParamPinkNoiseLevel", C::None, 0, F::Digits3, 0, 205},
    {ParamSineFrequency, "ParamSineFrequency", C::None, 0, F::Digits3, 1, 121},
    {ParamSineLevel, "ParamSineLevel", C::None, 0, F::Digits3, 0, 181},
    {ParamGeneratorOn, "ParamGeneratorOn", C::None, 0, F::Digits3, 0, 1},
    {ParamInputSelect, "ParamInputSelect", C::None, 0, F::Digits3, 0, 4},
    {ParamEqMode, "ParamEqMode", C::None, 0, F::Digits3, 0, 1},
    {ParamGeqLink, "ParamGeqLink", C::None, 0, F::Digits4, 0, 2001},
    {ParamGeqBandGain, "ParamGeqBandGain", C::EqChannel, 31, F::Digits3, 0, 48},
    {ParamGeqLevel, "ParamGeqLevel", C::EqChannel, 0, F::Digits3, 0, 205},
    {ParamGeqOn, "ParamGeqOn", C::EqChannel, 0, F::Digits3, 0, 1},
    {ParamPeqLink, "ParamPeqLink", C::None, 0, F::Digits4, 0, 2001},
    {ParamPeqBand, "ParamPeqBand", C::EqChannel, 11, F::EqBand12, 0, 0},
    {ParamPeqFrequency, "ParamPeqFrequency", C::EqChannel, 11, F::Digits3, 1, 121},
    {ParamPeqGain, "ParamPeqGain", C::EqChannel, 11, F::Digits3, 0, 48},
    {ParamPeqQ, "ParamPeqQ", C::EqChannel, 11, F::Digits3, 0, 72},
    {ParamPeqLevel, "ParamPeqLevel", C::EqChannel, 0, F::Digits3, 0, 205},
    {ParamPeqOn, "ParamPeqOn", C::EqChannel, 0, F::Digits3, 0, 1},
    {ParamCompOn, "ParamCompOn", C::Input, 0, F::Digits3, 0, 1},
    {ParamSideEqBand, "ParamSideEqBand", C::Input, 0, F::EqBand12, 0, 0},
    {ParamSideEqFrequency, "ParamSideEqFrequency", C::Input, 0, F::Digits3, 1, 121},
    {ParamSideEqGain, "ParamSideEqGain", C::Input, 0, F::Digits3, 0, 48},
    {ParamSideEqQ, "ParamSideEqQ", C::Input, 0, F::Digits3, 0, 72},
    {ParamAttack, "ParamAttack", C::Input, 0, F::Digits3, 0, 60},
    {ParamRelease, "ParamRelease", C::Input, 0, F::Digits3, 0, 48},
    {ParamThreshold, "ParamThreshold", C::Input, 0, F::Digits3, 0, 96},
    {ParamRatio, "ParamRatio", C::Input, 0, F::Digits3, 0, 100},
    {ParamGainMake, "ParamGainMake", C::Input, 0, F::Digits3, 0, 241},
    {ParamCompLinkMode, "ParamCompLinkMode", C::None, 0, F::Digits3, 0, 3},
    {ParamMasterDelay, "ParamMasterDelay", C::Input, 0, F::Digits6, 0, MaxDelay},
    {ParamOutputSource, "ParamOutputSource", C::Output, 0, F::Digits3, 0, 2},
    {ParamHpfType, "ParamHpfType", C::Output, 0, F::Digits3, 0, 11},
    {ParamHpfFrequency, "ParamHpfFrequency", C::Output, 0, F::Digits3, 0, 121},
    {ParamLpfType, "ParamLpfType", C::Output, 0, F::Digits3, 0, 11},
    {ParamLpfFrequency, "ParamLpfFrequency", C::Output, 0, F::Digits3, 1, 122},
    {ParamOutputEqBand, "ParamOutputEqBand", C::Output, 3, F::EqBand12, 0, 0},
    {ParamOutputEqFrequency, "ParamOutputEqFrequency", C::Output, 3, F::Digits3, 1, 121},
    {ParamOutputEqGain, "ParamOutputEqGain", C::Output, 3, F::Digits3, 0, 48},
    {ParamOutputEqQ, "ParamOutputEqQ", C::Output, 3, F::Digits3, 0, 72},
    {ParamOutputLevel, "ParamOutputLevel", C::Output, 0, F::Digits3, 0, 205},
    {ParamLimiter, "ParamLimiter", C::Output, 0, F::Digits3, 0, 53},
    {ParamChannelDelay, "ParamChannelDelay", C::Output, 0, F::Digits6, 0, MaxDelay},
    {ParamPhase, "ParamPhase", C::Output, 0, F::Digits3, 0, 1},
    {ParamOutputOn, "ParamOutputOn", C::Output, 0, F::Digits3, 0, 1},
    {ParamOutputLink, "ParamOutputLink", C::None, 0, F::LinkMasks15, 0, 0},
};

namespace {

// The number of characters the value takes after the code, channel and band digits;
// ApplyParamCommand requires exactly this many.
int ValueWidth(ParamValueFormat f)
{
    switch (f) {
    case F::Digits3: return 3;
    case F::Digits4: return 4;
    case F::Digits6: return 6;
    case F::EqBand12: return 12;
    case F::LinkMasks15: return 15;
    }
    return 0;
}

std::string Digits(std::uint32_t value, int width)
{
    char buf[16];
    // Zero-padded to width but never cut: Digits(7, 3) is "007", while Digits(1234, 3) is "1234",
    // which ParamValueText checks for. The 16-byte buffer holds the ten digits of any 32-bit
    // value.
    std::snprintf(buf, sizeof buf, "%0*u", width, static_cast<unsigned>(value));
    return buf;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `width` decimal digits at `pos`.
bool ReadDigits(const std::string& s, std::size_t pos, int width, std::uint32_t& value)
{
    // The bounds check comes first so the loop never reads past the string; on any failure value
    // is left as it was.
    if (pos + width > s.size())
        return false;
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        const char c = s[pos + i];
        if (!IsDigit(c))
            return false;
        // At most six digits are read, so v stays far below the 32-bit limit.
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    value = v;
    return true;
}

// Ranges of the four parts of a whole band: type, frequency, gain, q.
bool ReadEqBand(const std::string& s, std::size_t pos, EqBand& band)
{
    // Limits for type, frequency, gain and q in that order: "002050024036" reads as type 2,
    // frequency 50, gain 24, q 36, while a frequency of 000 fails.
    static constexpr std::uint32_t Max[4] = {5, 121, 48, 72};
    static constexpr std::uint32_t Min[4] = {0, 1, 0, 0};
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        if (!ReadDigits(s, pos + 3 * i, 3, v[i]) || v[i] < Min[i] || v[i] > Max[i])
            return false;
    // band is written only after all four parts pass.
    band = EqBand{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                  static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
    return true;
}

// Output link masks: five groups' masks, each with its own bit, forming
// consistent groups. Output 6's mask is the mask of the group that holds
// it, or its own bit alone.
bool ReadLinkMasks(const std::string& s, std::size_t pos, std::uint8_t (&masks)[6])
{
    for (int k = 0; k < 5; ++k) {
        std::uint32_t v;
        // Each of outputs A to E must name itself: A's value needs bit 0x20, so "016" (0x10) fails
        // for A.
        if (!ReadDigits(s, pos + 3 * k, 3, v) || v > 0x3F || !(v & (0x20u >> k)))
            return false;
        masks[k] = static_cast<std::uint8_t>(v);
    }
    // F's mask is not sent; F starts alone and takes the mask of a group that names it.
    masks[5] = 0x01;
    for (int k = 0; k < 5; ++k) {
        // Every member among A to E that k's mask names must carry the very same mask, so A at 048
        // (A and B) requires B at 048 too.
        for (int j = 0; j < 5; ++j)
            if ((masks[k] & (0x20 >> j)) && masks[j] != masks[k])
                return false;
        if (masks[k] & 0x01) {
            // A claimed mask also holds its owner's own bit, so it never equals 0x01; 0x01 thus
            // marks F as unclaimed, and a second, different group naming F is refused.
            if (masks[5] != 0x01 && masks[5] != masks[k])
                return false;
            masks[5] = masks[k];
        }
    }
    return true;
}

} // namespace

const ParamCodeInfo* FindParamCode(int code)
{
    // A linear scan of the table; a code the table lacks gives nullptr, which the callers here
    // turn into an empty text or false.
    for (const ParamCodeInfo& info : ParamCodeTable)
        if (info.code == code)
            return &info;
    return nullptr;
}

// Linked gives '0', which addresses both inputs whatever input says; '\0' marks an input other
// than 0 or 1.
char EqChannelCode(bool linked, int input)
{
    if (linked)
        return '0';
    if (input == 0)
        return '1';
    if (input == 1)
        return '2';
    return '\0';
}

std::string ParamCodeText(ParamCode code, int channelOrOutput, int band, bool linked)
{
    const ParamCodeInfo* info = FindParamCode(code);
    if (!info)
        return {};
    std::string text = Digits(static_cast<std::uint32_t>(code), 3);
    switch (info->channel) {
    case C::None:
        break;
    case C::EqChannel: {
        const char c = EqChannelCode(linked, channelOrOutput);
        if (c == '\0')
            return {};
        text += c;
        break;
    }
    case C::Input:
        if (channelOrOutput < 0 || channelOrOutput > 1)
            return {};
        // Inputs are written 1-based ('1', '2'), outputs 0-based ('0' to '5').
        text += static_cast<char>('1' + channelOrOutput);
        break;
    case C::Output:
        if (channelOrOutput < 0 || channelOrOutput > 5)
            return {};
        text += static_cast<char>('0' + channelOrOutput);
        break;
    }
    if (info->bandCount > 0) {
        // GeqAllBands is accepted only for ParamGeqBandGain; any other band must lie below the
        // code's band count, for example 0-2 for the output EQ.
        const bool allBands = code == ParamGeqBandGain && band == GeqAllBands;
        if (!allBands && (band < 0 || band >= info->bandCount))
            return {};
        text += Digits(static_cast<std::uint32_t>(band), 2);
    }
    return text;
}

std::string ParamValueText(ParamCode code, std::uint32_t value)
{
    const ParamCodeInfo* info = FindParamCode(code);
    if (!info)
        return {};
    int width = 0;
    switch (info->format) {
    case F::Digits3: width = 3; break;
    case F::Digits4: width = 4; break;
    case F::Digits6: width = 6; break;
    // Whole bands and link masks are built by EqBandValueText and OutputLinkValueText, so these
    // formats return empty here.
    case F::EqBand12:
    case F::LinkMasks15:
        return {};
    }
    std::string text = Digits(value, width);
    // Only the width is checked, not the limits: 1000 for a three-digit code gives "1000" and is
    // refused.
    if (text.size() != static_cast<std::size_t>(width))
        return {};
    return text;
}

std::string EqBandValueText(const EqBand& band)
{
    // Each byte fits in three digits, so the text always has 12 characters, the width ReadEqBand
    // reads.
    return Digits(band.type, 3) + Digits(band.frequency, 3) + Digits(band.gain, 3) +
           Digits(band.q, 3);
}

std::string OutputLinkValueText(const ProgramRecord& rec)
{
    std::string text;
    // Only A to E are written; ReadLinkMasks derives F's mask from them.
    for (int k = 0; k < 5; ++k)
        text += Digits(rec.output[k].linkMask, 3);
    return text;
}

// Every part is checked before anything is written, so a rejected command returns false and leaves
// rec unchanged.
bool ApplyParamCommand(ProgramRecord& rec, const std::string& s)
{
    std::uint32_t number;
    if (!ReadDigits(s, 0, 3, number))
        return false;
    const ParamCodeInfo* info = FindParamCode(static_cast<int>(number));
    if (!info)
        return false;
    std::size_t pos = 3;

    // Channel digit: the inputs or the output it names.
    std::vector<int> inputs;
    int out = -1;
    if (info->channel != C::None) {
        if (pos >= s.size())
            return false;
        const char c = s[pos++];
        switch (info->channel) {
        case C::EqChannel:
            // '0' names both inputs, as EqChannelCode writes it for a linked EQ.
            if (c == '0')
                inputs = {0, 1};
            else if (c == '1' || c == '2')
                inputs = {c - '1'};
            else
                return false;
            break;
        case C::Input:
            if (c != '1' && c != '2')
                return false;
            inputs = {c - '1'};
            break;
        case C::Output:
            if (c < '0' || c > '5')
                return false;
            out = c - '0';
            break;
        case C::None:
            break;
        }
    }

    // Band digits: the bands it names.
    std::vector<int> bands;
    if (info->bandCount > 0) {
        std::uint32_t b;
        if (!ReadDigits(s, pos, 2, b))
            return false;
        pos += 2;
        // The all-bands number expands to every one of the 31 GEQ bands.
        if (info->code == ParamGeqBandGain && b == GeqAllBands) {
            for (int i = 0; i < 31; ++i)
                bands.push_back(i);
        } else if (b < static_cast<std::uint32_t>(info->bandCount)) {
            bands.push_back(static_cast<int>(b));
        } else {
            return false;
        }
    }

    // The value, of exactly the code's width.
    const int width = ValueWidth(info->format);
    // The length must match exactly, so a trailing character or a short value is refused.
    if (s.size() != pos + static_cast<std::size_t>(width))
        return false;
    std::uint32_t value = 0;
    EqBand band{};
    std::uint8_t masks[6] = {};
    switch (info->format) {
    case F::Digits3:
    case F::Digits6:
        if (!ReadDigits(s, pos, width, value) || value < info->minValue || value > info->maxValue)
            return false;
        break;
    case F::Digits4:
        // Link values: 0 unlinks, while 1001 and 2001 link and choose which input's values are
        // kept.
        if (!ReadDigits(s, pos, width, value) || (value != 0 && value != 1001 && value != 2001))
            return false;
        break;
    case F::EqBand12:
        if (!ReadEqBand(s, pos, band))
            return false;
        break;
    case F::LinkMasks15:
        if (!ReadLinkMasks(s, pos, masks))
            return false;
        break;
    }

    // Narrowed for the byte fields; every three-digit maximum in the table is below 256, and the
    // two delays use value in full.
    const auto v8 = static_cast<std::uint8_t>(value);
    ProgramRecord& r = rec;
    switch (info->code) {
    case ParamSourceMode: r.sourceMode = v8; break;
    case ParamGeneratorType: r.generatorType = v8; break;
    case ParamPinkNoiseLevel: r.pinkNoiseLevel = v8; break;
    case ParamSineFrequency: r.sineFrequency = v8; break;
    case ParamSineLevel: r.sineLevel = v8; break;
    case ParamGeneratorOn: r.generatorOn = v8; break;
    case ParamInputSelect: r.inputSelect[0] = v8; break;
    case ParamEqMode: r.eqMode = v8; break;
    case ParamGeqLink:
        // Any accepted nonzero value stores 1; 1001 copies input 0's values onto input 1, and 2001
        // copies input 1's onto input 0.
        r.geqLink = value == 0 ? 0 : 1;
        if (value != 0) {
            // Link on: the kept input's values go to the other input.
            const int from = value == 1001 ? 0 : 1, to = 1 - from;
            for (auto& g : r.geqGain)
                g[to] = g[from];
            r.geqLevel[to] = r.geqLevel[from];
            r.geqOn[to] = r.geqOn[from];
        }
        break;
    case ParamPeqLink:
        r.peqLink = value == 0 ? 0 : 1;
        if (value != 0) {
            const int from = value == 1001 ? 0 : 1, to = 1 - from;
            r.peqOn[to] = r.peqOn[from];
            r.peqLevel[to] = r.peqLevel[from];
            for (auto& b : r.peqBand)
                b[to] = b[from];
        }
        break;
    case ParamGeqBandGain:
        // With the all-bands number and channel '0', this writes all 31 bands of both inputs.
        for (int i : inputs)
            for (int b : bands)
                r.geqGain[b][i] = v8;
        break;
    case ParamGeqLevel: for (int i : inputs) r.geqLevel[i] = v8; break;
    case ParamGeqOn: for (int i : inputs) r.geqOn[i] = v8; break;
    // bands holds a single entry here, since only GEQ band gain can expand to all bands.
    case ParamPeqBand: for (int i : inputs) r.peqBand[bands[0]][i] = band; break;
    case ParamPeqFrequency: for (int i : inputs) r.peqBand[bands[0]][i].frequency = v8; break;
    case ParamPeqGain: for (int i : inputs) r.peqBand[bands[0]][i].gain = v8; break;
    case ParamPeqQ: for (int i : inputs) r.peqBand[bands[0]][i].q = v8; break;
    case ParamPeqLevel: for (int i : inputs) r.peqLevel[i] = v8; break;
    case ParamPeqOn: for (int i : inputs) r.peqOn[i] = v8; break;
    case ParamCompOn: r.compOn[inputs[0]] = v8; break;
    case ParamSideEqBand: r.sideEq[inputs[0]] = band; break;
    case ParamSideEqFrequency: r.sideEq[inputs[0]].frequency = v8; break;
    case ParamSideEqGain: r.sideEq[inputs[0]].gain = v8; break;
    case ParamSideEqQ: r.sideEq[inputs[0]].q = v8; break;
    case ParamAttack: r.attack[inputs[0]] = v8; break;
    case ParamRelease: r.release[inputs[0]] = v8; break;
    case ParamThreshold: r.threshold[inputs[0]] = v8; break;
    case ParamRatio: r.ratio[inputs[0]] = v8; break;
    case ParamGainMake: r.gainMake[inputs[0]] = v8; break;
    case ParamCompLinkMode: r.compLinkMode = v8; break;
    case ParamMasterDelay: r.masterDelay[inputs[0]] = value; break;
    case ParamOutputSource: r.output[out].source = v8; break;
    case ParamHpfType: r.output[out].hpfType = v8; break;
    case ParamHpfFrequency: r.output[out].hpfFrequency = v8; break;
    case ParamLpfType: r.output[out].lpfType = v8; break;
    case ParamLpfFrequency: r.output[out].lpfFrequency = v8; break;
    case ParamOutputEqBand: r.output[out].eq[bands[0]] = band; break;
    case ParamOutputEqFrequency: r.output[out].eq[bands[0]].frequency = v8; break;
    case ParamOutputEqGain: r.output[out].eq[bands[0]].gain = v8; break;
    case ParamOutputEqQ: r.output[out].eq[bands[0]].q = v8; break;
    case ParamOutputLevel: r.output[out].level = v8; break;
    case ParamLimiter: r.output[out].limiter = v8; break;
    case ParamChannelDelay: r.output[out].delay = value; break;
    case ParamPhase: r.output[out].phase = v8; break;
    case ParamOutputOn: r.output[out].outputOn = v8; break;
    case ParamOutputLink:
        // All six masks, including F's derived one, replace the record's.
        for (int k = 0; k < 6; ++k)
            r.output[k].linkMask = masks[k];
        break;
    }
    return true;
}
