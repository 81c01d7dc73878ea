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

    // A path never holds a NUL byte, so a file that does is some other kind of file, and
    // reading it as links would only fill the list with rubbish.
    if (content.contains('\0'))
        return failure(75, QStringLiteral("The file is not a text file."));

    links.clear();
    const QByteArrayView text(content);
    qsizetype start = text.indexOf('\n');   // the first line is skipped, whatever it holds
    while (start >= 0) {
        ++start;
        const qsizetype end = text.indexOf('\n', start);
        QByteArrayView line = text.sliced(start, (end < 0 ? text.size() : end) - start);
        // Lines end in LF, as Linux tools write them, or in CR LF, as the text export writes
        // them; only the CR right before an LF belongs to the line end.
        if (end >= 0 && line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView link = trimmedBlanks(line);
        if (!link.isEmpty() && links.appendBytes(QByteArrayView(), link) == 0)
            return failure(6, QStringLiteral("Overflow"));
        start = end;
    }
    return Failure{};
}
