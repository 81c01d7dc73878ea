/*
 * Turns the command-line arguments of the command-line program into one CliCommand: help, version,
 * the column list, a bad-usage reason, or a run with its filled CliOptions. parseCommandLine
 * declares every option on a QCommandLineParser, answers help, version and --list-columns first,
 * then checks in order the format, --links against FOLDER, the patterns, the date range, the
 * columns and the two output paths. The first check that fails returns a BadUsage command whose
 * text is the reason, so only input that passes every check reaches the Run kind. parseDate,
 * parseColumns and absoluteClean do the checks of single values.
 */
#include "cli/CliOptions.h"

#include "core/FileNameBytes.h"
#include "export/ExportLines.h"
#include "metadata/ResultColumns.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cstdlib>

#include <unistd.h>

namespace {

// The application description the parser prints under the usage line of --help; it documents the
// formats, the file types and the exit codes, so it has to change with them.
QString describe()
{
    return QStringLiteral(
        "Walks FOLDER as Quillfen's Start does and writes the metadata of every file found:\n"
        "by default one caret-delimited line per file after a header line, exactly as the\n"
        "window's \"Export All\" writes it (UTF-8, CR LF line ends).\n"
        "\n"
        "Formats (--format):\n"
        "  caret  the default: fields joined by \"^\", no quoting; a line break inside a\n"
        "         value becomes a blank, and a caret inside a value splits its field.\n"
        "  csv    RFC 4180: a header row of the column names, fields separated by commas,\n"
        "         quoted (quotes doubled) when they hold a comma, a quote or a line break,\n"
        "         which stays; CR LF record ends, UTF-8 without a byte-order mark.\n"
        "  jsonl  JSON Lines: one object per file and line (LF), keys the column names in\n"
        "         the order chosen, every value a string. A path that is not valid UTF-8\n"
        "         adds \"path_bytes\": the path with every byte that is not UTF-8 text, and\n"
        "         every control character, written \\xNN, and a backslash doubled.\n"
        "A workbook (--workbook) holds the same cells whichever format the output has.\n"
        "\n"
        "Document columns are filled for .doc .dot .xls .xlt .ppt .pot .pps .wpd .mdb .vsd\n"
        ".wks, .docx .docm .dotx .dotm .xlsx .xlsm .xltx .xltm .pptx .pptm .potx .potm .ppsx\n"
        ".ppsm, .odt .ott .ods .ots .odp .otp .odg .otg and .pdf; image columns for .bmp\n"
        ".gif .jpg .jpeg .jpe .jfif .pcx .dcx .tif .tiff .xif .wif .awd .png .webp .heic .heif\n"
        ".avif. The file's content chooses the reader.\n"
        "\n"
        "Exit codes: 0 done; 1 done, but some found files or subfolders could not be read\n"
        "(each is named on standard error); 2 bad usage, a folder or link file that cannot\n"
        "be read, or an existing output file that is one of the files the export reads (the\n"
        "export never reads its own output); 3 the output or the workbook could not be\n"
        "written; 130 stopped by Ctrl+C, 143 by SIGTERM (what was written until then stays,\n"
        "complete line by line; an existing workbook is kept).");
}

// Where a file given on the command line is, for telling two of them apart. The working
// folder is taken as bytes, like the arguments, so that a name in it that is not UTF-8
// still opens.
QString absoluteClean(const QString &path)
{
    // An absolute path is only cleaned: "/a/./b/../c" becomes "/a/c". The cleaning is by text
    // alone, so a symbolic link in the path is not followed.
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // Qt's view of the working folder is kept as the fallback when getcwd fails.
    QString folder = QDir::currentPath();
    // getcwd with a null buffer and size 0 allocates the buffer itself, which is why it is
    // released with free and not delete.
    if (char *working = ::getcwd(nullptr, 0)) {
        folder = FileNameBytes::decodedLosslessly(working);
        std::free(working);
    }
    // A relative path is joined to the working folder and cleaned: "../out.csv" run in "/tmp/work"
    // gives "/tmp/out.csv".
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

// A command of kind BadUsage whose text is the reason; its options stay default and must not be
// read.
CliCommand badUsage(const QString &reason)
{
    CliCommand command;
    command.kind = CliCommand::BadUsage;
    command.text = reason;
    return command;
}

} // namespace

// Accepts exactly two, two and four digits; anything else, including "2/3/2024" or an empty
// string, gives an invalid QDate. A well-formed text can still be no day: "02/30/2024" matches but
// QDate(2024, 2, 30) is invalid, and the caller treats both cases alike.
QDate parseDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
}

