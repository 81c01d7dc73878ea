#include "search/WalkRules.h"

#include "platform/FileFacts.h"

namespace WalkRules {

bool isRecycleBinName(QStringView name)
{
    return name.contains(QLatin1String("RECYCLE"), Qt::CaseSensitive);
}

bool isDotEntry(QStringView name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

bool isCandidate(QStringView name, quint32 attributesByPath)
{
    return !isDotEntry(name) && (attributesByPath & ~quint32(FileAttribute::Directory)) != 0;
}

bool isHiddenSystemArchive(quint32 enumeratedAttributes)
{
    return enumeratedAttributes
        == (FileAttribute::Hidden | FileAttribute::System | FileAttribute::Archive);
}

QString properCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        if (!wordStart)
            continue;
        wordStart = false;
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, result.at(i + 1)));
            if (QChar::requiresSurrogates(upper)) {
                result[i] = QChar(QChar::highSurrogate(upper));
                result[i + 1] = QChar(QChar::lowSurrogate(upper));
            }
            ++i;
        } else {
            // Simple case mapping, one character for one: a letter whose capital lies
            // outside the basic plane keeps its small form rather than shifting the text.
            const char32_t upper = QChar::toUpper(char32_t(c.unicode()));
            if (!QChar::requiresSurrogates(upper))
                result[i] = QChar(char16_t(upper));
        }
    }
    return result;
}

} // namespace WalkRules
