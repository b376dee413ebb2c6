#include "SwfTagParser.h"

#include "SwfData.h"
#include "foundation/Ownership.h"

void ReadTagHeader(SwfStream& stream, SwfTagHeader& header) {
  unsigned short code_and_length;
  stream >> code_and_length;
  header.code = static_cast<SwfTagType::T>(code_and_length >> 6);
  header.length = code_and_length & 0x3F;
  if (header.length == 0x3F) stream >> header.length;
}

SwfTag* SwfTagParser_Interface::Parse(SwfStream& stream, unsigned int length) {
  stream.UpdateSize(length);
  return nullptr;
}

SwfTag* SwfTagParser_End::Parse(SwfStream&, unsigned int) { return new SwfTag_End(); }

SwfTag* SwfTagParser_ShowFrame::Parse(SwfStream&, unsigned int) { return new SwfTag_ShowFrame(); }

SwfTagParser::SwfTagParser() {
  Register(new SwfTagParser_End());
  Register(new SwfTagParser_ShowFrame());
  // JPEGTables makes no record: the base parser skips its body.
  Register(new SwfTagParser_Interface(SwfTagType::JPEGTables));
}

SwfTagParser::~SwfTagParser() { ClearAssociateContainer(parsers_); }

void SwfTagParser::Register(SwfTagParser_Interface* parser) {
  auto it = parsers_.find(parser->code);
  if (it != parsers_.end()) {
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
  SwfTagHeader header;
  ReadTagHeader(stream, header);
  if (stream.IsOverrun()) return nullptr;

  SwfTag* tag = nullptr;
  {
    SwfTagParseGuard guard(stream, header.length);
    SwfTagParser_Interface* parser = GetTagParser(header.code);
    if (parser != nullptr)
      tag = parser->Parse(stream, header.length);
    else
      stream.UpdateSize(header.length);
  }
  // A body cut off by the end of the data was partly read as zeros: keep
  // only the records read before the data ran out.
  if (tag != nullptr && stream.IsOverrun()) {
    SafeDelete(tag);
    return nullptr;
  }
  return tag;
}

bool SwfTagParser::ParseTags(SwfStream& stream, SwfData* data) const {
  while (!stream.IsEob() && !stream.IsOverrun()) {
    SwfTag* tag = Parse(stream);
    if (tag == nullptr) continue;
    if (tag->code == SwfTagType::End) {
      SafeDelete(tag);
      break;
    }
    data->tags.push_back(tag);
  }
  return true;
}
