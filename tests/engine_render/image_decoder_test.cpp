/*
 * Checks format detection and the decoding of PNG and JPEG data into four-byte pixels, using
 * images encoded in memory. Successful decodes are checked for size, colour and premultiplied
 * alpha. Damaged, unsupported, mislabelled or oversized input has to be refused, and the size
 * limit it is measured against is shared state that must be restored after a change.
 */
#include <gtest/gtest.h>

#include "assets/ImageWriter.h"
#include "engine/render/ImageDecoder.h"

using namespace engine;
using zolt::assets::encodeJpeg;
using zolt::assets::encodePng;
using zolt::assets::solidPixels;

namespace {

std::vector<uint8_t> twoPixelPng() {
    // Left pixel opaque red, right pixel half-transparent white.
    std::vector<uint8_t> px = {255, 0, 0, 255, 255, 255, 255, 128};
    return encodePng(px, 2, 1);
}

}  // namespace

TEST(ImageDecoder, DetectsFormatBySignature) {
    // TIFF has two signatures, one for each byte order. The empty case may pass a null pointer
    // with size 0, so the length has to be checked before a byte is read.
    struct Case {
        std::vector<uint8_t> bytes;
        ImageFormat expected;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, ImageFormat::Png},
        {{0xFF, 0xD8, 0xFF}, ImageFormat::Jpeg},
        {{'I', 'I', 0x2A, 0}, ImageFormat::Tiff},
        {{'M', 'M', 0, 0x2A}, ImageFormat::Tiff},
        {{0x89, 'P', 'N', 'G'}, ImageFormat::Unknown},  // too short for a PNG signature
        {{'G', 'I', 'F', '8'}, ImageFormat::Unknown},
        {{}, ImageFormat::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(detectImageFormat(c.bytes.data(), c.bytes.size()), c.expected);
}

TEST(ImageDecoder, PngWithAlphaIsPremultiplied) {
    const std::vector<uint8_t> png = twoPixelPng();
    DecodedImage img;
    std::string err;
    ASSERT_TRUE(decodeImage(png.data(), png.size(), ImageFormat::Auto, img, err)) << err;
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 1);
    EXPECT_TRUE(img.hasAlpha);
    EXPECT_TRUE(img.premultiplied);
    // White at alpha 128 becomes 255 * 128 / 255 = 128 in each colour channel, while the opaque
    // red pixel is unchanged.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 128, 128, 128, 128};
    EXPECT_EQ(img.pixels, expected);
}

TEST(ImageDecoder, OpaquePngAndJpegAreNotPremultiplied) {
    const auto px = solidPixels(8, 4, {10, 200, 30, 255});
    for (const auto& bytes : {encodePng(px, 8, 4, false), encodeJpeg(px, 8, 4)}) {
        DecodedImage img;
        std::string err;
        ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), ImageFormat::Auto, img, err)) << err;
        EXPECT_EQ(img.width, 8);
        EXPECT_EQ(img.height, 4);
        EXPECT_FALSE(img.premultiplied);
        // Images without alpha still come out with four bytes a pixel, and the fourth is filled
        // with 255.
        ASSERT_EQ(img.pixels.size(), 8u * 4 * 4);
        // The tolerance of 8 allows for the loss in JPEG compression.
        EXPECT_NEAR(img.pixels[0], 10, 8);
        EXPECT_NEAR(img.pixels[1], 200, 8);
        EXPECT_NEAR(img.pixels[2], 30, 8);
        EXPECT_EQ(img.pixels[3], 255);
    }
}

TEST(ImageDecoder, BadInputFailsWithAReason) {
    const auto px = solidPixels(16, 16, {1, 2, 3, 255});
    const auto png = encodePng(px, 16, 16);
    const auto jpeg = encodeJpeg(px, 16, 16);
    // TIFF is recognised by its signature yet still refused. The 8 bytes of the header-only case
    // are just the PNG signature. A format named by the caller is binding: valid data of the other
    // kind fails instead of being detected.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ImageFormat format;
    } cases[] = {
        {"empty", {}, ImageFormat::Auto},
        {"unknown signature", {'B', 'M', 0, 0, 0, 0, 0, 0}, ImageFormat::Auto},
        {"TIFF is refused", {'I', 'I', 0x2A, 0, 8, 0, 0, 0}, ImageFormat::Auto},
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
         ImageFormat::Auto},
        {"PNG header only", std::vector<uint8_t>(png.begin(), png.begin() + 8), ImageFormat::Auto},
        {"truncated JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), ImageFormat::Auto},
        {"JPEG asked, PNG given", png, ImageFormat::Jpeg},
        {"PNG asked, JPEG given", jpeg, ImageFormat::Png},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        std::string err;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), c.format, img, err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        // No partly decoded pixels may remain, even when the decoder had already begun on the
        // data.
        EXPECT_TRUE(img.pixels.empty()) << c.what;
    }
}

TEST(ImageDecoder, CorruptPngBodyFails) {
    const auto px = solidPixels(16, 16, {1, 2, 3, 255});
    auto png = encodePng(px, 16, 16);
    // The signature and IHDR chunk fill the first 33 bytes and IEND the last 12. Both stay intact,
    // so the failure has to come from the image body.
    for (size_t i = 40; i < png.size() - 12; ++i) png[i] ^= 0x5A;  // scramble the compressed data
    DecodedImage img;
    std::string err;
    EXPECT_FALSE(decodeImage(png.data(), png.size(), ImageFormat::Auto, img, err));
}

TEST(ImageDecoder, RefusesImagesAboveTheMaximumTextureSize) {
    // The limit outlives this test, so it is put back at the end. The checks between use EXPECT,
    // which lets a failure still reach that line.
    const int saved = maxImageSize();
    setMaxImageSize(16);
    // The limit is inclusive: width 16 decodes and 17 does not. The height of 2 stays well below
    // it, so width alone decides.
    for (int w : {16, 17}) {
        const auto px = solidPixels(w, 2, {0, 0, 0, 255});
        for (const auto& bytes : {encodePng(px, w, 2), encodeJpeg(px, w, 2)}) {
            DecodedImage img;
            std::string err;
            EXPECT_EQ(decodeImage(bytes.data(), bytes.size(), ImageFormat::Auto, img, err), w == 16) << w;
        }
    }
    setMaxImageSize(saved);
}
