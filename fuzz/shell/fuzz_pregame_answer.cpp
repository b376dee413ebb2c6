// Reads arbitrary bytes as the pre-game check's answer: the parse stays within the bytes, and a
// port it takes is never 0 and a host it takes is never empty.
#include <cstdint>
#include <cstdlib>

#include "shell/PreGameCheckDirector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PreGameCheckInfo info;
    info.host = "held";
    info.port = 1234;
    PreGameCheckDirector::ParsePreGameCheckAnswer(reinterpret_cast<const char*>(data), size, info);
    if (info.port == 0 || info.host.empty()) std::abort();
    return 0;
}
