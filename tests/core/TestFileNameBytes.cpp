#include "core/FileNameBytes.h"

#include <QTest>

class TestFileNameBytes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escaped_data();
    void escaped();
    void losslessText_data();
    void losslessText();
};

void TestFileNameBytes::escaped_data()
{
    // Each byte that is not part of a well-formed UTF-8 sequence is named on its own, and
    // nothing else is: a record must name exactly the bytes of the file.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("/srv/a b.doc") << QStringLiteral("/srv/a b.doc");
    QTest::newRow("accented, valid") << QByteArray("/r\xC3\xA9sum\xC3\xA9") << QString::fromUtf8("/r\xC3\xA9sum\xC3\xA9");
    QTest::newRow("four-byte sequence") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("Latin-1 letter") << QByteArray("/srv/caf\xE9.doc") << QStringLiteral("/srv/caf\\xE9.doc");
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xBF") << QStringLiteral("\\x80\\xBF");
    QTest::newRow("sequence cut short") << QByteArray("a\xE2\x82") << QStringLiteral("a\\xE2\\x82");
    QTest::newRow("cut short before a valid one") << QByteArray("\xC3\xC3\xA9") << QString::fromUtf8("\\xC3\xC3\xA9");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\\xC0\\xAF");
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << QStringLiteral("\\xE0\\x80\\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\\xED\\xA0\\x80");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\\xF4\\x90\\x80\\x80");
    QTest::newRow("backslash doubled") << QByteArray("a\\xE9") << QStringLiteral("a\\\\xE9");
    QTest::newRow("control characters") << QByteArray("a\nb\x7F") << QStringLiteral("a\\x0Ab\\x7F");
}

void TestFileNameBytes::escaped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(FileNameBytes::escaped(bytes), expected);
}

// Bytes taken in as text (a command-line argument) must name the same file when they are
// opened again, whatever they hold; valid UTF-8 reads as the text it is.
void TestFileNameBytes::losslessText_data()
{
    escaped_data();
}

void TestFileNameBytes::losslessText()
{
    QFETCH(QByteArray, bytes);
    const QString text = FileNameBytes::decodedLosslessly(bytes);
    QCOMPARE(FileNameBytes::encoded(text), bytes);
    if (bytes.isValidUtf8())
        QCOMPARE(text, QString::fromUtf8(bytes));
    else
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
    // A path joined from such a text and more text still gives the bytes of both.
    QCOMPARE(FileNameBytes::encoded(text + QString::fromUtf8("/\xC3\xA9t\xC3\xA9")), bytes + "/\xC3\xA9t\xC3\xA9");
}

QTEST_GUILESS_MAIN(TestFileNameBytes)
#include "TestFileNameBytes.moc"
