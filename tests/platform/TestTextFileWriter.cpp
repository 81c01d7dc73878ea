#include "platform/TextFiles.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// A write that the system refuses part way (a full disk) must leave only complete lines and
// say why in the system's words. A file size limit refuses writes the way a full disk does,
// at a byte count the test chooses.
class TestTextFileWriter : public QObject
{
    Q_OBJECT

    static constexpr int AttachedAppending = 100;

    // Runs write with the process's file size limit set to limitBytes.
    template <typename Write>
    static void withFileSizeLimit(rlim_t limitBytes, Write write)
    {
        rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = limitBytes;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        write();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private Q_SLOTS:
    void refusedWriteLeavesCompleteLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("before");   // what the file held before the writer opened it
        QTest::addColumn<bool>("records");        // records with a line break inside, not lines
        QTest::newRow("new file") << int(TextFileWriter::Create) << QByteArray() << false;
        QTest::newRow("appended to") << int(TextFileWriter::Append) << QByteArray("an older line\r\n") << false;
        // Standard output redirected with ">>": what the file held before stays.
        QTest::newRow("attached, appending") << AttachedAppending << QByteArray("an older line\r\n") << false;
        // A CSV record whose quoted field holds a line break is kept or cut back whole.
        QTest::newRow("records, new file") << int(TextFileWriter::Create) << QByteArray() << true;
        QTest::newRow("records, attached") << AttachedAppending << QByteArray("an older line\r\n") << true;
    }
    void refusedWriteLeavesCompleteLines()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, before);
        QFETCH(bool, records);
        QTemporaryDir dir;
        const QString path = TestFiles::write(dir.filePath(QStringLiteral("out.txt")), before);
        // Lines of 98 bytes and CR LF: the limit falls inside the third block of lines, past
        // the line break in the middle of a record.
        const QString line(98, QLatin1Char('x'));
        const QString record = QString(48, QLatin1Char('y')) + QStringLiteral("\r\n") + QString(48, QLatin1Char('y'))
                               + QStringLiteral("\r\n");
        const QString unit = records ? record : line + QStringLiteral("\r\n");
        const rlim_t limit = rlim_t(2 * TextFileWriter::BlockBytes + 1000);
        int accepted = 0;
        bool closed = true;
        QString reason;
        withFileSizeLimit(limit, [&] {
            TextFileWriter writer;
            int descriptor = -1;
            if (mode == AttachedAppending) {
                descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
                QVERIFY(descriptor >= 0 && writer.attach(descriptor));
            } else {
                QVERIFY(writer.open(path, TextFileWriter::Mode(mode)));
            }
            while (accepted < 10000 && (records ? writer.writeRecord(record) : writer.writeLine(line)))
                ++accepted;
            closed = writer.close();
            reason = writer.errorString();
            if (descriptor >= 0)
                ::close(descriptor);
        });
        QVERIFY(accepted < 10000);
        QVERIFY(!closed);
        QCOMPARE(reason, QStringLiteral("File too large"));
        const QByteArray bytes = TestFiles::read(path);
        QVERIFY(bytes.startsWith(before));
        const QByteArray written = bytes.mid(before.size());
        QVERIFY2(written.size() % 100 == 0, QByteArray::number(written.size()));
        QVERIFY(written.size() <= qsizetype(limit) && written.size() > qsizetype(limit) - 100 - before.size());
        QCOMPARE(written, unit.toUtf8().repeated(written.size() / 100));
    }

    void fullDeviceSaysSo()
    {
        TextFileWriter writer;
        QVERIFY(writer.open(QStringLiteral("/dev/full"), TextFileWriter::Create));
        QVERIFY(writer.writeLine(QStringLiteral("held until the block is full")));
        QVERIFY(!writer.close());
        QCOMPARE(writer.errorString(), QStringLiteral("No space left on device"));
    }

    void openFailureSaysWhy()
    {
        TextFileWriter writer;
        QVERIFY(!writer.open(QStringLiteral("/nonexistent-folder/out.txt"), TextFileWriter::Create));
        QCOMPARE(writer.errorString(), QStringLiteral("No such file or directory"));
        QVERIFY(!writer.writeLine(QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(TestTextFileWriter)
#include "TestTextFileWriter.moc"
