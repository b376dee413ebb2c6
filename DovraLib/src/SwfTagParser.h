#pragma once

#include "SwfStream.h"
#include "SwfTag.h"
#include "foundation/Containers.h"

class SwfData;

// Reads one tag header: the code in the upper 10 bits, the length in the lower
// 6, and a 32-bit length after it when the short length is 0x3F.
void ReadTagHeader(SwfStream& stream, SwfTagHeader& header);

// Base of the tag parsers. The base Parse skips the body and makes no record.
class SwfTagParser_Interface {
 public:
  explicit SwfTagParser_Interface(SwfTagType::T code) : code(code) {}
  virtual ~SwfTagParser_Interface() {}
  // Called with the stream at the start of the body and the body length.
  virtual SwfTag* Parse(SwfStream& stream, unsigned int length);

  SwfTagType::T code;
};

// Scope of one tag body: reads are limited to the body (bytes past it read as
// zeros), and on leaving the stream moves to the end of the body, clamped to
// the enclosing data, whatever the parser read. So the next tag header is
// always read where the body ends.
class SwfTagParseGuard {
 public:
  SwfTagParseGuard(SwfStream& stream, unsigned int length)
      : stream_(stream),
        start_(stream.GetCurrentIndex()),
        length_(length),
        outer_(stream.OpenWindow(static_cast<uint64_t>(start_) + length)),
        closed_(false),
        overran_(false) {}
  ~SwfTagParseGuard() { Close(); }
  SwfTagParseGuard(const SwfTagParseGuard&) = delete;
  SwfTagParseGuard& operator=(const SwfTagParseGuard&) = delete;

  // Ends the scope early; returns whether the parser asked for bytes beyond the body.
  bool Close() {
    if (!closed_) {
      closed_ = true;
      stream_.ClearReadBitData();
      stream_.SetCurrentIndex(BodyEnd());  // clamped to the window: body end or data end
      overran_ = stream_.CloseWindow(outer_);
    }
    return overran_;
  }

  unsigned int GetStart() const { return start_; }
  unsigned int GetLength() const { return length_; }
  // One past the last body byte, in 64 bits: a lying length cannot wrap.
  uint64_t BodyEnd() const { return static_cast<uint64_t>(start_) + length_; }

 private:
  SwfStream& stream_;
  unsigned int start_;
  unsigned int length_;
  SwfStream::Window outer_;
  bool closed_;
  bool overran_;
};

class SwfTagParser_End : public SwfTagParser_Interface {
 public:
  SwfTagParser_End() : SwfTagParser_Interface(SwfTagType::End) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

class SwfTagParser_ShowFrame : public SwfTagParser_Interface {
 public:
  SwfTagParser_ShowFrame() : SwfTagParser_Interface(SwfTagType::ShowFrame) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

// The registry from tag code to parser (one instance, CSingleton<SwfTagParser>).
class SwfTagParser {
 public:
  SwfTagParser();
  ~SwfTagParser();
  SwfTagParser(const SwfTagParser&) = delete;
  SwfTagParser& operator=(const SwfTagParser&) = delete;

  SwfTagParser_Interface* GetTagParser(SwfTagType::T code) const;

  // Reads one tag and returns its record, or none for a skipped tag, a tag
  // that makes no record, or a tag whose parser needed more bytes than its
  // body holds (a body cut by the end of the data, or inconsistent).
  SwfTag* Parse(SwfStream& stream) const;

  // Reads the tags of a file into data's tag list, up to the End tag, the end
  // of the data or the first read past it. Always true.
  bool ParseTags(SwfStream& stream, SwfData* data) const;

 private:
  void Register(SwfTagParser_Interface* parser);

  bc::unordered_map<SwfTagType::T, SwfTagParser_Interface*> parsers_;
};
