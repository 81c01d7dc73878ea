/*
 * Builds Word-style .docx and Excel-style .xlsx packages in memory through a ZipWriter and saves
 * them. makeWordDocx and makeExcelXlsx each build their body XML as strings, then call
 * addPackageFrame first, add their own parts and call addPropertyParts last. The content types and
 * root relationships that addPackageFrame writes name docProps/core.xml, app.xml and custom.xml,
 * so each builder must also call addPropertyParts. The only state the helpers share is the
 * ZipWriter each builder creates and passes by reference.
 */
#pragma once

// .docx and .xlsx packages laid out as Word and Excel save them: [Content_Types].xml and the
// relationships first, the document's own parts, then docProps/core.xml and app.xml (and
// custom.xml), deflated. The property parts hold what those programs write: a long
// description, 40 keywords, 60 custom fields, and app.xml's statistics; Excel's app.xml
// names every sheet in TitlesOfParts, which LibreOffice's .xlsx leaves out.
#include "ProseText.h"
#include "RealisticFiles.h"
#include "ZipWriter.h"

#include <QString>

namespace OfficePackages {

// Every part starts with this declaration, which ends in CRLF rather than a bare newline.
inline QString xmlHead()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
}

// The title is the only input; subject, author, revision and dates are fixed, and the description
// comes from RealisticFiles::repeated on one sentence with a count of 2000.
inline QByteArray coreXml(const QString &title)
{
    QString keywords;
    // The separator goes before every keyword but the first, giving "topic 0; topic 1; … topic
    // 39".
    for (int i = 0; i < 40; ++i)
        keywords += QStringLiteral("%1topic %2").arg(i ? QStringLiteral("; ") : QString()).arg(i);
    return (xmlHead() + QStringLiteral(
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<dc:title>%1</dc:title><dc:subject>Quarterly review of the northern region</dc:subject>"
        "<dc:creator>Ana Mueller</dc:creator><cp:keywords>%2</cp:keywords><dc:description>%3</dc:description>"
        "<cp:lastModifiedBy>Jonas Berg</cp:lastModifiedBy><cp:revision>57</cp:revision>"
        "<cp:lastPrinted>2024-04-30T08:00:00Z</cp:lastPrinted>"
        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2023-02-01T09:30:00Z</dcterms:created>"
        "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-05-06T17:45:00Z</dcterms:modified></cp:coreProperties>")
        .arg(title, keywords, RealisticFiles::repeated(QStringLiteral("Figures, forecasts and the notes of the review board. "), 2000)))
        .toUtf8();
}

// Sixty custom fields that share one fmtid; each pid is the field's index plus 2, so "Field 0" has
// pid 2 and "Field 59" has pid 61.
inline QByteArray customXml()
{
    QString custom;
    for (int i = 0; i < 60; ++i) {
        custom += QStringLiteral("<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"%1\" name=\"Field %2\">"
                                 "<vt:lpwstr>Value of custom field %2</vt:lpwstr></property>")
                      .arg(i + 2)
                      .arg(i);
    }
    return (xmlHead() + QStringLiteral(
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">%1</Properties>").arg(custom))
        .toUtf8();
}

// [Content_Types].xml with the given overrides (part name, content type) besides the
// property parts, and _rels/.rels pointing at the main part.
inline void addPackageFrame(ZipWriter &zip, const QList<QPair<QString, QString>> &overrides, const QString &mainPart)
{
    // The common prefix of every content type; each override's second string is appended to it.
    // For example, "officedocument.wordprocessingml.styles+xml" becomes the full styles content
    // type.
    const QString ct = QStringLiteral("application/vnd.openxmlformats-");
    QString types = QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                   "<Default Extension=\"rels\" ContentType=\"%1package.relationships+xml\"/>"
                                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>").arg(ct);
    // A slash is put before each part name here, so callers pass names without a leading slash.
    // Parts ending in .rels or .xml with no override fall back to the two Default entries.
    for (const auto &part : overrides)
        types += QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2%3\"/>").arg(part.first, ct, part.second);
    // The three property parts are always declared, whatever the overrides are. That is why both
    // builders end with addPropertyParts.
    types += QStringLiteral("<Override PartName=\"/docProps/core.xml\" ContentType=\"%1package.core-properties+xml\"/>"
                            "<Override PartName=\"/docProps/app.xml\" ContentType=\"%1officedocument.extended-properties+xml\"/>"
                            "<Override PartName=\"/docProps/custom.xml\" ContentType=\"%1officedocument.custom-properties+xml\"/>"
                            "</Types>").arg(ct);
    zip.add(QStringLiteral("[Content_Types].xml"), (xmlHead() + types).toUtf8());
    // rId1 points at mainPart, the caller's main document; the other three ids point at the fixed
    // docProps parts.
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/");
    zip.add(QStringLiteral("_rels/.rels"), (xmlHead() + QStringLiteral(
        "<Relationships xmlns=\"%1package/2006/relationships\">"
        "<Relationship Id=\"rId3\" Type=\"%1officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"%1package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
        "<Relationship Id=\"rId1\" Type=\"%1officeDocument/2006/relationships/officeDocument\" Target=\"%2\"/>"
        "<Relationship Id=\"rId4\" Type=\"%1officeDocument/2006/relationships/custom-properties\" Target=\"docProps/custom.xml\"/>"
        "</Relationships>").arg(rel, mainPart)).toUtf8());
}

