#pragma once

#include "metadata/ImageInfo.h"

class GridModel;

// Writes a record of GetImageInfo into the image cells 33 to 40 of a grid row, with the
// number keys that let those columns sort by value.
void AddImageInfo(GridModel &grid, int row, const ImageInfo &info);
