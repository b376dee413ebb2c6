/*
 * Fills RGBA buffers, encodes them as PNG through libpng's simplified API or as JPEG through
 * libjpeg, and stores bytes or text on disk. Both encoders read rows packed at width * 4 bytes
 * without padding, so the buffer must hold width * height * 4 bytes. A failed PNG encode gives an
 * empty vector and a failed write gives false.
 */
#include "assets/ImageWriter.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zolt::assets {

std::vector<uint8_t> solidPixels(int width, int height, Rgba c) {
    std::vector<uint8_t> p(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < p.size(); i += 4) {
        p[i] = c.r;
        p[i + 1] = c.g;
        p[i + 2] = c.b;
        p[i + 3] = c.a;
    }
    return p;
}

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int width, int height, bool withAlpha) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    std::vector<uint8_t> src = rgba;
    if (withAlpha) {
        img.format = PNG_FORMAT_RGBA;
    } else {
        img.format = PNG_FORMAT_RGB;
        // PNG_FORMAT_RGB reads three bytes per pixel, so the alpha bytes are squeezed out first: a
        // 2 x 1 image shrinks from 8 bytes to 6.
        std::vector<uint8_t> rgb;
        for (size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        src = rgb;
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    // Row stride 0 means tightly packed rows.
    png_image_write_to_memory(&img, nullptr, &size, 0, src.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, src.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& rgba, int width, int height, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    // The fourth byte of each pixel is skipped as padding. The input colour space must be set
    // before jpeg_set_defaults, which derives the JPEG's own colour space from it.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<uint8_t*>(rgba.data()) + static_cast<size_t>(cinfo.next_scanline) * width * 4;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // mem and memSize are final only after jpeg_finish_compress. The library allocates the buffer
    // with malloc and leaves it to the caller, hence the free below.
    std::vector<uint8_t> out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first, so the file is closed even after a short write, and an error while
    // flushing also gives false.
    return std::fclose(f) == 0 && ok;
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace zolt::assets
