/*
 * Builds the one-line text of a failure and appends it to Error.log in the program's data folder.
 * record formats the line from a Failure and a time; append stamps it with the current local time
 * and writes it.
 */
#include "metadata/ErrorLog.h"

#include "metadata/DateTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFiles.h"

namespace ErrorLog {

QString fileName()
{
    return QStringLiteral("Error.log");
}

QString record(const Failure &failure, const QDateTime &when)
{
    // One record is one line: a line break inside a description would split it.
    QString description = failure.description;
    // CR LF is replaced first so that it becomes one space rather than two.
    description.replace(QLatin1String("\r\n"), QLatin1String(" "));
    description.replace(QLatin1Char('\n'), QLatin1Char(' '));
    description.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringLiteral("Dated : ") + DateTexts::standard(when) + QStringLiteral("Error No : ")
           + QString::number(failure.number) + QStringLiteral("  Description :") + description
           + QStringLiteral(" Source : ") + failure.source;
}

bool append(const Failure &failure)
{
    TextFileWriter log;
    if (!log.open(ProgramFolder::dataFile(fileName()), TextFileWriter::Append))
        return false;
    log.writeLine(record(failure, QDateTime::currentDateTime()));
    // The result of closing is returned, so a write that fails only on close still reports false.
    return log.close();
}

} // namespace ErrorLog
