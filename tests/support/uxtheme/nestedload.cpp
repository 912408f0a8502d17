// A library that loads the visual-styles library while it is itself being loaded, and frees it while it is
// being unloaded, as a module library's own visual-styles wrapper does.
#include "platform/core/libraryloader.h"

namespace {

HMODULE theme = nullptr;

__attribute__((constructor)) void loadTheme() { theme = LoadLibraryA("UxTheme.dll"); }
__attribute__((destructor)) void freeTheme() {
  if (theme != nullptr) FreeLibrary(theme);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HMODULE nestedTheme() { return theme; }
