#pragma once

#include "core/Failure.h"

#include <QDateTime>
#include <QString>

// Error.log in the program's folder: one CR LF line per failed row, only ever appended.
namespace ErrorLog {

QString fileName();   // "Error.log"

// "Dated : <date and time>Error No : <n>  Description :<text> Source : <source>"
QString record(const Failure &failure, const QDateTime &when);

// Appends one record (the file is created when missing). False when it could not be
// written; the caller goes on either way.
bool append(const Failure &failure);

} // namespace ErrorLog
