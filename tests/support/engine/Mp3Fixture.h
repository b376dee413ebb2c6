#pragma once
// Small MP3 files for tests: silent MPEG Layer III frames (all-zero side information and main
// data decode to silence), written into a per-test directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zolt::test {

enum class Mp3Kind {
    Stereo44100,  // MPEG-1, 128 kbit/s, 417-byte frames of 1152 samples
    Mono44100,
    Mono22050,  // MPEG-2, 64 kbit/s, 208-byte frames of 576 samples
};

inline std::vector<uint8_t> silentMp3(int frames, Mp3Kind kind = Mp3Kind::Stereo44100) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        size_t size = 417;
        uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x00};
        if (kind == Mp3Kind::Mono44100) header[3] = 0xC0;
        if (kind == Mp3Kind::Mono22050) {
            header[1] = 0xF3, header[2] = 0x80, header[3] = 0xC0;
            size = 208;
        }
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + size - 4, 0);
    }
    return out;
}

// Frames of 1152 samples at 44100 Hz needed for at least `seconds`.
inline int framesFor(double seconds) {
    return static_cast<int>(seconds * 44100 / 1152) + 1;
}

class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(::testing::TempDir()) /
                (std::string("zolt_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::string write(const std::string& name, const std::string& text) const {
        return write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string path(const std::string& name = "") const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace zolt::test
