/*
 * Turns a failed test's pixel rows into a PNG named after the running test. writeFailureFrame gets
 * the folder from failureFrameDir, creates it, and records the path only once the file is written.
 */
#include "support/game/FailureFrames.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/ImageWriter.h"

namespace zolt::test {

std::string failureFrameDir() {
    // --gtest_output=xml:<path>: a path ending in '/' is a folder, else the report file's folder.
    std::string out = GTEST_FLAG_GET(output);
    const size_t colon = out.find(':');
    if (colon != std::string::npos) {
        // For xml:out/report.xml the path is out/report.xml and the folder out, while xml:out/
        // gives out/ itself. A flag without a colon falls back to the working folder.
        std::filesystem::path p(out.substr(colon + 1));
        if (!p.empty()) return (out.back() == '/' ? p : p.parent_path()).string();
    }
    return (std::filesystem::current_path() / "failed_frames").string();
}

std::string writeFailureFrame(const std::vector<uint8_t>& rows, int width, int height) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name comes from the running test, so outside one there is nothing to write.
    if (rows.empty() || info == nullptr || width <= 0 || height <= 0) return "";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';  // parameterised names
    std::error_code ec;
    const std::filesystem::path dir(failureFrameDir());
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    if (ec || !assets::writeFile(path, assets::encodePng(rows, width, height))) return "";
    ::testing::Test::RecordProperty("failure_frame", path);
    return path;
}

}  // namespace zolt::test
