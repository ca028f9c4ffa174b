/*
 * Copies typed text without characters outside 0x20–0x7D and without "(", moving the caret left
 * for each removal before it.
 */
#include "core/link/TextFilter.h"

QString FilterTypedText(const QString& text, int& caret)
{
    QString kept;
    kept.reserve(text.size());
    const int oldCaret = caret;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || c > 0x7D || c == u'(') {
            // For example, "a\tb" with caret 3 becomes "ab" with caret 2.
            if (i < oldCaret)
                --caret;
            continue;
        }
        kept += text[i];
    }
    return kept;
}
