/*
 * Builds the header's sort marks by painting a filled triangle into transparent pixmaps at device
 * ratios 1 and 2 and adding both to one QIcon, so Qt can use the sharper one on a dense screen.
 * The colour is read from the application palette each time a mark is drawn.
 */
#include "platform/gui/SortMarkIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>

namespace {

QIcon drawMark(bool pointsUp)
{
    QIcon icon;
    // Drawn at both densities so a high-density screen gets sharp edges.
    for (const qreal scale : {1.0, 2.0}) {
        const int side = 12;
        QPixmap pixmap(int(side * scale), int(side * scale));
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QGuiApplication::palette().color(QPalette::ButtonText));
        // The triangle spans 8 logical pixels across and 5 down inside the 12-pixel square, with
        // its point on the centre line x = 6.
        const qreal top = 3.5, bottom = 8.5, left = 2, right = 10, middle = 6;
        const QPolygonF triangle = pointsUp
            ? QPolygonF{QPointF(left, bottom), QPointF(right, bottom), QPointF(middle, top)}
            : QPolygonF{QPointF(left, top), QPointF(right, top), QPointF(middle, bottom)};
        painter.drawPolygon(triangle);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

namespace SortMarkIcon {

QIcon ascending()
{
    return drawMark(true);
}

QIcon descending()
{
    return drawMark(false);
}

} // namespace SortMarkIcon
