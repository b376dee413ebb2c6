/*
 * Checks how a picture number becomes a sprite: number n loads "photo/<n+1>.png" and is scaled to
 * the requested size. Numbers outside 0 to 16, photo types other than the default and missing
 * files give null. The tests first write small solid PNGs as resources.
 */
#include "shell/Photo.h"

#include <string>

#include "assets/ImageWriter.h"
#include "engine/render/Sprite.h"
#include "protocol_zolt/info.pb.h"
#include "support/game/GameHarness.h"

namespace zolt::test {

using namespace zolt::assets;
namespace {

class PhotoTest : public GameHarness {
protected:
    void writePicture(int file, int w, int h) {
        const std::vector<uint8_t> png = encodePng(solidPixels(w, h, {9, 9, 9, 255}), w, h);
        // The string is built from the byte range, because PNG data contains zero bytes that would
        // end a C string.
        writeResource("photo/" + std::to_string(file) + ".png", std::string(png.begin(), png.end()));
    }
    // Compares just the tail, since the texture path may begin with a directory. The size check
    // comes first, or the subtraction would wrap.
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(PhotoTest, DefaultPictureIsStretchedToTheSize) {
    writePicture(3, 40, 20);
    // Number 2 picks file 3. Its 40 by 20 pixels become 80 by 80 through the factors 2 and 4, so
    // the proportions are not kept.
    engine::Sprite* sprite = Photo::getDefaultProfileSprite(2, engine::Size(80, 80));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(endsWith(sprite->getTexturePath(), "photo/3.png")) << sprite->getTexturePath();
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 4.0f);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(80, 80));
}

TEST_F(PhotoTest, PhotoRecordsAndNumbersThatNameNoPicture) {
    // All seventeen files exist, so a null below comes from the number or the type and not from a
    // missing picture.
    for (int file = 1; file <= 17; ++file) writePicture(file, 4, 4);
    struct Case {
        bi::PhotoType type;
        int number;
        const char* file;  // null: no sprite
    };
    const Case cases[] = {
        {bi::kPhotoTypeDefault, 0, "photo/1.png"}, {bi::kPhotoTypeDefault, 16, "photo/17.png"},
        {bi::kPhotoTypeDefault, 17, nullptr},      {bi::kPhotoTypeDefault, -1, nullptr},
        {bi::kPhotoTypeUserThumbnail, 0, nullptr}, {bi::kPhotoTypeUserProfile, 3, nullptr},
    };
    for (const Case& c : cases) {
        bi::Photo photo;
        photo.set_photo_type(c.type);
        photo.set_default_num(c.number);
        engine::Sprite* sprite = Photo::createSprite(photo, engine::Size(8, 8));
        if (c.file == nullptr) {
            EXPECT_EQ(sprite, nullptr) << c.type << " " << c.number;
        } else {
            ASSERT_NE(sprite, nullptr) << c.number;
            EXPECT_TRUE(endsWith(sprite->getTexturePath(), c.file)) << sprite->getTexturePath();
        }
    }
    engine::Sprite* first = Photo::getRandomDefaultProfileSprite(engine::Size(8, 8));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(endsWith(first->getTexturePath(), "photo/1.png"));
}

TEST_F(PhotoTest, MissingPictureGivesNull) {
    // Keeps whatever the failed load prints out of the test output; the captured text is
    // discarded.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Photo::getDefaultProfileSprite(4, engine::Size(8, 8)), nullptr);
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace zolt::test
