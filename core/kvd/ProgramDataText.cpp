/*
 * Converts program records to and from their fixed-length hex text, and judges and parses device
 * replies that carry it. Encoder and Decoder are visitors passed through VisitInfoFields and
 * VisitBodyFields, so both directions walk one field order. Encoding appends two or eight
 * upper-case hex digits per field. Decoding reads through a moving pointer and notes any non-hex
 * character in a flag instead of stopping. Decoders work on a copy and write back only when the
 * whole text was clean. Reply functions check the head "(" ID letter nnn LLLL before decoding the
 * text that follows it.
 */
#include "core/kvd/ProgramDataText.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Encoder and decoder walk the fields through the same two functions, so the
// text order is written down once.
template <class Info, class Visitor>
void VisitInfoFields(Info& r, Visitor& v)
{
    // programNo must stay the first field: ProgramNumberOfText and JudgeProgramReply read the
    // program number from the text's first two characters.
    v.hex2(r.programNo);
    v.hex2(r.notUsed);
    v.hex2(r.recallLock);
    v.hex2(r.overwriteEnable);
    for (auto& led : r.ledState)
        v.hex2(led);
    v.text(r.name, sizeof r.name);
    v.text(r.info, sizeof r.info);
}

template <class Band, class Visitor>
void VisitBand(Band& b, Visitor& v)
{
    v.hex2(b.type);
    v.hex2(b.frequency);
    v.hex2(b.gain);
    v.hex2(b.q);
}

template <class Record, class Visitor>
void VisitBodyFields(Record& r, Visitor& v)
{
    v.hex2(r.sourceMode);
    v.hex2(r.generatorType);
    v.hex2(r.pinkNoiseLevel);
    v.hex2(r.sineFrequency);
    v.hex2(r.sineLevel);
    v.hex2(r.generatorOn);
    for (auto& sel : r.inputSelect)
        v.hex2(sel);
    v.hex2(r.eqMode);
    v.hex2(r.geqLink);
    for (auto& x : r.geqOn)
        v.hex2(x);
    for (auto& band : r.geqGain)
        for (auto& x : band)
            v.hex2(x);
    for (auto& x : r.geqLevel)
        v.hex2(x);
    v.hex2(r.peqLink);
    for (auto& x : r.peqOn)
        v.hex2(x);
    for (auto& band : r.peqBand)
        for (auto& b : band)
            VisitBand(b, v);
    for (auto& x : r.peqLevel)
        v.hex2(x);
    v.hex2(r.compLinkMode);
    for (auto& x : r.compOn)
        v.hex2(x);
    for (auto& b : r.sideEq)
        VisitBand(b, v);
    for (auto& x : r.attack)
        v.hex2(x);
    for (auto& x : r.release)
        v.hex2(x);
    for (auto& x : r.threshold)
        v.hex2(x);
    for (auto& x : r.ratio)
        v.hex2(x);
    for (auto& x : r.gainMake)
        v.hex2(x);
    // 32-bit values take eight digits rather than two, so reordering or retyping a field here
    // changes every later offset.
    for (auto& x : r.masterDelay)
        v.hex8(x);
    for (auto& out : r.output) {
        v.hex2(out.linkMask);
        v.hex2(out.source);
        v.hex2(out.hpfType);
        v.hex2(out.hpfFrequency);
        v.hex2(out.lpfType);
        v.hex2(out.lpfFrequency);
        for (auto& b : out.eq)
            VisitBand(b, v);
        v.hex2(out.level);
        v.hex2(out.limiter);
        v.hex8(out.delay);
        v.hex2(out.phase);
        v.hex2(out.outputOn);
    }
}

constexpr char HexDigits[] = "0123456789ABCDEF";

struct Encoder {
    std::string out;

    void hex2(std::uint8_t value)
    {
        // High nibble first, so 0x3C gives "3C".
        out += HexDigits[value >> 4];
        out += HexDigits[value & 0x0F];
    }
    void hex8(std::uint32_t value)
    {
        // Most significant nibble first, so 0x1234 gives "00001234".
        for (int shift = 28; shift >= 0; shift -= 4)
            out += HexDigits[(value >> shift) & 0x0F];
    }
    void text(const char* chars, std::size_t width)
    {
        // By length, never as a C string: the record holds no terminator.
        std::size_t n = 0;
        while (n < width && chars[n] != '\0')
            ++n;
        out.append(chars, n);
        // Pads with blanks to the full width so the text length stays fixed; "ABC" in a width of 8
        // gives "ABC" and five blanks.
        out.append(width - n, ' ');
    }
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 marks a non-hex character; callers test for it rather than using the value.
    return -1;
}

