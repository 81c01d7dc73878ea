/*
 * Checks RowValues, the functions that turn a file name, size, attribute bits and times into cell
 * texts and sort keys, and ErrorLog::record, which formats one log record. Each table row goes
 * straight through these functions and is compared with the text a row cell would show; nothing
 * here touches the disk.
 */
#include "metadata/ErrorLog.h"
#include "metadata/RowValues.h"

#include <QTest>

class TestRowValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The type word is the extension upper-cased, or the whole name when there is no dot, and it
    // is empty when the name ends in a dot. Only the type word decides whether a name counts as a
    // document or an image.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("typeWord");
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("image");
        QTest::newRow("two dots") << "report.final.doc" << "report.final" << "doc" << "DOC" << true << false;
        QTest::newRow("no dot") << "notes" << "notes" << "" << "NOTES" << false << false;
        QTest::newRow("ends in a dot") << "file." << "file" << "" << "" << false << false;
        QTest::newRow("begins with a dot") << ".profile" << "" << "profile" << "PROFILE" << false << false;
        QTest::newRow("whole name DOC") << "DOC" << "DOC" << "" << "DOC" << true << false;
        QTest::newRow("extension keeps its case") << "Scan.TiFf" << "Scan" << "TiFf" << "TIFF" << false << true;
        QTest::newRow("jpeg under its long name") << "photo.jpeg" << "photo" << "jpeg" << "JPEG" << false << true;
        QTest::newRow("today's picture format") << "shot.HEIC" << "shot" << "HEIC" << "HEIC" << false << true;
        QTest::newRow("near an image type") << "notes.jp" << "notes" << "jp" << "JP" << false << false;
        QTest::newRow("avif") << "photo.avif" << "photo" << "avif" << "AVIF" << false << true;
        // Spaces in the title are kept exactly, including a trailing one.
        QTest::newRow("spaces kept") << " a b .xls" << " a b " << "xls" << "XLS" << true << false;
        // Letters beyond ASCII that become a listed word in upper case.
        QTest::newRow("dotless i") << QStringLiteral("scan.t\u0131f") << "scan" << QStringLiteral("t\u0131f")
                                   << "TIF" << false << true;
        // Dotless i upper-cases to a plain I, giving TIF in the row above. U+FB00 upper-cases to
        // the two letters FF, so this type word grows to TIFF.
        QTest::newRow("ligature ff") << QStringLiteral("scan.ti\uFB00") << "scan" << QStringLiteral("ti\uFB00")
                                     << "TIFF" << false << true;
        // A listed type must match the whole word, not just its start.
        QTest::newRow("longer than any type") << "clip.jpegs" << "clip" << "jpegs" << "JPEGS" << false << false;
        QTest::newRow("not Latin") << QStringLiteral("\u6587.\u6863") << QStringLiteral("\u6587")
                                   << QStringLiteral("\u6863") << QStringLiteral("\u6863") << false << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(QString, typeWord);
        QFETCH(bool, document);
        QFETCH(bool, image);
        QCOMPARE(RowValues::title(name), title);
        QCOMPARE(RowValues::extension(name), extension);
        QCOMPARE(RowValues::typeWord(name), typeWord);
        QCOMPARE(RowValues::isDocumentType(RowValues::typeWord(name)), document);
        QCOMPARE(RowValues::isImageType(RowValues::typeWord(name)), image);
        // A document name picks the document reader and an image name the image reader; a name
        // that is neither gives None.
        const RowValues::ContentReader reader = document ? RowValues::ContentReader::Document
                                                : image  ? RowValues::ContentReader::Image
                                                         : RowValues::ContentReader::None;
        QCOMPARE(RowValues::contentReaderOf(name), reader);
    }

    // Rounding is half to even on bytes divided by 1024. 512 is 0.5 and gives 0, 3584 is 3.5 and
    // gives 4, and 513 is just over half and gives 1. The number is right-aligned in seven
    // characters before " KB".
    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "      0 KB";
        QTest::newRow("512 rounds to even 0") << qint64(512) << "      0 KB";
        QTest::newRow("513") << qint64(513) << "      1 KB";
        QTest::newRow("1536 rounds to even 2") << qint64(1536) << "      2 KB";
        QTest::newRow("2560 rounds to even 2") << qint64(2560) << "      2 KB";
        QTest::newRow("3584 rounds to even 4") << qint64(3584) << "      4 KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "   1024 KB";
        // 10240000000 has eleven digits, more than the field's seven, and is not cut.
        QTest::newRow("number wider than the field stays whole") << qint64(10240000000LL * 1024) << "10240000000 KB";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        const qint64 k = RowValues::kilobytes(bytes);
        QCOMPARE(RowValues::sizeText(k), text);
    }

    // Bit 1 gives R, 2 gives H, 4 gives S, 32 gives A and 2048 gives C. The letters come in the
    // order C A S H R, and every letter after C is preceded by a space, so a set without C starts
    // with a space. Bits 16, 128 and 256 give nothing.
    void attributeLetters_data()
    {
        QTest::addColumn<uint>("bits");
        QTest::addColumn<QString>("letters");
        QTest::newRow("none") << 0u << "";
        QTest::newRow("normal only") << 128u << "";
        QTest::newRow("archive") << 32u << " A";
        QTest::newRow("read-only archive") << 33u << " A R";
        QTest::newRow("compressed archive") << 2080u << "C A";
        QTest::newRow("hidden system archive") << 38u << " A S H";
        QTest::newRow("read-only hidden, other bits ignored") << (1u | 2u | 16u | 128u | 256u) << " H R";
        QTest::newRow("all five") << (2048u | 32u | 4u | 2u | 1u) << "C A S H R";
    }
    void attributeLetters()
    {
        QFETCH(uint, bits);
        QFETCH(QString, letters);
        QCOMPARE(RowValues::attributeLetters(bits), letters);
    }

    // Seconds are dropped from the key, not rounded, so 00:30:59 keeps minute 30. Midnight's hour
    // shows as 12 AM in the text but 00 in the key, and an invalid date time gives an empty key.
    void dates()
    {
        const QDateTime halfPastMidnight(QDate(2003, 8, 29), QTime(0, 30, 59));
        QCOMPARE(RowValues::dateText(halfPastMidnight), QStringLiteral("08/29/2003 12:30 AM"));
        QCOMPARE(RowValues::dateKey(halfPastMidnight), QStringLiteral("20030829003000"));
        const QDateTime evening(QDate(2003, 8, 29), QTime(20, 28, 5));
        QCOMPARE(RowValues::dateText(evening), QStringLiteral("08/29/2003 08:28 PM"));
        QCOMPARE(RowValues::dateKey(evening), QStringLiteral("20030829202800"));
        QCOMPARE(RowValues::dateKey(QDateTime()), QString());
    }

    void errorRecord()
    {
        // "PM" runs straight into "Error No" with no separator. Two spaces follow the number, and
        // none follows the colon after Description.
        const Failure failure{9, QStringLiteral("Subscript out of range"), QStringLiteral("GetImageInfo")};
        QCOMPARE(ErrorLog::record(failure, QDateTime(QDate(2003, 8, 29), QTime(20, 28, 0))),
                 QStringLiteral("Dated : 8/29/2003 8:28:00 PMError No : 9  Description :Subscript out of range "
                                "Source : GetImageInfo"));
        const Failure multiLine{5, QStringLiteral("first\r\nsecond"), QStringLiteral("Quillfen")};
        // Line breaks inside a description are removed, because the log is read back one record
        // per line.
        QVERIFY(!ErrorLog::record(multiLine, QDateTime::currentDateTime()).contains(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(TestRowValues)
#include "TestRowValues.moc"
