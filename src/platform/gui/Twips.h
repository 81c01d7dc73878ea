#pragma once

#include <QRect>
#include <QWidget>

// The window's design is measured in twips (1/1440 inch): 15 twips make one pixel at the
// desktop's standard 96 dots per inch.
namespace Twips {

constexpr int PerPixel = 15;

inline int toPixels(double twips) { return int(twips / PerPixel + (twips >= 0 ? 0.5 : -0.5)); }
inline int fromPixels(int pixels) { return pixels * PerPixel; }

inline void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

inline int left(const QWidget *w) { return fromPixels(w->x()); }
inline int top(const QWidget *w) { return fromPixels(w->y()); }
inline int width(const QWidget *w) { return fromPixels(w->width()); }
inline int height(const QWidget *w) { return fromPixels(w->height()); }

} // namespace Twips
