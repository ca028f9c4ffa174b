#pragma once
// The programs' texts are 8-bit bytes (device texts, file texts, fixed
// messages); they are shown as Latin-1 and read back the same way, so a
// byte never changes on its way through a window.
#include <QString>
#include <string>

namespace platform {

inline QString FromLatin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 (only the user can type them) become '?'.
inline std::string ToLatin1(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace platform
