#include "backup/kvd/BackupFile.h"

#include <array>
#include <string_view>
#include <vector>
#include <utility>

#include "core/kvd/ProgramDataText.h"

namespace {

constexpr std::size_t ProgramCount = 51;

// Checks the whole text, hex groups beyond the information included, so a
// text taken from a back-up can later be sent or saved as a program file.
bool DecodeText(std::string_view text, ProgramInfo& info)
{
    if (text.size() != ProgramDataTextLength)
        return false;
    ProgramRecord scratch{};
    if (!DecodeProgramDataText(text.data(), text.size(), scratch))
        return false;
    return DecodeProgramInfoText(text.data(), ProgramInfoTextLength, info);
}

// The first 1019 characters of a slot, which may keep a line feed after them.
bool UsableText(const BackupData& data, std::size_t n, std::string_view& text, ProgramInfo& info)
{
    if (!data.present[n] || data.text[n].size() < ProgramDataTextLength)
        return false;
    text = std::string_view(data.text[n]).substr(0, ProgramDataTextLength);
    return DecodeText(text, info);
}

ProgramInfo AbsentInfo()
{
    ProgramInfo info{};
    info.notUsed = 255;
    return info;
}

// Where the name and the information text sit in a program data text.
constexpr std::size_t FreeTextBegin =
    ProgramInfoTextLength - sizeof(ProgramInfo::name) - sizeof(ProgramInfo::info);

// A control character would end the line early (LF) or be taken as part of
// its end (CR), so the written text uses a blank in its place.
void AppendBlanked(std::string& out, std::string_view text)
{
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

void AppendProgramText(std::string& out, std::string_view text)
{
    out += text.substr(0, FreeTextBegin);
    AppendBlanked(out, text.substr(FreeTextBegin, ProgramInfoTextLength - FreeTextBegin));
    out += text.substr(ProgramInfoTextLength);
}

// The device information as both the writer and the reader keep it.
std::string DeviceInfoText(std::string_view info)
{
    info = info.substr(0, info.find('\0')).substr(0, DeviceInfoCapacity);
    std::string text;
    AppendBlanked(text, info);
    return text;
}

class LineReader {
public:
    // A file whose first line ends with a CR alone, as a system with CR line
    // ends writes it, has CR line ends throughout. In any other file a line
    // ends at its LF, so a stray CR inside a line stays part of it.
    explicit LineReader(std::string_view bytes) : bytes_(bytes)
    {
        const std::size_t end = bytes.find_first_of("\r\n");
        crOnly_ = end != std::string_view::npos && bytes[end] == '\r'
                  && (end + 1 == bytes.size() || bytes[end + 1] != '\n');
    }

    // Next line without its line end; false at the end of the input.
    bool Next(std::string_view& line)
    {
        if (pos_ >= bytes_.size())
            return false;
        const std::size_t end = bytes_.find(crOnly_ ? '\r' : '\n', pos_);
        if (end == std::string_view::npos) {
            line = bytes_.substr(pos_);
            pos_ = bytes_.size();
            return true;
        }
        line = bytes_.substr(pos_, end - pos_);
        if (!crOnly_ && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = end + 1;
        return true;
    }

    bool Peek(std::string_view& line) const
    {
        LineReader copy = *this;
        return copy.Next(line);
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool crOnly_ = false;
};

// The program 1-50 a line other than "--" is for, by its first two
// characters; -1 when they name none.
int NamedProgram(std::string_view line)
{
    const int n = ProgramNumberOfText(line.data(), line.size());
    return n >= 1 && n < static_cast<int>(ProgramCount) ? n : -1;
}

void MarkAbsent(BackupData& data, std::size_t n)
{
    data.present[n] = false;
    data.text[n].clear();
    data.info[n] = AbsentInfo();
}

}  // namespace

std::string BackupFileBytes(const BackupData& data)
{
    std::vector<int> leftOut;
    return BackupFileBytes(data, leftOut);
}

std::string BackupFileBytes(const BackupData& data, std::vector<int>& leftOut)
{
    leftOut.clear();
    std::string out;
    out.reserve(64 + ProgramCount * (ProgramDataTextLength + 3) + DeviceInfoCapacity);
    out += BackupFileHeader;
    out += '\n';

    std::string_view text;
    ProgramInfo info{};
    out += CurrentProgramMarker;
    if (UsableText(data, 0, text, info))
        AppendProgramText(out, text);
    else if (data.present[0])
        leftOut.push_back(0);
    out += '\n';

    for (std::size_t n = 1; n < ProgramCount; ++n) {
        if (!data.present[n])
            continue;
        if (!UsableText(data, n, text, info) || info.programNo != n) {
            leftOut.push_back(static_cast<int>(n));
            continue;
        }
        AppendProgramText(out, text);
        out += '\n';
    }

    out += PanelLockTitle;
    out += '\n';
    if (!data.panelLock.empty()) {
        out += data.panelLock == "E" ? PanelLockNoLine : PanelLockYesLine;
        out += '\n';
    }

    out += DeviceInfoTitle;
    out += '\n';
    out += DeviceInfoText(data.deviceInfo);
    return out;
}

std::string ProgramUploadPayload(const std::string& programDataText)
{
    if (programDataText.size() < ProgramDataTextLength)
        return {};
    ProgramInfo info{};
    if (!DecodeText(std::string_view(programDataText).substr(0, ProgramDataTextLength), info))
        return {};
    return programDataText.substr(ProgramDataTextLength - ProgramPayloadLength, ProgramPayloadLength);
}

std::string DeviceInfoUploadText(const std::string& info)
{
    std::string text = info.substr(0, DeviceInfoUploadLength);
    text.resize(DeviceInfoUploadLength, '.');
    return text;
}

bool ParseBackupFile(const std::string& bytes, BackupData& out)
{
    BackupUnreadLines unread;
    return ParseBackupFile(bytes, out, unread);
}

bool ParseBackupFile(const std::string& bytes, BackupData& out, BackupUnreadLines& unread)
{
    LineReader reader(bytes);
    std::string_view line;
    if (!reader.Next(line) || line.size() < BackupFileMagicLength
        || line.substr(0, BackupFileMagicLength)
               != std::string_view(BackupFileHeader, BackupFileMagicLength))
        return false;

    BackupData data;
    data.info.fill(AbsentInfo());
    std::array<bool, ProgramCount> damaged{};
    int otherLines = 0;
    bool cutShort = true;
    bool anyLineRead = false;

    // A program line: the program it is for (0 for "--"), or -1 when the
    // line is no valid program data text of its number.
    const auto programOfLine = [](std::string_view programLine, ProgramInfo& info) {
        const bool current = programLine.substr(0, 2) == CurrentProgramMarker;
        const int named = current ? 0 : NamedProgram(programLine);
        if (!DecodeText(current ? programLine.substr(2) : programLine, info)
            || (!current && static_cast<int>(info.programNo) != named))
            return -1;
        return named;
    };

    while (reader.Next(line)) {
        if (line == PanelLockTitle) {
            // A missing or unknown state line is no state: it is left to the
            // rules below, so a program line there is not lost.
            std::string_view state;
            data.panelLock.clear();
            if (reader.Peek(state) && (state == PanelLockNoLine || state == PanelLockYesLine)) {
                reader.Next(state);
                data.panelLock = state == PanelLockNoLine ? "E" : "D";
            }
            continue;
        }

        if (line == DeviceInfoTitle) {
            std::string_view info;
            if (reader.Next(info)) {
                // The last line has no LF, so a CR LF file leaves its CR here.
                if (!info.empty() && info.back() == '\r')
                    info.remove_suffix(1);
                data.deviceInfo = DeviceInfoText(info);
            }
            cutShort = false;
            // Whatever follows is not part of a back-up and is not read, but
            // a program line there is not lost without a word.
            ProgramInfo unreadInfo{};
            while (reader.Next(line))
                if (const int n = programOfLine(line, unreadInfo); n >= 0)
                    damaged[static_cast<std::size_t>(n)] = true;
            break;
        }

        if (line.empty())
            continue;
        const bool current = line.substr(0, 2) == CurrentProgramMarker;
        const std::string_view text = current ? line.substr(2) : line;
        ProgramInfo info{};
        const int taken = programOfLine(line, info);
        if (taken < 0) {
            if (current)
                MarkAbsent(data, 0);
            // "--" alone (or with an empty slot's NULs) is a back-up without
            // a current program, not damage.
            if (current && (text.empty() || text[0] == '\0')) {
                anyLineRead = true;
                continue;
            }
            const int named = current ? 0 : NamedProgram(line);
            if (named < 0)
                ++otherLines;
            else
                damaged[static_cast<std::size_t>(named)] = true;
            continue;
        }
        const auto n = static_cast<std::size_t>(taken);
        data.present[n] = true;
        data.text[n].assign(text);
        data.info[n] = info;
        anyLineRead = true;
    }

    out = std::move(data);
    unread = {};
    for (std::size_t n = 0; n < ProgramCount; ++n)
        if (damaged[n] && !out.present[n])
            unread.programs.push_back(static_cast<int>(n));
    unread.otherLines = otherLines;
    unread.cutShort = cutShort;
    unread.nothingRead = !anyLineRead;
    return true;
}
