#pragma once

// Today's office documents as users have them, made on the spot:
//   - report.docx/.odt, budget.xlsx/.ods, slides.pptx/.odp: LibreOffice's conversions of a
//     long text, a workbook of many sheets and a presentation of many slides, each with the
//     long property set of RealisticFiles (long description, 40 keywords, 60 custom fields);
//   - word.docx, excel.xlsx: packages laid out as Word and Excel save them (OfficePackages.h);
//     Excel's app.xml names its 60 sheets;
//   - big.pdf: LibreOffice's export of a 1,000-page document; big-objstm.pdf: the same with
//     object streams and a cross-reference stream (qpdf); small.pdf: a one-page export;
//     incremental.pdf: small.pdf with an appended update that replaces its Info dictionary.
// The titles are unique per original, so that a benchmark can check that a reader found them.
#include "OfficePackages.h"
#include "ProseText.h"
#include "RealisticFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace ModernDocuments {

// The title each original carries, and so the text a reader must find in its export line.
inline QString titleOf(const QString &original)
{
    if (original == QLatin1String("incremental.pdf"))
        return QStringLiteral("Signed copy of the review");
    if (original == QLatin1String("big-objstm.pdf"))
        return QStringLiteral("Review big");   // big.pdf rewritten
    if (original == QLatin1String("word.docx"))
        return QStringLiteral("Quarterly review, Word draft");
    return QStringLiteral("Review ") + QFileInfo(original).completeBaseName();
}

// A flat text document whose paragraphs each start a page, so that the page count is exact.
inline QString flatPagedText(const QString &title, int pages, int pageBytes)
{
    QString body;
    for (int i = 0; i < pages; ++i)
        body += QStringLiteral("<text:p text:style-name=\"Page\">%1 %2</text:p>").arg(i + 1).arg(prose(pageBytes, uint32_t(i + 1)));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">%1"
               "<office:automatic-styles><style:style style:name=\"Page\" style:family=\"paragraph\">"
               "<style:paragraph-properties fo:break-before=\"page\"/></style:style></office:automatic-styles>"
               "<office:body><office:text>%2</office:text></office:body></office:document>\n")
        .arg(RealisticFiles::officeMeta(title), body);
}

// Writes each flat source and converts it with LibreOffice to every format listed for it;
// the outputs take the source's base name.
struct Conversion
{
    QString source;                 // file name of the flat document, e.g. "report.fodt"
    QString text;                   // its content
    QStringList filters;            // --convert-to arguments
};

inline bool convert(const QString &folder, const QList<Conversion> &conversions)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::fprintf(stderr, "soffice not found (LibreOffice writer, calc and impress)\n");
        return false;
    }
    QTemporaryDir work;
    for (const Conversion &conversion : conversions) {
        const QString source = work.filePath(conversion.source);
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(conversion.text.toUtf8()) < 0)
            return false;
        file.close();
        for (const QString &filter : conversion.filters) {
            if (!RealisticFiles::run(soffice, {QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                                               QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                                               QStringLiteral("--outdir"), folder, source}))
                return false;
        }
    }
    return true;
}

