/*
 * Simple name and attribute tests for each entry of the folder walk. Each function takes only a
 * name or attribute bits, so it can be checked without a file system.
 */
#include "search/WalkRules.h"

#include "core/TextCase.h"
#include "platform/FileAttribute.h"

namespace WalkRules {

bool isRecycleBinName(QStringView name)
{
    // Any name containing "RECYCLE" in upper case passes, including one with that text in the
    // middle.
    return name.contains(QLatin1String("RECYCLE"), Qt::CaseSensitive);
}

bool isDotEntry(QStringView name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

bool isCandidate(QStringView name, quint32 attributesByPath)
{
    // Clearing the directory bit leaves 0 only when Directory is the sole bit set.
    return !isDotEntry(name) && (attributesByPath & ~quint32(FileAttribute::Directory)) != 0;
}

bool isHiddenSystemArchive(quint32 enumeratedAttributes)
{
    return enumeratedAttributes
        == (FileAttribute::Hidden | FileAttribute::System | FileAttribute::Archive);
}

QString properCase(const QString &text)
{
    return TextCase::properCase(text, TextCase::WordBreaks::Blanks);
}

} // namespace WalkRules
