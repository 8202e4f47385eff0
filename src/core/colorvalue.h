#pragma once

#include <QtGlobal>

namespace kp {

/// A colour as the diagrams and the settings file store it: a value of 0 or more is an RGB
/// colour 0x00BBGGRR (red in the lowest byte); a negative value -(k + 1) names system colour k
/// and becomes a real colour only when something is drawn with it.
using ColorValue = qint32;

namespace SysColor {
// Indices of the system colours the program uses (the value is -(index + 1)).
constexpr int Desktop = 1;
constexpr int ActiveCaption = 2;
constexpr int Window = 5;
constexpr int WindowText = 8;
constexpr int CaptionText = 9;
constexpr int AppWorkspace = 12;
constexpr int Highlight = 13;
constexpr int HighlightText = 14;
constexpr int ButtonFace = 15;
constexpr int ButtonShadow = 16;
constexpr int GrayText = 17;
constexpr int ButtonText = 18;
constexpr int ButtonHighlight = 20;
}  // namespace SysColor

constexpr ColorValue SystemColor(int index) {
    return -(index + 1);
}
constexpr ColorValue Rgb(int r, int g, int b) {
    return ColorValue((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr ColorValue clBtnFace = SystemColor(SysColor::ButtonFace);  // -16
constexpr ColorValue clWhite = Rgb(255, 255, 255);
constexpr ColorValue clBlack = Rgb(0, 0, 0);
constexpr ColorValue clAqua = Rgb(0, 255, 255);
constexpr ColorValue clFuchsia = Rgb(255, 0, 255);
constexpr ColorValue clSilver = Rgb(192, 192, 192);

}  // namespace kp
