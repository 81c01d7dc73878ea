/*
 * Checks wildcard matching of a file name against one pattern, both through a compiled
 * WildcardPattern and through the one-call matchesWildcard, and requires the same answer from each
 * for every row. The rows fix the rules: the whole name must match, "?" takes exactly one
 * character, letter case is ignored also outside ASCII, blanks and brackets are literal, an empty
 * pattern matches nothing, and patterns ending in ".*" or "." treat names with and without an
 * extension specially.
 */
#include "search/Wildcard.h"

#include <QTest>

class TestWildcard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data();
    void matches();
};

void TestWildcard::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    // "*" and "?"
    QTest::newRow("star extension") << "*.doc" << "report.doc" << true;
    QTest::newRow("star extension, longer extension") << "*.doc" << "report.docx" << false;
    // The match is anchored at the end, so the star cannot leave trailing text such as "x" of
    // ".docx" or ".bak" unmatched.
    QTest::newRow("star extension, later dot") << "*.doc" << "report.doc.bak" << false;
    QTest::newRow("star extension, several dots") << "*.txt" << "a.b.txt" << true;
    QTest::newRow("star extension, hidden name") << "*.doc" << ".doc" << true;
    QTest::newRow("star takes nothing") << "a*b" << "ab" << true;
    // The star must give characters back after a failed first try: taking only "a" leaves "bXab",
    // and only taking "abXa" leaves the final "b".
    QTest::newRow("star must retry") << "*b" << "abXab" << true;
    QTest::newRow("star end anchored") << "*a" << "ab" << false;
    QTest::newRow("star alone, dot entry") << "*" << "." << true;
    QTest::newRow("question one") << "a?c" << "abc" << true;
    QTest::newRow("question never nothing") << "a?c" << "ac" << false;
    QTest::newRow("question, too long") << "?" << "ab" << false;
    // The middle character takes two UTF-16 code units, yet the question mark takes it as one
    // character.
    QTest::newRow("question, astral character") << "x?y" << QString::fromUtf8("x\xF0\x9F\x98\x80y") << true;
    QTest::newRow("no character classes") << "[ab].txt" << "a.txt" << false;
    // Brackets are plain characters, compared without regard to case like any other.
    QTest::newRow("brackets literal") << "[ab].txt" << "[AB].txt" << true;

    // Letter case, also beyond ASCII
    QTest::newRow("case ascii") << "*.DOC" << "Report.doc" << true;
    QTest::newRow("case accented") << QString::fromUtf8("RÉSUMÉ.*") << QString::fromUtf8("résumé.txt") << true;
    // The name ends in the final form of the small sigma, which the pattern's capital sigma must
    // still match.
    QTest::newRow("case final sigma") << QString::fromUtf8("ΟΔΟΣ") << QString::fromUtf8("οδος") << true;
    // A letter with an accent is a different letter, not a case variant.
    QTest::newRow("case different letter") << "*.doc" << QString::fromUtf8("a.dóc") << false;

    // No wildcards: that one name only
    QTest::newRow("literal same") << "readme.txt" << "README.TXT" << true;
    QTest::newRow("literal prefix only") << "readme.txt" << "readme.txt.bak" << false;
    QTest::newRow("literal suffix only") << "readme.txt" << "xreadme.txt" << false;
    // Without a wildcard a trailing dot is literal, so "readme." misses the bare name.
    QTest::newRow("literal ending in dot") << "readme." << "readme" << false;

    // Blanks are part of the pattern
    QTest::newRow("leading blank, plain name") << " *.doc" << "a.doc" << false;
    QTest::newRow("leading blank, blank name") << " *.doc" << " a.doc" << true;
    QTest::newRow("trailing blank, plain name") << "*.doc " << "a.doc" << false;
    QTest::newRow("trailing blank, blank name") << "*.doc " << "a.doc " << true;

    // The empty pattern matches nothing
    QTest::newRow("empty pattern") << "" << "a" << false;
    QTest::newRow("empty pattern, dot") << "" << "." << false;

    // "*.*" and "name.*": also names without the dot
    QTest::newRow("star dot star, no dot") << "*.*" << "Makefile" << true;
    QTest::newRow("star dot star, dot") << "*.*" << "a.b" << true;
    QTest::newRow("star dot star, dotdot") << "*.*" << ".." << true;
    QTest::newRow("name dot star, bare name") << "readme.*" << "README" << true;
    QTest::newRow("name dot star, extension") << "readme.*" << "readme.md" << true;
    QTest::newRow("name dot star, longer name") << "readme.*" << "readmes" << false;
    QTest::newRow("name dot question") << "readme.?" << "readme" << false;

    // "*.": names without an extension
    QTest::newRow("star dot, no dot") << "*." << "Makefile" << true;
    QTest::newRow("star dot, extension") << "*." << "a.txt" << false;
    QTest::newRow("star dot, name ending in dot") << "*." << "a." << true;
    QTest::newRow("prefix star dot, no dot") << "doc*." << "docs" << true;
    QTest::newRow("prefix star dot, other prefix") << "doc*." << "xdocs" << false;
    QTest::newRow("prefix star dot, extension") << "doc*." << "docs.txt" << false;

    // Many stars against a long near-miss must end quickly (no exponential backtracking).
    QTest::newRow("pathological miss") << "*a*a*a*a*a*a*a*a*b" << QString(20000, QLatin1Char('a')) << false;
    QTest::newRow("pathological hit") << "*a*a*a*a*a*a*a*a*b" << QString(20000, QLatin1Char('a')) + QLatin1Char('b') << true;
}

void TestWildcard::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, expected);

    const WildcardPattern compiled(pattern);
    // Both forms are checked against the same expectation, so they must agree row by row.
    QCOMPARE(compiled.matches(name), expected);
    QCOMPARE(matchesWildcard(pattern, name), expected);
}

QTEST_APPLESS_MAIN(TestWildcard)
#include "TestWildcard.moc"
