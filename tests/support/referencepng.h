// Reference pictures: what a window shows, saved as PNG and compared with the picture committed beside a test
// (UPDATE_REFERENCE_PNG=1 writes the reference anew from the window).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/wintypes.h"

namespace testsupport {

// Saves the window (its whole window rectangle) as PNG in a private folder, first copied over `reference` when
// UPDATE_REFERENCE_PNG is set; succeeds when the reference is a PNG of about the window's size (within a tenth
// each way: fonts may differ slightly between machines).
::testing::AssertionResult matchesReferencePng(HWND window, const std::filesystem::path& reference);

}  // namespace testsupport
