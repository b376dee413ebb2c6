/*
 * Builds and takes apart the frames that tests exchange with the server: a 53-byte header and a
 * body that may be deflated. MakeFrame and FrameBody are each other's inverse, while the getters
 * and setters work on raw header bytes at TarvoPacket's offsets. Nothing is kept between calls,
 * and variation comes from the seed or generator passed in, so a run can be repeated.
 */
#include "support/framework/Frames.h"

#include <algorithm>
#include <cstring>

#include "foundation/ZLib.h"
#include "network/TarvoPacket.h"

namespace framework {

// Both size fields include the header. A 100-byte body gives a size of 153; if it deflates to 40
// bytes, the size is 93 and the size before compressing 153.
std::vector<uint8_t> MakeFrame(uint16_t category, uint16_t command, const std::vector<uint8_t>& body,
                               bool compress)
{
    TarvoPacket header(category, command, 0, 0, 0);
    std::vector<uint8_t> payload = body;
    if (compress)
    {
        CZLib zlib;
        // The buffer is sized for the worst case, since the deflated length is known only after
        // Compress; it is then cut to that length.
        std::vector<uint8_t> packed(zlib.CalcCompressBound(static_cast<uint32_t>(body.size())) + 1);
        uint32_t out = 0;
        zlib.Compress(body.data(), static_cast<uint32_t>(body.size()), packed.data(),
                      static_cast<uint32_t>(packed.size()), out);
        packed.resize(out);
        payload.swap(packed);
        header.set_compressed(true);
        header.set_size_before_compressing(kHeaderSize + static_cast<uint32_t>(body.size()));
    }
    header.set_size(kHeaderSize + static_cast<uint32_t>(payload.size()));
    std::vector<uint8_t> frame(kHeaderSize + payload.size());
    // The header object's first 53 bytes are copied as they lie in memory, so every field has to
    // be set before this point.
    std::memcpy(frame.data(), &header, kHeaderSize);
    if (!payload.empty())
        std::memcpy(frame.data() + kHeaderSize, payload.data(), payload.size());
    return frame;
}

std::vector<uint8_t> PatternBody(uint32_t length, uint32_t seed)
{
    std::vector<uint8_t> body(length);
    // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on every run. Seed 0
    // starts at x = 1; the step at i = 0 makes it 1103527590, and its bits from 16 up give 198 for
    // the first 16 bytes.
    uint32_t x = seed * 2654435761u + 1;
    for (uint32_t i = 0; i < length; ++i)
    {
        // Runs of repeated bytes, so that compressed bodies stay small.
        if (i % 16 == 0)
            x = x * 1103515245u + 12345u;
        body[i] = static_cast<uint8_t>(x >> 16);
    }
    return body;
}

std::vector<uint8_t> MakeSizedFrame(uint16_t category, uint16_t command, uint32_t total, uint32_t seed,
                                    bool compress)
{
    // A total below the header size gives an empty body instead of wrapping around; 60 gives 7
    // body bytes. With compression, total describes the frame before deflating.
    const uint32_t body = total > kHeaderSize ? total - kHeaderSize : 0;
    return MakeFrame(category, command, PatternBody(body, seed), compress);
}

uint16_t FrameCategory(const uint8_t* frame)
{
    return TarvoPacket::Read16(frame + TarvoPacket::kTypeOffset);
}

uint16_t FrameCommand(const uint8_t* frame)
{
    return TarvoPacket::Read16(frame + TarvoPacket::kCommandOffset);
}

uint32_t FrameSize(const uint8_t* frame)
{
    return TarvoPacket::Read32(frame + TarvoPacket::kSizeOffset);
}

bool FrameCompressed(const uint8_t* frame)
{
    return frame[TarvoPacket::kCompressedOffset] != 0;
}

uint32_t FrameSizeBeforeCompressing(const uint8_t* frame)
{
    return TarvoPacket::Read32(frame + TarvoPacket::kSizeBeforeCompressingOffset);
}

void SetFrameSize(uint8_t* frame, uint32_t size)
{
    // Only the header field changes, not the number of bytes, so a test can make a frame announce
    // a size it does not have.
    TarvoPacket::Write32(frame + TarvoPacket::kSizeOffset, size);
}

void SetFrameSizeBeforeCompressing(uint8_t* frame, uint32_t size)
{
    TarvoPacket::Write32(frame + TarvoPacket::kSizeBeforeCompressingOffset, size);
}

bool FrameBody(const std::vector<uint8_t>& frame, std::vector<uint8_t>& body)
{
    // The length is tested first because FrameSize reads inside the header. Extra bytes behind the
    // frame are refused just like missing ones.
    if (frame.size() < kHeaderSize || FrameSize(frame.data()) != frame.size())
        return false;
    if (!FrameCompressed(frame.data()))
    {
        body.assign(frame.begin() + kHeaderSize, frame.end());
        return true;
    }
    const uint32_t before = FrameSizeBeforeCompressing(frame.data());
    // A smaller value would wrap in the subtraction below and ask for a huge body.
    if (before < kHeaderSize)
        return false;
    body.assign(before - kHeaderSize, 0);
    uint32_t out = 0;
    CZLib zlib;
    // A failed inflate is still accepted when there was nothing to inflate: 53 bytes announced
    // before compression and a frame of 53 bytes.
    if (!zlib.Decompress(frame.data() + kHeaderSize, static_cast<uint32_t>(frame.size() - kHeaderSize),
                         body.data(), static_cast<uint32_t>(body.size()), out))
        return body.empty() && frame.size() == kHeaderSize;
    return out == body.size();
}

std::vector<uint32_t> RandomSplit(uint32_t length, std::mt19937& rng, uint32_t maxPieces)
{
    std::vector<uint32_t> pieces;
    uint32_t left = length;
    // The lower limit of 1 keeps the distribution's range valid when maxPieces is 0.
    const uint32_t count = std::uniform_int_distribution<uint32_t>(1, std::max(1u, maxPieces))(rng);
    // Each cut leaves at least one byte for the final piece. With length 10 and count 3, cuts of 4
    // and 5 leave 1, giving 4, 5, 1. Short lengths may yield fewer pieces than count, and length 0
    // yields none.
    for (uint32_t i = 1; i < count && left > 1; ++i)
    {
        const uint32_t n = std::uniform_int_distribution<uint32_t>(1, left - 1)(rng);
        pieces.push_back(n);
        left -= n;
    }
    if (left > 0)
        pieces.push_back(left);
    return pieces;
}

}  // namespace framework
