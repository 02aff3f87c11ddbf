// Documents shaped to be costly to read, for the cost benchmarks, the cost tests and rtf_generate:
// each shape once made reading take far more time or memory than its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace benchsupport {

enum class CostlyShape {
    FieldResults,    // one hyperlink field with a 2 KB address and ever more results
    TabStops,        // paragraphs with a tab list each of their own
    Fonts,           // a font table of thousands of fonts, switched for every character
    EmptyParagraphs, // \par after \par
    LineFeeds,       // plain text of nothing but line feeds
    SmallPictures,   // 8 x 8 pictures one after another
    TableRows,       // table rows of one, two and three cells in turn
    TableCells,      // one table row of ever more cells
    ListItems,       // one numbered list of ever more items
};

inline constexpr CostlyShape kCostlyShapes[] = {
    CostlyShape::FieldResults,    CostlyShape::TabStops,   CostlyShape::Fonts,
    CostlyShape::EmptyParagraphs, CostlyShape::LineFeeds,  CostlyShape::SmallPictures,
    CostlyShape::TableRows,       CostlyShape::TableCells, CostlyShape::ListItems};

const char* costlyShapeName(CostlyShape shape);
// False when no shape has that name.
bool costlyShapeFromName(std::string_view name, CostlyShape& shape);

// A document of the shape of about approxBytes bytes (never much more). LineFeeds is plain text;
// the others are RTF.
std::string makeCostlyDocument(CostlyShape shape, std::size_t approxBytes);

// `count` pictures of side x side pixels, each in a paragraph of its own.
std::string makePictureDocument(std::size_t count, int side);

// A PNG of one colour.
std::string makePng(int width, int height, std::uint32_t rgb);

} // namespace benchsupport
