#pragma once
// Reads the game's sources as text for the resource checks: the resource paths they name by
// literal, and the rectangles they cut from those images in their look tables
// ({"sheet.png", {x, y, w, h}, ...} or Rect(x, y, w, h) beside the image, also through path and
// rectangle constants of the same file). Comments are left out, so a name in a comment is not a use.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace codescan {

namespace fs = std::filesystem;

struct SourceFile {
    std::string path;  // relative to the source root
    std::string text;  // comments blanked, line breaks kept
};

// The text with // and /* */ comments replaced by blanks; string and character literals kept.
inline std::string StripComments(const std::string& src) {
    std::string out = src;
    enum { kCode, kLine, kBlock, kString, kChar } state = kCode;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        switch (state) {
            case kCode:
                if (c == '/' && next == '/') {
                    state = kLine;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = kBlock;
                    out[i] = out[i + 1] = ' ';
                    ++i;
                } else if (c == '"') {
                    state = kString;
                } else if (c == '\'') {
                    state = kChar;
                }
                break;
            case kLine:
                if (c == '\n')
                    state = kCode;
                else
                    out[i] = ' ';
                break;
            case kBlock:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case kString:
            case kChar:
                if (c == '\\')
                    ++i;
                else if (c == (state == kString ? '"' : '\''))
                    state = kCode;
                break;
        }
    }
    return out;
}

// The game's sources: Classes/ and the player's DovraLib/src/.
inline std::vector<SourceFile> GameSources(const std::string& root) {
    std::vector<SourceFile> files;
    for (const char* dir : {"Classes", "DovraLib/src"}) {
        const fs::path base = fs::path(root) / dir;
        if (!fs::exists(base)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files.push_back({fs::relative(entry.path(), root).string(), StripComments(text.str())});
        }
    }
    return files;
}

// Every literal that names a file: a path of plain characters ending in an extension.
inline std::set<std::string> NamedFiles(const std::vector<SourceFile>& files) {
    static const std::regex kLiteral(R"re("([A-Za-z0-9_./-]*[A-Za-z0-9_-]\.[A-Za-z][A-Za-z0-9]{1,4})")re");
    std::set<std::string> names;
    for (const SourceFile& f : files)
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), kLiteral), end; it != end; ++it)
            names.insert((*it)[1].str());
    return names;
}

inline bool IsImageName(const std::string& s) {
    auto ends = [&](const char* tail) {
        const std::string t(tail);
        return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".png") || ends(".jpg");
}

struct Cut {
    std::string file;
    int line = 0;
    std::string image;
    long x = 0, y = 0, width = 0, height = 0;
};

// The rectangles cut from named images: a group of exactly four integers, in braces or as the
// arguments of Rect(...), or a Rect constant of the file, whose enclosing group names the image
// before it in the same statement.
inline std::vector<Cut> LiteralCuts(const SourceFile& f) {
    // Path constants of the file: kName = "dir/x.png" or kName[] = "dir/x.png".
    static const std::regex kConstant(R"re(\b(k\w+)(\[\])?\s*=\s*"([^"]+\.(png|jpg))")re");
    std::map<std::string, std::string> constants;
    for (std::sregex_iterator it(f.text.begin(), f.text.end(), kConstant), end; it != end; ++it)
        constants[(*it)[1].str()] = (*it)[3].str();
    // Rectangle constants of the file: Rect kName(x, y, w, h), also with braces.
    static const std::regex kRectConstant(
        R"re(\bRect\s+(k\w+)\s*(\(|\{|=\s*\{)\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*[)}])re");
    std::map<std::string, std::vector<long>> rects;
    for (std::sregex_iterator it(f.text.begin(), f.text.end(), kRectConstant), end; it != end; ++it)
        rects[(*it)[1].str()] = {std::stol((*it)[3].str()), std::stol((*it)[4].str()),
                                 std::stol((*it)[5].str()), std::stol((*it)[6].str())};

    struct Group {
        bool countsAsCut;  // braces, or Rect(...)
        int line;
        std::string image;  // the last image named directly in the group
        std::vector<std::string> items;
        bool plain = true;  // only integers and commas directly inside
    };
    std::vector<Group> stack;
    std::vector<Cut> cuts;
    std::string lastWord;
    int line = 1;
    const std::string& s = f.text;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') ++line;
        if (c == '"') {
            size_t end = i + 1;
            while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
            const std::string literal = s.substr(i + 1, end - i - 1);
            if (!stack.empty()) {
                stack.back().plain = false;
                if (IsImageName(literal)) stack.back().image = literal;
            }
            i = end + 1;
            lastWord.clear();
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t end = i;
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_'))
                ++end;
            lastWord = s.substr(i, end - i);
            if (!stack.empty()) {
                stack.back().plain = false;
                auto found = constants.find(lastWord);
                if (found != constants.end()) stack.back().image = found->second;
                auto rect = rects.find(lastWord);
                if (rect != rects.end() && !stack.back().image.empty()) {
                    const std::vector<long>& r = rect->second;
                    cuts.push_back({f.path, line, stack.back().image, r[0], r[1], r[2], r[3]});
                }
            }
            i = end;
            continue;
        }
        const bool negative =
            c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]));
        if (std::isdigit(static_cast<unsigned char>(c)) || negative) {
            size_t end = i + 1;
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '.'))
                ++end;
            const std::string number = s.substr(i, end - i);
            if (!stack.empty()) {
                if (number.find_first_not_of("-0123456789") != std::string::npos) stack.back().plain = false;
                stack.back().items.push_back(number);
            }
            i = end;
            lastWord.clear();
            continue;
        }
        if (c == '{' || c == '(') {
            if (!stack.empty()) stack.back().plain = false;
            stack.push_back({c == '{' || lastWord == "Rect", line, "", {}, true});
        } else if ((c == '}' || c == ')') && !stack.empty()) {
            Group g = stack.back();
            stack.pop_back();
            if (g.countsAsCut && g.plain && g.items.size() == 4 && !stack.empty() &&
                !stack.back().image.empty()) {
                cuts.push_back({f.path, g.line, stack.back().image, std::stol(g.items[0]),
                                std::stol(g.items[1]), std::stol(g.items[2]), std::stol(g.items[3])});
            }
        } else if (c == ';' && !stack.empty()) {
            stack.back().image.clear();  // a statement names its own image
            stack.back().plain = false;
        } else if (c != ',' && !std::isspace(static_cast<unsigned char>(c)) && !stack.empty()) {
            stack.back().plain = false;  // a sign, an operator: not a literal rectangle
        }
        if (!std::isspace(static_cast<unsigned char>(c))) lastWord = c == '(' ? lastWord : std::string();
        ++i;
    }
    return cuts;
}

}  // namespace codescan
