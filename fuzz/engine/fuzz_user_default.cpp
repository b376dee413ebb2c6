// The user-default file reader: any bytes must parse or be refused without a crash, and what
// parses must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/base/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> values;
    if (!engine::UserDefault::parse(reinterpret_cast<const char*>(data), size, values)) return 0;
    std::string text = engine::UserDefault::serialize(values);
    std::map<std::string, std::string> again;
    if (!engine::UserDefault::parse(text.data(), text.size(), again) || again != values) std::abort();
    return 0;
}
