#include "core/TextCase.h"

#include <QTest>

using TextCase::WordBreaks;

class TestTextCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void properCase_data();
    void properCase();
};

void TestTextCase::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("atBlanks");       // the folder label's rule
    QTest::addColumn<QString>("atWhiteSpace");   // the extension list's rule

    // Where the two rules part: white space other than the blank.
    QTest::newRow("tab") << "tar\tGZ" << "Tar\tgz" << "Tar\tGz";
    QTest::newRow("line feed") << "a\nb c" << "A\nb C" << "A\nB C";
    QTest::newRow("no-break space") << QStringLiteral("OLD\u00A0DOCS") << QStringLiteral("Old\u00A0docs")
                                    << QStringLiteral("Old\u00A0Docs");
    QTest::newRow("ideographic space") << QStringLiteral("x\u3000y") << QStringLiteral("X\u3000y")
                                       << QStringLiteral("X\u3000Y");

    // Where they agree.
    QTest::newRow("blanks, double and trailing") << "my  OLD docs " << "My  Old Docs " << "My  Old Docs ";
    QTest::newRow("slashes and dots stay inside a word") << "/home/ANN/a.B" << "/home/ann/a.b" << "/home/ann/a.b";
    QTest::newRow("accented") << QStringLiteral("\u00E9T\u00C9 \u00E9cole") << QStringLiteral("\u00C9t\u00E9 \u00C9cole")
                              << QStringLiteral("\u00C9t\u00E9 \u00C9cole");
    // A letter outside the basic plane is capitalised whole (Deseret long I).
    QTest::newRow("astral letter") << QString::fromUtf8("x \xF0\x90\x90\xA8\xF0\x90\x90\x80")
                                   << QString::fromUtf8("X \xF0\x90\x90\x80\xF0\x90\x90\xA8")
                                   << QString::fromUtf8("X \xF0\x90\x90\x80\xF0\x90\x90\xA8");
    // A lone surrogate is no letter; it starts the word and is kept as it is.
    const QString lone = QChar(0xD801) + QStringLiteral("ab");
    QTest::newRow("lone surrogate") << lone << lone << lone;
    QTest::newRow("empty") << "" << "" << "";
}

void TestTextCase::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, atBlanks);
    QFETCH(QString, atWhiteSpace);
    QCOMPARE(TextCase::properCase(text, WordBreaks::Blanks), atBlanks);
    QCOMPARE(TextCase::properCase(text, WordBreaks::WhiteSpace), atWhiteSpace);
}

QTEST_GUILESS_MAIN(TestTextCase)
#include "TestTextCase.moc"