// Fills columns in the order given, clearing it first; on a false return columns holds what was
// parsed before the failing item and error names that item. Duplicates are kept here; only the
// JSON Lines check in parseCommandLine rejects them.
bool parseColumns(const QString &text, QList<int> &columns, QString &error)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    columns.clear();
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QString name = item.trimmed();
        // A trailing or doubled comma, as in "1,,2", yields an empty item and fails here.
        if (name.isEmpty()) {
            error = QStringLiteral("--columns: an empty column name in \"%1\"").arg(text);
            return false;
        }
        int column = 0;
        if (digits.match(name).hasMatch()) {
            // More than two digits are refused outright, so "100" or "007" stay 0 and fail, and a
            // long digit string cannot overflow toInt; "05" gives 5.
            const int number = name.size() <= 2 ? name.toInt() : 0;
            if (number >= ExportLines::FirstColumn && number <= ExportLines::LastColumn)
                column = number;
        } else {
            // The loop ends at the first header that matches, ignoring case, so "url to file"
            // finds the same column as "Url to File".
            for (int n = ExportLines::FirstColumn; n <= ExportLines::LastColumn && column == 0; ++n) {
                if (ResultColumns::headerText(n).compare(name, Qt::CaseInsensitive) == 0)
                    column = n;
            }
        }
        if (column == 0) {
            error = QStringLiteral("--columns: no column \"%1\" (give header texts such as \"Url to File\", "
                                   "or numbers from 1 to 41)")
                        .arg(name);
            return false;
        }
        columns << column;
    }
    return true;
}

// One line per column, "number, tab, header text, newline", the last line ending with a newline as
// well.
QString columnListText()
{
    QString text;
    for (int n = ExportLines::FirstColumn; n <= ExportLines::LastColumn; ++n)
        text += QString::number(n) + QLatin1Char('\t') + ResultColumns::headerText(n) + QLatin1Char('\n');
    return text;
}

