#include "shell/FileOperation.h"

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

    bool notify = files->isPopupNotify();
    files->setPopupNotify(false);
    unsigned long length = 0;
    unsigned char* data = files->getFileData(path, "rb", &length);
    files->setPopupNotify(notify);
    if (data == nullptr) return nullptr;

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
