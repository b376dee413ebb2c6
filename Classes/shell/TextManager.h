#pragma once
// The game's texts, loaded from packaged text files and handed out by number: the main table
// "text/text.txt" and the secondary table "text/region.txt" (the region names).
//
// File format: texts separated by LF, a run of LFs counting as one separator (a CR before an LF
// stays part of the text); the n-th text gets number n. In the main table a grave accent stands
// for a line break. A number without a text, or a file that is missing, gives "".

#include <string>

#include "foundation/Containers.h"

// The number of a text of the main table, 0..103.
typedef int DefaultTextType;

// The number of a text file.
enum TextFiles : int {
    TEXT_FILE_DEFAULT = 0,  // "text/text.txt"
    TEXT_FILE_REGION = 1,   // "text/region.txt"
};

class TextManager {
public:
    enum { kDefaultTextCount = 104, kRegionTextCount = 35 };

    static TextManager* instance();
    virtual ~TextManager();

    // Loads both tables; true.
    bool Init();
    // Loads the main table (the texts it held before are dropped).
    void ReadFile();
    // Loads GetTextTotalNum(file) texts of GetTextResName(file) as the file's secondary table.
    void ReadFile(TextFiles file);
    // Turns every grave accent of the text into LF in place, then stores it under the number.
    void InsertToMapAndReplaceToCr(DefaultTextType number, char* text);

    const char* GetText(DefaultTextType number);
    const char* GetText(TextFiles file, int index);
    // Texts 42..46 for pride messages of type 0..4; "" for any other type.
    const char* GetPrideText(int type);

    static const char* GetTextResName(TextFiles file);
    // 35 for the region file; 0 for every other number (the main table is not a secondary table).
    static int GetTextTotalNum(TextFiles file);

private:
    TextManager() = default;
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    bc::unordered_map<DefaultTextType, std::string> texts_;
    bc::unordered_map<TextFiles, bc::unordered_map<int, std::string>> tables_;
};
