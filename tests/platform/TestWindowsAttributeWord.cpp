#include "platform/FileAttribute.h"
#include "platform/attributes/WindowsAttributeWord.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A value as the Samba form writes it: the text, then binary fields.
QByteArray samba(const char *text, const char *binaryHex)
{
    return QByteArray(text) + '\0' + hex(binaryHex);
}

const std::optional<quint32> none;

} // namespace

// The bytes each source hands out for known attribute words, as read from the drivers
// (getfattr -e hex, the FAT ioctl's 32-bit value on this little-endian machine).
class TestWindowsAttributeWord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedWidthWords_data();
    void fixedWidthWords();
    void sambaDosAttrib_data();
    void sambaDosAttrib();
    void sambaReadOnlyWritten_data();
    void sambaReadOnlyWritten();
    void times();
    void attributeBits_data();
    void attributeBits();
};

void TestWindowsAttributeWord::fixedWidthWords_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<std::optional<quint32>>("word");

    // ntfs-3g: system.ntfs_attrib_be of a new file, a folder, after setfattr 0x27.
    QTest::newRow("ntfs_attrib_be file") << true << hex("00000020") << std::optional<quint32>(0x20);
    QTest::newRow("ntfs_attrib_be folder") << true << hex("00000030") << std::optional<quint32>(0x30);
    QTest::newRow("ntfs_attrib_be RHSA") << true << hex("00000027") << std::optional<quint32>(0x27);
    // The same file's system.ntfs_attrib, and ntfs3's.
    QTest::newRow("ntfs_attrib file") << false << hex("20000000") << std::optional<quint32>(0x20);
    QTest::newRow("ntfs_attrib compressed") << false << hex("20080000") << std::optional<quint32>(0x820);
    // The SMB client's user.cifs.dosattrib and the FAT ioctl.
    QTest::newRow("cifs.dosattrib hidden archive") << false << hex("22000000") << std::optional<quint32>(0x22);
    QTest::newRow("FAT read-only system") << false << hex("05000000") << std::optional<quint32>(0x05);
    // A value of another length is not a word: the caller falls back.
    QTest::newRow("short") << true << hex("000020") << none;
    QTest::newRow("long") << false << hex("2000000000") << none;
    QTest::newRow("empty") << false << QByteArray() << none;
}

void TestWindowsAttributeWord::fixedWidthWords()
{
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, value);
    QFETCH(std::optional<quint32>, word);
    QCOMPARE(bigEndian ? WindowsAttributeWord::fromBigEndian(value)
                       : WindowsAttributeWord::fromHostOrder(value),
             word);
}

void TestWindowsAttributeWord::sambaDosAttrib_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<std::optional<quint32>>("word");

    // The text form of old servers, with and without its closing NUL.
    QTest::newRow("text") << QByteArray("0x22") << std::optional<quint32>(0x22);
    QTest::newRow("text with NUL") << QByteArray("0x20", 5) << std::optional<quint32>(0x20);
    QTest::newRow("text not hex") << QByteArray("20") << none;

    // Version 5, as current servers write it (getfattr: 0sMHgyMAAABQAFAAAAEQAAACAAAAA...):
    // text "0x20", a byte to align, version and selector 5, two bytes to align, valid flags
    // (attribute, create time), the attribute, the create time.
    QTest::newRow("v5") << samba("0x20", "00" "0500" "0500" "0000" "11000000" "20000000" "0058c77401e7c201")
                        << std::optional<quint32>(0x20);
    // The word in the binary fields wins over the text.
    QTest::newRow("v5 text disagrees") << samba("0x20", "00" "0500" "0500" "0000" "11000000" "26000000" "0058c77401e7c201")
                                       << std::optional<quint32>(0x26);
    // Text of another length moves the fields: after "0x2026" they need no padding.
    QTest::newRow("v5 longer text") << samba("0x2026", "00" "0500" "0500" "11000000" "26200000" "0058c77401e7c201")
                                    << std::optional<quint32>(0x2026);
    QTest::newRow("v5 attribute not valid") << samba("0x20", "00" "0500" "0500" "0000" "10000000" "20000000" "0058c77401e7c201")
                                            << none;
    QTest::newRow("v4") << samba("0x27", "00" "0400" "0400" "0000" "11000000" "27000000" "0000000000000000" "0058c77401e7c201")
                        << std::optional<quint32>(0x27);
    QTest::newRow("v3") << samba("0x21", "00" "0300" "0300" "0000" "11000000" "21000000" "00000000"
                                 "0000000000000000" "0000000000000000" "0058c77401e7c201" "0000000000000000")
                        << std::optional<quint32>(0x21);
    QTest::newRow("v2") << samba("0x6", "0200" "0200" "00000000" "06000000" "00000000" "0000000000000000"
                                 "0000000000000000" "0058c77401e7c201" "0000000000000000" "0000000000000000" "00")
                        << std::optional<quint32>(0x06);
    QTest::newRow("v1") << samba("0x2", "0100" "0100" "02000000" "00000000" "0000000000000000"
                                 "0000000000000000" "0058c77401e7c201" "0000000000000000")
                        << std::optional<quint32>(0x02);
    QTest::newRow("vFFFF") << samba("0x4", "ffff" "ffff" "04000000") << std::optional<quint32>(0x04);

    // Anything else falls back to the permissions.
    QTest::newRow("unknown version") << samba("0x20", "00" "0600" "0600" "0000" "11000000" "20000000") << none;
    QTest::newRow("selector differs") << samba("0x20", "00" "0500" "0300" "0000" "11000000" "20000000") << none;
    QTest::newRow("cut in the header") << samba("0x20", "00" "0500") << none;
    QTest::newRow("cut before the word") << samba("0x20", "00" "0500" "0500" "0000" "11000000" "2000") << none;
    QTest::newRow("empty") << QByteArray() << none;
}

