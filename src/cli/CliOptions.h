#pragma once

#include "export/ExportFormats.h"
#include "search/SearchRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What a run of quillfen-export is asked to do, checked.
struct CliOptions
{
    // The folder (absolute; empty when the found files come from a link file), the pattern
    // text split at commas exactly as the window splits it, and the date filter.
    SearchRequest search;
    QList<int> columns;         // 1..41, in the order given
    QString linkFile;           // empty: walk the folder
    QString outputPath;         // empty: standard output
    QString workbookPath;       // empty: no workbook
    ExportFormat format = ExportFormat::Caret;   // of the output; a workbook is made from caret lines
};

// The command line read: either a run with its options, or text to print and leave.
struct CliCommand
{
    enum Kind { Run, Help, Version, ListColumns, BadUsage };

    Kind kind = BadUsage;
    CliOptions options;
    QString text;               // the help, version or column list text, or the one-line reason of BadUsage
};

// Reads arguments (the program name first, as QCoreApplication::arguments() gives them).
CliCommand parseCommandLine(const QStringList &arguments);

// The column list of --columns: header texts (letter case and the blanks around each item
// ignored) or numbers 1 to 41, separated by commas. False with a one-line reason when an
// item names no column.
bool parseColumns(const QString &text, QList<int> &columns, QString &error);

// The text of --list-columns: each column's number, a tab and its header text, one a line.
QString columnListText();

// A date written strictly as MM/DD/YYYY; an invalid date when the text is anything else.
QDate parseDate(const QString &text);
