#pragma once

#include "SwfData.h"
#include "SwfStream.h"

// Largest uncompressed size accepted for a compressed file (its header's file
// length); larger files are refused rather than allocated.
constexpr unsigned int kSwfMaxUncompressedLength = 64u * 1024u * 1024u;
// Largest file read from disk.
constexpr long kSwfMaxFileSize = 64L * 1024L * 1024L;

class SwfHeaderParser {
 public:
  // Reads the header fields; false when the data ended inside the header.
  static bool Parse(SwfStream& stream, SwfHeader& header);
};

class SwfParser {
 public:
  // Parses a whole file in memory; returns a new SwfData owned by the caller,
  // or none when the file cannot be inflated or its header is incomplete.
  // The buffer stays the caller's and is not changed.
  static SwfData* Parse(unsigned char* buffer, unsigned int length);
  // Reads the file at path and parses it; none when it cannot be read.
  static SwfData* Parse(char const* path);
};

// Reads a whole file into a new array (released with delete[]) and stores its
// size; none when the file cannot be opened, is empty, too large or short-read.
unsigned char* ReadWholeFile(char const* path, unsigned int& size);

bool IsCompressedSwfFile(unsigned char const* buffer);

// Inflates a compressed file into a new array of the header's file length
// (bytes 0 to 7 copied unchanged; bytes after the end of the stream are 0);
// file_length receives that length. None when the file is shorter than its
// header, announces fewer than 8 or more than kSwfMaxUncompressedLength bytes,
// or does not inflate into that capacity.
unsigned char* UncompressSwfFile(unsigned char const* buffer, unsigned int length, unsigned int& file_length);

void CopySwfNonCompressedData(unsigned char* dest, unsigned char const* src, unsigned int count);
