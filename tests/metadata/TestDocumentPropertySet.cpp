/*
 * Tests the property-set decoder against streams built byte by byte, so that each case can change
 * a single field. A small writer makes typed values, a section with its table of ids and offsets,
 * and a stream header that points to that section at byte 48. Helpers then read or overwrite
 * 32-bit fields at known offsets. Every decode reads from GuardedBytes, which places the stream
 * just before an unreadable page, so reading past the end crashes the test. The cases cover scalar
 * types, damaged offsets and lengths, truncation, finding a section by format id, incomplete
 * sections and text in many code pages.
 */
#include "metadata/OleText.h"
#include "metadata/PropertySet.h"

#include <QtEndian>
#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

using PropertySet::Value;

namespace {

// ---- a small writer of property sets, so that each case can damage one field ----

QByteArray le32(quint32 v)
{
    // Four bytes, least significant first, as the writer stores its integers.
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

QByteArray pad4(QByteArray b)
{
    // Appends zeros up to a multiple of four, so each value the writer emits keeps the next one
    // 4-aligned; a 6-byte short value grows to 8.
    while (b.size() % 4)
        b.append('\0');
    return b;
}

QByteArray i2(qint16 v)
{
    // Type tag 2, the low then the high byte, then two bytes of padding: 8 bytes in all.
    QByteArray b = le32(2);
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return pad4(b);
}

QByteArray i4(qint32 v)
{
    // Type tag 3 and the value's 32 bits, so negative numbers are written in two's complement.
    return le32(3) + le32(quint32(v));
}

QByteArray lpstr(const QByteArray &bytes)
{
    // The stored length includes the NUL: "Title text" is 10 bytes plus the NUL, so its length is
    // 11, under type tag 30.
    const QByteArray data = bytes + '\0';
    return pad4(le32(30) + le32(quint32(data.size())) + data);
}

QByteArray lpwstr(const QString &text)
{
    QByteArray units;
    // Each character, the closing NUL included, is written as a 2-byte unit, low byte first. The
    // count stored is of units, not bytes, so "wide ✓" stores 7.
    for (QChar c : QString(text + QChar(0)))
        units.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return pad4(le32(31) + le32(quint32(units.size() / 2)) + units);
}

using Properties = std::vector<std::pair<quint32, QByteArray>>;

// One section: size, count, the (id, offset) table, then the values in the given order.
QByteArray section(const Properties &properties)
{
    // The table follows the 8-byte size and count and takes 8 bytes per property, so values begin
    // at 8 + 8n; with four properties, the first value sits 40 bytes into the section.
    const quint32 table = 8 + 8 * quint32(properties.size());
    QByteArray entries, values;
    for (const auto &p : properties) {
        // Offsets count from the section start and are taken before the value is appended, so a
        // repeated id still gets its own entry and value.
        entries += le32(p.first) + le32(table + quint32(values.size()));
        values += p.second;
    }
    // The stored size covers the size and count words, the table and every value.
    return le32(8 + quint32(entries.size() + values.size())) + le32(quint32(properties.size()))
           + entries + values;
}

QByteArray formatIdBytes(const PropertySet::FormatId &id)
{
    return QByteArray(reinterpret_cast<const char *>(id.data()), int(id.size()));
}

// The stream: header, section list, the section.
QByteArray propertySet(const QByteArray &body,
                       const PropertySet::FormatId &id = PropertySet::SummaryInformation)
{
    // A 28-byte header: byte order mark, a 32-bit field, 16 zero bytes and a section count of 1.
    // The single list entry adds the format id and the offset 48 = 28 + 20 where the section
    // starts.
    QByteArray header = QByteArray::fromHex("feff0000") + le32(0x00020006) + QByteArray(16, '\0')
                        + le32(1);
    return header + formatIdBytes(id) + le32(28 + 20) + body;
}

constexpr int SectionStart = 48;  // header and one list entry
// The offset of the value offset of table entry i, from the stream's start.
int entryOffsetAt(int i)
{
    // The section's size and count come first, then 8-byte entries of id and offset; the +4 skips
    // the id, so entry 1's offset lies at 48 + 8 + 8 + 4 = 68.
    return SectionStart + 8 + 8 * i + 4;
}

void put32(QByteArray &stream, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, stream.data() + at);
}

quint32 get32(const QByteArray &stream, int at)
{
    return qFromLittleEndian<quint32>(stream.constData() + at);
}

// Bytes that end exactly where an inaccessible page begins: reading one byte past them
// crashes the test instead of going unnoticed.
class GuardedBytes
{
public:
    explicit GuardedBytes(const QByteArray &bytes)
    {
        // Maps the data's pages plus one, makes that last page unreadable and copies the data to
        // end exactly where it begins. With 4096-byte pages, 100 bytes map 8192 bytes and are
        // copied to offset 3996. An empty input maps a single guarded page and gives an empty
        // view.
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t dataPages = (size_t(bytes.size()) + page - 1) / page;
        m_length = (dataPages + 1) * page;
        m_base = static_cast<char *>(mmap(nullptr, m_length, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        Q_ASSERT(m_base != MAP_FAILED);
        mprotect(m_base + dataPages * page, page, PROT_NONE);
        m_data = m_base + dataPages * page - bytes.size();
        std::memcpy(m_data, bytes.constData(), size_t(bytes.size()));
        m_size = bytes.size();
    }
    // Unmaps the whole mapping; a view taken from this object points into it and must not be used
    // afterwards.
    ~GuardedBytes() { munmap(m_base, m_length); }
    QByteArrayView view() const { return QByteArrayView(m_data, m_size); }

private:
    char *m_base = nullptr;
    size_t m_length = 0;
    char *m_data = nullptr;
    qsizetype m_size = 0;
};

PropertySet::Section decodeGuarded(const QByteArray &stream)
{
    GuardedBytes guarded(stream);
    return PropertySet::decode(guarded.view(), PropertySet::SummaryInformation);
}

// Code page, title, subject, page count: the section the damage cases start from.
QByteArray goodStream()
{
    // Ids 1, 2, 3 and 14 in that order, so table entry 1 is the title and entry 3 the page count,
    // which the damage cases locate through entryOffsetAt.
    return propertySet(section({{1, i2(1252)},
                                {2, lpstr("Title text")},
                                {3, lpstr("Subject")},
                                {14, i4(3)}}));
}

} // namespace

class TestDocumentPropertySet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheScalarTypes();
    void damagedValuesAreSkipped_data();
    void damagedValuesAreSkipped();
    void everyPrefixStaysInBounds();
    void findsTheSectionByFormatId();
    void valuesPastTheBytesGivenMarkTheSectionIncomplete();
    void codePages_data();
    void codePages();
    void codePageStoredAsNegativeShort();
};

void TestDocumentPropertySet::readsTheScalarTypes()
{
    // ffff under tag 18 must read as 65535, not -1. The 4000000000 under tag 19 is past the signed
    // 32-bit range, so integer must hold more than 32 bits.
    QByteArray ui2 = le32(18) + QByteArray::fromHex("ffff0000");
    QByteArray ui4 = le32(19) + le32(4000000000u);
    QByteArray boolTrue = le32(11) + QByteArray::fromHex("ffff0000");
    // The bytes 01 to 08, read least significant first, give 0x0807060504030201.
    QByteArray fileTime = le32(64) + QByteArray::fromHex("0102030405060708");
    // A vector with one element, a 2-byte string; the decoder leaves it Missing.
    QByteArray vector = le32(0x101E) + le32(1) + le32(2) + QByteArray("a\0\0\0", 4);
    const auto s = decodeGuarded(propertySet(section({{1, i2(1252)},
                                                      {2, lpwstr(QStringLiteral("wide ✓"))},
                                                      {3, ui2},
                                                      {4, ui4},
                                                      {5, boolTrue},
                                                      {6, fileTime},
                                                      {7, i2(-2)},
                                                      {8, vector},
                                                      {2, lpstr("second title")},
                                                      {40, i4(1)}})));
    QVERIFY(s.found);
    QCOMPARE(s.codePage, 1252u);
    QCOMPARE(s.value(2).text, QStringLiteral("wide ✓")); // the first of two equal ids counts
    QCOMPARE(s.value(3).integer, 65535);
    QCOMPARE(s.value(4).integer, 4000000000LL);
    QCOMPARE(s.value(5).kind, Value::Boolean);
    QVERIFY(s.value(5).flag);
    QCOMPARE(s.value(6).fileTime, 0x0807060504030201ULL);
    QCOMPARE(s.value(7).integer, -2);
    QCOMPARE(s.value(8).kind, Value::Missing);  // vectors are not read
    QCOMPARE(s.value(40).kind, Value::Missing); // nor ids we never use
    // No value lies past the bytes given, so the section is not marked incomplete.
    QVERIFY(!s.incomplete);
}

// Each case damages one field of goodStream(); the decoder must leave the damaged value
// out, keep the others, and never touch a byte past the stream (the guard page).
void TestDocumentPropertySet::damagedValuesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("subject");
    QTest::addColumn<bool>("pages");

