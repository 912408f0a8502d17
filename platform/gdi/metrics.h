// The fixed sizes of the window system's classic look, in pixels, and its input timings: what the frame,
// caption and scroll bars take from a window, and when two clicks make a double click. GetSystemMetrics
// answers these same values. Plain constants, any thread.
#pragma once

namespace platform::metrics {

constexpr int kBorder = 1;          // WS_BORDER (SM_CXBORDER)
constexpr int kEdge = 2;            // WS_EX_CLIENTEDGE (SM_CXEDGE)
constexpr int kStaticEdge = 1;      // WS_EX_STATICEDGE
constexpr int kFixedFrame = 3;      // WS_DLGFRAME, a caption without a sizing frame (SM_CXFIXEDFRAME)
constexpr int kSizingFrame = 4;     // WS_THICKFRAME (SM_CXFRAME)
constexpr int kCaption = 19;        // WS_CAPTION, the line under it included (SM_CYCAPTION)
constexpr int kSmallCaption = 15;   // WS_EX_TOOLWINDOW's caption (SM_CYSMCAPTION)
constexpr int kMenuBar = 19;        // SM_CYMENU
constexpr int kScrollBar = 17;      // SM_CXVSCROLL, SM_CYHSCROLL, SM_CXHSCROLL, SM_CYVSCROLL
constexpr int kCaptionButton = 16;  // the close box's width (SM_CXSIZE - 2)

constexpr int kScreenWidth = 1280;  // the headless virtual screen
constexpr int kScreenHeight = 1024;

constexpr unsigned kDoubleClickTime = 500;  // ms (GetDoubleClickTime)
constexpr int kDoubleClickWidth = 4;        // SM_CXDOUBLECLK: the box the second click must fall in
constexpr int kDoubleClickHeight = 4;
constexpr unsigned kHoverTime = 400;        // ms (HOVER_DEFAULT)
constexpr int kHoverWidth = 4;              // SM_CXMOUSEHOVER: the box the mouse rests in
constexpr int kHoverHeight = 4;

}  // namespace platform::metrics
