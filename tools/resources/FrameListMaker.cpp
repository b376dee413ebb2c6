#include "FrameListMaker.h"

#include <algorithm>

#include "ImageMaker.h"

namespace zolt::resources {

namespace {

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

}  // namespace

FrameList makeFrameList(const ManifestEntry& e, TextPainter& text) {
    const std::string sheetPath = e.outputs()[1];
    const int count = static_cast<int>(e.frameNames.size());
    const int columns = std::min(count, ManifestEntry::kFrameListColumns);
    const int rows = (count + ManifestEntry::kFrameListColumns - 1) / ManifestEntry::kFrameListColumns;

    // The sheet is an image line whose cuts are the cells, labelled with their frame names.
    ManifestEntry sheet;
    sheet.path = sheetPath;
    sheet.kind = Kind::Image;
    sheet.width = columns * e.width;
    sheet.height = rows * e.height;
    sheet.hasColour = e.hasColour;
    sheet.colour = e.colour;
    std::string frames;
    for (size_t i = 0; i < e.frameNames.size(); ++i) {
        const PixelRect cell = e.cell(i);
        sheet.rects.push_back({cell, e.frameNames[i]});
        const std::string size = "{" + std::to_string(cell.width) + "," + std::to_string(cell.height) + "}";
        frames += "<key>" + e.frameNames[i] + "</key><dict>";
        frames += "<key>frame</key><string>" + rect(cell.x, cell.y, cell.width, cell.height) + "</string>";
        frames += "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>";
        frames += "<key>sourceColorRect</key><string>" + rect(0, 0, cell.width, cell.height) + "</string>";
        frames += "<key>sourceSize</key><string>" + size + "</string></dict>\n";
    }
    FrameList out;
    out.png = makeImage(sheet, text);
    const std::string texture = baseName(sheetPath);
    out.plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
        frames + "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>" +
        "<key>realTextureFileName</key><string>" + texture + "</string><key>size</key><string>{" +
        std::to_string(sheet.width) + "," + std::to_string(sheet.height) +
        "}</string><key>textureFileName</key><string>" + texture + "</string></dict>\n</dict></plist>\n";
    return out;
}

}  // namespace zolt::resources
