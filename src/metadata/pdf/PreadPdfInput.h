#pragma once

#include <QtGlobal>

// The program never uses qpdf's PointerHolder; saying so keeps its headers from warning.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/InputSource.hh>

#include <memory>
#include <string>
#include <vector>

// qpdf's input over a file descriptor, read with pread: the descriptor's offset is never
// moved and no stdio stream is opened over it. Reads that miss the few blocks kept in
// memory fetch one aligned block; qpdf's tokenizer asks for 128 bytes at a time, jumping
// between the file's end (trailer, cross-references) and the objects it resolves.
//
// The input does not own fd: the caller keeps it open while qpdf uses the input. size is
// the file's size when it was opened; a file that shrinks meanwhile reads as ending early.
// A failed read throws std::runtime_error, which qpdf's callers see as a damaged file.
class PreadPdfInput : public InputSource
{
public:
    PreadPdfInput(int fd, qint64 size, std::string name);
    ~PreadPdfInput() override;

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const &getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char *into, size_t length) override;
    void unreadCh(char ch) override;

private:
    struct Block;
    // The kept block holding offset (which lies before the file's end), read when missing.
    const Block &blockAt(qint64 offset);
    // The byte at offset, or -1 at and after the file's end.
    int byteAt(qint64 offset);

    int m_fd;
    qint64 m_size;
    qint64 m_position = 0;
    std::string m_name;
    std::vector<std::unique_ptr<Block>> m_blocks;
    size_t m_oldest = 0;
};
