/*
 * Plays a parsed SWF by walking its control tags and keeping a display list of characters with
 * their nodes. Init must come before Update: it sorts the tags into control tags and placeable
 * characters and creates the images. Those indexes live in the SwfData, which processors may
 * share, while the tag position, the done flag and the live count belong to one processor. Update
 * runs tags up to the wanted ShowFrame, then advances the characters on the display list.
 */
#include "SwfProcessor.h"

#include <limits>

#include "SwfCharacter.h"
#include "SwfDisplayListTags.h"
#include "SwfLibrary.h"
#include "SwfProcessorPlaceObject.h"
#include "SwfShape.h"
#include "foundation/Ownership.h"

// A null name becomes an empty string, because std::string must not be built from null.
SwfProcessor::SwfProcessor(SwfData* data, bool loop, char const* name)
    : SwfNode(nullptr, SwfNode::kRoot), name_(name != nullptr ? name : ""), data_(data), loop_(loop) {}

SwfProcessor::SwfProcessor(char const* file, bool loop)
    : SwfNode(nullptr, SwfNode::kRoot),
      name_(file != nullptr ? file : ""),
      data_(file != nullptr ? CSingleton<SwfLibrary>::Get()->Load(file) : nullptr),
      loop_(loop) {}

// Clearing has to happen here and not in a base destructor: characters were given the address of
// live_characters_, which is gone once this body and the member destructors have run.
SwfProcessor::~SwfProcessor() { ClearDisplayList(); }

// ---- preparation --------------------------------------------------------

bool SwfProcessor::Init() {
  if (data_ == nullptr) return false;
  // Without this check a second processor on the same data would append all control tags again and
  // play them twice.
  if (data_->prepared) return true;

  for (SwfTag* tag : data_->tags) {
    if (tag == nullptr) continue;
    if (SwfTagType::IsControlTag(tag->code)) {
      data_->control_tags.push_back(tag);
      continue;
    }
    switch (tag->code) {
      case SwfTagType::DefineShape:
      case SwfTagType::DefineSprite:
        data_->characters.Insert(static_cast<SwfTag_Character const*>(tag));
        break;
      case SwfTagType::DefineBits:
      case SwfTagType::DefineBitsLossless:
      case SwfTagType::DefineBitsJPEG3:
        // Images are made now because CreateSwfCharacter only looks them up by id during play.
        PrepareImage(static_cast<SwfTag_Character*>(tag));
        data_->characters.Insert(static_cast<SwfTag_Character const*>(tag));
        break;
      default:
        break;  // morph shapes and the rest are never placed
    }
  }
  data_->prepared = true;
  return true;
}

void SwfProcessor::PrepareImage(SwfTag_Character* tag) {
  unsigned int id = tag->character_id;
  // The first image made for an id wins; a later tag with the same id creates none and keeps its
  // bytes.
  if (GetSwfImage(id) != nullptr) return;

  SwfImage* image = nullptr;
  switch (tag->code) {
    case SwfTagType::DefineBits: {
      auto* bits = static_cast<SwfTag_DefineBits*>(tag);
      // Width and height are passed as 0 since a JPEG carries its own size.
      ImageCreatingData request(id, 0, 0, SwfImage::kJpeg, bits->jpeg_data, bits->jpeg_data_count, nullptr, 0);
      image = CreateImage(request);
      // A request.data that is still set means the creator did not keep the bytes, even if it
      // returned no image. The pointer is nulled after the delete so that the tag does not refer
      // to freed memory.
      if (request.data != nullptr) {
        SafeDeleteArray(bits->jpeg_data);
        bits->jpeg_data = nullptr;
      }
      break;
    }
    case SwfTagType::DefineBitsLossless: {
      auto* bits = static_cast<SwfTag_DefineBitsLossless*>(tag);
      // Four bytes per pixel: a 100 by 50 bitmap gives 20000.
      unsigned int count = static_cast<unsigned int>(bits->width) * bits->height * 4u;
      ImageCreatingData request(id, bits->width, bits->height, SwfImage::kLossless, bits->pixels, count, nullptr, 0);
      image = CreateImage(request);
      if (request.data != nullptr) {
        SafeDeleteArray(bits->pixels);
        bits->pixels = nullptr;
      }
      break;
    }
    case SwfTagType::DefineBitsJPEG3: {
      auto* bits = static_cast<SwfTag_DefineBitsJpeg3*>(tag);
      ImageCreatingData request(id, 0, 0, SwfImage::kJpegAlpha, bits->jpeg_data, bits->jpeg_data_count,
                                bits->alpha_data, bits->alpha_data_count);
      image = CreateImage(request);
      // request.data alone decides for both buffers, so a creator must keep or give up the JPEG
      // and alpha bytes together.
      if (request.data != nullptr) {
        SafeDeleteArray(bits->jpeg_data);
        bits->jpeg_data = nullptr;
        SafeDeleteArray(bits->alpha_data);
        bits->alpha_data = nullptr;
      }
      break;
    }
    default:
      return;
  }
  InsertImageToSwfData(id, image);
}

SwfImage* SwfProcessor::GetSwfImage(unsigned int id) const {
  if (data_ == nullptr) return nullptr;
  auto it = data_->images.find(id);
  return it == data_->images.end() ? nullptr : it->second;
}

void SwfProcessor::InsertImageToSwfData(unsigned int id, SwfImage* image) {
  // A failed image leaves no entry, so GetSwfImage later returns null for that id.
  if (data_ == nullptr || image == nullptr) return;
  data_->images.insert(std::make_pair(id, image));
}

SwfTag_Character const* SwfProcessor::GetCharacterTag(unsigned int id) const {
  return data_ != nullptr ? data_->characters.Get(id) : nullptr;
}

