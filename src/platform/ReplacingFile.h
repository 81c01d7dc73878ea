#pragma once

class QSaveFile;

// Files the program replaces as a whole (the pattern history, a workbook copied in from
// another file system) are written through QSaveFile: a new file beside the target that
// takes the target's place only when it is complete, so a failed write leaves the old file
// as it was. Two rules the program has always kept for such a file are added here:
// - a read-only target is replaced all the same, as renaming over it is allowed (QSaveFile
//   alone refuses to open a target it may not write);
// - the new file gets the permissions a new file normally gets, not the old file's.
namespace ReplacingFile {

// Opens file (a QSaveFile named after the target) for writing; false, with the reason in
// file.errorString(), when no file can be made beside the target.
bool open(QSaveFile &file);

} // namespace ReplacingFile
