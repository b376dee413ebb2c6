/*
 * Maps a box type to its image, texture rectangle and cap insets, and loads them into a nine-slice
 * sprite. The three lookups share one bounds-checked table access, so an unknown type yields null
 * or empty rectangles instead of a read past the table.
 */
#include "widgets/CommonBoxNode.h"

#include "engine/base/Log.h"

namespace {

struct BoxFrame {
    const char* file;
    engine::Rect rect;
    engine::Rect capInsets;
};

// Indexed by BoxType, so rows must keep the enum's order. In the first row the insets start at 85
// and span 122 of 280 pixels, leaving 73 for the fixed right edge.
const BoxFrame kBoxFrames[kBoxTypeCount] = {
    {"common_box_layer/default.png", {0, 0, 280, 251}, {85, 82, 122, 92}},
    {"common_box_layer/inner.png", {0, 0, 27, 40}, {11, 14, 6, 16}},
    {"common_box_layer/inner_round.png", {0, 0, 82, 92}, {37, 42, 8, 6}},
    {"common_box_layer/inner_white.png", {0, 0, 52, 50}, {23, 22, 7, 4}},
    {"common_box_layer/inner_all_white.png", {0, 0, 50, 50}, {20, 20, 10, 10}},
};

const BoxFrame* frameOf(BoxType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kBoxTypeCount ? &kBoxFrames[i] : nullptr;
}

}  // namespace

const char* GetCommonBoxResName(BoxType type) {
    const BoxFrame* f = frameOf(type);
    return f ? f->file : nullptr;
}

engine::Rect GetCommonBoxRect(BoxType type) {
    const BoxFrame* f = frameOf(type);
    return f ? f->rect : engine::Rect();
}

engine::Rect GetCommonBoxCapInsets(BoxType type) {
    const BoxFrame* f = frameOf(type);
    return f ? f->capInsets : engine::Rect();
}

CommonBoxNode* CommonBoxNode::create() {
    return engine::createDefault<CommonBoxNode>();
}

CommonBoxNode* CommonBoxNode::create(BoxType type) {
    CommonBoxNode* box = create();
    if (box) box->SetType(type);
    return box;
}

CommonBoxNode* CommonBoxNode::create(BoxType type, float width, float height) {
    CommonBoxNode* box = create(type);
    // The size follows the frame, so loading the image cannot override the requested one.
    if (box) box->setContentSize(engine::Size(width, height));
    return box;
}

bool CommonBoxNode::init() {
    if (!Scale9Sprite::init()) return false;
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setPosition(engine::Point(320, 480));
    return true;
}

void CommonBoxNode::SetType(BoxType type) {
    const char* file = GetCommonBoxResName(type);
    if (!file) {
        engine::log("CommonBoxNode: no frame for box type %d", static_cast<int>(type));
        return;
    }
    if (!initWithFile(file, GetCommonBoxRect(type), GetCommonBoxCapInsets(type)))
        engine::log("CommonBoxNode: cannot load %s", file);
}
