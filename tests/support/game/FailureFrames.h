#pragma once
// The frame of a failed test, kept for a look: written as PNG to the test's output folder (the
// folder of --gtest_output when one is given, else "failed_frames" under the working folder), named
// after the test.

#include <cstdint>
#include <string>
#include <vector>

namespace zolt::test {

std::string failureFrameDir();
// Writes `rows` (RGBA, top to bottom) as <dir>/<suite>.<test>.png and records the path as a test
// property; nothing for an empty frame. Returns the path written, or "".
std::string writeFailureFrame(const std::vector<uint8_t>& rows, int width, int height);

}  // namespace zolt::test
