#pragma once
// The names and descriptions of the items 1..8 from the packaged "text/item.txt", which the
// preparation screen and the gasha result popup read alike: lines split at LF runs; lines 1-5
// name items 1-5, 6-10 describe them, 11-13 name items 6-8, 14-16 describe them. A missing
// line or file gives empty texts.

#include <map>
#include <string>

struct ItemTexts {
    std::map<int, std::string> names;
    std::map<int, std::string> descriptions;
    // "" for an item without a text.
    const std::string& name(int item) const;
    const std::string& description(int item) const;
};

// Reads the file (within its size).
ItemTexts ReadItemTexts();
// The same from bytes already read.
ItemTexts ParseItemTexts(const char* data, unsigned long size);
