#include "engine/render/ResourceFile.h"

#include <cstdio>

namespace engine {

std::string resourceFullPath(const std::string& name) { return name; }

bool readResourceFile(const std::string& fullPath, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "Get data from file(%s) failed\n", fullPath.c_str());
        return false;
    }
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

}  // namespace engine
