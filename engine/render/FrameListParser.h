#pragma once
// Reads sprite-frame lists: XML property lists of formats 0 to 2 with, per frame, its rectangle in
// the image (pixels, origin top left), rotation, offset of the trimmed frame from the original
// centre (y up) and the original size.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct FrameListEntry {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // as drawn, before rotation
    bool rotated = false;                       // stored turned 90 degrees clockwise in the image
    float offsetX = 0, offsetY = 0;
    float originalWidth = 0, originalHeight = 0;
};

struct FrameList {
    int format = 0;
    std::vector<FrameListEntry> frames;  // in file order
};

// False with a reason for anything that is not a well-formed frame list.
bool parseFrameList(const char* data, size_t length, FrameList& out, std::string& error);

}  // namespace engine
