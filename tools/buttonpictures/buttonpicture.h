// One picture of a framework button in the classic look: 75 x 23 pixels (or narrower), the face of a push button in the
// state given, the caption centred in the dialog font ('&' marks the access key, a disabled caption is
// etched), the four outer corners pure red (the colour the picture buttons leave transparent). Answered as
// the bytes of a 24-bit BMP file, as the resources keep their pictures.
//
// Draws through the platform's GDI, so a display must be chosen (the headless one will do). Any thread.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/wintypes.h"

namespace buttonpictures {

inline constexpr int kWidth = 75;
inline constexpr int kHeight = 23;

enum class State { normal, pressed, hover, disabled };

// The BMP file of the picture, width pixels wide; empty when it cannot be drawn.
std::vector<unsigned char> pictureFile(const char* caption, State state, int width = kWidth);

// The lookup list's key-column marker: one 8 x 12 picture of a key on the button face colour, which the
// list's image list takes as transparent. Empty when it cannot be drawn.
inline constexpr int kKeyMarkerWidth = 8;
inline constexpr int kKeyMarkerHeight = 12;
std::vector<unsigned char> keyMarkerFile();

// The BMP file (24-bit) of a width x height picture that `draw` paints on a memory DC holding it; empty when
// it cannot be made.
std::vector<unsigned char> drawnPictureFile(int width, int height, const std::function<void(HDC dc)>& draw);

}  // namespace buttonpictures
