#pragma once
// Resource reads for the renderer: names resolve through the file utilities, which also write
// the missing-file notice.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

std::string resourceFullPath(const std::string& name);
bool readResourceFile(const std::string& fullPath, std::vector<uint8_t>& out);

}  // namespace engine
