/*
 * Formats each message once and hands the same text to standard error and then to the observer.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::atomic<LogObserver> g_observer{nullptr};
}  // namespace

void log(const char* format, ...) {
    char buf[4096];
    va_list ap;
    va_start(ap, format);
    // Text beyond 4095 characters is cut off.
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    std::fprintf(stderr, "%s\n", buf);
    if (LogObserver observer = g_observer.load()) observer(buf);
}

void setLogObserver(LogObserver observer) {
    g_observer.store(observer);
}

}  // namespace engine
