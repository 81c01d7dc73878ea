/*
 * Joins the header names or one file's values into a single caret line for the wrapped line sink
 * and returns its success; the native path bytes go unused.
 */
#include "export/FieldSink.h"

#include "export/ExportLines.h"

bool CaretFields::writeHeader(const QStringList &names)
{
    return m_lines.writeLine(ExportLines::caretLine(names));
}

bool CaretFields::writeFields(const QStringList &values, const QByteArray &)
{
    return m_lines.writeLine(ExportLines::caretLine(values));
}