struct Decoder {
    const char* pos;
    bool ok = true;

    // Reads `digits` hex digits; any other character fails the whole decode.
    std::uint32_t readHex(int digits)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < digits; ++i) {
            const int d = HexValue(pos[i]);
            // Reading carries on after a bad digit, so pos still moves by the full width and the
            // later fields stay aligned; the caller checks ok once at the end.
            if (d < 0)
                ok = false;
            // A bad digit counts as 0 here; the value is discarded anyway because ok is now false.
            value = (value << 4) | static_cast<std::uint32_t>(d < 0 ? 0 : d);
        }
        pos += digits;
        return value;
    }
    void hex2(std::uint8_t& value) { value = static_cast<std::uint8_t>(readHex(2)); }
    void hex8(std::uint32_t& value) { value = readHex(8); }
    void text(char* chars, std::size_t width)
    {
        // Name and information are copied byte for byte with no check, so any character is
        // accepted in them.
        std::memcpy(chars, pos, width);
        pos += width;
    }
};

template <class Target>
bool DecodeInfoInto(const char* text, std::size_t length, Target& out)
{
    if (text == nullptr || length != ProgramInfoTextLength)
        return false;
    // Fields outside the info text keep the values already in out, and out is replaced only after
    // a clean decode.
    Target work = out;
    Decoder d{text};
    VisitInfoFields(work, d);
    if (!d.ok)
        return false;
    out = work;
    return true;
}

// The reply's decimal length field: exactly four digits.
bool ReadLengthField(const char* field, std::size_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        // "1019" gives 1019; any non-digit among the four gives false.
        value = value * 10 + static_cast<std::size_t>(field[i] - '0');
    }
    return true;
}

constexpr std::size_t ReplyHeadLength = 11;  // "(" ID letter nnn LLLL

}  // namespace

std::string EncodeProgramDataText(const ProgramRecord& record)
{
    Encoder e;
    e.out.reserve(ProgramDataTextLength);
    VisitInfoFields(record, e);
    VisitBodyFields(record, e);
    return e.out;
}

std::string EncodeProgramInfoText(const ProgramRecord& record)
{
    Encoder e;
    e.out.reserve(ProgramInfoTextLength);
    VisitInfoFields(record, e);
    return e.out;
}

std::string BuildProgramPayload(const ProgramRecord& record)
{
    // Drops the first 1019 - 1015 = 4 characters, the hex of programNo and notUsed, so the payload
    // starts at recallLock.
    return EncodeProgramDataText(record).substr(ProgramDataTextLength - ProgramPayloadLength);
}

int ProgramNumberOfText(const char* text, std::size_t length)
{
    if (length < 2 || HexValue(text[0]) < 0 || HexValue(text[1]) < 0)
        return -1;
    // "1A" gives 26.
    return HexValue(text[0]) * 16 + HexValue(text[1]);
}

bool DecodeProgramDataText(const char* text, std::size_t length, ProgramRecord& out)
{
    if (text == nullptr || length != ProgramDataTextLength)
        return false;
    ProgramRecord work = out;  // keeps displayMask, which the text lacks
    Decoder d{text};
    VisitInfoFields(work, d);
    VisitBodyFields(work, d);
    if (!d.ok)
        return false;
    out = work;
    return true;
}

bool DecodeProgramInfoText(const char* text, std::size_t length, ProgramRecord& out)
{
    return DecodeInfoInto(text, length, out);
}

bool DecodeProgramInfoText(const char* text, std::size_t length, ProgramInfo& out)
{
    return DecodeInfoInto(text, length, out);
}

