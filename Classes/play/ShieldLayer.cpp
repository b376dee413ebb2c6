/*
 * Shows a short shield flash that needs no owner to end it: set-up starts the animation and a
 * timer that removes the layer after 0.5 s. Both sprites sit at (45, 45), the middle of a 90-point
 * cell, so the layer's origin belongs on the cell's corner.
 */
#include "play/ShieldLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "play/JewelTableLayer.h"
#include "widgets/Place.h"

namespace {

const int kShieldTag = 7;
const float kFlashSeconds = 0.5f;
const float kFlashScale = 2;
const uint8_t kBigOpacity = 128;
const SpriteLook kBig = {"game/jewel_shield_big_item.png",
                         {},
                         {{0.5f, 0.5f}, {45, 45}},
                         engine::Color3B(255, 255, 255),
                         kBigOpacity};
const SpriteLook kSmall = {"game/jewel_shield_item.png", {}, {{0.5f, 0.5f}, {45, 45}}};

}  // namespace

ShieldLayer* ShieldLayer::create() {
    return engine::createDefault<ShieldLayer>();
}

bool ShieldLayer::init() {
    if (!Layer::init()) return false;
    setTag(kShieldTag);
    if (engine::Sprite* big = PlaceSprite(this, kBig)) {
        // Fade and growth run side by side, ending just as the layer's own timer does.
        big->runAction(engine::Spawn::create(engine::FadeOut::create(kFlashSeconds),
                                             engine::ScaleTo::create(kFlashSeconds, kFlashScale)));
    }
    PlaceSprite(this, kSmall);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kFlashSeconds), engine::RemoveSelf::create()));
    return true;
}

void ShieldLayer::set_cord(int x, int y) {
    // The position is in board coordinates: cell (2, 3) gives (180, 270), which puts the shields'
    // centre at (225, 315).
    setPosition(JewelTableLayer::CalcJewelPosition(x, y));
}
