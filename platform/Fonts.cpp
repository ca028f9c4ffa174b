#include "platform/Fonts.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace platform {

QFont DialogFont(const char* face, int points)
{
    QString family = face ? QString::fromLatin1(face) : QStringLiteral("MS Sans Serif");
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Sans");

    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    // A quarter pixel tighter than the face's own spacing: the layouts' label
    // widths, made for the old screen's rounded glyph widths, leave that
    // little room beside a check box or radio button indicator.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace platform
