#pragma once

#include <cstdint>

// The tag codes the player knows.
struct SwfTagType {
  enum T : uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    DefineBits = 6,
    JPEGTables = 8,
    SetBackgroundColor = 9,
    DefineBitsLossless = 20,
    DefineShape2 = 22,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineBitsJPEG3 = 35,
    DefineBitsLossless2 = 36,
    DefineSprite = 39,
    DefineMorphShape = 46,
    FileAttributes = 69,
    PlaceObject3 = 70,
    DefineShape4 = 83,
  };

  // The tags of a timeline that playback runs frame by frame.
  static bool IsControlTag(T code) {
    switch (code) {
      case End:
      case ShowFrame:
      case SetBackgroundColor:
      case PlaceObject2:
      case RemoveObject2:
      case FileAttributes:
      case PlaceObject3:
        return true;
      default:
        return false;
    }
  }
};
