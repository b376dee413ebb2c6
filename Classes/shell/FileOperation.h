#pragma once
// Whole-file reads of packaged resources or files of the writable directory, and opening and
// deleting files in the writable directory.

#include <cstdio>
#include <string>

class FileOperation {
public:
    // Reads the whole file into a new[] buffer that the caller delete[]s and stores its size.
    // With writable the name is taken in the writable directory, else as a packaged resource
    // path. The size bytes are followed by one zero byte, not counted, so the buffer can be read
    // as text. Null (size 0) when the file cannot be read; no missing-file notice is logged.
    static char* readFile(const char* name, unsigned long* size, bool writable);
    // fopen of the writable directory + name; the bool is not used.
    static FILE* openFile(const char* name, const char* mode, bool writable);
    // Replaces the writable directory's file with the bytes, readable by its owner only (mode
    // 0600): written to a temporary file of that mode, then renamed over the old one, so a
    // failed write leaves the old file. Whether the file was replaced.
    static bool replacePrivateFile(const char* name, const std::string& bytes);
    // Removes the writable directory + name; the bool is not used.
    static void deleteFile(const char* name, bool writable);
};
