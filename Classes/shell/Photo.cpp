/*
 * Turns a picture number into a sprite of the wanted size; the photo record and random variants
 * both end in getDefaultProfileSprite, which checks the range and loads the picture.
 */
#include "shell/Photo.h"

#include <string>

#include "engine/render/Sprite.h"
#include "protocol_zolt/info.pb.h"

engine::Sprite* Photo::createSprite(const bi::Photo& photo, const engine::Size& size) {
    if (photo.photo_type() != bi::kPhotoTypeDefault) return nullptr;
    // A negative number from the server is outside the pictures too.
    if (photo.default_num() < 0) return nullptr;
    return getDefaultProfileSprite(static_cast<unsigned>(photo.default_num()), size);
}

engine::Sprite* Photo::getDefaultProfileSprite(unsigned n, const engine::Size& size) {
    if (n >= kDefaultPictureCount) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create("photo/" + std::to_string(n + 1) + ".png");
    if (sprite == nullptr) return nullptr;
    const engine::Size content = sprite->getContentSize();
    // The sides scale apart: a 100 by 200 picture asked for at 50 by 50 gets 0.5 and 0.25. A zero
    // side is skipped to avoid dividing by it.
    if (content.width != 0) sprite->setScaleX(size.width / content.width);
    if (content.height != 0) sprite->setScaleY(size.height / content.height);
    sprite->setContentSize(size);
    return sprite;
}

engine::Sprite* Photo::getRandomDefaultProfileSprite(const engine::Size& size) {
    return getDefaultProfileSprite(0, size);
}
