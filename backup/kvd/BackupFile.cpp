#include "backup/kvd/BackupFile.h"

#include <string_view>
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
bool UsableText(const BackupData& data, std::size_t n, std::string_view& text)
{
    if (!data.present[n] || data.text[n].size() < ProgramDataTextLength)
        return false;
    text = std::string_view(data.text[n]).substr(0, ProgramDataTextLength);
    ProgramInfo info{};
    return DecodeText(text, info);
}

ProgramInfo AbsentInfo()
{
    ProgramInfo info{};
    info.notUsed = 255;
    return info;
}

class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    // Next line without its LF or CR LF; false at the end of the input.
    bool Next(std::string_view& line)
    {
        if (pos_ >= bytes_.size())
            return false;
        const std::size_t lf = bytes_.find('\n', pos_);
        if (lf == std::string_view::npos) {
            line = bytes_.substr(pos_);
            pos_ = bytes_.size();
            return true;
        }
        line = bytes_.substr(pos_, lf - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = lf + 1;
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
};

}  // namespace

std::string BackupFileBytes(const BackupData& data)
{
    std::string out;
    out.reserve(64 + ProgramCount * (ProgramDataTextLength + 3) + DeviceInfoCapacity);
    out += BackupFileHeader;
    out += '\n';

    std::string_view text;
    out += CurrentProgramMarker;
    if (UsableText(data, 0, text))
        out += text;
    out += '\n';

    for (std::size_t n = 1; n < ProgramCount; ++n) {
        if (!UsableText(data, n, text))
            continue;
        ProgramInfo info{};
        DecodeProgramInfoText(text.data(), ProgramInfoTextLength, info);
        if (info.programNo != n)
            continue;
        out += text;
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
    // One line only, and no longer than a reader keeps, so it reads back.
    std::string_view info = data.deviceInfo;
    info = info.substr(0, info.find_first_of(std::string_view("\0\r\n", 3)));
    out += info.substr(0, DeviceInfoCapacity);
    return out;
}

bool ParseBackupFile(const std::string& bytes, BackupData& out)
{
    LineReader reader(bytes);
    std::string_view line;
    if (!reader.Next(line) || line.size() < BackupFileMagicLength
        || line.substr(0, BackupFileMagicLength)
               != std::string_view(BackupFileHeader, BackupFileMagicLength))
        return false;

    BackupData data;
    data.info.fill(AbsentInfo());

    for (;;) {
        if (!reader.Next(line))
            return false;  // ended before the device information: cut short

        if (line == PanelLockTitle) {
            std::string_view state;
            if (reader.Peek(state) && (state == PanelLockNoLine || state == PanelLockYesLine)) {
                reader.Next(state);
                data.panelLock = state == PanelLockNoLine ? "E" : "D";
            } else {
                data.panelLock.clear();
            }
            continue;
        }

        if (line == DeviceInfoTitle) {
            std::string_view info;
            if (reader.Next(info)) {
                std::string_view rest;
                if (reader.Next(rest))
                    return false;
                info = info.substr(0, info.find('\0'));
                if (info.size() > DeviceInfoCapacity)
                    return false;
                data.deviceInfo.assign(info);
            }
            break;
        }

        std::string_view text = line;
        const bool current = line.substr(0, 2) == CurrentProgramMarker;
        if (current) {
            text.remove_prefix(2);
            if (text.empty() || text.front() == '\0') {
                data.present[0] = false;
                data.text[0].clear();
                data.info[0] = AbsentInfo();
                continue;
            }
        }
        ProgramInfo info{};
        if (!DecodeText(text, info))
            return false;
        const std::size_t n = current ? 0 : info.programNo;
        if (!current && (n < 1 || n >= ProgramCount))
            return false;
        data.present[n] = true;
        data.text[n].assign(text);
        data.info[n] = info;
    }

    out = std::move(data);
    return true;
}