ProgramReplyKind JudgeProgramReply(const char* reply, std::size_t length, char letter, int unitId, int programNo)
{
    if (reply == nullptr || (letter != 'Q' && letter != 'I') || unitId < 1 || unitId > 99 || programNo < 0
        || programNo > 50)
        return ProgramReplyKind::Failed;
    char head[24];
    // Error 11, and its two forms for a normal and a special program (16,
    // 17), all say the memory holds no program.
    for (const char* code : {"11", "16", "17"}) {
        // Forms six characters, "(" then two ID digits, 'e' and the error code; unit 5 and code 11
        // give "(05e11".
        std::snprintf(head, sizeof head, "(%02de%s", unitId, code);
        if (length >= 6 && std::memcmp(reply, head, 6) == 0)
            return ProgramReplyKind::NotUsed;
    }
    const bool data = letter == 'Q';
    const std::size_t textLength = data ? ProgramDataTextLength : ProgramInfoTextLength;
    // Unit 5 asked with Q for program 3 expects the 11 characters "(05Q0031019".
    std::snprintf(head, sizeof head, "(%02d%c%03d%04zu", unitId, letter, programNo, textLength);
    if (length < ReplyHeadLength + textLength || std::memcmp(reply, head, ReplyHeadLength) != 0)
        return ProgramReplyKind::Failed;
    const char* text = reply + ReplyHeadLength;
    // A memory's text names its own number; the current program's names
    // the memory it came from.
    if (programNo != 0 && ProgramNumberOfText(text, textLength) != programNo)
        return ProgramReplyKind::Failed;
    bool decodes = false;
    if (data) {
        // Decoding into a scratch record only proves the text is well formed; nothing is stored.
        ProgramRecord scratch{};
        decodes = DecodeProgramDataText(text, textLength, scratch);
    } else {
        ProgramInfo scratch{};
        decodes = DecodeProgramInfoText(text, textLength, scratch);
    }
    return decodes ? ProgramReplyKind::Program : ProgramReplyKind::Failed;
}

int ParseProgramReply(const char* reply, std::size_t replyLength, int slot)
{
    if (reply == nullptr || slot < 0 || slot >= static_cast<int>(std::size(g_programs)))
        return 0;
    if (replyLength < 4)
        return 0;
    ProgramRecord& target = g_programs[slot];
    // The letter sits after "(" and the two ID digits; the ID and the echoed number are not
    // checked here.
    const char letter = reply[3];
    std::size_t claimed = 0;
    // The length field starts at index 7, after the three-digit program number.
    if (replyLength < ReplyHeadLength || !ReadLengthField(reply + 7, claimed))
        return 0;
    const char* text = reply + ReplyHeadLength;

    // The claimed length must match the letter's text; Q with 297, for example, falls through to
    // 0.
    if (letter == 'Q' && claimed == ProgramDataTextLength) {
        if (replyLength < ReplyHeadLength + ProgramDataTextLength
            || !DecodeProgramDataText(text, ProgramDataTextLength, target))
            return 0;
        // Runs only after a successful decode, so a failed reply leaves the off-button memory
        // alone.
        ResetOffButtonMemory();
        return 1;
    }
    if (letter == 'I' && claimed == ProgramInfoTextLength) {
        if (replyLength < ReplyHeadLength + ProgramInfoTextLength
            || !DecodeProgramInfoText(text, ProgramInfoTextLength, target))
            return 0;
        return 1;
    }
    return 0;
}

int ParseProgramInfoReply(const char* reply, std::size_t replyLength, int programNo, ProgramInfo& entry)
{
    if (reply == nullptr || replyLength < 4 || programNo < 0 || programNo > 50)
        return 0;
    const char letter = reply[3];
    std::size_t claimed = 0;
    if (replyLength < ReplyHeadLength || !ReadLengthField(reply + 7, claimed))
        return 0;
    // The echoed number must be the one asked for.
    char number[8];
    std::snprintf(number, sizeof number, "%03d", programNo);
    // Compares the three echoed digits at index 4; program 7 must echo "007".
    if (std::memcmp(reply + 4, number, 3) != 0)
        return 0;
    const char* text = reply + ReplyHeadLength;
    if (letter == 'Q' && claimed == ProgramDataTextLength) {
        // A Q reply's whole text is decoded only as a check; its leading info fields are then read
        // into entry below.
        ProgramRecord scratch{};
        if (replyLength < ReplyHeadLength + ProgramDataTextLength
            || !DecodeProgramDataText(text, ProgramDataTextLength, scratch))
            return 0;
    } else if (!(letter == 'I' && claimed == ProgramInfoTextLength)
               || replyLength < ReplyHeadLength + ProgramInfoTextLength) {
        return 0;
    }
    // Both letters end here: the info fields open either text, so the first 297 characters decode
    // the same way.
    return DecodeProgramInfoText(text, ProgramInfoTextLength, entry) ? 1 : 0;
}
