#pragma once

#include "metadata/images/HeifBoxes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The item descriptions of a HEIF or AVIF file: the payload of its top-level meta box, read
// whole (a few kilobytes), and the queries the image columns need. Nothing here reads the
// image data; an item's bytes are located (iloc) and read by the caller.
class HeifMeta
{
public:
    struct Extent
    {
        qint64 offset = 0;
        qint64 length = 0;   // 0: to the end of the file (or of idat)
    };
    struct Location
    {
        int constructionMethod = 0;   // 0: offsets in the file, 1: in the meta's idat box
        qint64 baseOffset = 0;
        QVector<Extent> extents;
    };

    // bytes: the meta box's payload (version and flags first). False, with the reason in
    // problem, when it names no primary item or its tables do not fit in it.
    bool parse(const QByteArray &bytes, QString &problem);

    quint32 primary() const { return m_primary; }
    // The item's type (hvc1, av01, grid, iden, iovl, Exif ...); zeros when not described.
    QByteArray itemType(quint32 item) const;
    // The properties associated with item, in their order (transformations apply in it).
    QVector<HeifBoxes::Box> propertiesOf(quint32 item) const;
    // The first item a derived image (grid, overlay, identity) is made from; 0 if none.
    quint32 firstDerivedFrom(quint32 item) const;
    // The first item of type "Exif" that describes item (a cdsc reference); 0 if none.
    quint32 exifOf(quint32 item) const;
    bool locationOf(quint32 item, Location &location) const;
    // The idat box's bytes (items stored inside meta).
    QByteArray idat() const;

    const unsigned char *data() const { return m_data; }

private:
    bool readBox(qint64 offset, qint64 end, HeifBoxes::Box &box) const
    {
        return HeifBoxes::readBox(m_data, offset, end, box);
    }
    bool has(const HeifBoxes::Box &box, qint64 length) const { return box.end - box.payload >= length; }
    void parseItemInfos(const HeifBoxes::Box &iinf);
    void parseProperties(const HeifBoxes::Box &iprp);
    // Each reference of type in iref: from, then the to-items; calls visit(from, toIds, count,
    // idSize) and stops when it returns true.
    template<typename Visit>
    void forEachReference(const char *type, Visit visit) const;

    struct ItemInfo
    {
        quint32 id = 0;
        char type[4] = {};
    };

    QByteArray m_bytes;
    const unsigned char *m_data = nullptr;
    qint64 m_size = 0;
    quint32 m_primary = 0;
    QVector<ItemInfo> m_items;
    QVector<HeifBoxes::Box> m_properties;
    HeifBoxes::Box m_ipma;
    HeifBoxes::Box m_iref;
    HeifBoxes::Box m_iloc;
    HeifBoxes::Box m_idat;
};