    const QByteArray good = goodStream();
    // Where the title's type tag lies in the stream: the section start plus the offset in table
    // entry 1.
    const int titleValue = SectionStart + int(get32(good, entryOffsetAt(1)));
    const int pagesEntry = entryOffsetAt(3);
    QByteArray s;

    QTest::newRow("intact") << good << true << true << true;

    s = good;
    put32(s, entryOffsetAt(1), 0x7FFFFFF0);
    QTest::newRow("value offset far past the section") << s << false << true << true;

    s = good;
    // Added in 32 bits to the section start of 48, 0xFFFFFFFC wraps round to 44, inside the
    // stream; the title must still be dropped.
    put32(s, entryOffsetAt(1), 0xFFFFFFFC);
    QTest::newRow("value offset that wraps 32 bits") << s << false << true << true;

    s = good;
    // The length word sits 4 bytes after the type tag.
    put32(s, titleValue + 4, 0xFFFFFFFF);
    QTest::newRow("string length wraps 32 bits") << s << false << true << true;

    s = good;
    // The bytes left after the title's tag and length word, plus one, so the string ends a byte
    // past the stream.
    put32(s, titleValue + 4, quint32(s.size() - titleValue - 8 + 1));
    QTest::newRow("string one byte longer than the stream") << s << false << true << true;

