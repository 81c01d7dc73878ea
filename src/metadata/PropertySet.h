#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

// The property-set streams of compound documents ("\005SummaryInformation" and
// "\005DocumentSummaryInformation"). Decodes one section, found by its format id, from a
// stream's bytes: the code page first, then the scalar values whose ids are below
// PropertySet::MaxId. Everything else (vectors, variants, blobs, clipboard data, ids out
// of range) is skipped without being looked at, so nothing recurses and a thumbnail costs
// nothing. Every offset and length is checked against the section's end and the end of
// the bytes given; a damaged property leaves only its own value missing.
namespace PropertySet {

using FormatId = std::array<quint8, 16>;

// F29F85E0-4FF9-1068-AB91-08002B27B3D9, in the byte order of the stream.
extern const FormatId SummaryInformation;
// D5CDD502-2E9C-101B-9397-08002B2CF9AE
extern const FormatId DocumentSummaryInformation;

constexpr quint32 MaxId = 32;

struct Value
{
    enum Kind : quint8 { Missing, Integer, Boolean, Text, FileTime };
    Kind kind = Missing;
    qint64 integer = 0;     // Integer: the stored value, sign- or zero-extended as typed
    bool flag = false;      // Boolean: any non-zero value is true
    quint64 fileTime = 0;   // FileTime: 100 ns units, raw
    QString text;           // Text: decoded in the section's code page
};

struct Section
{
    bool found = false;       // a section with the format id is there
    // Some value lies past the end of the bytes given (though inside the section's
    // declared size): the caller gave only the first part of the stream and may give all.
    bool incomplete = false;
    quint32 codePage = 0;     // property 1, as an unsigned 16-bit number; 0 when absent
    std::array<Value, MaxId> values;

    const Value &value(quint32 id) const;
};

// Never reads outside `stream`. Only the ids whose bit is set in `wanted` (bit n for id n)
// are read; the others are not looked at, so a value nobody needs (a thumbnail) cannot
// make the section incomplete.
Section decode(QByteArrayView stream, const FormatId &formatId, quint32 wanted = ~0u);

} // namespace PropertySet