// The order of the checks decides which error a user sees when several apply; each error returns
// at once.
CliCommand parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(describe());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption patterns({QStringLiteral("p"), QStringLiteral("patterns")},
                                      QStringLiteral("File-name patterns, split at commas as the pattern box "
                                                     "splits them (blanks are kept). Default: *.*"),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption recursive({QStringLiteral("r"), QStringLiteral("recursive")},
                                       QStringLiteral("Include subfolders."));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("Keep files whose date (modified, created or accessed) falls "
                                                 "between --from and --to, both days included."),
                                  QStringLiteral("FIELD"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("One bound of the date range, MM/DD/YYYY."), QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("The other bound, MM/DD/YYYY (either order)."), QStringLiteral("DATE"));
    const QCommandLineOption columns({QStringLiteral("c"), QStringLiteral("columns")},
                                     QStringLiteral("Columns to export, by header text or number 1-41, separated "
                                                    "by commas, in the order given. Default: all 41."),
                                     QStringLiteral("LIST"));
    const QCommandLineOption links(QStringLiteral("links"),
                                   QStringLiteral("Export the files a link file lists (a header line, then one "
                                                  "path per line ending in LF or CR LF) in place of walking FOLDER."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the export to FILE. Default: standard output."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption workbook(QStringLiteral("workbook"),
                                      QStringLiteral("Also write the export as a workbook at FILE: a name ending in "
                                                     ".xlsx gets an Excel workbook, written as the lines go (up to "
                                                     "1,048,575 files); any other name an Excel 97-2003 workbook, "
                                                     "converted afterwards by LibreOffice Calc (needs it; up to 65,535 "
                                                     "files)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("The format of the output: caret (the default, the window's "
                                                   "export), csv or jsonl; see above."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption listColumns(QStringLiteral("list-columns"),
                                         QStringLiteral("Print the number and header text of each of the 41 "
                                                        "columns, separated by a tab, one a line, and exit."));
    parser.addOptions({patterns, recursive, date, from, to, columns, links, output, workbook, format, listColumns});
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder to walk."));

    // parse, unlike process, neither prints nor exits, so an unknown option or a missing value
    // becomes a BadUsage with the parser's own message.
    if (!parser.parse(arguments))
        return badUsage(parser.errorText());
    CliCommand command;
    // --help-all is asked for by name because no option object for it is held here.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        command.kind = CliCommand::Help;
        // The usage line names the program as it is called, not the path it was started by.
        command.text = parser.helpText();
        // If " [options]" is not found, indexOf gives -1, the guard fails and the help text is
        // left as the parser wrote it.
        const qsizetype end = command.text.indexOf(QLatin1String(" [options]"));
        if (command.text.startsWith(QLatin1String("Usage: ")) && end > 0)
            command.text.replace(7, end - 7, QCoreApplication::applicationName());
        return command;
    }
    if (parser.isSet(version)) {
        command.kind = CliCommand::Version;
        command.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
        return command;
    }

    // Help, version and --list-columns each win over every other option and over a missing FOLDER,
    // in that order.
    if (parser.isSet(listColumns)) {
        command.kind = CliCommand::ListColumns;
        command.text = columnListText();
        return command;
    }

    CliOptions &o = command.options;
    // fromName writes into o.format only when the name is known; an unset --format leaves the
    // default that CliOptions gives.
    if (parser.isSet(format) && !ExportFormats::fromName(parser.value(format), o.format))
        return badUsage(QStringLiteral("--format: \"%1\" is none of %2")
                            .arg(parser.value(format), ExportFormats::names().join(QStringLiteral(", "))));
    const QStringList positional = parser.positionalArguments();
    // With --links no folder is walked, so FOLDER and all five walk options are refused.
    if (parser.isSet(links)) {
        if (!positional.isEmpty())
            return badUsage(QStringLiteral("--links takes the place of FOLDER; give one or the other"));
        // names().constLast() is the long name, so "-p" is reported as "--patterns".
        for (const QCommandLineOption *walkOnly : {&patterns, &recursive, &date, &from, &to}) {
            if (parser.isSet(*walkOnly))
                return badUsage(QStringLiteral("--%1 applies to a folder walk, not to --links")
                                    .arg(walkOnly->names().constLast()));
        }
        o.linkFile = parser.value(links);
        if (o.linkFile.isEmpty())
            return badUsage(QStringLiteral("--links: the link file name is empty"));
    } else {
        if (positional.isEmpty())
            return badUsage(QStringLiteral("no FOLDER given"));
        if (positional.size() > 1)
            return badUsage(QStringLiteral("one FOLDER only, not %1").arg(positional.size()));
        // An empty argument (an unset variable in a script) would otherwise walk "/".
        if (positional.first().isEmpty())
            return badUsage(QStringLiteral("FOLDER is empty"));
        // Found paths are written as the folder followed by the names, like the folder list's
        // paths: absolute and without "." or "..".
        o.search.folder = absoluteClean(positional.first());
    }

    // Splitting keeps blanks: "*.txt, *.doc" gives "*.txt" and " *.doc". Under --links, --patterns
    // and --recursive were refused above, so this stores "*.*" and false.
    o.search.patterns = (parser.isSet(patterns) ? parser.value(patterns) : QStringLiteral("*.*")).split(QLatin1Char(','));
    o.search.includeSubfolders = parser.isSet(recursive);
    if (parser.isSet(date)) {
        const QString field = parser.value(date).toLower();
        const QStringList fields = {QStringLiteral("modified"), QStringLiteral("created"), QStringLiteral("accessed")};
        // indexOf gives -1 for an unknown word, so 0 means none; modified is 1, created 2,
        // accessed 3, after lower-casing.
        o.search.dateField = int(fields.indexOf(field)) + 1;
        if (o.search.dateField == 0)
            return badUsage(QStringLiteral("--date: \"%1\" is none of modified, created, accessed").arg(parser.value(date)));
        if (!parser.isSet(from) || !parser.isSet(to))
            return badUsage(QStringLiteral("--date needs both --from and --to"));
        // No order is checked between the two dates; the option help says either order is allowed.
        o.search.from = parseDate(parser.value(from));
        o.search.to = parseDate(parser.value(to));
        if (!o.search.from.isValid())
            return badUsage(QStringLiteral("--from: \"%1\" is not a date written MM/DD/YYYY").arg(parser.value(from)));
        if (!o.search.to.isValid())
            return badUsage(QStringLiteral("--to: \"%1\" is not a date written MM/DD/YYYY").arg(parser.value(to)));
    } else if (parser.isSet(from) || parser.isSet(to)) {
        return badUsage(QStringLiteral("--from and --to need --date modified, created or accessed"));
    }

    if (parser.isSet(columns)) {
        QString error;
        if (!parseColumns(parser.value(columns), o.columns, error))
            return badUsage(error);
        // A JSON object holds each key once: a column given twice would lose a value in
        // every reader.
        for (qsizetype i = 0; o.format == ExportFormat::JsonLines && i < o.columns.size(); ++i) {
            if (o.columns.indexOf(o.columns.at(i)) != i)
                return badUsage(QStringLiteral("--columns: \"%1\" is given twice; a JSON object holds each key once")
                                    .arg(ResultColumns::headerText(o.columns.at(i))));
        }
    } else {
        // Without --columns every column is exported, in number order.
        for (int n = ExportLines::FirstColumn; n <= ExportLines::LastColumn; ++n)
            o.columns << n;
    }

    // An unset option's value is empty, so an empty path here means no file; the isSet checks
    // below tell that apart from an empty name actually given.
    o.outputPath = parser.value(output);
    o.workbookPath = parser.value(workbook);
    if (parser.isSet(output) && o.outputPath.isEmpty())
        return badUsage(QStringLiteral("--output: the file name is empty"));
    if (parser.isSet(workbook) && o.workbookPath.isEmpty())
        return badUsage(QStringLiteral("--workbook: the file name is empty"));
    // The two paths are compared by cleaned text only, so two names reaching one file through a
    // link are not caught here.
    if (!o.outputPath.isEmpty() && !o.workbookPath.isEmpty()
        && absoluteClean(o.outputPath) == absoluteClean(o.workbookPath))
        return badUsage(QStringLiteral("--output and --workbook name the same file"));

    // The kind is set last, so no early return can leave a half-checked command marked Run.
    command.kind = CliCommand::Run;
    return command;
}
