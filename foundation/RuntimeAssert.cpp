/*
 * Prints a failed assertion to standard error as one block; both entry points gather their
 * variable arguments and pass them to a shared writer, and RuntimeAssert then aborts the process.
 */
#include "foundation/RuntimeAssert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
// Passing null to %s is undefined behaviour, so a missing text prints as nothing.
const char* OrEmpty(const char* s) { return s != nullptr ? s : ""; }

void WriteReport(const char* file, int line, const char* function, const char* expression, const char* format,
                 std::va_list args)
{
    std::fprintf(stderr, "\n\n%s : %dAssertion '%s' failed at %s\n", OrEmpty(file), line, OrEmpty(expression),
                 OrEmpty(function));
    if (format != nullptr)
        std::vfprintf(stderr, format, args);
    std::fputs("\n\n", stderr);
    // Must come before the abort in RuntimeAssert, which need not flush stdio buffers.
    std::fflush(stderr);
}
}  // namespace

void WriteAssertionReport(const char* file, int line, const char* function, const char* expression,
                          const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    WriteReport(file, line, function, expression, format, args);
    va_end(args);
}

void RuntimeAssert(const char* file, int line, const char* function, const char* expression, const char* format,
                   ...)
{
    std::va_list args;
    va_start(args, format);
    WriteReport(file, line, function, expression, format, args);
    va_end(args);
    std::abort();
}
