#pragma once

// The player's assertion report: the message box "Assert error" with the text
// "<file> function:<signature> line:<line>". It returns at once; the caller
// decides what happens next.
void DovraAssertBox(char const* file, char const* function, int line);

#define DOVRA_ASSERT_BOX() DovraAssertBox(__FILE__, __PRETTY_FUNCTION__, __LINE__)
