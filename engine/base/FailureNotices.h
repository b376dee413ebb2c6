#pragma once
// The lines on standard error that mean a run went wrong, for a driver that watches a whole run:
// a read of a missing or unreadable resource, a sprite cut from outside its image, and an
// assertion box. Each is one line that starts with its prefix.
#include <string_view>

namespace engine {

// FileUtils::getFileData while the popup notice is on: "Get data from file(<path>) failed".
inline constexpr char kMissingFileNotice[] = "Get data from file(";
// Sprite, once per sprite and rectangle:
// "Sprite: texture rectangle outside its image: <path> is <w>x<h>, cut at (<x>, <y>, <w>, <h>)".
inline constexpr char kOutsideRectNotice[] = "Sprite: texture rectangle outside its image: ";
// The default message box, for the box titled "Assert error": "Assert error: <message>".
inline constexpr char kAssertBoxTitle[] = "Assert error";
inline constexpr char kAssertBoxNotice[] = "Assert error: ";

inline constexpr const char* kFailureNotices[] = {kMissingFileNotice, kOutsideRectNotice, kAssertBoxNotice};

// The prefix of kFailureNotices that starts the line (one line, without its line feed), or null.
const char* failureNoticeIn(std::string_view line);

}  // namespace engine
