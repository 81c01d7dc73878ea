#pragma once

#include <QString>

class ImageSource;

namespace ImageFormat {

// The file type code (ImageCodes::FileType) of an image, told by its first bytes; the
// name is asked only where the content cannot tell (XIF and AWD content named so, WIF,
// which has no signature). FileUnknown when it is no image the reader knows.
qint32 recognise(ImageSource &source, const QString &fileName);

} // namespace ImageFormat
