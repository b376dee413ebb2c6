/*
 * Resolves resource names and reads whole files through FileUtils, copying the bytes into the
 * caller's vector.
 */
#include "engine/render/ResourceFile.h"

#include "engine/base/FileUtils.h"

namespace engine {

std::string resourceFullPath(const std::string& name) {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

bool readResourceFile(const std::string& fullPath, std::vector<uint8_t>& out) {
    out.clear();
    unsigned long size = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(fullPath, "rb", &size);
    // out is already cleared here, so a failed read leaves it empty.
    if (!data) return false;
    out.assign(data, data + size);
    delete[] data;
    return true;
}

}  // namespace engine