void TestWindowsAttributeWord::sambaDosAttrib()
{
    QFETCH(QByteArray, value);
    QFETCH(std::optional<quint32>, word);
    QCOMPARE(WindowsAttributeWord::fromSambaDosAttrib(value), word);
}

void TestWindowsAttributeWord::sambaReadOnlyWritten_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("v5 add") << samba("0x20", "00" "0500" "0500" "0000" "11000000" "20000000" "0058c77401e7c201")
                            << true << samba("0x21", "00" "0500" "0500" "0000" "11000000" "21000000" "0058c77401e7c201");
    QTest::newRow("v5 remove") << samba("0x2027", "00" "0500" "0500" "11000000" "27200000" "0058c77401e7c201")
                               << false << samba("0x2026", "00" "0500" "0500" "11000000" "26200000" "0058c77401e7c201");
    QTest::newRow("upper-case text") << QByteArray("0x2B") << false << QByteArray("0x2A");
    QTest::newRow("text form") << QByteArray("0x10", 5) << true << QByteArray("0x11", 5);
    // A server that writes no text gets none.
    QTest::newRow("v4 without text") << samba("", "00" "0400" "0400" "0000" "11000000" "20000000" "0000000000000000" "0058c77401e7c201")
                                     << true << samba("", "00" "0400" "0400" "0000" "11000000" "21000000" "0000000000000000" "0058c77401e7c201");
}

void TestWindowsAttributeWord::sambaReadOnlyWritten()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, readOnly);
    QFETCH(QByteArray, written);
    QCOMPARE(WindowsAttributeWord::sambaDosAttribWithReadOnly(value, readOnly), std::optional<QByteArray>(written));
    QCOMPARE(WindowsAttributeWord::fromSambaDosAttrib(written).value_or(0) & 1, quint32(readOnly));
    // A value it cannot read is never written.
    QVERIFY(!WindowsAttributeWord::sambaDosAttribWithReadOnly(samba("0x20", "00" "0600" "0600" "0000" "11000000" "20000000"), true));
}

void TestWindowsAttributeWord::times()
{
    // ntfs-3g's system.ntfs_crtime_be of a file made at 11:08:15.362 UTC on 13 Dec 2026.
    const auto made = WindowsAttributeWord::timeFromBigEndian(hex("01dd8af2402144bb"));
    QVERIFY(made);
    QCOMPARE(made->toUTC(), QDateTime(QDate(2026, 12, 13), QTime(11, 8, 15, 362), Qt::UTC));
    QCOMPARE(made->timeSpec(), Qt::LocalTime);
    // 10 March 2003 12:34:56 UTC, as ntfs-3g and the SMB client write it.
    const QDateTime march(QDate(2003, 3, 10), QTime(12, 34, 56), Qt::UTC);
    QCOMPARE(WindowsAttributeWord::timeFromBigEndian(hex("01c2e70174c75800"))->toUTC(), march);
    QCOMPARE(WindowsAttributeWord::timeFromHostOrder(hex("0058c77401e7c201"))->toUTC(), march);
    // No time kept, or not a time.
    QVERIFY(!WindowsAttributeWord::timeFromBigEndian(hex("0000000000000000")));
    QVERIFY(!WindowsAttributeWord::timeFromHostOrder(hex("0058c77401e7c2")));
}

void TestWindowsAttributeWord::attributeBits_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<bool>("isDirectory");
    QTest::addColumn<quint32>("bits");

    QTest::newRow("archive") << 0x20u << false << 0x20u;
    QTest::newRow("hidden system archive") << 0x26u << false << 0x26u;
    QTest::newRow("no bits is normal") << 0x00u << false << quint32(FileAttribute::Normal);
    QTest::newRow("normal with others") << 0xA0u << false << 0x20u;
    QTest::newRow("compressed, not indexed") << 0x2820u << false << 0x2820u;
    // ntfs-3g marks a folder with a flag of its own instead of the directory bit.
    QTest::newRow("ntfs-3g folder") << 0x10000000u << true << quint32(FileAttribute::Directory);
    QTest::newRow("ntfs-3g hidden folder") << 0x10000002u << true << 0x12u;
    QTest::newRow("folder bit on a file") << 0x10u << false << quint32(FileAttribute::Normal);
}

void TestWindowsAttributeWord::attributeBits()
{
    QFETCH(quint32, word);
    QFETCH(bool, isDirectory);
    QFETCH(quint32, bits);
    QCOMPARE(WindowsAttributeWord::attributeBits(word, isDirectory), bits);
}

QTEST_GUILESS_MAIN(TestWindowsAttributeWord)
#include "TestWindowsAttributeWord.moc"
