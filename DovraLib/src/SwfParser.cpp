/*
 * Turns a SWF file, on disk or in memory, into a SwfData. The path overload reads the whole file
 * and passes it to the buffer overload, which inflates it first if needed, reads the header and
 * lets SwfTagParser continue on the same stream. Failures travel back as null or false. The
 * temporary buffers are deleted before the result is returned, so nothing in a SwfData may point
 * into them.
 */
#include "SwfParser.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "SwfPrimitiveRecords.h"
#include "SwfTagParser.h"
#include "foundation/FileUtil.h"
#include "foundation/Singleton.h"
#include "foundation/ZLib.h"

namespace {

// Three signature bytes, one version byte and four length bytes; these stay uncompressed even in a
// compressed file.
constexpr unsigned int kSwfHeaderBytes = 8;

// Drops the fraction: 11010 twips are 550.5 pixels and give 550. Zero and negative values give 0,
// because converting a negative float to unsigned is undefined.
uint16_t TwipsToPixels(int twips) {
  float pixels = static_cast<float>(twips) / 20.0f;
  unsigned int whole = pixels > 0.0f ? static_cast<unsigned int>(pixels) : 0u;
  return static_cast<uint16_t>(whole);
}

}  // namespace

bool SwfHeaderParser::Parse(SwfStream& stream, SwfHeader& header) {
  unsigned char signature, ignored;
  stream >> signature;
  header.compressed = signature == 'C';
  stream >> ignored >> ignored;
  stream >> header.version;
  stream >> header.file_length;
  SwfRect frame;
  stream >> frame;
  // Only the far edges count, so the size is measured from the origin and not from x_min and
  // y_min.
  header.width = TwipsToPixels(frame.x_max);
  header.height = TwipsToPixels(frame.y_max);
  stream >> header.frame_rate;
  stream >> header.frame_count;
  return !stream.IsOverrun();
}

bool IsCompressedSwfFile(unsigned char const* buffer) { return buffer[0] == 'C'; }

void CopySwfNonCompressedData(unsigned char* dest, unsigned char const* src, unsigned int count) {
  std::memcpy(dest, src, count);
}

unsigned char* UncompressSwfFile(unsigned char const* buffer, unsigned int length, unsigned int& file_length) {
  if (length < kSwfHeaderBytes) return nullptr;
  // The length is little-endian: bytes 00 10 00 00 give 4096. Shifting makes this independent of
  // the host's byte order.
  file_length = static_cast<unsigned int>(buffer[4]) | (static_cast<unsigned int>(buffer[5]) << 8) |
                (static_cast<unsigned int>(buffer[6]) << 16) | (static_cast<unsigned int>(buffer[7]) << 24);
  // The lower bound also keeps the subtractions of kSwfHeaderBytes below from wrapping round.
  if (file_length < kSwfHeaderBytes || file_length > kSwfMaxUncompressedLength) return nullptr;

  unsigned char* data = new (std::nothrow) unsigned char[file_length];
  if (data == nullptr) return nullptr;
  CopySwfNonCompressedData(data, buffer, kSwfHeaderBytes);

  unsigned int produced = 0;
  CZLib zlib;
  if (!zlib.Decompress(buffer + kSwfHeaderBytes, length - kSwfHeaderBytes, data + kSwfHeaderBytes,
                       file_length - kSwfHeaderBytes, produced)) {
    delete[] data;
    return nullptr;
  }
  // A stream shorter than the announced length leaves zeros after its end.
  std::memset(data + kSwfHeaderBytes + produced, 0, file_length - kSwfHeaderBytes - produced);
  return data;
}

SwfData* SwfParser::Parse(unsigned char* buffer, unsigned int length) {
  if (buffer == nullptr || length < kSwfHeaderBytes) return nullptr;

  // Stays null for an uncompressed file, where the stream reads the caller's buffer directly.
  unsigned char* inflated = nullptr;
  const unsigned char* data = buffer;
  unsigned int data_length = length;
  if (IsCompressedSwfFile(buffer)) {
    inflated = UncompressSwfFile(buffer, length, data_length);
    if (inflated == nullptr) return nullptr;
    data = inflated;
  }

  SwfStream stream(data, data_length);
  SwfData* swf = new SwfData();
  if (SwfHeaderParser::Parse(stream, swf->header)) {
    CSingleton<SwfTagParser>::Get()->ParseTags(stream, swf);
  } else {
    delete swf;
    swf = nullptr;
  }
  // The stream reads from this buffer, so it may go only after ParseTags has returned. For an
  // uncompressed file this deletes null, which does nothing.
  delete[] inflated;
  return swf;
}

SwfData* SwfParser::Parse(char const* path) {
  unsigned int size = 0;
  unsigned char* file = ReadWholeFile(path, size);
  if (file == nullptr) return nullptr;
  SwfData* swf = Parse(file, size);
  delete[] file;
  return swf;
}

unsigned char* ReadWholeFile(char const* path, unsigned int& size) {
  FILE* file = scl::OpenFile(path, "rb");
  if (file == nullptr) return nullptr;
  long file_size = GetFileSize(file);
  // Negative sizes must be refused before the cast below, which would turn -1 into a huge count.
  if (file_size <= 0 || file_size > kSwfMaxFileSize) {
    scl::CloseFile(file);
    return nullptr;
  }
  unsigned int n = static_cast<unsigned int>(file_size);
  unsigned char* bytes = new (std::nothrow) unsigned char[n];
  // A failed allocation skips the read and shares the clean-up, since delete[] accepts null.
  if (bytes == nullptr || !scl::FileRead(file, bytes, n)) {
    delete[] bytes;
    scl::CloseFile(file);
    return nullptr;
  }
  scl::CloseFile(file);
  size = n;
  return bytes;
}
