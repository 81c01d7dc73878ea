#include "export/XlsxSheetWriter.h"

#include "core/FileNameBytes.h"
#include "export/SheetCells.h"
#include "platform/ReplacingFile.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The longest text a cell holds; the .xls conversion cuts longer fields there too.
constexpr qsizetype CellTextMax = 32767;

// How each kind of cell is shown: the formats the .xls conversion gives the same values.
const char *formatOf(SheetCell::Kind kind)
{
    switch (kind) {
    case SheetCell::Scientific:
        return "0.00E+00";
    case SheetCell::Percent:
        return "0.00%";
    case SheetCell::Currency:
        return "[$$-409]#,##0.00;-[$$-409]#,##0.00";
    case SheetCell::Date:
        return "mm/dd/yy";
    case SheetCell::DateTime:
        return "mm/dd/yy hh:mm AM/PM";
    case SheetCell::IsoDate:
        return "yyyy-mm-dd";
    case SheetCell::IsoDateTime:
        return "yyyy-mm-dd hh:mm:ss";
    case SheetCell::Time:
        return "hh:mm:ss AM/PM";
    case SheetCell::Duration:
        return "[hh]:mm:ss";
    default:
        return nullptr;
    }
}

} // namespace

struct XlsxSheetWriter::Library
{
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    std::array<lxw_format *, SheetCell::Duration + 1> formats{};
    QByteArray temporaryFolder;

    ~Library()
    {
        // An unfinished workbook is freed without writing it out.
        if (workbook)
            lxw_workbook_free(workbook);
    }
};

XlsxSheetWriter::XlsxSheetWriter(qint64 sheetRows)
    : m_sheetRows(sheetRows)
{
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    abandon();
}

bool XlsxSheetWriter::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

void XlsxSheetWriter::abandon()
{
    m_library.reset();
    m_beside.reset();   // takes the temporary file with it
}

QString XlsxSheetWriter::temporaryPath() const
{
    return m_beside ? FileNameBytes::decoded(m_beside->path()) : QString();
}

bool XlsxSheetWriter::open(const QString &workbookPath, const QString &sheetName)
{
    abandon();
    m_error.clear();
    m_lines = 0;
    m_target = workbookPath;
    m_year = QDate::currentDate().year();

    // The new workbook is made beside the target, so that putting it in place is a rename
    // on one file system, and a failed write never touches the target.
    m_beside = std::make_unique<ReplacingFile::Beside>();
    QString why;
    if (!m_beside->make(FileNameBytes::encoded(workbookPath), ".", why))
        return fail(QStringLiteral("The workbook could not be written to %1: %2").arg(workbookPath, why));
    const QByteArray pattern = m_beside->path();

    m_library = std::make_unique<Library>();
    m_library->temporaryFolder = FileNameBytes::encoded(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_library->temporaryFolder.data();
    m_library->workbook = workbook_new_opt(pattern.constData(), &options);
    if (!m_library->workbook)
        return fail(QStringLiteral("The workbook could not be started."));
    // Excel reserves the sheet name History and refuses a workbook that uses it; a name the
    // library refuses must not cost the workbook either.
    const bool reserved = sheetName.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0;
    const QByteArray name = sheetName.toUtf8();
    m_library->sheet = reserved ? nullptr : workbook_add_worksheet(m_library->workbook, name.constData());
    if (!m_library->sheet)
        m_library->sheet = workbook_add_worksheet(m_library->workbook, "Sheet1");
    if (!m_library->sheet)
        return fail(QStringLiteral("The sheet %1 could not be added.").arg(sheetName));
    for (int kind = 0; kind <= SheetCell::Duration; ++kind) {
        if (const char *format = formatOf(SheetCell::Kind(kind))) {
            m_library->formats[kind] = workbook_add_format(m_library->workbook);
            format_set_num_format(m_library->formats[kind], format);
        }
    }
    return true;
}

bool XlsxSheetWriter::writeLine(const QString &line)
{
    if (!m_library || !m_library->sheet || !m_error.isEmpty())
        return false;
    const qint64 row = m_lines++;
    if (row >= m_sheetRows)
        return true;   // counted only: finish() says the lines did not fit

    lxw_col_t column = 0;
    qsizetype start = 0;
    for (qsizetype k = 0; k <= line.size(); ++k) {
        if (k < line.size() && line.at(k) != QLatin1Char('^') && line.at(k) != QLatin1Char('\t'))
            continue;
        QStringView field = QStringView(line).mid(start, k - start);
        start = k + 1;
        const lxw_col_t at = column++;
        // Fields past the sheet's last column have nowhere to go.
        if (at >= LXW_COL_MAX)
            break;
        const SheetCell cell = SheetCells::recognise(field, m_year);
        lxw_error error = LXW_NO_ERROR;
        if (cell.kind == SheetCell::Empty)
            continue;
        if (cell.kind == SheetCell::Text) {
            if (field.size() > CellTextMax)
                field = field.left(field.at(CellTextMax - 1).isHighSurrogate() ? CellTextMax - 1 : CellTextMax);
            const QByteArray text = field.toUtf8();
            error = worksheet_write_string(m_library->sheet, lxw_row_t(row), at, text.constData(), nullptr);
        } else if (cell.kind == SheetCell::Boolean) {
            error = worksheet_write_boolean(m_library->sheet, lxw_row_t(row), at, cell.value != 0, nullptr);
        } else {
            error = worksheet_write_number(m_library->sheet, lxw_row_t(row), at, cell.value,
                                           m_library->formats[cell.kind]);
        }
        if (error != LXW_NO_ERROR)
            return fail(QStringLiteral("Row %1 could not be written: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(error))));
    }
    return true;
}

bool XlsxSheetWriter::finish()
{
    if (!m_library)
        return fail(QStringLiteral("The workbook was not started."));
    if (tooManyLines()) {
        abandon();
        return fail(QStringLiteral("The export has %1 lines, more than the %2 rows a sheet holds.")
                        .arg(m_lines)
                        .arg(m_sheetRows));
    }
    if (!m_error.isEmpty()) {
        abandon();
        return false;
    }
    const lxw_error closed = workbook_close(m_library->workbook);
    m_library->workbook = nullptr;
    m_library.reset();
    if (closed != LXW_NO_ERROR) {
        abandon();
        return fail(QStringLiteral("The workbook could not be written: %1").arg(QString::fromUtf8(lxw_strerror(closed))));
    }
    QString error;
    if (!m_beside->putInPlace(error)) {
        abandon();
        return fail(QStringLiteral("The workbook could not be put at %1: %2").arg(m_target, error));
    }
    m_beside.reset();
    return true;
}
