#pragma once
// Sprites of profile pictures: the 17 packaged default pictures "photo/1.png".."photo/17.png"
// (numbers 0..16), stretched to the size asked for.

#include "engine/base/Types.h"

namespace bi {
class Photo;
}
namespace engine {
class Sprite;
}

class Photo {
public:
    enum { kDefaultPictureCount = 17 };

    virtual ~Photo() {}

    // The default picture of a photo record of the default type; null for any other type (the
    // screens then show getRandomDefaultProfileSprite).
    static engine::Sprite* createSprite(const bi::Photo& photo, const engine::Size& size);
    // Picture n scaled to size (x and y apart); null for a number outside 0..16 or a picture
    // that cannot be made.
    static engine::Sprite* getDefaultProfileSprite(unsigned n, const engine::Size& size);
    // Picture 0 scaled to size.
    static engine::Sprite* getRandomDefaultProfileSprite(const engine::Size& size);
};