    s = good;
    // Tag 31 counts 2-byte units, so 0x80000000 units is 2^32 bytes, which would become 0 if
    // doubled in 32 bits.
    s.replace(titleValue, 4, le32(31));
    put32(s, titleValue + 4, 0x80000000);
    QTest::newRow("wide string count doubled past 32 bits") << s << false << true << true;

    s = good;
    // Four bytes less leaves the 8-byte page-count value, which is last, with its tag inside the
    // section but its number outside.
    put32(s, SectionStart, get32(s, SectionStart) - 4);
    QTest::newRow("section size cuts the last value") << s << true << true << false;

    s = good;
    // A size of 4 cannot even hold the size and count, so nothing in the section is read.
    put32(s, SectionStart, 4);
    QTest::newRow("section size below its own header") << s << false << false << false;

    s = good;
    // The count would run the table far past the section, yet all three values must still be
    // found.
    put32(s, SectionStart + 4, 0x7FFFFFFF);
    QTest::newRow("property count far past the table") << s << true << true << true;

    s = good;
    put32(s, pagesEntry, 0x7FFFFFF0);
    // Byte 44 is the section offset in the list entry (28 + 16); pointing it past the stream
    // leaves no section to read.
    put32(s, 44, 0xFFFFFFF0);
    QTest::newRow("section offset past the stream") << s << false << false << false;

    s = good;
    s.replace(titleValue, 4, le32(0x0000101E));
    QTest::newRow("vector type where a string stood") << s << false << true << true;

    s = good;
    // Byte 24 holds the section count; a huge count must still find the one section listed, with
    // all three values.
    put32(s, 24, 0xFFFFFFFF);
    QTest::newRow("section list count far past the stream") << s << true << true << true;

    s = good;
    // Spoiling the byte order mark makes the whole stream refused.
    s[0] = '\x00';
    QTest::newRow("wrong byte order mark") << s << false << false << false;
}

void TestDocumentPropertySet::damagedValuesAreSkipped()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, title);
    QFETCH(bool, subject);
    QFETCH(bool, pages);
    const auto s = decodeGuarded(stream);
    // The title must be read with its exact text, not merely as some text.
    QCOMPARE(s.value(2).kind == Value::Text, title);
    if (title)
        QCOMPARE(s.value(2).text, QStringLiteral("Title text"));
    QCOMPARE(s.value(3).kind == Value::Text, subject);
    QCOMPARE(s.value(14).kind == Value::Integer, pages);
}

