/*
 * Gives a benchmark program its windowed surroundings and a small dialog template to create its
 * window from. The first setup call builds one static object, which makes a folder, points the
 * environment at the headless display and at registry files in that folder, then installs the
 * hooks and registers the resources. The object lives until the program exits and takes the folder
 * with it.
 */
#include "bench/support/windowedbench.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/largecompany.h"
#include "brimla/data/datahooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "host/resources/hostresources.h"

namespace benchsupport {

namespace {

constexpr platform::DialogControl printControls[] = {
    platform::pushButton("Print", IDOK, {7, 7, 50, 14}, WS_TABSTOP),
};
// Template and control array are both static constants, so the reference handed out stays valid
// for the whole program.
constexpr platform::DialogTemplate printTemplate{.id = 0,
                                                 .name = nullptr,
                                                 .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                                 .exStyle = 0,
                                                 .x = 0,
                                                 .y = 0,
                                                 .cx = 160,
                                                 .cy = 60,
                                                 .caption = "W-2 Forms",
                                                 .fontFace = "MS Sans Serif",
                                                 .pointSize = 8,
                                                 .controls = printControls};

class WindowSetting {
 public:
  explicit WindowSetting(const char* stem) : registry_(temporaryFolder(stem)) {
    setenv("PLATFORM_DISPLAY", "headless", 1);
    // registry_ already ends with '/', so the stem "w2printregistry" gives
    // "/tmp/w2printregistry.XXXXXX/PLATFORM_REGISTRY_HKCU.reg".
    for (const char* hive : {"PLATFORM_REGISTRY_HKCU", "PLATFORM_REGISTRY_HKLM", "PLATFORM_REGISTRY_HKCR"}) {
      setenv(hive, (registry_ + hive + ".reg").c_str(), 1);
    }
    installDataHooks();
    installDialogHooks();
    hostresources::registerHostResources();
  }
  ~WindowSetting() { std::filesystem::remove_all(registry_); }
  WindowSetting(const WindowSetting&) = delete;
  WindowSetting& operator=(const WindowSetting&) = delete;

 private:
  std::string registry_;
};

}  // namespace

// Only the first call's stem counts. If the constructor throws, the static stays unbuilt and the
// next call tries again.
void setUpWindows(const char* stem) { static const WindowSetting setting(stem); }

const platform::DialogTemplate& printDialogTemplate() { return printTemplate; }

}  // namespace benchsupport