inline bool makeOfficeConversions(const QString &folder)
{
    using RealisticFiles::flatDocument;
    QString text, sheets, slides;
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("<text:p>%1</text:p>").arg(prose(900, uint32_t(i + 1)));
    // 40 sheets of 400 rows: the workbook's app.xml lists every sheet's name.
    for (int s = 0; s < 40; ++s) {
        sheets += QStringLiteral("<table:table table:name=\"Cost centre %1 - northern region\">").arg(s + 1);
        for (int r = 0; r < 400; ++r) {
            sheets += QStringLiteral("<table:table-row>");
            for (int c = 0; c < 12; ++c)
                sheets += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"/>").arg(s * 4800 + r * 12 + c);
            sheets += QStringLiteral("</table:table-row>");
        }
        sheets += QStringLiteral("</table:table>");
    }
    for (int s = 0; s < 120; ++s) {
        slides += QStringLiteral("<draw:page draw:name=\"Slide %1\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" "
                                 "svg:width=\"20cm\" svg:height=\"10cm\"><draw:text-box><text:p>%2</text:p>"
                                 "</draw:text-box></draw:frame></draw:page>")
                      .arg(s)
                      .arg(prose(400, uint32_t(s + 1)));
    }
    return convert(folder,
                   {{QStringLiteral("report.fodt"),
                     flatDocument(QStringLiteral("application/vnd.oasis.opendocument.text"), titleOf(QStringLiteral("report")),
                                  QStringLiteral("<office:text>%1</office:text>").arg(text)),
                     {QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("odt")}},
                    {QStringLiteral("budget.fods"),
                     flatDocument(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), titleOf(QStringLiteral("budget")),
                                  QStringLiteral("<office:spreadsheet>%1</office:spreadsheet>").arg(sheets)),
                     {QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("ods")}},
                    {QStringLiteral("slides.fodp"),
                     flatDocument(QStringLiteral("application/vnd.oasis.opendocument.presentation"), titleOf(QStringLiteral("slides")),
                                  QStringLiteral("<office:presentation>%1</office:presentation>").arg(slides)),
                     {QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), QStringLiteral("odp")}},
                    {QStringLiteral("big.fodt"), flatPagedText(titleOf(QStringLiteral("big")), 1000, 1600),
                     {QStringLiteral("pdf")}},
                    {QStringLiteral("small.fodt"), flatPagedText(titleOf(QStringLiteral("small")), 1, 1600),
                     {QStringLiteral("pdf")}}});
}

// Appends to a PDF an update as an editor saves one: a new Info dictionary, a cross-
// reference section for it alone and a trailer pointing back at the previous section.
// Works on files with a classic cross-reference table and trailer, as LibreOffice writes.
inline bool appendInfoUpdate(const QString &from, const QString &to, const QString &title)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    const int trailerAt = pdf.lastIndexOf("trailer");
    const int startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt) {
        std::fprintf(stderr, "%s: no classic trailer\n", qPrintable(from));
        return false;
    }
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const auto id = QRegularExpression(QStringLiteral("/ID\\s*\\[[^\\]]*\\]")).match(trailer);
    const auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)"))
                              .match(QString::fromLatin1(pdf.mid(startAt)));
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
        return false;
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const int object = size.captured(1).toInt();
    const qsizetype objectAt = pdf.size();
    pdf += QStringLiteral("%1 0 obj\n<</Title(%2)/Author(Ana Mueller)/Subject(Quarterly review of the northern region)"
                          "/Keywords(review, signed)/Creator(Writer)/Producer(PDF editor 3.1)"
                          "/CreationDate(D:20230201093000+01'00')/ModDate(D:20240606171600+02'00')>>\nendobj\n")
               .arg(object)
               .arg(title)
               .toLatin1();
    const qsizetype xrefAt = pdf.size();
    pdf += QStringLiteral("xref\n0 1\n0000000000 65535 f \n%1 1\n%2 00000 n \ntrailer\n<</Size %3/Root %4/Info %1 0 R%5/Prev %6>>\n"
                          "startxref\n%7\n%%EOF\n")
               .arg(object)
               .arg(objectAt, 10, 10, QLatin1Char('0'))
               .arg(object + 1)
               .arg(root.captured(1), id.captured(0), previous.captured(1))
               .arg(xrefAt)
               .toLatin1();
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size();
}

inline bool makePdfs(const QString &folder)
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty()) {
        std::fprintf(stderr, "qpdf not found\n");
        return false;
    }
    // LibreOffice has written big.pdf and small.pdf by now.
    return RealisticFiles::run(qpdf, {QStringLiteral("--object-streams=generate"), folder + QStringLiteral("/big.pdf"),
                                      folder + QStringLiteral("/big-objstm.pdf")})
        && appendInfoUpdate(folder + QStringLiteral("/small.pdf"), folder + QStringLiteral("/incremental.pdf"),
                            titleOf(QStringLiteral("incremental.pdf")));
}

// Every original above, once each, in folder.
inline bool makeOriginals(const QString &folder)
{
    QDir().mkpath(folder);
    return makeOfficeConversions(folder)
        && OfficePackages::makeWordDocx(folder + QStringLiteral("/word.docx"), titleOf(QStringLiteral("word.docx")))
        && OfficePackages::makeExcelXlsx(folder + QStringLiteral("/excel.xlsx"), titleOf(QStringLiteral("excel.xlsx")))
        && makePdfs(folder);
}

} // namespace ModernDocuments
