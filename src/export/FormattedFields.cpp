/*
 * Writes the header and each file's values as CSV records or JSON Lines objects through the
 * caller's text writer, and passes on that writer's error text. For JSON Lines, writeHeader writes
 * nothing and only fixes the keys that every later object uses. If writeFields comes without a
 * header, it makes an empty key list once and keeps it.
 */
#include "export/FormattedFields.h"

#include "platform/TextFiles.h"

FormattedFields::FormattedFields(ExportFormat format, TextFileWriter &writer)
    : m_format(format)
    , m_writer(writer)
{
}

FormattedFields::~FormattedFields() = default;

bool FormattedFields::writeHeader(const QStringList &names)
{
    // JSON Lines has no header line: the names are the keys of every object.
    if (m_format == ExportFormat::JsonLines) {
        m_json = std::make_unique<ExportFormats::JsonLines>(names);
        return true;
    }
    return m_writer.writeRecord(ExportFormats::csvRecord(names));
}

bool FormattedFields::writeFields(const QStringList &values, const QByteArray &nativePath)
{
    if (m_format == ExportFormat::JsonLines) {
        // Made once and kept, so every record written without a header uses the same empty key
        // list.
        if (!m_json)
            m_json = std::make_unique<ExportFormats::JsonLines>(QStringList());
        return m_writer.writeRecord(m_json->line(values, nativePath));
    }
    return m_writer.writeRecord(ExportFormats::csvRecord(values));
}

QString FormattedFields::errorString() const
{
    return m_writer.errorString();
}
