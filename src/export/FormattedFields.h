#pragma once

#include "export/ExportFormats.h"
#include "export/FieldSink.h"

#include <memory>

class TextFileWriter;

// The CSV or JSON Lines export of the found files to a text file, record by record; the
// writer stays the caller's to open and close.
class FormattedFields : public FieldSink
{
public:
    // format: Csv or JsonLines (caret lines go through CaretFields).
    FormattedFields(ExportFormat format, TextFileWriter &writer);
    ~FormattedFields() override;

    bool writeHeader(const QStringList &names) override;
    bool writeFields(const QStringList &values, const QByteArray &nativePath) override;
    QString errorString() const override;

private:
    ExportFormat m_format;
    TextFileWriter &m_writer;
    // The keys of every JSON object, known from the header.
    std::unique_ptr<ExportFormats::JsonLines> m_json;
};
