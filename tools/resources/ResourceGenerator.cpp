/*
 * Makes the files of the manifest entries and keeps the output directory in step with them. For
 * each entry, run has render build the bytes in memory and writeIfChanged store them, stopping at
 * the first failure. When a record file is given, run then deletes outputs listed there by an
 * earlier run but not made now, and writes the new list. Counters track written, unchanged and
 * removed files.
 */
#include "ResourceGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "DigitFontMaker.h"
#include "FrameListMaker.h"
#include "ImageMaker.h"
#include "SwfMaker.h"
#include "ToneMaker.h"

namespace fs = std::filesystem;

namespace zolt::resources {

// Replaces the contents of out. An empty file is a success with no bytes, so callers must tell
// failure by the result and not by the size.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

ResourceGenerator::ResourceGenerator(std::string sourceRoot, std::string outputRoot, TextPainter& text)
    : sourceRoot_(std::move(sourceRoot)), outputRoot_(std::move(outputRoot)), text_(text) {}

// Fills files in the order of e.outputs(), which run relies on when it pairs them by index; a new
// kind has to keep both in step.
bool ResourceGenerator::render(const ManifestEntry& e, std::vector<std::vector<uint8_t>>& files,
                               std::string& error) {
    files.clear();
    switch (e.kind) {
        case Kind::Image:
            files.push_back(makeImage(e, text_));
            break;
        case Kind::Copy: {
            std::vector<uint8_t> bytes;
            if (!readWholeFile(sourceRoot_ + "/" + e.source, bytes)) {
                error = "cannot read \"" + e.source + "\"";
                return false;
            }
            files.push_back(std::move(bytes));
            break;
        }
        case Kind::Tone: {
            std::vector<uint8_t> mp3;
            if (!makeTone(e.path, e.seconds, mp3, error)) return false;
            files.push_back(std::move(mp3));
            break;
        }
        case Kind::Digits: {
            DigitFont font = makeDigitFont(e, text_);
            files.push_back(std::move(font.png));
            files.emplace_back(font.plist.begin(), font.plist.end());
            break;
        }
        case Kind::Swf:
            files.push_back(makeSwf(e, text_));
            break;
        case Kind::FrameList: {
            FrameList list = makeFrameList(e, text_);
            files.emplace_back(list.plist.begin(), list.plist.end());
            files.push_back(std::move(list.png));
            break;
        }
    }
    for (const auto& f : files) {
        // A copied source may really be empty, but an encoder that returns nothing has failed.
        if (f.empty() && e.kind != Kind::Copy) {
            error = "encoding gave no data";
            return false;
        }
    }
    return true;
}

bool ResourceGenerator::writeIfChanged(const std::string& relative, const std::vector<uint8_t>& bytes,
                                       std::string& error) {
    const fs::path target = fs::path(outputRoot_) / relative;
    std::vector<uint8_t> old;
    // An identical file is left alone, which keeps its modification time. A target that cannot be
    // read counts as changed and is written.
    if (readWholeFile(target.string(), old) && old == bytes) {
        ++unchanged_;
        return true;
    }
    std::error_code ec;
    // The error code is not looked at here: if the directory could not be made, opening the
    // temporary file in it fails and is reported below.
    fs::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed, so a reader never sees half a file.
    const fs::path temp = target.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers all
        // three steps. The block closes the file before it is renamed.
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot write " + target.string() + ": " + ec.message();
        return false;
    }
    ++written_;
    return true;
}

bool ResourceGenerator::run(const std::vector<ManifestEntry>& entries, const std::string& recordFile,
                            std::string& error) {
    std::set<std::string> made;
    for (const ManifestEntry& e : entries) {
        std::vector<std::vector<uint8_t>> files;
        std::string reason;
        const std::vector<std::string> outputs = e.outputs();
        if (!render(e, files, reason)) {
            error = e.file + ":" + std::to_string(e.line) + ": " + reason;
            return false;
        }
        for (size_t i = 0; i < outputs.size(); ++i) {
            if (!writeIfChanged(outputs[i], files[i], reason)) {
                error = e.file + ":" + std::to_string(e.line) + ": " + reason;
                return false;
            }
            made.insert(outputs[i]);
        }
    }
    // Without a record file nothing is ever deleted. Reaching this point means every entry
    // succeeded, so a failed run neither removes files nor changes the record.
    if (recordFile.empty()) return true;

    std::ifstream previous(recordFile);
    std::string line;
    while (std::getline(previous, line)) {
        // The record is plain text from disk, so each path is checked again before it is joined to
        // the output root and deleted. On a first run the record cannot be opened and the loop
        // does not run.
        if (line.empty() || made.count(line) != 0 || !isSafeRelativePath(line)) continue;
        std::error_code ec;
        if (fs::remove(fs::path(outputRoot_) / line, ec)) ++removed_;
    }
    previous.close();
    std::ofstream record(recordFile, std::ios::trunc);
    // The set is sorted, so the same outputs give the same record whatever the order of the
    // manifest lines.
    for (const std::string& path : made) record << path << '\n';
    if (!record.flush()) {
        error = "cannot write " + recordFile;
        return false;
    }
    return true;
}

}  // namespace zolt::resources
