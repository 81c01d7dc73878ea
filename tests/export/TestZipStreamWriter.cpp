// The ZIP archive of a workbook as another reader sees it: Python's zipfile checks every
// member's CRC and size, and gives back the bytes, for members written whole and streamed
// in pieces across many buffers.
#include "export/ZipStreamWriter.h"

#include "support/ExportTool.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class TestZipStreamWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readBackByAnotherReader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.zip"));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        // A member far larger than the writer's buffer, given in uneven pieces, some empty.
        QByteArray big;
        for (int i = 0; i < 200000; ++i)
            big += "<c r=\"A" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i * 7919 % 1000003) + "</v></c>";
        {
            ZipStreamWriter zip(fd);
            QVERIFY(zip.add("first.xml", "<a/>"));
            QVERIFY(zip.add("empty", QByteArray()));
            QVERIFY(zip.begin("dir/big.xml"));
            for (qsizetype at = 0, piece = 1; at < big.size(); at += piece, piece = piece * 3 % 70001 + 1)
                QVERIFY(zip.write(QByteArrayView(big).sliced(at, qMin(piece, big.size() - at))));
            QVERIFY(zip.write(QByteArray()));
            QVERIFY(zip.end());
            QVERIFY(zip.add("last.xml", "<z/>"));
            QVERIFY(zip.finish());
            QCOMPARE(zip.errorString(), QString());
        }
        ::close(fd);
        const ExportTool::Run python = ExportTool::runProgram(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile, hashlib\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "assert z.testzip() is None\n"
                            "for i in z.infolist():\n"
                            "    print(i.filename, i.file_size, hashlib.sha1(z.read(i)).hexdigest())\n"),
             path});
        QVERIFY2(python.exitCode == 0, python.err);
        const auto line = [](const char *name, const QByteArray &data) -> QByteArray {
            return name + (' ' + QByteArray::number(data.size())) + ' '
                + QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex() + '\n';
        };
        const QByteArray expected = line("first.xml", "<a/>") + line("empty", QByteArray()) + line("dir/big.xml", big)
            + line("last.xml", "<z/>");
        QCOMPARE(python.out, expected);
        // Compressed, not stored: the sheet's repetitive XML shrinks several times over.
        QVERIFY(QFileInfo(path).size() < big.size() / 3);
    }

    void aFullDeviceSaysSo()
    {
        const int fd = ::open("/dev/full", O_WRONLY);
        QVERIFY(fd >= 0);
        ZipStreamWriter zip(fd);
        // The first write that reaches the device fails; so does everything after it.
        zip.add("a", QByteArray(3000000, 'x'));
        QVERIFY(!zip.finish());
        QCOMPARE(zip.errorString(), QStringLiteral("No space left on device"));
        QVERIFY(!zip.add("b", "y"));
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestZipStreamWriter)
#include "TestZipStreamWriter.moc"
