// Sprite-frame lists (XML property lists) from files.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/FrameListParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::FrameList list;
    std::string err;
    if (engine::parseFrameList(reinterpret_cast<const char*>(data), size, list, err)) {
        for (const engine::FrameListEntry& f : list.frames) {
            // Negating the whole condition also catches a NaN size, should the fields be
            // floating-point: NaN >= 0 is false, whereas a test for width < 0 would let it pass.
            if (!(f.width >= 0 && f.height >= 0 && std::isfinite(f.offsetX))) __builtin_trap();
        }
    }
    return 0;
}
