#pragma once

class GridModel;
struct FileFacts;

// Adds one row for the file to the grid: the general columns, the file's small icon, and
// the document or image columns when its type names a document or an image. A failure
// ends the row where it happened (what was written stays) and is appended to Error.log;
// the caller never sees it.
//
// selectedDriveType: the drive type of the drive list's current entry. For a CD-ROM
// drive (4) no row shows an access date, since reading a file there does not record one.
void AddGeneral(GridModel &grid, const FileFacts &file, int selectedDriveType);
