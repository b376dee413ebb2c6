/*
 * Turns PNG or JPEG bytes into tightly packed RGBA rows and writes such rows out as PNG.
 * decodeImage clears the result, compares the signature with the requested format and hands the
 * bytes to libpng or libjpeg. Each decoder reads the header and checks the size against the shared
 * limit before it allocates pixels. The result is filled in last, so a failed decode leaves it
 * empty.
 */
#include "engine/render/ImageDecoder.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

int g_maxImageSize = 4096;

// Takes long long so that the unsigned dimensions of both libraries fit without wrapping; a side
// may equal the limit but not exceed it.
bool sizeAccepted(long long w, long long h, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "image has no pixels";
        return false;
    }
    if (w > g_maxImageSize || h > g_maxImageSize) {
        error = "image of " + std::to_string(w) + "x" + std::to_string(h) +
                " exceeds the maximum texture size " + std::to_string(g_maxImageSize);
        return false;
    }
    return true;
}

bool decodePng(const uint8_t* data, size_t length, DecodedImage& out, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, length)) {
        error = std::string("PNG: ") + img.message;
        return false;
    }
    // Has to be read before the format is overwritten with RGBA below, which carries the alpha
    // flag for opaque files too.
    const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeAccepted(img.width, img.height, error)) {
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(img.width) * img.height * 4);
    // A row stride of 0 means tightly packed rows, which is what the width * height * 4 buffer
    // holds.
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.hasAlpha = alpha;
    out.premultiplied = alpha;
    if (alpha) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const unsigned a = pixels[i + 3];
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100, and
            // alpha 255 leaves the colour unchanged.
            for (int k = 0; k < 3; ++k) pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
        }
    }
    out.pixels = std::move(pixels);
    return true;
}

// mgr has to stay the first member: libjpeg knows only its address, and jpegErrorExit casts that
// back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default ends the process, so this one
// jumps back into decodeJpegInto.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool decodeJpegInto(const uint8_t* data, size_t length, DecodedImage& out, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    err.message[0] = '\0';
    jpeg_create_decompress(&cinfo);
    // Volatile because it is assigned after setjmp; otherwise its value would be indeterminate
    // after the jump back, and delete[] could get a wrong pointer.
    uint8_t* volatile pixels = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] pixels;
        error = std::string("JPEG: ") + err.message;
        return false;
    }
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAccepted(cinfo.image_width, cinfo.image_height, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Four bytes per pixel, to match the buffer below. It must be set after jpeg_read_header,
    // which picks a default, and before decompression starts.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    pixels = new uint8_t[w * h * 4];
    std::memset(pixels, 0, w * h * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo.output_scanline) * w * 4;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels.assign(pixels, pixels + w * h * 4);
    delete[] pixels;
    out.hasAlpha = false;
    out.premultiplied = false;
    return true;
}

}  // namespace

int maxImageSize() {
    return g_maxImageSize;
}
void setMaxImageSize(int pixels) {
    if (pixels > 0) g_maxImageSize = pixels;
}

ImageFormat detectImageFormat(const uint8_t* data, size_t length) {
    if (!data) return ImageFormat::Unknown;
    if (length >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::Png;
    if (length >= 2 && data[0] == 0xFF && data[1] == 0xD8) return ImageFormat::Jpeg;
    if (length >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

bool decodeImage(const uint8_t* data, size_t length, ImageFormat format, DecodedImage& out,
                 std::string& error) {
    out = DecodedImage();
    if (!data || length == 0) {
        error = "no image data";
        return false;
    }
    const ImageFormat detected = detectImageFormat(data, length);
    if (format == ImageFormat::Auto) format = detected;
    switch (format) {
        case ImageFormat::Png:
            // A named format must agree with the signature; a mismatch leaves the switch for the
            // common error at the end.
            if (detected != ImageFormat::Png) break;
            return decodePng(data, length, out, error);
        case ImageFormat::Jpeg:
            if (detected != ImageFormat::Jpeg) break;
            return decodeJpegInto(data, length, out, error);
        case ImageFormat::Tiff:
            error = "TIFF images are not supported";
            return false;
        default:
            break;
    }
    error = "unknown or mismatched image format";
    return false;
}

bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, rgba, 0, nullptr)) {
        error = std::string("PNG write: ") + img.message;
        return false;
    }
    return true;
}

}  // namespace engine
