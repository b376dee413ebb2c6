/*
 * Turns the bodies of bitmap tags into records that own their bytes. JPEG data and its alpha plane
 * are copied still compressed, while lossless pixels are inflated here, straight from the stream's
 * buffer. Each parser checks the length before it reads, and gives back null after deleting a
 * half-built record, whose destructor frees the arrays it already holds.
 */
#include "SwfBitmapTags.h"

#include <new>

#include "foundation/Ownership.h"
#include "foundation/ZLib.h"

SwfTag_DefineBits::~SwfTag_DefineBits() { SafeDeleteArray(jpeg_data); }

SwfTag_DefineBitsJpeg3::~SwfTag_DefineBitsJpeg3() {
  SafeDeleteArray(jpeg_data);
  SafeDeleteArray(alpha_data);
}

SwfTag_DefineBitsLossless::~SwfTag_DefineBitsLossless() { SafeDeleteArray(pixels); }

namespace {

// A copy of the next count bytes, or none when they cannot be allocated.
unsigned char* CopyBytes(SwfStream& stream, unsigned int count) {
  // At least one byte is allocated, so a null result means a failed allocation and not a count of
  // 0.
  unsigned char* bytes = new (std::nothrow) unsigned char[count > 0 ? count : 1];
  if (bytes != nullptr) stream.ReadData(bytes, count);
  return bytes;
}

SwfTag* ParseLossless(SwfStream& stream, unsigned int length) {
  const unsigned int start = stream.GetCurrentIndex();
  // The fixed fields take 7 bytes: 2 for the id, 1 for the format, 2 each for width and height. A
  // body of 107 bytes thus leaves 100 compressed ones.
  if (length < 7 || stream.GetRemaining() < length) return nullptr;
  SwfTag_DefineBitsLossless* tag = new SwfTag_DefineBitsLossless();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->character_id >> tag->format >> tag->width >> tag->height;
  const unsigned int compressed = length - (stream.GetCurrentIndex() - start);

  // Widened before multiplying: two 16-bit sides times 4 can exceed 32 bits.
  const uint64_t bytes = static_cast<uint64_t>(tag->width) * tag->height * 4;
  // The sides are tested first, so TakeBitmapBytes is asked only about sizes within the limit.
  if (tag->width == 0 || tag->height == 0 || tag->width > kSwfMaxBitmapSide || tag->height > kSwfMaxBitmapSide ||
      !stream.TakeBitmapBytes(bytes)) {
    delete tag;
    return nullptr;
  }
  // Zero-filled first: a short or failed inflation leaves zeros, as before the
  // data arrived; the inflation result is not otherwise looked at.
  tag->pixels = new (std::nothrow) unsigned char[bytes]();
  if (tag->pixels == nullptr) {
    delete tag;
    return nullptr;
  }
  unsigned int produced = 0;
  CZLib zlib;
  zlib.Decompress(stream.GetBuffer() + stream.GetCurrentIndex(), compressed, tag->pixels,
                  static_cast<unsigned int>(bytes), produced);
  // The inflation read the buffer in place, so the stream is moved past the compressed bytes here.
  stream.UpdateSize(compressed);
  return tag;
}

}  // namespace

SwfTag* SwfTagParser_DefineBits::Parse(SwfStream& stream, unsigned int length) {
  if (length < 2 || stream.GetRemaining() < length) return nullptr;
  SwfTag_DefineBits* tag = new SwfTag_DefineBits();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->character_id;
  tag->jpeg_data_count = length - 2;
  tag->jpeg_data = CopyBytes(stream, tag->jpeg_data_count);
  if (tag->jpeg_data == nullptr) {
    delete tag;
    return nullptr;
  }
  return tag;
}

SwfTag* SwfTagParser_DefineBitsJpeg3::Parse(SwfStream& stream, unsigned int length) {
  if (length < 6 || stream.GetRemaining() < length) return nullptr;
  SwfTag_DefineBitsJpeg3* tag = new SwfTag_DefineBitsJpeg3();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->character_id >> tag->jpeg_data_count;
  // The 6 bytes are the id and the 4-byte JPEG count. This test keeps the subtraction below from
  // wrapping: a length of 106 with 80 JPEG bytes leaves 20 for alpha.
  if (tag->jpeg_data_count > length - 6) {
    delete tag;
    return nullptr;
  }
  tag->alpha_data_count = length - 6 - tag->jpeg_data_count;
  tag->jpeg_data = CopyBytes(stream, tag->jpeg_data_count);
  if (tag->alpha_data_count != 0) tag->alpha_data = CopyBytes(stream, tag->alpha_data_count);
  if (tag->jpeg_data == nullptr || (tag->alpha_data_count != 0 && tag->alpha_data == nullptr)) {
    delete tag;
    return nullptr;
  }
  return tag;
}

SwfTag* SwfTagParser_DefineBitsLossless::Parse(SwfStream& stream, unsigned int length) {
  return ParseLossless(stream, length);
}

SwfTag* SwfTagParser_DefineBitsLossless2::Parse(SwfStream& stream, unsigned int length) {
  return ParseLossless(stream, length);
}
