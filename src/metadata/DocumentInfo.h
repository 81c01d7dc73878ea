#pragma once

#include <QDateTime>
#include <QString>

// The summary properties of one office document as the grid and the export show them:
// 22 texts, each empty when the document does not carry the property or it cannot be read.
struct DocumentInfo
{
    QString title;
    QString subject;
    QString author;
    QString keywords;
    QString creator;            // the user type of the "\001CompObj" stream
    QString version;            // "major.build", e.g. "11.6568"
    QString templateName;       // the document's template
    QString pageCount;
    QString wordCount;
    QString characterCount;
    QString lines;
    QString paragraphs;
    QString linksDirty;         // "True" or "False"
    QString comments;
    QString dateLastSaved;      // the platform's standard date-time text, local time
    QString lastSavedBy;
    QString revisionNumber;
    QString applicationName;
    QString company;
    QString dateLastPrinted;
    QString totalEditingTime;   // whole minutes
    QString dateOfCreation;

    // The values behind the three date texts (local time; invalid when the text is
    // empty), for the date sort keys, which need the seconds that a text may leave out.
    QDateTime dateLastSavedValue;
    QDateTime dateLastPrintedValue;
    QDateTime dateOfCreationValue;
};
