// Profile writes on any file: a refused write leaves the file as it was, a
// written value reads back, every other line keeps its bytes (a last line
// may gain its LF), and writing the same value again changes nothing.
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Profile.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Line {
    std::string text, end;
};

std::vector<Line> Lines(const std::string& s)
{
    std::vector<Line> lines;
    for (std::size_t start = 0; start < s.size();) {
        std::size_t lf = s.find('\n', start);
        const std::size_t next = lf == std::string::npos ? s.size() : lf + 1;
        std::size_t end = lf == std::string::npos ? s.size() : lf;
        if (end > start && s[end - 1] == '\r')
            --end;
        lines.push_back({s.substr(start, end - start), s.substr(end, next - end)});
        start = next;
    }
    return lines;
}

std::string Trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The new file is the old one with at most one line changed and at most
// two added (a new section), the old last line perhaps given its LF.
bool OnlyTheEntryChanged(const std::vector<Line>& before, const std::vector<Line>& after)
{
    auto same = [&](std::size_t i, const Line& l) {
        const bool last = i + 1 == before.size();
        return l.text == before[i].text && (l.end == before[i].end || (last && l.end == before[i].end + "\n"));
    };
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && same(prefix, after[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < shorter
           && same(before.size() - 1 - suffix, after[after.size() - 1 - suffix]))
        ++suffix;
    return before.size() - prefix - suffix <= 1 && after.size() - prefix - suffix <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/a480-fuzz-profile-" + std::to_string(::getpid()) + ".ini";
    }();

    FuzzInput in(data, size);
    const std::string section = in.piece();
    const std::string key = in.piece();
    const std::string value = in.piece();
    const std::string content = in.rest();
    WriteAll(path, content);

    platform::ProfileFile profile(path);
    if (!profile.WriteString(section, key, value)) {
        FUZZ_CHECK(ReadAll(path) == content);
        ::unlink(path.c_str());
        return 0;
    }
    const std::string written = ReadAll(path);
    FUZZ_CHECK(profile.GetString(section, key, "\x01missing") == Trim(value));
    FUZZ_CHECK(OnlyTheEntryChanged(Lines(content), Lines(written)));
    FUZZ_CHECK(profile.WriteString(section, key, value));
    FUZZ_CHECK(ReadAll(path) == written);
    ::unlink(path.c_str());
    return 0;
}
