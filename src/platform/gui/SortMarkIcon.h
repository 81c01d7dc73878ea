#pragma once

class QIcon;

// The two direction marks of the results grid's header, drawn by the program itself so
// that they look the same under every style and icon theme: a small solid triangle
// pointing up for ascending order and down for descending order.
namespace SortMarkIcon {

QIcon ascending();
QIcon descending();

} // namespace SortMarkIcon
