#include "platform/Profile.h"

#include "platform/Paths.h"

#include "core/kvd/ProgramFile.h"

#include <climits>
#include <optional>
#include <vector>

namespace platform {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// "[name]" (a missing ']' takes the rest of the line).
bool SectionLine(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] != '[')
        return false;
    const size_t close = t.find(']');
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// "key=value"; comments (';') and lines without '=' are no keys.
bool KeyLine(const std::string& line, std::string& key, std::string& value)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return !key.empty();
}

enum class ReadResult { Ok, Missing, Failed };

// A line of the file and the end it had there ("\r\n", "\n", or nothing
// on a last line), so a write gives back every line it does not change
// byte for byte.
struct Line {
    std::string text;
    std::string end;
};

// Far above any settings file.
constexpr size_t ProfileReadLimit = 1 << 20;

ReadResult ReadLines(const std::string& path, std::vector<Line>& lines)
{
    lines.clear();
    std::string content;
    switch (ReadWholeFile(path, content, ProfileReadLimit)) {
    case FileReadResult::Read: break;
    case FileReadResult::Missing: return ReadResult::Missing;
    default: return ReadResult::Failed;
    }

    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        const size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos)
            end = content.size();
        if (end > start && content[end - 1] == '\r')
            --end;
        lines.push_back({content.substr(start, end - start), content.substr(end, next - end)});
        start = next;
    }
    return ReadResult::Ok;
}

struct Location {
    std::optional<size_t> keyLine;      // the first line holding the key
    std::optional<size_t> sectionLine;  // the first header of the section
    size_t insertAt = 0;                // after its last key (or its header)
    std::string key;                    // as the file spells it
    std::string value;
};

Location Find(const std::vector<Line>& lines, const std::string& section, const std::string& key)
{
    Location at;
    bool inSection = false;
    bool inFirstSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (SectionLine(lines[i].text, name)) {
            inSection = SameName(name, section);
            inFirstSection = inSection && !at.sectionLine;
            if (inFirstSection) {
                at.sectionLine = i;
                at.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        std::string k, v;
        if (!KeyLine(lines[i].text, k, v))
            continue;
        if (inFirstSection)
            at.insertAt = i + 1;
        if (!at.keyLine && SameName(k, key)) {
            at.keyLine = i;
            at.key = k;
            at.value = v;
        }
    }
    return at;
}

bool BreaksLine(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string& ApplicationProfileName()
{
    static std::string name;
    return name;
}

} // namespace

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path)) {}

std::string ProfileFile::GetString(const std::string& section, const std::string& key, const std::string& def) const
{
    std::vector<Line> lines;
    if (ReadLines(m_path, lines) != ReadResult::Ok)
        return def;
    const Location at = Find(lines, Trim(section), Trim(key));
    return at.keyLine ? at.value : def;
}

int ProfileFile::GetInt(const std::string& section, const std::string& key, int def) const
{
    std::vector<Line> lines;
    if (ReadLines(m_path, lines) != ReadResult::Ok)
        return def;
    const Location at = Find(lines, Trim(section), Trim(key));
    if (!at.keyLine || at.value.empty())
        return def;
    const std::string& text = at.value;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Saturates instead of overflowing on an absurdly long number.
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

bool ProfileFile::WriteString(const std::string& sectionName, const std::string& keyName, const std::string& value)
{
    const std::string section = Trim(sectionName);
    const std::string key = Trim(keyName);
    // A line break in any part would plant further lines in the file; a ']'
    // or '=' in a name could not be read back as written.
    if (section.empty() || key.empty() || BreaksLine(section) || BreaksLine(key) || BreaksLine(value)
        || section.find(']') != std::string::npos || key.find('=') != std::string::npos || key[0] == ';'
        || key[0] == '[')
        return false;

    std::vector<Line> lines;
    const ReadResult read = ReadLines(m_path, lines);
    if (read == ReadResult::Failed)
        return false; // never replace a file that could not be read

    std::string original;
    for (const Line& line : lines)
        original += line.text + line.end;

    // New lines end as the line before them does. A last line without an LF
    // gets one first (after a CR of its own, which then reads as CR LF).
    auto insert = [&lines](size_t at, std::string text) {
        std::string end = "\n";
        if (at > 0) {
            std::string& before = lines[at - 1].end;
            if (before.empty() || before.back() != '\n')
                before.push_back('\n');
            end = before;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), end});
    };
    const std::string entry = key + "=" + value;
    const Location at = Find(lines, section, key);
    if (at.keyLine) {
        lines[*at.keyLine].text = at.key + "=" + value;
    } else if (at.sectionLine) {
        insert(at.insertAt, entry);
    } else {
        insert(lines.size(), "[" + section + "]");
        insert(lines.size(), entry);
    }

    std::string content;
    for (const Line& line : lines)
        content += line.text + line.end;
    if (read == ReadResult::Ok && content == original)
        return true; // nothing changes: the file stays as it is
    if (read == ReadResult::Missing && !EnsureDirectory(DirectoryOf(m_path)))
        return false;
    // Written beside the file and renamed over it, so a failed write leaves
    // the previous file whole; a linked profile stays a link.
    return WriteFileAtomically(m_path, content);
}

bool ProfileFile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

void SetProfileFileName(std::string name)
{
    ApplicationProfileName() = std::move(name);
}

std::string ProfilePath()
{
    return WindowsDirectory() + "/" + ApplicationProfileName();
}

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def)
{
    return ProfileFile(ProfilePath()).GetString(section, key, def);
}

int GetProfileInt(const std::string& section, const std::string& key, int def)
{
    return ProfileFile(ProfilePath()).GetInt(section, key, def);
}

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    return ProfileFile(ProfilePath()).WriteString(section, key, value);
}

bool WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    return ProfileFile(ProfilePath()).WriteInt(section, key, value);
}

} // namespace platform
