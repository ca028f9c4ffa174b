// Back-up files (.kvb): only a file without the header fails, leaving the
// data as it was; whatever is read writes out again with nothing left out
// and reads back the same; and any data the tool holds gives a file that
// reads back, every program the writer did not list as left out included.
#include <vector>

#include "backup/kvd/BackupFile.h"
#include "core/kvd/ProgramDataText.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The name and information positions of a text, as the writer writes them.
std::string Blanked(std::string text)
{
    const std::size_t begin = ProgramInfoTextLength - sizeof(ProgramInfo::name) - sizeof(ProgramInfo::info);
    for (std::size_t i = begin; i < ProgramInfoTextLength && i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20)
            text[i] = ' ';
    return text;
}

bool SameData(const BackupData& a, const BackupData& b)
{
    return a.present == b.present && a.text == b.text && a.info == b.info && a.panelLock == b.panelLock
        && a.deviceInfo == b.deviceInfo;
}

// Writes `data`, reads the file back and checks it against what was written.
void WriteAndReadBack(const BackupData& data)
{
    std::vector<int> leftOut;
    const std::string file = BackupFileBytes(data, leftOut);
    FUZZ_CHECK(std::is_sorted(leftOut.begin(), leftOut.end()));
    BackupData read;
    FUZZ_CHECK(ParseBackupFile(file, read));
    for (int n = 0; n <= 50; ++n) {
        const bool left = std::find(leftOut.begin(), leftOut.end(), n) != leftOut.end();
        FUZZ_CHECK(!left || data.present[n]);
        FUZZ_CHECK(read.present[n] == (data.present[n] && !left));
        if (read.present[n])
            FUZZ_CHECK(read.text[n] == Blanked(data.text[n].substr(0, ProgramDataTextLength)));
        else
            FUZZ_CHECK(read.info[n].notUsed == 255);
    }
    FUZZ_CHECK(read.panelLock == (data.panelLock.empty() ? "" : data.panelLock == "E" ? "E" : "D"));
    FUZZ_CHECK(read.deviceInfo.size() <= DeviceInfoCapacity);
    FUZZ_CHECK(read.deviceInfo.find_first_of(std::string("\0\r\n", 3)) == std::string::npos);

    // The written form is settled: writing what was read gives the same file.
    std::vector<int> again;
    FUZZ_CHECK(BackupFileBytes(read, again) == file);
    FUZZ_CHECK(again.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();

    if (mode % 2 == 0) {  // a file
        BackupData sentinel;
        sentinel.present[7] = true;
        sentinel.text[7] = "kept";
        sentinel.panelLock = "D";
        sentinel.deviceInfo = "kept";
        BackupData read = sentinel;
        if (!ParseBackupFile(in.rest(), read)) {
            FUZZ_CHECK(SameData(read, sentinel));
            return 0;
        }
        // Read, write, read gives the device information of the first read.
        BackupData again;
        FUZZ_CHECK(ParseBackupFile(BackupFileBytes(read), again));
        FUZZ_CHECK(again.deviceInfo == read.deviceInfo);
        WriteAndReadBack(read);
        return 0;
    }

    // Data as the tool may hold it: texts from records or raw bytes.
    BackupData d;
    while (!in.empty()) {
        const std::uint8_t what = in.byte();
        const int slot = what % 51;
        switch (what / 51) {
        case 0: {
            ProgramRecord rec;
            in.fill(rec);
            rec.programNo = static_cast<std::uint8_t>(in.byte() % 4 == 0 ? in.byte() : slot);
            d.present[slot] = true;
            d.text[slot] = EncodeProgramDataText(rec);
            break;
        }
        case 1:
            d.present[slot] = in.byte() % 2 == 0;
            d.text[slot] = in.bytes(in.byte() * 8u);
            break;
        case 2:
            d.deviceInfo = in.bytes(in.byte() * 2u);
            break;
        default:
            d.panelLock = in.bytes(in.byte() % 3);
            break;
        }
    }
    WriteAndReadBack(d);
    return 0;
}
