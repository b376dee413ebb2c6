#pragma once
// The engine log: one line per call on standard error.

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Called with each line after it is written, on the logging thread; null for none. Tools that
// watch a run (the desktop host's driver) install one; it must be thread-safe.
using LogObserver = void (*)(const char* line);
void setLogObserver(LogObserver observer);

}  // namespace engine
