/*
 * Parses the text of /proc/self/mountinfo: each line is split on single blanks into fields, the
 * mount-point field has its octal escapes undone, and a device is matched as "major:minor" against
 * the third field. readMountTable() only reads the file; the two parsers take any text given to
 * them.
 */
#include "platform/MountTable.h"

#include <QFile>

#include <sys/sysmacros.h>

namespace {

// The mount table writes a blank, a tab, a newline and a backslash as \040, \011, \012
// and \134.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The three digits must all be present; "a\040b" gives "a b", while a short, non-octal or
        // too large escape is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.sliced(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                text.append(char(code));
                i += 3;
                continue;
            }
        }
        text.append(field[i]);
    }
    return text;
}

QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    // Running to line.size() closes the last field; runs of blanks give no empty fields.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (i > start)
                fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

} // namespace

QByteArray readMountTable()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MountEntry mountEntryOf(QByteArrayView mountInfo, dev_t device)
{
    // id parent major:minor root mount-point options [optional fields...] - type source ...
    const QByteArray number =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    MountEntry found;
    qsizetype start = 0;
    while (start < mountInfo.size()) {
        qsizetype end = mountInfo.indexOf('\n', start);
        if (end < 0)
            end = mountInfo.size();
        const QList<QByteArrayView> fields = fieldsOf(mountInfo.sliced(start, end - start));
        start = end + 1;
        // Field 2 is the device number; device 8,1 is matched as "8:1".
        if (fields.size() < 5 || fields[2] != number)
            continue;
        // The optional fields between the options (field 5) and the lone "-" vary in number, so
        // the search starts at field 6; the type is the field after the separator.
        const qsizetype separator = fields.indexOf(QByteArrayView("-"), 6);
        if (separator < 0 || separator + 1 >= fields.size())
            continue;
        found.type = fields[separator + 1].toByteArray();
        found.mountPoint = unescaped(fields[4]);
    }
    return found;
}

QList<QByteArray> mountPointsIn(QByteArrayView mountInfo)
{
    QList<QByteArray> points;
    // A trailing newline gives an empty last line, which has too few fields and is skipped.
    for (const QByteArray &line : mountInfo.toByteArray().split('\n')) {
        const QList<QByteArrayView> fields = fieldsOf(line);
        if (fields.size() >= 5)
            points.append(unescaped(fields[4]));
    }
    return points;
}
