/*
 * Reads whole files into zero-terminated buffers and opens, replaces or deletes files by a name
 * relative to the writable directory. Names are appended to that directory as they stand. A
 * replacement is completed under a temporary name before the rename makes it visible, so readers
 * see either the old content or the new.
 */
#include "shell/FileOperation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/FileUtils.h"

namespace {

std::string writablePath(const char* name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

}  // namespace

char* FileOperation::readFile(const char* name, unsigned long* size, bool writable) {
    if (size != nullptr) *size = 0;
    if (name == nullptr) return nullptr;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = writable ? writablePath(name) : files->fullPathForFilename(name);

    // The notice setting belongs to the shared FileUtils object, so it is saved here and put back
    // right after the read, before any return.
    bool notify = files->isPopupNotify();
    files->setPopupNotify(false);
    unsigned long length = 0;
    unsigned char* data = files->getFileData(path, "rb", &length);
    files->setPopupNotify(notify);
    if (data == nullptr) return nullptr;

    // The data is copied because the text needs one byte more than the file; an empty file gives a
    // buffer holding just the zero byte, not null.
    char* text = new char[length + 1];
    if (length > 0) std::memcpy(text, data, length);
    text[length] = '\0';
    delete[] data;
    if (size != nullptr) *size = length;
    return text;
}

FILE* FileOperation::openFile(const char* name, const char* mode, bool) {
    if (name == nullptr || mode == nullptr) return nullptr;
    return std::fopen(writablePath(name).c_str(), mode);
}

void FileOperation::deleteFile(const char* name, bool) {
    if (name == nullptr) return;
    std::remove(writablePath(name).c_str());
}

bool FileOperation::replacePrivateFile(const char* name, const std::string& bytes) {
    if (name == nullptr) return false;
    const std::string path = writablePath(name);
    const std::string temp = path + ".tmp";
    // A temporary file left by an interrupted run would make the O_EXCL open below fail.
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The mode given to open is masked by the umask; set it exactly.
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Resumes after partial writes: if 4 of 10 bytes were taken, the next call starts at offset 4.
    // Empty input skips the loop and yields an empty file.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the rename, so the final name does not come to stand for
    // unwritten content.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}
