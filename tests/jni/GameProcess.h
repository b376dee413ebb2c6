#pragma once
// Running the game library in a process of its own: a temporary resource tree with the exit
// question's pictures and the text tables, a temporary writable directory, and the program's
// output.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/ImageWriter.h"
#include "support/engine/ProcessRunner.h"

namespace zolt::test {

// The image encoders, shared with the resource generator.
using namespace zolt::assets;

// The exit question's Yes button, in frame pixels from the top left of a 640 x 960 frame.
constexpr const char* kYesButton = "245,585";

class GameDirs {
public:
    GameDirs() {
        char pattern[] = "/tmp/zolt_game_XXXXXX";
        root_ = mkdtemp(pattern) ? pattern : "";
        std::filesystem::create_directories(resources());
        std::filesystem::create_directories(writable());
        png("blank.png", 640, 960);
        png("common_box_layer/default.png", 280, 251);
        png("common/menu_btn_small.png", 280, 110);
        for (const char* text : {"text.txt", "region.txt"}) {
            std::filesystem::create_directories(resources() + "/text");
            std::filesystem::copy_file(std::string(ZOLT_SOURCE_DIR) + "/resources/text/" + text,
                                       resources() + "/text/" + text);
        }
    }
    ~GameDirs() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    std::string resources() const { return root_ + "/res"; }
    std::string writable() const { return root_ + "/data"; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    // The environment that points the game at these directories.
    std::vector<std::string> env() const {
        return {"env", "ZOLT_RESOURCE_ROOT=" + resources(), "ZOLT_WRITABLE_DIR=" + writable()};
    }
    std::string readWritable(const std::string& name) const {
        std::ifstream in(writable() + "/" + name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    void png(const std::string& name, int w, int h) {
        const std::string full = resources() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        const std::vector<uint8_t> bytes = encodePng(solidPixels(w, h, {255, 255, 255, 255}), w, h);
        std::ofstream(full, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string root_;
};

}  // namespace zolt::test
