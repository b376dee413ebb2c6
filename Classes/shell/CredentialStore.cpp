/*
 * Keeps one password in a file and gives callers a single way to reach whichever store is active.
 * instance() hands out the installed store, or a static file store when none is installed. A write
 * fills a temporary file beside the real one and renames it into place, so the old password stays
 * until the new one is complete. A read that fails or finds nothing leaves the caller's string
 * alone.
 */
#include "shell/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/base/FileUtils.h"

namespace {

CredentialStore* g_installed = nullptr;

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so done marks where the next call resumes; an
        // interrupted call is repeated unchanged.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

CredentialStore* CredentialStore::instance() {
    static FileCredentialStore desktop;
    return g_installed ? g_installed : &desktop;
}

void CredentialStore::SetInstance(CredentialStore* store) { g_installed = store; }

std::string FileCredentialStore::FilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + ".credential";
}

bool FileCredentialStore::Read(std::string* password) {
    const int fd = open(FilePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string bytes;
    char buf[256];
    bool ok = true;
    for (int i = 0; i < 4096; ++i) {  // a password is short: at most 1 MiB is read
        const ssize_t n = read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok || bytes.empty()) return false;
    *password = bytes;
    return true;
}

bool FileCredentialStore::Write(const std::string& password) {
    const std::string path = FilePath();
    const std::string temp = path + ".tmp";
    unlink(temp.c_str());
    // O_EXCL refuses an existing file, which is why a leftover temporary file is unlinked first.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The mode given to open is masked by the umask; set it exactly.
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, password) && fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool FileCredentialStore::Remove() {
    // A file that was already absent counts as removed.
    return unlink(FilePath().c_str()) == 0 || errno == ENOENT;
}
