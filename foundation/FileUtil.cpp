/*
 * Guards the C library calls against null arguments and reports failure through return values,
 * never by exception. GetFileSize relies on CFilePosInverter to put the position back on each way
 * out.
 */
#include "foundation/FileUtil.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace scl {

std::FILE* OpenFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    return std::fopen(path, mode);
}

bool FileRead(std::FILE* file, unsigned char* buffer, unsigned n)
{
    if (file == nullptr || buffer == nullptr || n == 0)
        return false;
    // One item of n bytes gives 1 or 0: with 10 bytes left and n = 16 the result is false, though
    // the buffer and position may have changed.
    return std::fread(buffer, n, 1, file) == 1;
}

int CloseFile(std::FILE* file)
{
    if (file == nullptr)
        return EOF;
    return std::fclose(file);
}

}  // namespace scl

CFilePosInverter::CFilePosInverter(std::FILE* file) : file_(file), pos_(file != nullptr ? std::ftell(file) : -1) {}

CFilePosInverter::~CFilePosInverter()
{
    if (file_ != nullptr && pos_ >= 0)
        std::fseek(file_, pos_, SEEK_SET);
}

long GetFileSize(std::FILE* file)
{
    if (file == nullptr)
        return -1;
    CFilePosInverter restore(file);
    if (restore.GetPosition() < 0)
        return -1;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    // The result is read before restore's destructor seeks back.
    return std::ftell(file);
}

int MakeDirectory(const char* path)
{
    if (path == nullptr)
        return -1;
    // The process umask can clear bits of this mode.
    return ::mkdir(path, 0775);
}

bool TransferFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr)
        return false;
    return std::rename(from, to) == 0;
}
