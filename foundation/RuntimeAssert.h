#pragma once
// The foundation library's assertion report.

// Writes the assertion report to standard error and flushes it:
//   two line ends, file " : " line "Assertion '" expression "' failed at " function, a line end,
//   the message made from format and its arguments, two line ends.
// The format must be a literal; outside text goes in as an argument.
void WriteAssertionReport(const char* file, int line, const char* function, const char* expression,
                          const char* format, ...) __attribute__((format(printf, 5, 6)));

// Writes the assertion report and ends the process (abort).
[[noreturn]] void RuntimeAssert(const char* file, int line, const char* function, const char* expression,
                                const char* format, ...) __attribute__((format(printf, 5, 6)));
