// Pictures by the names window descriptions and the program use ("RO-Mx2_pen.ico", "New.ico",
// "~BLACK.BMP"): one table maps each to freedesktop icon-theme names; colour swatches and anything
// the theme lacks are drawn at run time, so every name yields a picture.
#pragma once

#include <QIcon>
#include <QString>
#include <string_view>
#include <vector>

namespace platform {

// The icon for a picture name (case-insensitive). Never null: an unknown name gives a drawn mark.
QIcon iconFor(std::string_view name);
// The theme names tried for a picture name, in order; empty when the name is not in the table.
std::vector<QString> themeNamesFor(std::string_view name);
// Whether the name resolves to an installed theme icon (rather than a drawn stand-in).
bool hasThemeIcon(std::string_view name);
// The 16 colour swatch names ("~BLACK.BMP" ... "~WHITE.BMP") map to these RGB colours.
bool swatchColor(std::string_view name, unsigned& rgb);

} // namespace platform
