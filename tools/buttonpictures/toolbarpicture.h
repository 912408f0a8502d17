// The pictures of the dialogs' picture toolbar in the classic look: the five tool buttons (calculator,
// calendar, lookup, notes, help) at 32 x 32 pixels in the four button states, the website link at 30 x 32
// and the strip's background at kStripWidth x 36. A hover picture is raised, a pressed one sunken with the
// symbol one pixel down and right, a disabled one greyed. Answered as the bytes of 24-bit BMP files.
//
// Draws through the platform's GDI, so a display must be chosen (the headless one will do). Any thread.
#pragma once

#include <vector>

#include "tools/buttonpictures/buttonpicture.h"

namespace buttonpictures {

inline constexpr int kToolSize = 32;
inline constexpr int kWebsiteWidth = 30;
inline constexpr int kStripWidth = 640;
inline constexpr int kStripHeight = 36;

enum class Tool { calculator, calendar, lookup, notes, help };

std::vector<unsigned char> toolPictureFile(Tool tool, State state);
std::vector<unsigned char> websitePictureFile();
std::vector<unsigned char> stripPictureFile();

}  // namespace buttonpictures
