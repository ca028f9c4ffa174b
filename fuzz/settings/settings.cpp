// The old settings file: any content parses without reading past it, gives
// one- or two-digit numbers and a last-file path of one line that fits the
// file dialogs' buffer.
#include "core/kvd/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const LegacySettings s = ParseLegacySettings(content);
    FUZZ_CHECK(s.comPort >= 0 && s.comPort <= 99);
    FUZZ_CHECK(s.idNo >= 0 && s.idNo <= 99);
    FUZZ_CHECK(s.lastFile.size() <= 255);
    FUZZ_CHECK(s.lastFile.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    if (!s.ok)
        FUZZ_CHECK(s.lastFile.empty());
    FUZZ_CHECK(content.find(s.lastFile) != std::string::npos);

    const std::string cut = CutLastFile(content);
    FUZZ_CHECK(cut.size() <= 255 && content.compare(0, cut.size(), cut) == 0);
    return 0;
}
