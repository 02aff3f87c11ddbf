/*
 * Pairs every control kind with its window-description name in one table and searches it linearly
 * in both directions, so a kind and its name are only ever defined together.
 */
#include "platform/runtime_ids.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// Each kind from String to RichText appears exactly once with a distinct name, and None has no
// entry, so None or any unlisted value falls through to an empty name.
constexpr std::array<std::pair<ControlKind, std::string_view>, 19> kNames = {{
    {ControlKind::String, "string"},     {ControlKind::Entry, "entry"},   {ControlKind::Text, "text"},
    {ControlKind::Button, "button"},     {ControlKind::Prompt, "prompt"}, {ControlKind::Option, "option"},
    {ControlKind::Check, "check"},       {ControlKind::Radio, "radio"},   {ControlKind::List, "list"},
    {ControlKind::DropList, "droplist"}, {ControlKind::Spin, "spin"},     {ControlKind::Group, "group"},
    {ControlKind::Sheet, "sheet"},       {ControlKind::Tab, "tab"},       {ControlKind::Panel, "panel"},
    {ControlKind::Box, "box"},           {ControlKind::Region, "region"}, {ControlKind::Image, "image"},
    {ControlKind::RichText, "richtext"},
}};

} // namespace

std::string_view kindName(ControlKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return {};
}

// Names are compared exactly, so "Button" or "drop list" yields None, and so does an empty name,
// since no entry has one.
ControlKind kindFromName(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    return ControlKind::None;
}

} // namespace platform