// ---- play ---------------------------------------------------------------

int32_t SwfProcessor::ControlTagCount() const {
  if (data_ == nullptr) return 0;
  // Clamped because tag_index_ is a signed 32-bit value and is compared with this count.
  size_t n = data_->control_tags.size();
  size_t max = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(n < max ? n : max);
}

bool SwfProcessor::Update(unsigned short frames) {
  if (frames == 0) return true;
  // The end is noticed at the start of a call, before any tag runs. A looping animation is rewound
  // by PostPlayEnd, which returns false, so this same call goes on to play from the first tag.
  if (IsEnd() && PostPlayEnd()) return false;

  if (!tags_done_) {
    int32_t count = ControlTagCount();
    // ProcessControlTag counts this copy down; the display list below still needs the full number
    // of frames.
    unsigned short counter = frames;
    while (tag_index_ < count) {
      // The index rests on the last tag run, so it moves before use. With tags Place, ShowFrame,
      // Place, ShowFrame, Update(2) starts at -1, passes the first ShowFrame with the counter
      // going from 2 to 1, and stops at index 3. The next call reaches 4, which equals the count,
      // and sets tags_done_. Without data the count is 0, and the break comes before data_ is
      // used.
      ++tag_index_;
      if (tag_index_ >= count) break;
      if (ProcessControlTag(data_->control_tags[tag_index_], counter, this, this)) break;
    }
    if (tag_index_ >= count) tags_done_ = true;
  }

  UpdateDisplayList(this, frames, tags_done_);
  return true;
}

// Running out of tags is not enough: the characters on the display list must have finished too.
bool SwfProcessor::IsEnd() const { return tag_index_ >= ControlTagCount() && IsDisplayListEnd(); }

bool SwfProcessor::PostPlayEnd() {
  if (loop_) {
    Rewind();
    return false;
  }
  End();
  return true;
}

void SwfProcessor::Rewind() {
  ClearDisplayList();
  // Update increments before it reads a tag, so -1 makes tag 0 the next one.
  tag_index_ = -1;
  tags_done_ = false;
}

float SwfProcessor::GetWidth() const { return data_ != nullptr ? static_cast<float>(data_->header.width) : 0.0f; }

float SwfProcessor::GetHeight() const {
  return data_ != nullptr ? static_cast<float>(data_->header.height) : 0.0f;
}

bool SwfProcessor::ProcessControlTag(SwfTag const* tag, unsigned short& frames, SwfNode* parent,
                                     SwfDisplayListHolder* list) {
  if (tag == nullptr) return false;
  switch (tag->code) {
    case SwfTagType::End:
      // End stops the caller's loop whatever number of frames is left.
      return true;
    case SwfTagType::ShowFrame:
      return ShowDisplayList(frames);
    case SwfTagType::PlaceObject2:
    case SwfTagType::PlaceObject3: {
      SwfProcessorPlaceObject placement(this, static_cast<SwfTag_PlaceObject const*>(tag), parent, list);
      placement.PlaceObject();
      return false;
    }
    case SwfTagType::RemoveObject2:
      RemoveObject(static_cast<SwfTag_RemoveObject2 const*>(tag), parent, list);
      return false;
    default:
      return false;
  }
}

bool SwfProcessor::ShowDisplayList(unsigned short& frames) {
  // A count of 0 stops as 1 does: it must not run round to 65535 frames.
  if (frames <= 1) return true;
  --frames;
  return false;
}

void SwfProcessor::RemoveObject(SwfTag_RemoveObject2 const* tag, SwfNode*, SwfDisplayListHolder* list) {
  // Releasing the character takes its node out of its parent.
  list->RemoveFromDisplayList(tag->depth);
}

SwfCharacter* SwfProcessor::BuildSwfCharacter(unsigned int id) {
  SwfTag_Character const* tag = GetCharacterTag(id);
  if (tag == nullptr) return nullptr;
  // CreateSwfCharacter returns null for other kinds without disposing of the node it was given, so
  // they are turned away before a node exists. Keep the two switches in step.
  switch (tag->code) {
    case SwfTagType::DefineShape:
    case SwfTagType::DefineBits:
    case SwfTagType::DefineBitsLossless:
    case SwfTagType::DefineBitsJPEG3:
    case SwfTagType::DefineSprite:
      break;
    default:
      return nullptr;
  }
  // Tested before the node is made, so a refusal leaves nothing to release. With 16383 alive one
  // more is allowed; with 16384 none.
  if (live_characters_ >= kMaxLiveCharacters) return nullptr;
  SwfNode* node = CreateSwfNode(tag);
  if (node == nullptr) return nullptr;
  return CreateSwfCharacter(tag, node);
}

SwfCharacter* SwfProcessor::CreateSwfCharacter(SwfTag_Character const* tag, SwfNode* node) {
  if (tag == nullptr || node == nullptr) return nullptr;
  SwfCharacter* character = nullptr;
  switch (tag->code) {
    case SwfTagType::DefineShape: {
      auto* shape = new SwfCharacter_Shape(tag, node);
      shape->Fill(this);
      character = shape;
      break;
    }
    case SwfTagType::DefineBits:
    case SwfTagType::DefineBitsLossless:
    case SwfTagType::DefineBitsJPEG3:
      // The image may be null when none could be created, so an AddImage implementation has to
      // accept null.
      node->AddImage(GetSwfImage(tag->character_id));
      character = new SwfCharacter_Image(tag, node);
      break;
    case SwfTagType::DefineSprite:
      character = new SwfCharacter_Sprite(tag, node);
      break;
    default:
      return nullptr;
  }
  // The character gets the counter's address, so the processor must outlive every character it
  // builds.
  character->CountIn(&live_characters_);
  return character;
}
