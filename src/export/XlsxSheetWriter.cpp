/*
 * Writes an .xlsx workbook of one sheet as a stream. open() makes a file beside the target and
 * wraps its descriptor in a ZipStreamWriter. It adds the fixed package parts (content types,
 * relationships, properties, workbook, styles) and then opens the sheet entry. writeLine() turns
 * each line into a row of cells in m_sheet, which flushSheet() hands to the zip in chunks.
 * finish() closes the sheet and the archive and puts the file at the target name. The first error
 * is kept in m_error and later calls fail. abandon() drops the zip, the descriptor and the
 * temporary file, and the destructor calls it too.
 */
#include "export/XlsxSheetWriter.h"

#include "core/FileNameBytes.h"
#include "export/SheetCells.h"
#include "export/ZipStreamWriter.h"
#include "platform/ReplacingFile.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// The longest text a cell holds; the .xls conversion cuts longer fields there too.
constexpr qsizetype CellTextMax = 32767;
// A sheet's columns, A to XFD.
constexpr int SheetColumns = 16384;
// Sheet rows gathered before they are compressed.
constexpr qsizetype SheetChunkBytes = 128 * 1024;

// How each kind of cell is shown: the formats the .xls conversion gives the same values.
const char *formatOf(SheetCell::Kind kind)
{
    // Both styles() and styleOf() read this switch, so a format added here gets its number format
    // and its style index together; a kind that gets nullptr is written with the default style 0.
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

// The cell style of each kind: 0, the default, for those without a format of their own;
// the others in the order of the kinds, from 1 on.
int styleOf(SheetCell::Kind kind)
{
    // Counts the formatted kinds up to and including kind, the order in which styles() writes its
    // xf entries after the default one; the third kind with a format gets style 3, the fourth xf
    // of cellXfs, whose number format is 166.
    int style = 0;
    for (int k = 0; k <= kind; ++k) {
        if (formatOf(SheetCell::Kind(k)))
            ++style;
    }
    return formatOf(kind) ? style : 0;
}

const char *const XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char *const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Text for an XML attribute or element: the five markup characters as entities.
QByteArray escapedMarkup(const QByteArray &text)
{
    // It serves attribute values (the sheet name, format codes), so both quote characters are
    // escaped as well; a sheet named A&B is written A&amp;B.
    QByteArray out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray contentTypes()
{
    return QByteArray(XmlDeclaration)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/docProps/app.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
          "<Override PartName=\"/docProps/core.xml\" "
          "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "</Types>";
}

QByteArray packageRelationships()
{
    return QByteArray(XmlDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"xl/workbook.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
          "core-properties\" Target=\"docProps/core.xml\"/>"
          "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "extended-properties\" Target=\"docProps/app.xml\"/>"
          "</Relationships>";
}

QByteArray appProperties()
{
    return QByteArray(XmlDeclaration)
        + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
          "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
          "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
          "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";
}

QByteArray coreProperties()
{
    // created and modified take the same UTC time, read once for each workbook.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    return QByteArray(XmlDeclaration)
        + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
          "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
        + now + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now
        + "</dcterms:modified></cp:coreProperties>";
}

QByteArray workbookPart(const QByteArray &sheetName)
{
    // sheetName arrives already escaped, from m_sheetName; its r:id of rId1 is the worksheet
    // relationship that workbookRelationships() declares.
    return QByteArray(XmlDeclaration) + "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipNamespace
        + "\"><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/>"
          "</bookViews><sheets><sheet name=\""
        + sheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
}

QByteArray workbookRelationships()
{
    return QByteArray(XmlDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "styles\" Target=\"styles.xml\"/>"
          "</Relationships>";
}

// The default style, then one with each kind's number format (codes from 164 on, where
// a workbook's own formats begin).
QByteArray styles()
{
    // count numbers the formats, so ids run 164, 165 and on in kind order, and cellXfs count is
    // count + 1 for the default xf written first.
    QByteArray formats;
    QByteArray cellStyles = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    int count = 0;
    for (int kind = 0; kind <= SheetCell::Duration; ++kind) {
        const char *format = formatOf(SheetCell::Kind(kind));
        if (!format)
            continue;
        const QByteArray id = QByteArray::number(164 + count++);
        formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + escapedMarkup(format) + "\"/>";
        cellStyles += "<xf numFmtId=\"" + id + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    return QByteArray(XmlDeclaration) + "<styleSheet xmlns=\"" + MainNamespace + "\"><numFmts count=\""
        + QByteArray::number(count) + "\">" + formats
        + "</numFmts><fonts count=\"1\"><font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/>"
          "<family val=\"2\"/></font></fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/>"
          "<top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
          "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\""
        + QByteArray::number(count + 1) + "\">" + cellStyles
        + "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
          "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
}

QByteArray sheetStart()
{
    return QByteArray(XmlDeclaration) + "<worksheet xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipNamespace
        + "\"><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
          "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
}

const char *const SheetEnd = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>";

// A name Excel takes for a sheet: 1 to 31 characters, none of []:*?/\, no apostrophe at
// either end, and not History, which it reserves.
bool isSheetName(const QString &name)
{
    // Length is counted in code points, so a character outside the BMP counts once though it takes
    // two UTF-16 units; "history" in any letter case is refused too.
    const qsizetype length = name.toUcs4().size();
    if (length < 1 || length > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\''))
        || name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            return false;
    }
    return true;
}

void appendColumnName(QByteArray &out, int column)
{
    char letters[4];
    int count = 0;
    // Bijective base 26, built from the last letter: column 0 gives A, 25 gives Z, 26 gives AA,
    // and 16383, the last, gives XFD; three letters at most, so four bytes suffice.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters[count++] = char('A' + (n - 1) % 26);
    while (count > 0)
        out += letters[--count];
}

void appendNumber(QByteArray &out, double value)
{
    char digits[32];
    // Sixteen significant digits in general format: 0.5 is written "0.5" and 1e20 "1e+20"; 32
    // bytes hold the longest such text.
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 16);
    out.append(digits, end.ptr - digits);
}

bool isBlank(char16_t c)
{
    // The six ASCII blanks; a text cell that starts or ends with one gets xml:space="preserve".
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The text of an inline string cell in UTF-8, in one pass: markup characters as entities,
// control characters (which XML cannot hold) as _xHHHH_, the escape spreadsheets read
// back, and a lone surrogate as "?", as Qt's own encoder writes it.
void appendCellText(QByteArray &out, QStringView text)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    const qsizetype at = out.size();
    // Room for the worst case: an escape of seven bytes for a character.
    out.resize(at + 7 * text.size());
    char *bytes = out.data() + at;
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = chars[i];
        if (u < 0x80) {
            // Printable ASCII goes as is, quote characters included, since cell text is element
            // content and not an attribute.
            if (u >= 0x20 && u != u'&' && u != u'<' && u != u'>') {
                *bytes++ = char(u);
            } else if (u == u'&') {
                std::memcpy(bytes, "&amp;", 5);
                bytes += 5;
            } else if (u == u'<') {
                std::memcpy(bytes, "&lt;", 4);
                bytes += 4;
            } else if (u == u'>') {
                std::memcpy(bytes, "&gt;", 4);
                bytes += 4;
            } else if (u == u'\t' || u == u'\n') {
                *bytes++ = char(u);
            } else {
                // Other controls, carriage return among them, become _x00HH_, so U+0001 is written
                // "_x0001_"; tab and line feed are the only controls written raw.
                std::memcpy(bytes, "_x00", 4);
                bytes[4] = hexDigits[u >> 4];
                bytes[5] = hexDigits[u & 0x0F];
                bytes[6] = '_';
                bytes += 7;
            }
        } else if (u < 0x800) {
            *bytes++ = char(0xC0 | (u >> 6));
            *bytes++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            // A high surrogate followed by a low one makes one code point in four bytes; ++i
            // consumes the low half so it is not seen again.
            const char32_t c = QChar::surrogateToUcs4(u, chars[++i]);
            *bytes++ = char(0xF0 | (c >> 18));
            *bytes++ = char(0x80 | ((c >> 12) & 0x3F));
            *bytes++ = char(0x80 | ((c >> 6) & 0x3F));
            *bytes++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            *bytes++ = '?';
        } else {
            *bytes++ = char(0xE0 | (u >> 12));
            *bytes++ = char(0x80 | ((u >> 6) & 0x3F));
            *bytes++ = char(0x80 | (u & 0x3F));
        }
    }
    // The buffer is cut back to what was written, since the seven bytes a unit allows are rarely
    // all used.
    out.resize(bytes - out.constData());
}

} // namespace

