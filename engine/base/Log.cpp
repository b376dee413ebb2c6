#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void log(const char* format, ...) {
    char buf[4096];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    std::fprintf(stderr, "%s\n", buf);
}

}  // namespace engine
