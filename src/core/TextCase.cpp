/*
 * Builds proper case by lower-casing the whole text first. Then it upper-cases in place the first
 * character after each break, one UTF-16 unit or surrogate pair at a time, so the length never
 * changes.
 */
#include "core/TextCase.h"

namespace TextCase {

namespace {

bool isBreak(QChar c, WordBreaks breaks)
{
    return breaks == WordBreaks::Blanks ? c == QLatin1Char(' ') : c.isSpace();
}

} // namespace

QString properCase(const QString &text, WordBreaks breaks)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (isBreak(c, breaks)) {
            wordStart = true;
            continue;
        }
        if (!wordStart)
            continue;
        wordStart = false;
        // A pair is upper-cased as one code point and written back only if the capital also needs
        // a pair; the ++i below skips the low half.
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, result.at(i + 1)));
            if (QChar::requiresSurrogates(upper)) {
                result[i] = QChar(QChar::highSurrogate(upper));
                result[i + 1] = QChar(QChar::lowSurrogate(upper));
            }
            ++i;
        } else {
            const char32_t upper = QChar::toUpper(char32_t(c.unicode()));
            if (!QChar::requiresSurrogates(upper))
                result[i] = QChar(char16_t(upper));
        }
    }
    return result;
}

} // namespace TextCase
