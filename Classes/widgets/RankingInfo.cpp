/*
 * Gives a ranking cell its fixed size and close picture; Init still succeeds when the picture
 * cannot be created.
 */
#include "widgets/RankingInfo.h"

#include "engine/render/Sprite.h"

bool RankingInfo::Init() {
    setContentSize(engine::Size(100, 300));
    closeImage_ = engine::Sprite::create("btn_close.png");
    if (closeImage_) {
        closeImage_->setPosition(engine::Point(30, 10));
        addChild(closeImage_);
    }
    return true;
}
