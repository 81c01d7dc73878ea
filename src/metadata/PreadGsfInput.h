#pragma once

#include <gsf/gsf-input.h>

// A libgsf input over a file descriptor that reads with pread: no seek is ever made, and
// a read that misses the few 4 KB blocks kept in memory fetches just its block (or itself,
// when it spans blocks). libgsf's stdio input seeks before nearly every read and
// refills its whole buffer after each seek; walking a compound file's allocation table,
// directory and property streams costs twice the system calls that way.
//
// The input does not own fd: the caller keeps it open until the input and every duplicate
// of it are gone. size is the file's size when it was opened; a file that shrinks
// meanwhile gives short reads, which libgsf takes as a damaged container. The first
// headLength bytes of the file, read already, serve as the first block.
GsfInput *preadGsfInputNew(int fd, gsf_off_t size, const char *name, const guint8 *head, gsf_off_t headLength);
