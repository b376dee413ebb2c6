#pragma once
// The engine log: one line per call on standard error.

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
