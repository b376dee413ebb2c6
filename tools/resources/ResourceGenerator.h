#pragma once
// Writes the files of a checked manifest under an output root. A file whose content is already
// there is left alone (its time stamp too); files that an earlier run made and that no line makes
// any more are removed, and only those: the list of made files is kept in a record file.
#include <string>
#include <vector>

#include "Manifest.h"
#include "TextPainter.h"

namespace zolt::resources {

class ResourceGenerator {
public:
    ResourceGenerator(std::string sourceRoot, std::string outputRoot, TextPainter& text);

    // The bytes a line makes, one element per output of the entry (ManifestEntry::outputs order).
    bool render(const ManifestEntry& e, std::vector<std::vector<uint8_t>>& files, std::string& error);

    // Makes every entry; on a failure names the line and stops. recordFile (may be empty) lists the
    // outputs, one a line, and is read first to remove what an earlier run made and no line makes.
    bool run(const std::vector<ManifestEntry>& entries, const std::string& recordFile, std::string& error);

    size_t written() const { return written_; }
    size_t unchanged() const { return unchanged_; }
    size_t removed() const { return removed_; }

private:
    bool writeIfChanged(const std::string& relative, const std::vector<uint8_t>& bytes, std::string& error);

    std::string sourceRoot_;
    std::string outputRoot_;
    TextPainter& text_;
    size_t written_ = 0, unchanged_ = 0, removed_ = 0;
};

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace zolt::resources