void TestDocumentPropertySet::everyPrefixStaysInBounds()
{
    // A stream cut anywhere (a truncated file) is read up to the cut and no further.
    const QByteArray good = goodStream();
    // Each length from 0 to the full size gets its own guarded copy. Only the whole stream gives
    // the page count, since that value is last and ends with the stream.
    for (int length = 0; length <= good.size(); ++length) {
        const auto s = decodeGuarded(good.left(length));
        if (length == good.size())
            QCOMPARE(s.value(14).integer, 3);
        else
            QCOMPARE(s.value(14).kind, Value::Missing);
    }
}

void TestDocumentPropertySet::findsTheSectionByFormatId()
{
    // The document summary set: its first section is ours, the user-defined one is not.
    const QByteArray first = section({{1, i2(1252)}, {15, lpstr("Company")}});
    const QByteArray second = section({{1, i2(1252)}, {15, lpstr("user defined")}});
    const auto userDefined = PropertySet::FormatId{0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                                   0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
    // With two list entries, the sections begin at 28 + 2 × 20 = 68. The user-defined section
    // comes first in both the list and the bytes, so the decoder must choose by format id, not
    // take the first section.
    const QByteArray stream = QByteArray::fromHex("feff0000") + le32(0) + QByteArray(16, '\0')
                              + le32(2) + formatIdBytes(userDefined) + le32(68)
                              + formatIdBytes(PropertySet::DocumentSummaryInformation)
                              + le32(68 + quint32(second.size())) + second + first;
    GuardedBytes guarded(stream);
    const auto dsi = PropertySet::decode(guarded.view(), PropertySet::DocumentSummaryInformation);
    QCOMPARE(dsi.value(15).text, QStringLiteral("Company"));
    const auto si = PropertySet::decode(guarded.view(), PropertySet::SummaryInformation);
    // A stream without the asked-for format id gives found false and no values.
    QVERIFY(!si.found);
    QCOMPARE(si.value(15).kind, Value::Missing);
}

void TestDocumentPropertySet::valuesPastTheBytesGivenMarkTheSectionIncomplete()
{
    // The reader gives the decoder the first part of a long stream (a thumbnail in front)
    // and reads the rest only when told a value lies beyond it.
    const QByteArray thumbnail = le32(71) + le32(5000) + QByteArray(5000, 'x');
    const QByteArray stream =
        propertySet(section({{17, thumbnail}, {1, i2(1252)}, {2, lpstr("After the thumbnail")}}));
    // Only the first 4096 bytes are given: the title lies past them, so it is Missing and the
    // section is marked incomplete.
    const auto part = decodeGuarded(stream.left(4096));
    QVERIFY(part.incomplete);
    QCOMPARE(part.value(2).kind, Value::Missing);
    const auto whole = decodeGuarded(stream);
    QVERIFY(!whole.incomplete);
    QCOMPARE(whole.value(2).text, QStringLiteral("After the thumbnail"));

    // A thumbnail stored last, cut off before its type: not wanted, so not a reason to
    // read the whole stream.
    const QByteArray last =
        propertySet(section({{1, i2(1252)}, {2, lpstr("Title")}, {17, thumbnail}}));
    // The stream is cut where the thumbnail's value starts: the title is whole and the thumbnail's
    // type tag is gone.
    const int thumbnailAt = SectionStart + int(get32(last, entryOffsetAt(2)));
    GuardedBytes head(last.left(thumbnailAt));
    const auto titleOnly =
        PropertySet::decode(head.view(), PropertySet::SummaryInformation, 1u << 2);
    QVERIFY(!titleOnly.incomplete);
    QCOMPARE(titleOnly.value(2).text, QStringLiteral("Title"));
    QVERIFY(PropertySet::decode(head.view(), PropertySet::SummaryInformation).incomplete);
}

void TestDocumentPropertySet::codePages_data()
{
    QTest::addColumn<quint32>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A 1252 byte with no character assigned keeps its value, so 0x81 becomes U+0081. Code page 0,
    // or one the decoder does not know, is read as 1252.
    QTest::newRow("1252") << 1252u << QByteArray("\x80 caf\xe9 \x93quoted\x94") << QStringLiteral("€ café “quoted”");
    QTest::newRow("1252 byte it leaves undefined") << 1252u << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
    QTest::newRow("none given reads as 1252") << 0u << QByteArray("caf\xe9") << QStringLiteral("café");
    QTest::newRow("unknown reads as 1252") << 4242u << QByteArray("caf\xe9") << QStringLiteral("café");
    // Decoding stops at the first NUL, and the bytes after it are ignored.
    QTest::newRow("text ends at the NUL") << 1252u << QByteArray("abc\0def", 7) << QStringLiteral("abc");
    QTest::newRow("65001") << 65001u << QByteArray("Caf\xc3\xa9 \xe2\x9c\x93") << QStringLiteral("Café ✓");
    // An invalid byte becomes one U+FFFD and decoding goes on with the rest; a lead byte cut off
    // at the end also gives U+FFFD.
    QTest::newRow("65001 invalid byte keeps the rest") << 65001u << QByteArray("Caf\xc3\xa9 \xff menu") << QStringLiteral("Café \uFFFD menu");
    // 1200 is read as UTF-16, low byte first, and a surrogate pair is joined into one character.
    QTest::newRow("1200") << 1200u << QByteArray("Z\0o\0\xeb\0\0\0", 8) << QStringLiteral("Zoë");
    QTest::newRow("1200 surrogate pair") << 1200u << QByteArray("\x3d\xd8\x00\xde\0\0", 6) << QStringLiteral("😀");
    QTest::newRow("932") << 932u << QByteArray("\x95\xf1\x8d\x90\x8f\x91") << QStringLiteral("報告書");
    QTest::newRow("932 invalid sequence keeps the rest") << 932u << QByteArray("ab\x81\x20" "cd") << QStringLiteral("ab\uFFFD cd");
    QTest::newRow("932 lead byte cut off at the end") << 932u << QByteArray("ab\x95") << QStringLiteral("ab\uFFFD");
    QTest::newRow("936") << 936u << QByteArray("\xd6\xd0\xce\xc4") << QStringLiteral("中文");
    QTest::newRow("949") << 949u << QByteArray("\xc7\xd1\xb1\xb9") << QStringLiteral("한국");
    QTest::newRow("950") << 950u << QByteArray("\xa4\xa4\xa4\xe5") << QStringLiteral("中文");
    QTest::newRow("1251") << 1251u << QByteArray("\xcf\xf0\xe8") << QStringLiteral("При");
    // Converters that hold a letter back, in case a combining mark follows, give it up
    // only when flushed: the last letter must not be lost.
    QTest::newRow("1255 Hebrew title") << 1255u << QByteArray("\xf9\xec\xe5\xed") << QStringLiteral("שלום");
    QTest::newRow("1258 Vietnamese, a combining mark") << 1258u << QByteArray("Vi\xea\xf2t Nam") << QStringLiteral("Vi\u1ec7t Nam");
    // The held letter must come out before the U+FFFD of the bad byte, so the order is kept.
    QTest::newRow("1255 held letter before an invalid byte") << 1255u << QByteArray("\xf9\xff\xec") << QStringLiteral("ש\uFFFDל");
}

void TestDocumentPropertySet::codePages()
{
    QFETCH(quint32, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(OleText::decode(bytes, codePage), text);
    // The same text as a string property of a section in that code page.
    const auto s = decodeGuarded(propertySet(section({{1, i2(qint16(quint16(codePage)))},
                                                      {2, lpstr(bytes)}})));
    QCOMPARE(s.value(2).text, text);
}

void TestDocumentPropertySet::codePageStoredAsNegativeShort()
{
    // Code page 65001 does not fit a signed 2-byte integer and reads back as -535.
    const auto s = decodeGuarded(propertySet(section({{2, lpstr("Caf\xc3\xa9")}, {1, i2(-535)}})));
    // The code page comes after the title, yet the title is decoded with it, so strings must be
    // turned into text only once the code page is known.
    QCOMPARE(s.codePage, 65001u);
    QCOMPARE(s.value(2).text, QStringLiteral("Café"));
}

QTEST_GUILESS_MAIN(TestDocumentPropertySet)
#include "TestDocumentPropertySet.moc"
