#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The folders a Samba configuration shares: the "path =" lines of smb.conf (and of the
// user shares, which use the same key), in order.
QList<QByteArray> sambaSharePathsIn(QByteArrayView configuration);

// The folders the Samba server of this machine shares: /etc/samba/smb.conf and the user
// shares in /var/lib/samba/usershares.
QList<QByteArray> systemSambaShares();
