#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace framework {

const uint32_t kHeaderSize = 53;
const uint32_t kMaxPacketSize = 0xFFFF;

// A game-header frame: category and command, the total size, and the body behind the header.
// With `compress` the body is deflated, the compressed flag set and the size before compression
// is the uncompressed total.
std::vector<uint8_t> MakeFrame(uint16_t category, uint16_t command, const std::vector<uint8_t>& body,
                               bool compress = false);
// A frame of exactly `total` bytes (at least the header) whose body bytes follow from the seed.
std::vector<uint8_t> MakeSizedFrame(uint16_t category, uint16_t command, uint32_t total, uint32_t seed,
                                    bool compress = false);
// Body bytes that follow from the seed.
std::vector<uint8_t> PatternBody(uint32_t length, uint32_t seed);

// Header fields of a frame.
uint16_t FrameCategory(const uint8_t* frame);
uint16_t FrameCommand(const uint8_t* frame);
uint32_t FrameSize(const uint8_t* frame);
bool FrameCompressed(const uint8_t* frame);
uint32_t FrameSizeBeforeCompressing(const uint8_t* frame);
void SetFrameSize(uint8_t* frame, uint32_t size);
void SetFrameSizeBeforeCompressing(uint8_t* frame, uint32_t size);

// The body of a frame, inflated when its flag is set; false when the frame is short or its
// compressed body does not inflate to its announced size.
bool FrameBody(const std::vector<uint8_t>& frame, std::vector<uint8_t>& body);

// Cuts `length` bytes into pieces of random lengths (at least 1 each).
std::vector<uint32_t> RandomSplit(uint32_t length, std::mt19937& rng, uint32_t maxPieces = 8);

}  // namespace framework
