#pragma once
// Thin wrappers over the C library's files, directories and renames.

#include <cstdio>

namespace scl {

// fopen; null on failure.
std::FILE* OpenFile(const char* path, const char* mode);

// Reads n bytes as one block; true only when the whole block was read (n = 0 gives false).
bool FileRead(std::FILE* file, unsigned char* buffer, unsigned n);

// fclose; the C library's result.
int CloseFile(std::FILE* file);

}  // namespace scl

// Records a file's position on construction and seeks back to it on destruction.
class CFilePosInverter {
public:
    explicit CFilePosInverter(std::FILE* file);
    ~CFilePosInverter();
    CFilePosInverter(const CFilePosInverter&) = delete;
    CFilePosInverter& operator=(const CFilePosInverter&) = delete;

    long GetPosition() const { return pos_; }

private:
    std::FILE* file_;
    long pos_;
};

// Size in bytes of an open file, -1 when a position cannot be read; the position is unchanged.
long GetFileSize(std::FILE* file);

// Creates one directory with mode 0775; the result of mkdir (an existing directory or a missing
// parent fails).
int MakeDirectory(const char* path);

// Moves `from` to `to`, replacing a file at `to`; true when moved. On failure the file stays.
bool TransferFile(const char* from, const char* to);
