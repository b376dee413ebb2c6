/*
 * Formats an assertion report into a message box; null names become empty text, and text beyond
 * 1023 characters is cut off.
 */
#include "DovraAssert.h"

#include <cstdio>

#include "engine/base/FailureNotices.h"
#include "engine/base/MessageBox.h"

void DovraAssertBox(char const* file, char const* function, int line) {
  char text[1024];
  std::snprintf(text, sizeof text, "%s function:%s line:%d", file != nullptr ? file : "",
                function != nullptr ? function : "", line);
  engine::MessageBox(text, engine::kAssertBoxTitle);
}
