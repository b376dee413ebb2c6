#pragma once

#include <cstdint>
#include <string>

#include "SwfBitmapTags.h"
#include "SwfData.h"
#include "SwfDisplayList.h"
#include "SwfNode.h"

class SwfCharacter;
class SwfTag_RemoveObject2;

// Plays one parsed SWF file frame by frame, building a tree of nodes through
// the node interface; it is itself the root node of that tree. The engine side
// derives from it and supplies the images, the nodes and the end-of-play
// action. Main thread only.
class SwfProcessor : public SwfNode, public SwfDisplayListHolder {
 public:
  // Characters alive at once in one animation's tree. Nesting depth alone does
  // not bound a sprite that places itself at several depths (the tree would
  // grow exponentially); past this, nothing more is placed.
  static constexpr int kMaxLiveCharacters = 16384;

  // data is shared, not owned; preparation fills its indexes once.
  SwfProcessor(SwfData* data, bool loop, char const* name);
  // Gets the data from the file cache (SwfLibrary); the name is the file name.
  SwfProcessor(char const* file, bool loop);
  ~SwfProcessor() override;
  SwfProcessor(const SwfProcessor&) = delete;
  SwfProcessor& operator=(const SwfProcessor&) = delete;

  // The player never moves or colours the root through the node interface.
  void Scale(float, float) override {}
  void Rotate(float, float) override {}
  void Translate(float, float) override {}
  void Transform(TransformData const&) override {}
  void MultiplyColor(SwfColorMultParam&) override {}
  void AddColor(SwfColorAddParam&) override {}
  void Copy(SwfNode*) override {}

  // Builds the engine image for one bitmap tag. A creator that keeps the image
  // bytes sets request.data to none; otherwise the tag's bytes are released.
  virtual SwfImage* CreateImage(ImageCreatingData& request) = 0;
  // An empty node for a character; a none tag asks for an image node for a
  // bitmap fill. None when the node cannot be made: nothing is placed then.
  virtual SwfNode* CreateSwfNode(SwfTag_Character const* tag) = 0;
  // Drops every node of the animation.
  virtual void ClearAni() = 0;
  // Rewinds a looping animation (false) or ends it with End() (true).
  virtual bool PostPlayEnd();
  // The end-of-play action of a non-looping animation.
  virtual void End() = 0;

  // Prepares the data (once per data); true when there is data to play.
  bool Init();
  // Advances by frames; false when a non-looping animation ended in this call.
  bool Update(unsigned short frames);
  bool IsEnd() const;
  void Rewind();

  float GetWidth() const;
  float GetHeight() const;

  // Runs one control tag on the given display list, placing nodes under
  // parent; frames counts the ShowFrames still to run. True means stop.
  bool ProcessControlTag(SwfTag const* tag, unsigned short& frames, SwfNode* parent, SwfDisplayListHolder* list);
  // One ShowFrame: stop on the last frame to show, else count it down.
  bool ShowDisplayList(unsigned short& frames);
  void RemoveObject(SwfTag_RemoveObject2 const* tag, SwfNode* parent, SwfDisplayListHolder* list);

  // A character with a new node for the id; none for an unknown id, a kind
  // that cannot be placed, or a node that could not be made.
  SwfCharacter* BuildSwfCharacter(unsigned int id);
  SwfCharacter* CreateSwfCharacter(SwfTag_Character const* tag, SwfNode* node);

  SwfImage* GetSwfImage(unsigned int id) const;
  // An existing entry for the id stays unchanged.
  void InsertImageToSwfData(unsigned int id, SwfImage* image);

  // The definition tag for an id, or none.
  SwfTag_Character const* GetCharacterTag(unsigned int id) const;

  char const* name() const { return name_.c_str(); }
  SwfData* data() const { return data_; }
  int32_t tag_index() const { return tag_index_; }
  bool tags_done() const { return tags_done_; }
  bool loop() const { return loop_; }
  int live_characters() const { return live_characters_; }

 private:
  void PrepareImage(SwfTag_Character* tag);
  int32_t ControlTagCount() const;

  std::string name_;
  SwfData* data_;
  int32_t tag_index_ = -1;
  bool loop_;
  bool tags_done_ = false;
  // Every character is released in ClearDisplayList, before this member goes.
  int live_characters_ = 0;
};
