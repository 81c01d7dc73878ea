#pragma once

#include "platform/GridModel.h"

struct FileRecord;

// The grid row of a file's record: the general columns, the file's small icon, and the
// document or image columns when its type names a document or an image (an image that
// could not be read leaves its columns empty).
//
// selectedDriveType: the drive type of the drive list's current entry. For a CD-ROM
// drive (4) no row shows an access date, since reading a file there does not record one.
GridModel::Row gridRowOf(const FileRecord &record, int selectedDriveType);

// Appends the row of the record to the grid. A failure (a file listed already, an image
// that could not be read) is appended to Error.log; the caller never sees it. A failed
// image read keeps the rest of the row.
void AddGeneral(GridModel &grid, const FileRecord &record, int selectedDriveType);
