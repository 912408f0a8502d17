/*
 * Saves the window as a PNG in a temporary folder, copies it over the reference when asked to,
 * then loads the reference and holds its size against the window's rectangle. The verdict rests on
 * width and height alone, not on pixels.
 */
#include "tests/support/referencepng.h"

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/support/tempdir.h"

namespace testsupport {

namespace {

// Integer division rounds the margin down: 205 expected allows 20 either way, so 185 to 225, and
// below 10 the sizes must be equal.
bool near(int measured, int expected) { return std::abs(measured - expected) <= expected / 10; }

}  // namespace

::testing::AssertionResult matchesReferencePng(HWND window, const std::filesystem::path& reference) {
  TempDir folder;
  const std::string saved = folder.path() + reference.filename().string();
  if (!platform::testinput::saveWindowPng(window, saved)) {
    return ::testing::AssertionFailure() << "the window could not be saved as " << saved;
  }
  // Any value counts, even an empty one. The copy comes before the load, so a fresh reference goes
  // through the same size check.
  if (std::getenv("UPDATE_REFERENCE_PNG") != nullptr) {
    std::filesystem::create_directories(reference.parent_path());
    std::filesystem::copy_file(saved, reference, std::filesystem::copy_options::overwrite_existing);
  }
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Cairo returns a surface object even on failure, so its status decides, and it is destroyed in
  // both cases.
  cairo_surface_t* picture = cairo_image_surface_create_from_png(reference.c_str());
  const bool loaded = cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
  const int referenceWidth = loaded ? cairo_image_surface_get_width(picture) : 0;
  const int referenceHeight = loaded ? cairo_image_surface_get_height(picture) : 0;
  cairo_surface_destroy(picture);
  if (!loaded) return ::testing::AssertionFailure() << "no reference picture " << reference;
  if (!near(referenceWidth, width) || !near(referenceHeight, height)) {
    return ::testing::AssertionFailure() << "the reference " << reference << " is " << referenceWidth << " by "
                                         << referenceHeight << ", the window " << width << " by " << height;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