XlsxSheetWriter::XlsxSheetWriter(qint64 sheetRows)
    : m_sheetRows(sheetRows)
{
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    // Destroying a writer whose finish() did not succeed removes its temporary file.
    abandon();
}

bool XlsxSheetWriter::fail(const QString &why)
{
    // Only the first failure is kept, so later reports of the same trouble do not hide its cause.
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool XlsxSheetWriter::failWriting()
{
    // m_zip is null after an early failure in open() or after abandon(); the reason is then empty.
    return fail(QStringLiteral("The workbook could not be written: %1").arg(m_zip ? m_zip->errorString() : QString()));
}

void XlsxSheetWriter::abandon()
{
    // The zip goes before the descriptor it writes to is closed.
    m_zip.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_sheet.clear();
    m_beside.reset();   // takes the temporary file with it
}

QString XlsxSheetWriter::temporaryPath() const
{
    return m_beside ? FileNameBytes::decoded(m_beside->path()) : QString();
}

bool XlsxSheetWriter::open(const QString &workbookPath, const QString &sheetName)
{
    // open() may be called again: it drops any earlier workbook and resets the error and the line
    // count.
    abandon();
    m_error.clear();
    m_lines = 0;
    m_target = workbookPath;
    // The current year is read once for each workbook and handed to SheetCells::recognise() for
    // every field, so all lines are judged against one year.
    m_year = QDate::currentDate().year();

    // The new workbook is made beside the target, so that putting it in place is a rename
    // on one file system, and a failed write never touches the target.
    m_beside = std::make_unique<ReplacingFile::Beside>();
    QString why;
    if (!m_beside->make(FileNameBytes::encoded(workbookPath), ".", why, &m_fd))
        return fail(QStringLiteral("The workbook could not be written to %1: %2").arg(workbookPath, why));
    m_zip = std::make_unique<ZipStreamWriter>(m_fd);
    // Excel refuses a workbook whose sheet has a name it does not take.
    m_sheetName = escapedMarkup((isSheetName(sheetName) ? sheetName : QStringLiteral("Sheet1")).toUtf8());
    // The sheet goes last but for the directory: its rows stream into it until finish().
    const bool started = m_zip->add("[Content_Types].xml", contentTypes()) && m_zip->add("_rels/.rels", packageRelationships())
        && m_zip->add("docProps/app.xml", appProperties()) && m_zip->add("docProps/core.xml", coreProperties())
        && m_zip->add("xl/workbook.xml", workbookPart(m_sheetName))
        && m_zip->add("xl/_rels/workbook.xml.rels", workbookRelationships()) && m_zip->add("xl/styles.xml", styles())
        && m_zip->begin("xl/worksheets/sheet1.xml");
    // The parts already added stay in the temporary file until abandon() or the destructor removes
    // it.
    if (!started)
        return failWriting();
    m_sheet = sheetStart();
    // Room for a full chunk plus 64 KiB, so the row that crosses the flush threshold mostly fits
    // without the buffer growing.
    m_sheet.reserve(SheetChunkBytes + 64 * 1024);
    return true;
}

bool XlsxSheetWriter::flushSheet(bool always)
{
    // Rows gather until m_sheet reaches SheetChunkBytes (128 KiB); always forces out the last
    // partial chunk at finish().
    if (!always && m_sheet.size() < SheetChunkBytes)
        return true;
    const bool written = m_zip->write(m_sheet);
    m_sheet.clear();
    // The buffer is cleared even when the write fails, and a failed write records the zip's
    // reason.
    return written || failWriting();
}

bool XlsxSheetWriter::writeLine(const QString &line)
{
    // Before open() or after any error every line is refused, which tells the caller the workbook
    // cannot go on.
    if (!m_zip || !m_error.isEmpty())
        return false;
    // Every line is counted, even past the limit, so finish() can name the full count; with
    // 1048576 rows the 1048577th line, row 1048576, is counted and not written.
    const qint64 row = m_lines++;
    if (row >= m_sheetRows)
        return true;   // counted only: finish() says the lines did not fit

    char digits[24];
    // Row numbers start at 1: the first line, row 0, is written r="1", and the same digits end
    // each cell reference, as in A1.
    const QByteArrayView rowNumber(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr - digits);
    // rowStart lets a row that gets no cells be taken out again below.
    const qsizetype rowStart = m_sheet.size();
    m_sheet += "<row r=\"";
    m_sheet += rowNumber;
    m_sheet += "\">";
    const qsizetype cellsStart = m_sheet.size();
    int column = 0;
    qsizetype start = 0;
    // k runs one past the end so the last field is closed too; '^' and tab both separate fields,
    // so "a^^b" gives fields a, an empty one and b for columns A, B and C.
    for (qsizetype k = 0; k <= line.size(); ++k) {
        if (k < line.size() && line.at(k) != QLatin1Char('^') && line.at(k) != QLatin1Char('\t'))
            continue;
        QStringView field = QStringView(line).mid(start, k - start);
        start = k + 1;
        const int at = column++;
        // Fields past the sheet's last column have nowhere to go.
        if (at >= SheetColumns)
            break;
        // A field recognised as Empty still takes its column but writes no cell.
        const SheetCell cell = SheetCells::recognise(field, m_year);
        if (cell.kind == SheetCell::Empty)
            continue;
        m_sheet += "<c r=\"";
        appendColumnName(m_sheet, at);
        m_sheet += rowNumber;
        if (cell.kind == SheetCell::Text) {
            // Text longer than 32767 UTF-16 units is cut there, one unit shorter when the last
            // kept unit would be a high surrogate, so no pair is split.
            if (field.size() > CellTextMax)
                field = field.left(field.at(CellTextMax - 1).isHighSurrogate() ? CellTextMax - 1 : CellTextMax);
            // Blanks at either end are kept only when the text says so.
            m_sheet += !field.isEmpty() && (isBlank(field.front().unicode()) || isBlank(field.back().unicode()))
                ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                : "\" t=\"inlineStr\"><is><t>";
            appendCellText(m_sheet, field);
            m_sheet += "</t></is></c>";
        } else if (cell.kind == SheetCell::Boolean) {
            m_sheet += cell.value != 0 ? "\" t=\"b\"><v>1</v></c>" : "\" t=\"b\"><v>0</v></c>";
        } else {
            // Number kinds carry an s attribute only when styleOf() gives them a format; without
            // one the cell shows as a plain number.
            if (const int style = styleOf(cell.kind)) {
                m_sheet += "\" s=\"";
                m_sheet += char('0' + style);   // at most 9 styles
            }
            m_sheet += "\"><v>";
            // Every kind that is not text or boolean, dates and times included, is written as its
            // number, and its style decides how it shows.
            appendNumber(m_sheet, cell.value);
            m_sheet += "</v></c>";
        }
    }
    // A line of empty fields leaves no row.
    if (m_sheet.size() == cellsStart)
        m_sheet.truncate(rowStart);
    else
        m_sheet += "</row>";
    // A line may hand a full chunk to the zip; a write failure becomes false here, and every later
    // line is refused.
    return flushSheet(false);
}

bool XlsxSheetWriter::finish()
{
    if (!m_zip)
        return fail(QStringLiteral("The workbook was not started."));
    // The row limit is checked before any other error, so an overflowing export is reported as
    // such, and the partial workbook is thrown away.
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
    m_sheet += SheetEnd;
    // The steps run in order: the last chunk with the closing tags, then the end of the sheet
    // entry, then the end of the archive; any failure drops the temporary file.
    if (!flushSheet(true) || !m_zip->end() || !m_zip->finish()) {
        failWriting();
        abandon();
        return false;
    }
    // The zip goes before the descriptor it writes to is closed, and close() is checked because a
    // late write error can show only there.
    m_zip.reset();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(QStringLiteral("The workbook could not be written: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        abandon();
        return false;
    }
    QString error;
    // Only a whole, closed file is put at the target name; when that fails abandon() removes the
    // temporary file.
    if (!m_beside->putInPlace(error)) {
        abandon();
        return fail(QStringLiteral("The workbook could not be put at %1: %2").arg(m_target, error));
    }
    m_beside.reset();
    return true;
}
