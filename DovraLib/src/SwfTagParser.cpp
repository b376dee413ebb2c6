/*
 * Turns a SWF tag stream into records by looking up a parser for each tag code. ParseTags calls
 * Parse in a loop; Parse reads the header, opens a guard over the body, hands the body to the
 * registered parser and drops the record if that parser read past it. The registry owns its
 * parsers, while a returned record passes to the caller, and from ParseTags into the data's tag
 * list.
 */
#include "SwfTagParser.h"

#include "SwfBitmapTags.h"
#include "SwfData.h"
#include "SwfDisplayListTags.h"
#include "SwfMorphShape.h"
#include "SwfShape.h"
#include "foundation/Ownership.h"

void ReadTagHeader(SwfStream& stream, SwfTagHeader& header) {
  unsigned short code_and_length;
  stream >> code_and_length;
  // For example, 0x0085 splits into code 2 (DefineShape) and a body of 5 bytes.
  header.code = static_cast<SwfTagType::T>(code_and_length >> 6);
  header.length = code_and_length & 0x3F;
  if (header.length == 0x3F) stream >> header.length;
}

SwfTag* SwfTagParser_Interface::Parse(SwfStream& stream, unsigned int length) {
  stream.UpdateSize(length);
  return nullptr;
}

SwfTag* SwfTagParser_End::Parse(SwfStream&, unsigned int) { return new SwfTag_End(); }

SwfTag* SwfTagParser_ShowFrame::Parse(SwfStream& stream, unsigned int) {
  stream.TakeRecordBytes(sizeof(SwfTag_ShowFrame));
  return new SwfTag_ShowFrame();
}

SwfTagParser::SwfTagParser() {
  Register(new SwfTagParser_End());
  Register(new SwfTagParser_ShowFrame());
  Register(new SwfTagParser_DefineShape());
  Register(new SwfTagParser_DefineBits());
  Register(new SwfTagParser_JpegTables());
  Register(new SwfTagParser_SetBackgroundColor());
  Register(new SwfTagParser_DefineBitsLossless());
  Register(new SwfTagParser_DefineShape2());
  Register(new SwfTagParser_PlaceObject2());
  Register(new SwfTagParser_RemoveObject2());
  Register(new SwfTagParser_DefineBitsJpeg3());
  Register(new SwfTagParser_DefineBitsLossless2());
  Register(new SwfTagParser_DefineSprite());
  Register(new SwfTagParser_DefineMorphShape());
  Register(new SwfTagParser_PlaceObject3());
}

SwfTagParser::~SwfTagParser() { ClearAssociateContainer(parsers_); }

void SwfTagParser::Register(SwfTagParser_Interface* parser) {
  auto it = parsers_.find(parser->code);
  if (it != parsers_.end()) {
    // The map owns its parsers, so the one being replaced has to be deleted before its pointer is
    // overwritten.
    SafeDelete(it->second);
    it->second = parser;
  } else {
    parsers_.insert(std::make_pair(parser->code, parser));
  }
}

SwfTagParser_Interface* SwfTagParser::GetTagParser(SwfTagType::T code) const {
  auto it = parsers_.find(code);
  return it == parsers_.end() ? nullptr : it->second;
}

SwfTag* SwfTagParser::Parse(SwfStream& stream) const {
  // A header cut by the end of the data (or of the enclosing sprite) ends the
  // tags there without reading past it.
  SwfTagHeader header;
  if (stream.GetRemaining() < 2) {
    // Skipping the leftover byte brings the stream to its end; ParseTags goes on after a null, so
    // its loop needs this to stop.
    stream.UpdateSize(stream.GetRemaining());
    return nullptr;
  }
  // This only peeks: the header is little-endian, so the low six bits of its first byte are the
  // short length. The long form takes 2 + 4 = 6 bytes.
  unsigned int short_length = stream.GetBuffer()[stream.GetCurrentIndex()] & 0x3F;
  if (short_length == 0x3F && stream.GetRemaining() < 6) {
    stream.UpdateSize(stream.GetRemaining());
    return nullptr;
  }
  ReadTagHeader(stream, header);

  SwfTagParseGuard guard(stream, header.length);
  SwfTagParser_Interface* parser = GetTagParser(header.code);
  SwfTag* tag = parser != nullptr ? parser->Parse(stream, header.length) : nullptr;
  // Closed by hand rather than by the destructor, because the result decides whether the record is
  // kept. Closing also steps over the body of a tag that has no parser.
  if (guard.Close()) {
    // Read partly as zeros: keep only records read from their own bytes.
    SafeDelete(tag);
    return nullptr;
  }
  return tag;
}

bool SwfTagParser::ParseTags(SwfStream& stream, SwfData* data) const {
  while (!stream.IsEob() && !stream.IsOverrun()) {
    SwfTag* tag = Parse(stream);
    // Null means a tag without a record, not the end of the list.
    if (tag == nullptr) continue;
    if (tag->code == SwfTagType::End) {
      SafeDelete(tag);
      break;
    }
    data->tags.push_back(tag);
  }
  return true;
}
