/*
 * Resolves resource names against a root directory, reads whole files into memory and provides a
 * writable directory. Both directories are stored with a trailing slash so that names can be
 * appended directly. The resource root comes from the environment at construction and can be
 * replaced later; the writable path is chosen on first request unless one was set before.
 */
#include "engine/base/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/base/FailureNotices.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
std::string withSlash(std::string path) {
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

// An environment variable that is set but empty counts as unset, so the choice falls through to
// the home directory and then to a path relative to the working directory.
std::string defaultWritablePath() {
    if (const char* dir = std::getenv("ZOLT_WRITABLE_DIR")) {
        if (*dir) return withSlash(dir);
    }
    if (const char* home = std::getenv("HOME")) {
        if (*home) return withSlash(std::string(home) + "/.local/share/zolt");
    }
    return "./writable/";
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static auto* instance = new FileUtils();  // never destroyed
    return instance;
}

FileUtils::FileUtils() {
    const char* root = std::getenv("ZOLT_RESOURCE_ROOT");
    resourceRoot_ = withSlash(root && *root ? root : "Resources");
}

// Walks the slashes from left to right, so /a/b/ tries /a, then /a/b, then the whole path. An
// existing component is no error; the final stat rejects a path that ends at something other than
// a directory.
bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || partial == "/") continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return filename;
    if (filename[0] == '/') return filename;
    return resourceRoot_ + filename;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(fullPathForFilename(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

unsigned char* FileUtils::getFileData(const std::string& fullPath, const char* mode, unsigned long* size) {
    if (size) *size = 0;
    unsigned char* buffer = nullptr;
    std::FILE* f = fullPath.empty() ? nullptr : std::fopen(fullPath.c_str(), mode ? mode : "rb");
    if (f) {
        // Only regular files: a directory opens but has no meaningful length.
        struct stat st;
        long length = -1;
        if (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && std::fseek(f, 0, SEEK_END) == 0)
            length = std::ftell(f);
        if (length >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            // An empty file still gets a one-byte buffer, so null stays reserved for failure.
            buffer = new unsigned char[length > 0 ? length : 1];
            // A short read without a stream error keeps the buffer, and the size reports the bytes
            // actually read.
            size_t got = std::fread(buffer, 1, static_cast<size_t>(length), f);
            if (std::ferror(f)) {
                delete[] buffer;
                buffer = nullptr;
            } else if (size) {
                *size = got;
            }
        }
        std::fclose(f);
    }
    if (!buffer && popupNotify_) log("%s%s) failed", kMissingFileNotice, fullPath.c_str());
    return buffer;
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!createDirectories(writablePath_)) log("FileUtils: cannot create %s", writablePath_.c_str());
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
    if (!createDirectories(writablePath_)) log("FileUtils: cannot create %s", writablePath_.c_str());
}

void FileUtils::setResourceRoot(const std::string& path) {
    resourceRoot_ = withSlash(path);
}

}  // namespace engine
