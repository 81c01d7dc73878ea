#pragma once

#include <QByteArray>

// The file: address of a local path, made from the path's bytes: every byte outside the
// unreserved characters and "/" is percent-encoded, so the address names exactly that byte
// sequence, UTF-8 or not, and is plain ASCII. A relative path is taken as it stands.
QByteArray fileUri(const QByteArray &nativePath);