// appFields is inserted as it stands inside Properties. It may use the vt: prefix, which this
// element declares, and must already be well-formed XML.
inline void addPropertyParts(ZipWriter &zip, const QString &title, const QString &appFields)
{
    zip.add(QStringLiteral("docProps/core.xml"), coreXml(title));
    zip.add(QStringLiteral("docProps/app.xml"), (xmlHead() + QStringLiteral(
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">%1</Properties>").arg(appFields)).toUtf8());
    zip.add(QStringLiteral("docProps/custom.xml"), customXml());
}

inline bool makeWordDocx(const QString &file, const QString &title)
{
    // Used by both word/document.xml and word/styles.xml, so both parts bind the same w: prefix.
    const QString wordNs = QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"");
    QString body;
    // 600 paragraphs, each given its index plus 1 as prose's second argument. The rsid attributes
    // end in the index padded to four digits, so i = 7 gives "00A10007", "00B20007" and
    // "00C30007".
    for (int i = 0; i < 600; ++i) {
        body += QStringLiteral("<w:p w:rsidR=\"00A1%1\" w:rsidRDefault=\"00B2%1\"><w:pPr><w:pStyle w:val=\"BodyText\"/></w:pPr>"
                               "<w:r w:rsidRPr=\"00C3%1\"><w:rPr><w:lang w:val=\"en-GB\"/></w:rPr><w:t xml:space=\"preserve\">%2</w:t></w:r></w:p>")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(prose(520, uint32_t(i + 1)));
    }
    QString styles;
    // 160 paragraph styles, Style0 to Style159, each based on Normal with uiPriority equal to its
    // index.
    for (int i = 0; i < 160; ++i) {
        styles += QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Style%1\"><w:name w:val=\"Style %1\"/>"
                                 "<w:basedOn w:val=\"Normal\"/><w:uiPriority w:val=\"%1\"/><w:pPr><w:spacing w:after=\"120\"/>"
                                 "</w:pPr><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:style>")
                      .arg(i);
    }
    ZipWriter zip;
    // Only document.xml and styles.xml get overrides; word/_rels/document.xml.rels is typed by the
    // Default for the rels extension.
    addPackageFrame(zip,
                    {{QStringLiteral("word/document.xml"), QStringLiteral("officedocument.wordprocessingml.document.main+xml")},
                     {QStringLiteral("word/styles.xml"), QStringLiteral("officedocument.wordprocessingml.styles+xml")}},
                    QStringLiteral("word/document.xml"));
    zip.add(QStringLiteral("word/document.xml"),
            (xmlHead() + QStringLiteral("<w:document %1><w:body>%2<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"
                                        "</w:body></w:document>").arg(wordNs, body)).toUtf8());
    // The target is relative to word/, so it resolves to word/styles.xml.
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), (xmlHead() + QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "</Relationships>")).toUtf8());
    zip.add(QStringLiteral("word/styles.xml"), (xmlHead() + QStringLiteral("<w:styles %1>%2</w:styles>").arg(wordNs, styles)).toUtf8());
    // These statistics are fixed values, not counted from the body above. TitlesOfParts names the
    // document's title once.
    addPropertyParts(zip, title, QStringLiteral(
        "<Template>Normal.dotm</Template><TotalTime>872</TotalTime><Pages>42</Pages><Words>18234</Words>"
        "<Characters>103942</Characters><Application>Microsoft Office Word</Application><DocSecurity>0</DocSecurity>"
        "<Lines>866</Lines><Paragraphs>243</Paragraphs><ScaleCrop>false</ScaleCrop><HeadingPairs>"
        "<vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Title</vt:lpstr></vt:variant><vt:variant>"
        "<vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\">"
        "<vt:lpstr>%1</vt:lpstr></vt:vector></TitlesOfParts><Company>Northwind Traders</Company>"
        "<LinksUpToDate>false</LinksUpToDate><CharactersWithSpaces>121932</CharactersWithSpaces><SharedDoc>false</SharedDoc>"
        "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0000</AppVersion>").arg(title));
    // Success is whatever ZipWriter::save reports for the whole package.
    return zip.save(file);
}

