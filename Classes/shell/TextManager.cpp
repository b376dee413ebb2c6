/*
 * Loads numbered texts from packaged files and hands them out as C strings. A text's position in
 * its file becomes its number: readTexts fetches and cuts the file, then the main table goes
 * through InsertToMapAndReplaceToCr while the region table is stored as read. Init has to run
 * before the first lookup, or lookups give "". Returned pointers point into the maps, so a reload
 * of that table ends their life.
 */
#include "shell/TextManager.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "shell/FileOperation.h"

namespace {

// Cuts the buffer at LF runs into at most `limit` texts. The buffer is read within its size only.
std::vector<std::string> splitTexts(const char* data, unsigned long size, int limit) {
    std::vector<std::string> texts;
    unsigned long start = 0;
    while (start < size && static_cast<int>(texts.size()) < limit) {
        // A blank line takes no number: "a\n\nb" gives text 0 "a" and text 1 "b".
        if (data[start] == '\n') {
            ++start;
            continue;
        }
        unsigned long end = start;
        while (end < size && data[end] != '\n') ++end;
        texts.emplace_back(data + start, end - start);
        start = end;
    }
    return texts;
}

std::vector<std::string> readTexts(const char* name, int limit) {
    unsigned long size = 0;
    char* data = FileOperation::readFile(name, &size, false);
    if (data == nullptr) {
        engine::log("TextManager: cannot read %s", name);
        return {};
    }
    std::vector<std::string> texts = splitTexts(data, size, limit);
    // splitTexts has copied the texts, and the buffer from readFile is this function's to delete.
    delete[] data;
    if (static_cast<int>(texts.size()) < limit)
        engine::log("TextManager: %s holds %zu texts of %d", name, texts.size(), limit);
    return texts;
}

}  // namespace

TextManager* TextManager::instance() {
    static TextManager manager;
    return &manager;
}

TextManager::~TextManager() = default;

bool TextManager::Init() {
    ReadFile();
    ReadFile(TEXT_FILE_REGION);
    return true;
}

void TextManager::ReadFile() {
    texts_.clear();
    std::vector<std::string> texts = readTexts(GetTextResName(TEXT_FILE_DEFAULT), kDefaultTextCount);
    for (size_t i = 0; i < texts.size(); ++i)
        InsertToMapAndReplaceToCr(static_cast<DefaultTextType>(i), &texts[i][0]);
}

void TextManager::ReadFile(TextFiles file) {
    int count = GetTextTotalNum(file);
    // The main file counts 0 here, so passing it stores an empty secondary table and leaves texts_
    // alone.
    bc::unordered_map<int, std::string> table;
    if (count > 0) {
        std::vector<std::string> texts = readTexts(GetTextResName(file), count);
        for (size_t i = 0; i < texts.size(); ++i) table[static_cast<int>(i)] = texts[i];
    }
    // The whole table is swapped, so a failed read leaves it empty instead of keeping the former
    // texts.
    tables_[file] = std::move(table);
}

void TextManager::InsertToMapAndReplaceToCr(DefaultTextType number, char* text) {
    if (text == nullptr) return;
    // Runs after the file was cut at LF, so the breaks made here stay inside one text.
    for (char* p = text; *p != '\0'; ++p)
        if (*p == '`') *p = '\n';
    texts_[number] = text;
}

const char* TextManager::GetText(DefaultTextType number) {
    auto it = texts_.find(number);
    return it != texts_.end() ? it->second.c_str() : "";
}

const char* TextManager::GetText(TextFiles file, int index) {
    auto table = tables_.find(file);
    if (table == tables_.end()) return "";
    auto it = table->second.find(index);
    return it != table->second.end() ? it->second.c_str() : "";
}

const char* TextManager::GetPrideText(int type) {
    if (type < 0 || type > 4) return "";
    return GetText(42 + type);
}

const char* TextManager::GetTextResName(TextFiles file) {
    switch (file) {
        case TEXT_FILE_DEFAULT:
            return "text/text.txt";
        case TEXT_FILE_REGION:
            return "text/region.txt";
    }
    return "";
}

int TextManager::GetTextTotalNum(TextFiles file) {
    return file == TEXT_FILE_REGION ? kRegionTextCount : 0;
}
