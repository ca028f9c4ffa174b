// Program data texts and the Q and I replies that carry them: a failing
// decode leaves its output as it was, decode(encode(x)) == x, and the
// payload is the text from the recall-lock field on.
#include <utility>

#include "core/kvd/ProgramDataText.h"
#include "fuzz/FuzzRecord.h"
#include "fuzz/FuzzSupport.h"

namespace {

void RoundTrip(const ProgramRecord& rec)
{
    const std::string text = EncodeProgramDataText(rec);
    FUZZ_CHECK(text.size() == ProgramDataTextLength);
    FUZZ_CHECK(EncodeProgramInfoText(rec) == text.substr(0, ProgramInfoTextLength));
    FUZZ_CHECK(BuildProgramPayload(rec) == text.substr(ProgramDataTextLength - ProgramPayloadLength));
    ProgramRecord back = rec;
    FUZZ_CHECK(DecodeProgramDataText(text.data(), text.size(), back));
    FUZZ_CHECK(back == AsTextKeepsIt(rec));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string bytes = in.rest();

    switch (mode % 3) {
    case 0: {  // a text, whole or the information part
        const ProgramRecord sentinel = SentinelRecord(0xA5);
        ProgramRecord rec = sentinel;
        if (DecodeProgramDataText(bytes.data(), bytes.size(), rec))
            RoundTrip(rec);
        else
            FUZZ_CHECK(rec == sentinel);
        ProgramInfo info = ExtractProgramInfo(sentinel);
        const ProgramInfo before = info;
        if (!DecodeProgramInfoText(bytes.data(), bytes.size(), info))
            FUZZ_CHECK(info == before);
        break;
    }
    case 1: {  // a reply into a slot of the program table
        const int slot = mode / 3 % 51;
        g_programs[slot] = SentinelRecord(0xA5);
        const OffButtonMemory memory = g_offButtonMemory;
        const char letter = bytes.size() > 3 ? bytes[3] : 'Q';
        const ProgramReplyKind kind = JudgeProgramReply(bytes.data(), bytes.size(), letter, 1, slot);
        const int parsed = ParseProgramReply(bytes.data(), bytes.size(), slot);
        // A reply the rule takes as the program always parses.
        FUZZ_CHECK(kind != ProgramReplyKind::Program || parsed == 1);
        if (parsed) {
            RoundTrip(g_programs[slot]);
        } else {
            FUZZ_CHECK(g_programs[slot] == SentinelRecord(0xA5));
            FUZZ_CHECK(g_offButtonMemory == memory);
        }
        break;
    }
    default:  // any record
        RoundTrip(RecordFrom(bytes));
        break;
    }
    return 0;
}
