#pragma once

#include <QString>
#include <QStringView>

// The value rules shared by the readers of today's document formats, so that a count or a
// flag reads the same from every format.
namespace PropertyTexts {

// A count as the document columns show it: an optional sign and digits that fit 32 bits,
// shown as the number ("+007" gives "7"); anything else, an empty text included, gives "".
QString count(QStringView text);

// An xsd:boolean as "True" or "False" ("true"/"1", "false"/"0"); anything else gives "".
QString flag(QStringView text);

} // namespace PropertyTexts
