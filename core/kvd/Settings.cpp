#include "core/kvd/Settings.h"

std::uint32_t g_lastComPort = 1;
std::uint32_t g_lastIdNo = 1;
std::string g_lastFile;
std::uint32_t g_levelMeterMode = 0;
std::uint32_t g_delayUnit = 0;
std::uint32_t g_comPort = 1;
std::uint32_t g_connectedId = 0;

namespace {

constexpr std::size_t LastFileLimit = 255;

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%02d": white space skipped, then one or two decimal digits.
bool ScanTwoDigits(const std::string& s, std::size_t& pos, int& value)
{
    while (pos < s.size() && IsScanSpace(s[pos]))
        ++pos;
    int digits = 0;
    int v = 0;
    while (digits < 2 && pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return false;
    value = v;
    return true;
}

}  // namespace

void ResetSettingsDefaults()
{
    g_lastComPort = 1;
    g_lastIdNo = 1;
    g_lastFile.clear();
    g_levelMeterMode = 0;
    g_delayUnit = 0;
    g_comPort = 1;
    g_connectedId = 0;
}

LegacySettings ParseLegacySettings(const std::string& fileContent)
{
    LegacySettings result{false, 1, 1, {}};
    const std::string& s = fileContent;

    // The version text is read and not used.
    if (s.size() < 6)
        return result;
    std::size_t pos = 6;

    if (!ScanTwoDigits(s, pos, result.comPort))
        return result;
    if (!ScanTwoDigits(s, pos, result.idNo))
        return result;
    result.ok = true;

    // The path follows the ID directly and ends with its line; a NUL cannot
    // be part of a path either.
    std::size_t end = pos;
    while (end < s.size() && end - pos < LastFileLimit && s[end] != '\r' && s[end] != '\n'
           && s[end] != '\0')
        ++end;
    result.lastFile = s.substr(pos, end - pos);
    return result;
}

std::string CutLastFile(const std::string& path)
{
    return path.substr(0, LastFileLimit);
}

unsigned NormaliseMode(long v)
{
    return v == 1 ? 1u : 0u;
}
