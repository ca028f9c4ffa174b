// Program data files (.kvd): a failing read leaves the record as it was, and
// what either writer writes reads back as the record it was written from.
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramFile.h"
#include "fuzz/FuzzRecord.h"
#include "fuzz/FuzzSupport.h"

namespace {

void WrittenFilesReadBack(const ProgramRecord& rec)
{
    ProgramRecord back = rec;
    FUZZ_CHECK(ParseProgramFile(ControllerProgramFileBytes(rec), back));
    FUZZ_CHECK(back == AsTextKeepsIt(rec));
    FUZZ_CHECK(ControllerProgramFileBytes(rec).size() == ControllerProgramFileSize);

    const std::string text = EncodeProgramDataText(rec);
    for (const std::string& slot : {text, text + "\n"}) {
        const std::string file = BackupProgramFileBytes(slot);
        FUZZ_CHECK(!file.empty());
        back = rec;
        FUZZ_CHECK(ParseProgramFile(file, back));
        FUZZ_CHECK(back == AsTextKeepsIt(rec));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string bytes = in.rest();

    switch (mode % 3) {
    case 0: {  // a file
        const ProgramRecord sentinel = SentinelRecord(0x5A);
        ProgramRecord rec = sentinel;
        if (ParseProgramFile(bytes, rec))
            WrittenFilesReadBack(rec);
        else
            FUZZ_CHECK(rec == sentinel);
        break;
    }
    case 1: {  // a text slot handed to the back-up tool's writer
        const std::string file = BackupProgramFileBytes(bytes);
        if (!file.empty()) {
            ProgramRecord rec{};
            FUZZ_CHECK(ParseProgramFile(file, rec));
            FUZZ_CHECK(file.substr(file.find('\n') + 1) == bytes.substr(0, ProgramDataTextLength));
        }
        break;
    }
    default:  // any record
        WrittenFilesReadBack(RecordFrom(bytes));
        break;
    }
    return 0;
}
