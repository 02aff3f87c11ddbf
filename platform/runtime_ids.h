// Numbers the runtime and the program agree on: control kinds, control properties, events and the
// type codes of bound variables. Numbers the program's own code quotes keep their historical values.
#pragma once

#include <string_view>

namespace platform {

// Control kinds, as a window description names them and as CREATE takes them.
enum class ControlKind : int {
    None = 0,
    String = 1,
    Entry = 2,
    Text = 3,
    Button = 4,
    Prompt = 5,
    Option = 6,
    Check = 7,
    Radio = 8,
    List = 9,
    DropList = 10,
    Spin = 11,
    Group = 12,
    Sheet = 13,
    Tab = 14,
    Panel = 15,
    Box = 16,
    Region = 17,
    Image = 18,
    RichText = 19,
};

// The kind's name in window descriptions ("button", "droplist", ...); empty for None.
std::string_view kindName(ControlKind kind);
// The kind for a description name; None when unknown.
ControlKind kindFromName(std::string_view name);

// Control properties, read and written by number.
enum class PropId : int {
    Text = 31744,
    Single = 31238,
    Use = 31248,
    Flat = 31252,
    FontCharSet = 31290,
    Center = 31750,
    Left = 31752,
    Right = 31756,
    FontName = 31760,
    FontSize = 31761,
    FontColor = 31762,
    FontStyle = 31763,
    SelFontName = 31776,
    SelFontSize = 31777,
    SelFontColor = 31778,
    SelFontStyle = 31779,
    Hide = 31800,
    Visible = 31801,
    Disable = 31802,
    Icon = 31803,
    IconList = 31804,
    LineHeight = 31805,
    Selected = 31806,
    From = 31807,
    Edit = 31808,
    XPos = 31809,
    YPos = 31810,
    Width = 31811,
    Height = 31812,
    Pixels = 31813,
    Thread = 31814,
    Type = 31815,
    Parent = 31816,
    Wizard = 31817,
    Tip = 31818,
    Msg = 31819,
    Value = 31820,
    Default = 31821,
    Drop = 31822,
    Format = 31823,
    Items = 31824,
    ChoiceFeq = 31825,
    LineColor = 31826,
    Cursor = 31827,
    Boxed = 31833,
    HScroll = 31847,
    ReadOnly = 31867,
    Trn = 31880,
    VScroll = 31883,
    SelStart = 31887,
    SelEnd = 31888,
    Touched = 31899,
    VScrollPos = 31902,
    LineCount = 31916,
    HScrollPos = 31931,
    Interface = 31993,
    Background = 31994,
    Line = 32008,
};

// Font style bits beside the weight (100..900) in the low bits.
inline constexpr int kFontWeightMask = 0x0FFF;
inline constexpr int kFontItalic = 0x1000;
inline constexpr int kFontUnderline = 0x2000;
inline constexpr int kFontStrikeout = 0x4000;
inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightBold = 700;

// Colours: 0x00BBGGRR, or kColorNone for "automatic".
inline constexpr int kColorNone = -1;

// Events handed to a window procedure. Values below 0x8000 are free for the program's own posted
// events (the editor's search dialogs post 0x3000 and 0x3001).
namespace Event {
inline constexpr int None = 0;
inline constexpr int Accepted = 0xA001;
inline constexpr int NewSelection = 0xA002;
inline constexpr int Selected = 0xA003; // a control got the focus
inline constexpr int CloseWindow = 0xA201;
inline constexpr int OpenWindow = 0xA202;
inline constexpr int Timer = 0xA203;
inline constexpr int AlertKey = 0xA204;
inline constexpr int Sized = 0xA205;
inline constexpr int CloseDown = 0xA206;
} // namespace Event

// Type codes of bound variables.
enum class VarType : int {
    None = 0,
    Byte = 1,
    Long = 6,
    String = 18,  // blank-padded, fixed length
    CString = 19, // zero-terminated
    PString = 20, // length-prefixed
};

// Standard edit actions a control may be asked about.
namespace EditAction {
inline constexpr int Cut = 10;
inline constexpr int Copy = 11;
inline constexpr int Paste = 12;
inline constexpr int Clear = 13;
inline constexpr int Undo = 14;
} // namespace EditAction

} // namespace platform
