#pragma once

#include <memory>
#include <vector>

#include "SwfData.h"
#include "SwfParser.h"
#include "SwfTagParser.h"
#include "foundation/Singleton.h"
#include "assets/SwfTagWriter.h"
#include "assets/SwfWriter.h"

namespace swftest {

// The file and tag writers, shared with the resource generator.
using namespace zolt::assets::swf;

// Parses a tag sequence (no file header) into a data's tag list.
inline std::unique_ptr<SwfData> ParseTagBytes(const Bytes& tags) {
  std::unique_ptr<SwfData> data(new SwfData());
  SwfStream stream(tags.data(), static_cast<unsigned int>(tags.size()));
  CSingleton<SwfTagParser>::Get()->ParseTags(stream, data.get());
  return data;
}

// Parses one tag followed by a ShowFrame marker; returns the one record of the
// tag (none if it made none) and checks that the marker was read after it.
struct OneTag {
  std::unique_ptr<SwfData> data;
  SwfTag* tag = nullptr;
  bool marker_found = false;
};
inline OneTag ParseOneTag(uint16_t code, const Bytes& body, bool long_form = false) {
  OneTag r;
  r.data = ParseTagBytes(Concat({Tag(code, body, long_form), ShowFrameTag(), EndTag()}));
  auto& tags = r.data->tags;
  r.marker_found = !tags.empty() && tags.back()->code == SwfTagType::ShowFrame;
  if (tags.size() == 2) r.tag = tags[0];
  return r;
}

template <typename T>
T* As(SwfTag* tag) {
  return static_cast<T*>(tag);
}

inline std::vector<int> CodesOf(const std::vector<SwfTag*>& tags) {
  std::vector<int> codes;
  for (SwfTag* t : tags) codes.push_back(t->code);
  return codes;
}

inline std::unique_ptr<SwfData> ParseFile(Bytes file) {
  return std::unique_ptr<SwfData>(SwfParser::Parse(file.data(), static_cast<unsigned int>(file.size())));
}

}  // namespace swftest