// A workbook of 60 sheets of 250 rows; its app.xml lists the 60 sheet names.
inline bool makeExcelXlsx(const QString &file, const QString &title)
{
    // sheetCount drives both loops and the vector sizes in app.xml, so changing it keeps the
    // workbook, its relationships and TitlesOfParts consistent.
    const int sheetCount = 60;
    const QString sheetNs = QStringLiteral("xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"");
    QList<QPair<QString, QString>> overrides{
        {QStringLiteral("xl/workbook.xml"), QStringLiteral("officedocument.spreadsheetml.sheet.main+xml")}};
    QString sheets, workbookRels, names;
    // For sheet s, the override, sheetId, r:id, relationship and part name all use s. For example,
    // s = 3 gives rId3, which targets worksheets/sheet3.xml and is named "Cost centre 3 - northern
    // region".
    for (int s = 1; s <= sheetCount; ++s) {
        overrides.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(s), QStringLiteral("officedocument.spreadsheetml.worksheet+xml")});
        sheets += QStringLiteral("<sheet name=\"Cost centre %1 - northern region\" sheetId=\"%1\" r:id=\"rId%1\"/>").arg(s);
        workbookRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                       "relationships/worksheet\" Target=\"worksheets/sheet%1.xml\"/>").arg(s);
        names += QStringLiteral("<vt:lpstr>Cost centre %1 - northern region</vt:lpstr>").arg(s);
    }
    ZipWriter zip;
    addPackageFrame(zip, overrides, QStringLiteral("xl/workbook.xml"));
    zip.add(QStringLiteral("xl/workbook.xml"), (xmlHead() + QStringLiteral(
        "<workbook %1 xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>%2</sheets></workbook>")
        .arg(sheetNs, sheets)).toUtf8());
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), (xmlHead() + QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1</Relationships>")
        .arg(workbookRels)).toUtf8());
    // A single generator fills all sheets in order, so each sheet's values depend on how many
    // sheets came before it.
    RealisticFiles::Noise noise(17);
    for (int s = 1; s <= sheetCount; ++s) {
        QString rows;
        for (int r = 1; r <= 250; ++r) {
            rows += QStringLiteral("<row r=\"%1\">").arg(r);
            // Column letters run from 'A' + 0 to 'A' + 11, that is A to L. Row 5, column index 2
            // gives the reference "C5", and each value is noise.next() reduced modulo 100000.
            for (int c = 0; c < 12; ++c)
                rows += QStringLiteral("<c r=\"%1%2\"><v>%3</v></c>").arg(QLatin1Char(char('A' + c))).arg(r).arg(noise.next() % 100000);
            rows += QStringLiteral("</row>");
        }
        zip.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(s),
                (xmlHead() + QStringLiteral("<worksheet %1><sheetData>%2</sheetData></worksheet>").arg(sheetNs, rows)).toUtf8());
    }
    // %1 is used twice: once as the Worksheets count in HeadingPairs and once as the TitlesOfParts
    // vector size. %2 is the sixty sheet names gathered in the first loop.
    addPropertyParts(zip, title, QStringLiteral(
        "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
        "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
        "<vt:variant><vt:i4>%1</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts>"
        "<vt:vector size=\"%1\" baseType=\"lpstr\">%2</vt:vector></TitlesOfParts><Company>Northwind Traders</Company>"
        "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
        "<AppVersion>16.0300</AppVersion>").arg(sheetCount).arg(names));
    // Returns what ZipWriter::save returns for the finished workbook.
    return zip.save(file);
}

} // namespace OfficePackages
