/*
 * Builds RTF inputs that are each costly in one way, by repeating a small pattern until the text
 * nears a requested byte count. It also builds small one-colour PNG images from scratch with zlib
 * so they can be embedded. A shape's name is looked up in one array indexed by the shape's
 * enumerator, in both directions. makePng writes the PNG signature and its IHDR, IDAT and IEND
 * chunks through appendChunk, and pictureGroup hex-encodes such an image into a \pict group;
 * makePictureDocument and the small-pictures shape repeat those groups.
 */
#include "bench/costly_documents.h"

#include <zlib.h>

#include <vector>

namespace benchsupport {
namespace {

// Indexed by the enumerator's value, so its order must follow the order of CostlyShape's
// enumerators.
constexpr const char* kNames[] = {"fields",   "tabs",      "fonts",      "paragraphs", "linefeeds",
                                  "pictures", "tablerows", "tablecells", "listitems"};

void appendBigEndian(std::string& out, std::uint32_t v) {
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

// A PNG chunk is the big-endian data length, then type and data, then the CRC-32 of type and data
// together, which is why body holds both.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, std::uint32_t(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    appendBigEndian(out,
                    std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Writes two lowercase digits per byte, with a line break before every 64 bytes, the first
// included: 130 bytes give breaks at bytes 0, 64 and 128. The leading break also ends the \pich
// number in pictureGroup, so no digit joins it.
std::string hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2 + bytes.size() / 64 * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 64 == 0) out += "\r\n";
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string pictureGroup(const std::string& png, int side) {
    return "{\\pict\\pngblip\\picw" + std::to_string(side) + "\\pich" + std::to_string(side) + hex(png) + "}";
}

} // namespace

const char* costlyShapeName(CostlyShape shape) {
    return kNames[int(shape)];
}

bool costlyShapeFromName(std::string_view name, CostlyShape& shape) {
    for (CostlyShape s : kCostlyShapes) {
        if (name == kNames[int(s)]) {
            shape = s;
            return true;
        }
    }
    return false;
}

std::string makePng(int width, int height, std::uint32_t rgb) {
    std::string ihdr;
    appendBigEndian(ihdr, std::uint32_t(width));
    appendBigEndian(ihdr, std::uint32_t(height));
    ihdr += char(8); // bit depth
    ihdr += char(2); // RGB
    // The compression, filter and interlace methods, all zero.
    ihdr += std::string(3, '\0');
    std::string raw;
    raw.reserve(std::size_t(height) * (std::size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter-type byte, so a row is width*3+1 bytes: 8 pixels make
        // 25.
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            raw += char(rgb >> 16);
            raw += char(rgb >> 8);
            raw += char(rgb);
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<Bytef> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    std::string png("\x89PNG\r\n\x1A\n", 8);
    appendChunk(png, "IHDR", ihdr);
    appendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
    appendChunk(png, "IEND", std::string());
    return png;
}

std::string makePictureDocument(std::size_t count, int side) {
    const std::string picture = pictureGroup(makePng(side, side, 0x3366CC), side);
    std::string out = "{\\rtf1\\ansi ";
    out.reserve(count * (picture.size() + 8) + 16);
    for (std::size_t i = 0; i < count; ++i) {
        out += picture;
        out += "\\par\r\n";
    }
    out += "}";
    return out;
}

std::string makeCostlyDocument(CostlyShape shape, std::size_t approxBytes) {
    std::string out;
    out.reserve(approxBytes + 4096);
    switch (shape) {
    case CostlyShape::FieldResults:
        out = "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"https://example.com/" +
              std::string(2048, 'a') + "\"}";
        // One field whose instruction holds a 2048-character link, followed by result groups
        // repeated until the size is near.
        while (out.size() + 16 < approxBytes)
            out += "{\\fldrslt x}";
        out += "}}";
        break;
    case CostlyShape::TabStops:
        out = "{\\rtf1\\ansi ";
        for (int i = 1; out.size() + 24 < approxBytes; ++i)
            out += "\\pard\\tx" + std::to_string(i) + " x\\par\r\n";
        out += "}";
        break;
    case CostlyShape::Fonts: {
        // Half the bytes declare fonts, half switch between them.
        out = "{\\rtf1\\ansi{\\fonttbl";
        int fonts = 0;
        while (out.size() + 24 < approxBytes / 2) {
            out += "{\\f" + std::to_string(fonts) + " F" + std::to_string(fonts) + ";}";
            ++fonts;
        }
        out += "}\r\n";
        // With no font declared, fonts is 0 and the divisor falls back to 1, so i stays 0.
        for (int i = 0; out.size() + 16 < approxBytes; i = (i + 1) % (fonts ? fonts : 1))
            out += "\\f" + std::to_string(i) + " x";
        out += "}";
        break;
    }
    case CostlyShape::EmptyParagraphs:
        out = "{\\rtf1\\ansi ";
        // The margin of 5 leaves room for one more \par and the closing brace. For approxBytes of
        // 1000, out grows from 12 to 996 characters and ends at 997.
        while (out.size() + 5 < approxBytes)
            out += "\\par";
        out += "}";
        break;
    case CostlyShape::LineFeeds:
        // There is no RTF header at all: the whole input is approxBytes line feeds.
        out.assign(approxBytes, '\n');
        break;
    case CostlyShape::SmallPictures: {
        // Pictures of different colours, so that none is the same object as another.
        out = "{\\rtf1\\ansi ";
        for (std::uint32_t i = 0; out.size() + 600 < approxBytes; ++i)
            out += pictureGroup(makePng(8, 8, i * 2654435761U >> 8), 8);
        out += "}";
        break;
    }
    case CostlyShape::TableRows:
        // Rows of another width than the table's need cells spanning columns.
        out = "{\\rtf1\\ansi ";
        for (int i = 0; out.size() + 96 < approxBytes; ++i) {
            // Rows of 1, 2 and 3 cells come in turn, with right edges at 1000, 2000 and 3000
            // twips.
            const int cells = 1 + i % 3;
            out += "\\trowd";
            for (int c = 1; c <= cells; ++c)
                out += "\\cellx" + std::to_string(c * 1000);
            out += "\\pard\\intbl";
            for (int c = 0; c < cells; ++c)
                out += " x\\cell";
            out += "\\row\r\n";
        }
        out += "}";
        break;
    case CostlyShape::TableCells:
        // One row declares a single cell edge, yet the text keeps adding \cell marks to it.
        out = "{\\rtf1\\ansi\\trowd\\cellx1000\\intbl ";
        while (out.size() + 16 < approxBytes)
            out += "x\\cell ";
        out += "\\row}";
        break;
    case CostlyShape::ListItems:
        out =
            "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid7}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\ls1 ";
        while (out.size() + 8 < approxBytes)
            out += "x\\par ";
        out += "}";
        break;
    }
    return out;
}

} // namespace benchsupport
