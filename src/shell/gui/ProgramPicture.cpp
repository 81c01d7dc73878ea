/*
 * Draws the program picture on a transparent square pixmap of the requested side, in a 64-unit
 * space scaled to that side: a sheet with five ruled lines and a shaded quill across it.
 */
#include "shell/gui/ProgramPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap programPicture(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For side 96 the scale is 1.5, so the sheet's 38-unit width becomes 57 pixels.
    p.scale(side / 64.0, side / 64.0);

    // A sheet with lines of text...
    p.setPen(QPen(QColor(60, 70, 90), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(8, 6, 38, 50), 3, 3);
    p.setPen(QPen(QColor(120, 140, 170), 2));
    for (int y = 16; y <= 44; y += 7)
        p.drawLine(QPointF(14, y), QPointF(38, y));

    // ...and a quill across it.
    QPainterPath feather;
    feather.moveTo(58, 4);
    feather.cubicTo(44, 8, 30, 26, 24, 48);
    feather.cubicTo(36, 36, 52, 24, 58, 4);
    QLinearGradient shade(24, 48, 58, 4);
    shade.setColorAt(0, QColor(20, 90, 160));
    shade.setColorAt(1, QColor(90, 170, 230));
    p.setPen(QPen(QColor(15, 60, 110), 1));
    p.setBrush(shade);
    p.drawPath(feather);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(QPointF(24, 48), QPointF(20, 58));
    return pixmap;
}
