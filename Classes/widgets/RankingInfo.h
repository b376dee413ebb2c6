#pragma once
// A cell of a ranking table: 100 x 300 with a close image.

#include "engine/nodes/TableView.h"

namespace engine {
class Sprite;
}

class RankingInfo : public engine::TableViewCell {
public:
    // Content size (100, 300) and the close image at (30, 10).
    bool Init();
    engine::Sprite* closeImage() const { return closeImage_; }

private:
    engine::Sprite* closeImage_ = nullptr;
};
