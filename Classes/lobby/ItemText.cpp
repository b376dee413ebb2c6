/*
 * Turns the packaged text into two maps keyed by item number. ReadItemTexts loads the bytes, and
 * ParseItemTexts cuts them into lines and files each one by its place in kLines. Position alone
 * decides where a text goes, so a line inserted in the file shifts those after it.
 */
#include "lobby/ItemText.h"

#include <vector>

#include "shell/FileOperation.h"
#include "shell/Logger.h"

namespace {

const char* const kItemTextFile = "text/item.txt";
const size_t kLineCount = 16;
// The item each line belongs to, and whether it is the name (else the description).
struct LineUse {
    int item;
    bool name;
};
// Index 5, the sixth non-empty line, describes item 1; index 10 names item 6.
const LineUse kLines[kLineCount] = {
    {1, true},  {2, true},  {3, true}, {4, true}, {5, true}, {1, false}, {2, false}, {3, false},
    {4, false}, {5, false}, {6, true}, {7, true}, {8, true}, {6, false}, {7, false}, {8, false},
};

const std::string& Find(const std::map<int, std::string>& table, int item) {
    // Static, so the reference returned for an unknown item stays valid.
    static const std::string kEmpty;
    auto found = table.find(item);
    return found == table.end() ? kEmpty : found->second;
}

}  // namespace

const std::string& ItemTexts::name(int item) const {
    return Find(names, item);
}

const std::string& ItemTexts::description(int item) const {
    return Find(descriptions, item);
}

ItemTexts ParseItemTexts(const char* data, unsigned long size) {
    std::vector<std::string> lines;
    unsigned long start = 0;
    while (data && start < size && lines.size() < kLineCount) {
        if (data[start] == '\n') {
            ++start;
            continue;
        }
        unsigned long end = start;
        while (end < size && data[end] != '\n') ++end;
        lines.emplace_back(data + start, end - start);
        // Leaves start on the LF, which the next turn skips.
        start = end;
    }
    ItemTexts texts;
    // Runs over the whole table, so missing lines still get an empty entry.
    for (size_t i = 0; i < kLineCount; ++i) {
        const std::string text = i < lines.size() ? lines[i] : std::string();
        (kLines[i].name ? texts.names : texts.descriptions)[kLines[i].item] = text;
    }
    return texts;
}

ItemTexts ReadItemTexts() {
    unsigned long size = 0;
    char* data = FileOperation::readFile(kItemTextFile, &size, false);
    if (!data) WriteLog("[ItemText] text/item.txt cannot be read", LOG_ERROR);
    ItemTexts texts = ParseItemTexts(data, data ? size : 0);
    // The texts are copies, so the buffer can go; deleting null does nothing.
    delete[] data;
    return texts;
}
