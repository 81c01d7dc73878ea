#!/usr/bin/python3
"""kindless_fs.py SOURCE MOUNTPOINT LOG — a read-only FUSE view of SOURCE whose listings give
the entries' names without their kind, as the listings of many file servers do, so that a
client has to look every entry up; and since the view lets the kernel keep no name, every
lookup of a path reaches it, as one request (the attributes a lookup brings stay valid, so
that they cost no second request). When the view is unmounted, the path of every lookup it answered goes to
LOG, one a line. Runs in the foreground. Needs python3-fusepy, and root for the mount."""
import os, sys, threading
from fusepy import FUSE, FuseOSError, Operations


class Kindless(Operations):
    def __init__(self, root, log):
        self.root, self.log = os.path.realpath(root), log
        self.looked_up, self.mutex = [], threading.Lock()

    def destroy(self, path):
        with open(self.log, 'w') as f:
            f.writelines(p + '\n' for p in self.looked_up)

    def getattr(self, path, fh=None):
        with self.mutex:
            self.looked_up.append(path)
        try:
            st = os.lstat(self.root + path)
        except OSError as e:
            raise FuseOSError(e.errno)
        return {k: getattr(st, k) for k in ('st_mode', 'st_nlink', 'st_size', 'st_uid', 'st_gid',
                                             'st_atime', 'st_mtime', 'st_ctime')}

    def readdir(self, path, fh):
        # Names alone: the kernel then reports every entry's kind as unknown.
        return ['.', '..'] + os.listdir(self.root + path)

    def readlink(self, path):
        return os.readlink(self.root + path)

    def statfs(self, path):
        st = os.statvfs(self.root + path)
        return {k: getattr(st, k) for k in ('f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail',
                                             'f_ffree', 'f_files', 'f_flag', 'f_frsize', 'f_namemax')}


if __name__ == '__main__':
    FUSE(Kindless(sys.argv[1], sys.argv[3]), sys.argv[2], foreground=True, ro=True,
         entry_timeout=0, negative_timeout=0, attr_timeout=3600)
