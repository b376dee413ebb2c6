// zolt_resources: makes the resource tree from the manifests.
//   zolt_resources --source-root DIR --out DIR --font FILE [--record FILE] [--depfile FILE] MANIFEST...
// A bad manifest line stops it before anything is written, each bad line named as "file:line: reason".
// --record lists the files made (and is the build's stamp); --depfile names the manifests, the copied
// sources and the font as the record's inputs.
//
// Manifest lines, "path kind arguments" ('#' starts a comment):
//   image W H [colour=C] [plain] [rect=x,y,w,h:label]... [frame=x,y,w,h]
//       PNG or JPEG by the extension: a flat colour (C a name or rrggbb[aa]; else one from the path)
//       with the path drawn on it (not with plain); each rect= is a cut framed with its label; frame=
//       gives a stretchable box's cap insets, whose surrounding borders are drawn.
//   copy SOURCE       the file SOURCE of the source tree as it is
//   tone SECONDS      an MP3 tone, its pitch from the name
//   digits            a digit font "dir/F.png" and its frame list "dir/F.plist": frames F_0.png to
//                     F_10.png (10 a comma) in one row, height and colours from F ("yellow_brown_58_2")
//   swf FRAMES W H    a compressed SWF of W x H pixels that plays FRAMES frames
//   plist W H FRAME...  a frame list "dir/F.plist" and its sheet "dir/F.png": one W x H cell per
//                     frame name (in rows of 8), each cell with its name drawn on it
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Manifest.h"
#include "ResourceGenerator.h"
#include "TextPainter.h"

using namespace zolt::resources;

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: zolt_resources --source-root DIR --out DIR --font FILE [--record FILE] [--depfile FILE] "
        "MANIFEST...\n");
    return 2;
}

std::string displayName(const std::string& path, const std::string& root) {
    if (!root.empty() && path.compare(0, root.size() + 1, root + "/") == 0)
        return path.substr(root.size() + 1);
    return path;
}

std::string depEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sourceRoot, outRoot, font, record, depfile;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--source-root")
            ok = value(sourceRoot);
        else if (arg == "--out")
            ok = value(outRoot);
        else if (arg == "--font")
            ok = value(font);
        else if (arg == "--record")
            ok = value(record);
        else if (arg == "--depfile")
            ok = value(depfile);
        else if (arg.compare(0, 2, "--") == 0)
            ok = false;
        else
            manifests.push_back(arg);
        if (!ok) return usage();
    }
    if (sourceRoot.empty() || outRoot.empty() || font.empty()) return usage();
    while (sourceRoot.size() > 1 && sourceRoot.back() == '/') sourceRoot.pop_back();

    Manifest manifest(sourceRoot);
    for (const std::string& m : manifests) manifest.addFile(m, displayName(m, sourceRoot));
    if (!manifest.errors().empty()) {
        for (const ManifestError& e : manifest.errors()) std::fprintf(stderr, "%s\n", e.text().c_str());
        std::fprintf(stderr, "zolt_resources: %zu bad manifest line(s); nothing written\n",
                     manifest.errors().size());
        return 1;
    }

    TextPainter text;
    std::string error;
    if (!text.open(font, error)) {
        std::fprintf(stderr, "zolt_resources: %s\n", error.c_str());
        return 1;
    }
    ResourceGenerator generator(sourceRoot, outRoot, text);
    if (!generator.run(manifest.entries(), record, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    if (!depfile.empty()) {
        std::set<std::string> inputs(manifests.begin(), manifests.end());
        inputs.insert(font);
        for (const ManifestEntry& e : manifest.entries())
            if (e.kind == Kind::Copy) inputs.insert(sourceRoot + "/" + e.source);
        std::ofstream dep(depfile, std::ios::trunc);
        dep << depEscape(record.empty() ? outRoot : record) << ":";
        for (const std::string& in : inputs) dep << " \\\n  " << depEscape(in);
        dep << "\n";
        if (!dep.flush()) {
            std::fprintf(stderr, "zolt_resources: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    std::printf("zolt_resources: %zu entries, %zu files written, %zu unchanged, %zu removed\n",
                manifest.entries().size(), generator.written(), generator.unchanged(), generator.removed());
    return 0;
}
