#pragma once

#include <QByteArrayView>
#include <QString>

// The document facts of an XMP packet (a PDF's /Metadata stream) that stand in for Info
// dictionary entries a PDF leaves out. Properties are found by namespace and name, as
// elements or as attributes of rdf:Description; the first non-empty one of each wins. Texts are as
// stored; dates are left as their ISO 8601 text.
namespace XmpPacket {

struct Values
{
    QString title;        // dc:title: the x-default item of its rdf:Alt, else the first
    QString description;  // dc:description, chosen likewise
    QString creator;      // dc:creator: the items of its rdf:Seq, joined by "; "
    QString keywords;     // pdf:Keywords
    QString producer;     // pdf:Producer
    QString creatorTool;  // xmp:CreatorTool
    QString createDate;   // xmp:CreateDate
    QString modifyDate;   // xmp:ModifyDate
};

// Everything empty when the packet is not well-formed up to its root or declares a
// document type; values found before a later error are kept.
Values read(QByteArrayView packet);

} // namespace XmpPacket
