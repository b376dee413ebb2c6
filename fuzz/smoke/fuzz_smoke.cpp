/*
 * Reads and sums each input byte without calling other code.
 */
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) { volatile size_t s = 0; for (size_t i = 0; i < n; ++i) s += d[i]; return 0; }
