#include "import/LinkFile.h"

#include "search/FoundFiles.h"

#include <QByteArrayView>
#include <QFile>

namespace {

QByteArrayView trimmedBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && line.front() == ' ')
        line = line.sliced(1);
    while (!line.isEmpty() && line.back() == ' ')
        line.chop(1);
    return line;
}

Failure failure(int number, const QString &description)
{
    return Failure{number, description, QStringLiteral("IMportFile")};
}

} // namespace

Failure IMportFile(const QString &path, FoundFiles &links)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.exists() ? 75 : 53, file.errorString());
    // Read whole, as the platform's text stream would. The lines are kept as the file's
    // bytes, which is how the list stores paths: a name that is not UTF-8 still opens.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(75, file.errorString());

    links.clear();
    const QByteArrayView text(content);
    qsizetype start = text.indexOf("\r\n");   // the first line is skipped, whatever it holds
    while (start >= 0) {
        start += 2;
        const qsizetype end = text.indexOf("\r\n", start);
        const QByteArrayView link = trimmedBlanks(text.sliced(start, (end < 0 ? text.size() : end) - start));
        if (!link.isEmpty() && links.appendBytes(QByteArrayView(), link) == 0)
            return failure(6, QStringLiteral("Overflow"));
        start = end;
    }
    return Failure{};
}
