#pragma once
// Helpers of the generator tests: a scratch directory, one-line manifests, the outputs' readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Manifest.h"
#include "ResourceGenerator.h"
#include "SwfData.h"
#include "SwfParser.h"
#include "TextPainter.h"
#include "engine/render/FrameListParser.h"
#include "engine/render/ImageDecoder.h"
#include "engine/services/Mp3Decoder.h"
#include "support/swf/NullSwfPlayer.h"

namespace restest {

using namespace zolt::resources;
namespace fs = std::filesystem;

// A directory removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/zolt_resources_test_XXXXXX";
        if (char* made = mkdtemp(tmpl)) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The entry of a manifest of one good line; fails the test when it has errors.
inline ManifestEntry entryOf(const std::string& line, const std::string& root = "/nonexistent") {
    Manifest m(root);
    m.addText("t.txt", line + "\n");
    for (const ManifestError& e : m.errors()) ADD_FAILURE() << e.text();
    return m.entries().empty() ? ManifestEntry() : m.entries()[0];
}

inline TextPainter& painter() {
    static TextPainter text;
    static bool opened = [] {
        std::string error;
        return text.open(ZOLT_RESOURCE_FONT, error);
    }();
    EXPECT_TRUE(opened);
    return text;
}

// The files one line makes.
inline std::vector<std::vector<uint8_t>> render(const std::string& line,
                                                const std::string& root = "/nonexistent") {
    ResourceGenerator gen(root, "/nonexistent", painter());
    std::vector<std::vector<uint8_t>> files;
    std::string error;
    EXPECT_TRUE(gen.render(entryOf(line, root), files, error)) << error;
    return files;
}

// Every line of the project's manifests, files in name order; a bad line fails the test.
inline std::vector<ManifestEntry> projectManifest() {
    Manifest m(ZOLT_SOURCE_DIR);
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(std::string(ZOLT_SOURCE_DIR) + "/resources/manifest"))
        if (f.path().extension() == ".txt") files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) m.addFile(f, fs::path(f).filename().string());
    for (const ManifestError& e : m.errors()) ADD_FAILURE() << e.text();
    return m.entries();
}

inline engine::DecodedImage decode(const std::vector<uint8_t>& bytes) {
    engine::DecodedImage img;
    std::string error;
    EXPECT_TRUE(engine::decodeImage(bytes.data(), bytes.size(), engine::ImageFormat::Auto, img, error))
        << error;
    return img;
}

inline zolt::assets::Rgba pixelAt(const engine::DecodedImage& img, int x, int y) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline bool sameColour(zolt::assets::Rgba a, zolt::assets::Rgba b, int tolerance = 0) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline engine::FrameList frameList(const std::vector<uint8_t>& bytes) {
    engine::FrameList list;
    std::string error;
    EXPECT_TRUE(
        engine::parseFrameList(reinterpret_cast<const char*>(bytes.data()), bytes.size(), list, error))
        << error;
    return list;
}

inline std::unique_ptr<SwfData> parseSwf(std::vector<uint8_t> bytes) {
    return std::unique_ptr<SwfData>(SwfParser::Parse(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// Frame steps of one frame each until a one-shot ends; 0 when it has not ended within limit.
// endCalls gets the end actions run up to then.
inline int stepsToEnd(SwfData* data, int limit, int* endCalls = nullptr) {
    swftest::NullProcessor player(data, false);
    if (!player.Init()) return 0;
    for (int step = 1; step <= limit; ++step) {
        const bool playing = player.Update(1);
        if (endCalls) *endCalls = player.end_calls;
        if (!playing) return step;
    }
    return 0;
}

}  // namespace restest
