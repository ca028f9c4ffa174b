#pragma once
// Profile (INI) files with the semantics the programs rely on: sections and
// keys match without regard to case, a missing file or key gives the
// default, integers are decimal, the first write creates the file, and a
// write keeps everything else in the file as it was.
#include <string>

namespace platform {

class ProfileFile {
public:
    explicit ProfileFile(std::string path);

    const std::string& Path() const { return m_path; }

    // The value after '=', trimmed of surrounding blanks; def when the file,
    // the section or the key is missing.
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal after optional blanks and sign, up to the first non-digit; a
    // value without digits reads 0, a missing or empty one gives def.
    int GetInt(const std::string& section, const std::string& key, int def) const;

    // Replace the key in place or add it (at the end of its section, or in a
    // new section at the end of the file). False when the file cannot be
    // written, or when a name or the value would break the file's lines.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& key, int value);

private:
    std::string m_path;
};

// The application's own profile: WindowsDirectory() + "/" + the name that
// the application set ("A480C.INI").
void SetProfileFileName(std::string name);
std::string ProfilePath();
std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def);
int GetProfileInt(const std::string& section, const std::string& key, int def);
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value);
bool WriteProfileInt(const std::string& section, const std::string& key, int value);

} // namespace platform
