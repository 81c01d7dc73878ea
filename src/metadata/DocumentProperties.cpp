/*
 * Maps the decoded summary and document summary property sets, plus the CompObj user type, onto
 * the texts of DocumentInfo. fromStreams decodes each stream with its own format id and id mask,
 * then hands the sections to fromSections. fromSections converts each property with a helper
 * chosen by the kind it expects; a property of any other kind leaves its field empty. Dates go
 * through localDateTime and fill both a text and the matching value field.
 */
#include "metadata/DocumentProperties.h"

#include "metadata/OleText.h"
#include "metadata/DateTexts.h"

#include <QtEndian>

namespace DocumentProperties {

namespace {

using PropertySet::Value;

// Property ids of the summary information set.
enum SummaryId : quint32 {
    Title = 2,
    Subject = 3,
    Author = 4,
    Keywords = 5,
    Comments = 6,
    Template = 7,
    LastSavedBy = 8,
    RevisionNumber = 9,
    EditTime = 10,
    LastPrinted = 11,
    Created = 12,
    LastSaved = 13,
    PageCount = 14,
    WordCount = 15,
    CharacterCount = 16,
    ApplicationName = 18,
};

// Property ids of the first section of the document summary information set.
enum DocumentSummaryId : quint32 {
    LineCount = 5,
    ParagraphCount = 6,
    Company = 15,
    LinksDirty = 16,
    Version = 23,
};

constexpr quint64 TicksPerMinute = 600000000ULL;          // 100 ns units
constexpr qint64 EpochDifferenceMs = 11644473600000LL;    // 1601-01-01 to 1970-01-01
// 10000-01-01 00:00:00 UTC as a FILETIME: later dates would not fit "yyyy".
constexpr quint64 FirstFileTimeAfter9999 = 2650467744000000000ULL;

// A text property; some writers store the revision number as an integer, so integers
// read as their decimal text.
QString plainText(const Value &value)
{
    // Integers are accepted as well as text, so a numeric revision number still shows.
    switch (value.kind) {
    case Value::Text:
        return value.text;
    case Value::Integer:
        return QString::number(value.integer);
    default:
        return QString();
    }
}

QString count(const Value &value)
{
    // Counts are taken only from integers; a count stored as text gives an empty field.
    return value.kind == Value::Integer ? QString::number(value.integer) : QString();
}

QString editingMinutes(const Value &value)
{
    // Whole minutes, rounded down: 1,800,000,000 ticks gives "3", and 1,799,999,999 gives "2".
    return value.kind == Value::FileTime ? QString::number(value.fileTime / TicksPerMinute)
                                         : QString();
}

QString versionText(const Value &value)
{
    if (value.kind != Value::Integer)
        return QString();
    // Only the low 32 bits are used: the high half is the major number and the low half the build,
    // so 0x000B19A8 (11 << 16 | 6568) gives "11.6568".
    const quint32 word = quint32(value.integer);
    return QStringLiteral("%1.%2").arg(word >> 16).arg(word & 0xFFFF);
}

QString boolText(const Value &value)
{
    if (value.kind != Value::Boolean)
        return QString();
    return value.flag ? QStringLiteral("True") : QStringLiteral("False");
}

void setDate(const Value &value, QString *text, QDateTime *when)
{
    // Any other kind leaves both fields untouched, which in fromSections means an empty text and
    // an invalid QDateTime.
    if (value.kind != Value::FileTime)
        return;
    *when = localDateTime(value.fileTime);
    *text = DateTexts::standard(*when);
}

constexpr quint32 bit(quint32 id)
{
    // Every id used here is below 32 (the largest is 23), so each bit fits the 32-bit mask.
    return 1u << id;
}

} // namespace

// The masks name exactly the ids that fromSections reads, so PropertySet::decode is asked for
// nothing else.
const quint32 SummaryIds = bit(Title) | bit(Subject) | bit(Author) | bit(Keywords) | bit(Comments)
                           | bit(Template) | bit(LastSavedBy) | bit(RevisionNumber) | bit(EditTime)
                           | bit(LastPrinted) | bit(Created) | bit(LastSaved) | bit(PageCount)
                           | bit(WordCount) | bit(CharacterCount) | bit(ApplicationName);
const quint32 DocumentSummaryIds =
    bit(LineCount) | bit(ParagraphCount) | bit(Company) | bit(LinksDirty) | bit(Version);

QDateTime localDateTime(quint64 fileTime)
{
    // Zero and anything from the year 10000 on give an invalid QDateTime, so the date text and
    // sort key stay empty.
    if (fileTime == 0 || fileTime >= FirstFileTimeAfter9999)
        return QDateTime();
    // Dividing the ticks by 10000 gives milliseconds since 1601, with sub-millisecond parts
    // dropped. Subtracting the epoch difference moves them to 1970, so 116444736000000000 ticks
    // becomes 0 ms, which is 1970-01-01 00:00 UTC. Earlier dates come out negative.
    const qint64 ms = qint64(fileTime / 10000) - EpochDifferenceMs;
    // The milliseconds are read as UTC first and only then shifted into the local zone.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
}

DocumentInfo fromSections(const PropertySet::Section &summary,
                          const PropertySet::Section &documentSummary, const QString &creator)
{
    DocumentInfo info;
    // Most fields come from the summary set; lines, paragraphs, company, the links flag and
    // version come from the document summary set.
    const auto &si = summary;
    const auto &dsi = documentSummary;
    info.title = plainText(si.value(Title));
    info.subject = plainText(si.value(Subject));
    info.author = plainText(si.value(Author));
    info.keywords = plainText(si.value(Keywords));
    info.creator = creator;
    info.version = versionText(dsi.value(Version));
    info.templateName = plainText(si.value(Template));
    info.pageCount = count(si.value(PageCount));
    info.wordCount = count(si.value(WordCount));
    info.characterCount = count(si.value(CharacterCount));
    info.lines = count(dsi.value(LineCount));
    info.paragraphs = count(dsi.value(ParagraphCount));
    info.linksDirty = boolText(dsi.value(LinksDirty));
    info.comments = plainText(si.value(Comments));
    setDate(si.value(LastSaved), &info.dateLastSaved, &info.dateLastSavedValue);
    info.lastSavedBy = plainText(si.value(LastSavedBy));
    info.revisionNumber = plainText(si.value(RevisionNumber));
    info.applicationName = plainText(si.value(ApplicationName));
    info.company = plainText(dsi.value(Company));
    setDate(si.value(LastPrinted), &info.dateLastPrinted, &info.dateLastPrintedValue);
    info.totalEditingTime = editingMinutes(si.value(EditTime));
    setDate(si.value(Created), &info.dateOfCreation, &info.dateOfCreationValue);
    return info;
}

DocumentInfo fromStreams(QByteArrayView summary, QByteArrayView documentSummary,
                         QByteArrayView compObj)
{
    // Each stream is decoded against its own format id and mask, and the CompObj stream only
    // yields the creator name.
    return fromSections(PropertySet::decode(summary, PropertySet::SummaryInformation, SummaryIds),
                        PropertySet::decode(documentSummary, PropertySet::DocumentSummaryInformation,
                                            DocumentSummaryIds),
                        compObjUserType(compObj));
}

QString compObjUserType(QByteArrayView compObj)
{
    // A 28-byte header (reserved, version, reserved), then the user type as a 4-byte
    // length (NUL included) and that many bytes of ANSI text.
    constexpr qsizetype HeaderSize = 28;
    // The header and the length field need at least 32 bytes; this also keeps the subtraction
    // below from going negative.
    if (compObj.size() < HeaderSize + 4)
        return QString();
    const quint64 length = qFromLittleEndian<quint32>(compObj.data() + HeaderSize);
    // A 40-byte stream leaves 8 bytes after the length field, so a length of 8 is accepted and a
    // length of 9 gives an empty text.
    if (length > quint64(compObj.size() - HeaderSize - 4))
        return QString();
    // The stream does not say which ANSI code page; Office writes these names in 1252.
    return OleText::decode(compObj.sliced(HeaderSize + 4, qsizetype(length)), 1252);
}

} // namespace DocumentProperties
