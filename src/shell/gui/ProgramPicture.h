#pragma once

#include <QPixmap>

// The program's picture (splash, About, window icon), drawn rather than shipped so that it
// stays sharp at any size.
QPixmap programPicture(int side);
