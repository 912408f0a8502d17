/*
 * Checks what the GDI layer answers for system colours and their brushes, system metrics and
 * system parameters. The colour test walks a table and then probes indexes outside it, while the
 * metric test sets the screen size before reading it back. The wheel-line tests work on one
 * registry value from both sides: one sets it through SystemParametersInfo and reads the registry,
 * the other writes the registry and asks SystemParametersInfo. The default of 3 can be seen only
 * while no such value is stored.
 */
#include "platform/gdi/syscolors.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/registry.h"
#include "platform/gdi/gdiobjects.h"

// Pins the classic scheme's table row by row, with the brush each colour has.
TEST(SysColorTest, PinsTheClassicSchemeTableAndItsBrushes) {
  struct Case {
    const char* name;
    int index;
    COLORREF color;
  };
  const Case cases[] = {
      {"window", COLOR_WINDOW, RGB(255, 255, 255)},
      {"window text", COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {"button face", COLOR_BTNFACE, RGB(212, 208, 200)},
      {"button shadow", COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {"button highlight", COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
      {"dark shadow", COLOR_3DDKSHADOW, RGB(64, 64, 64)},
      {"light edge", COLOR_3DLIGHT, RGB(212, 208, 200)},
      {"selection", COLOR_HIGHLIGHT, RGB(10, 36, 106)},
      {"selected text", COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {"tooltip background", COLOR_INFOBK, RGB(255, 255, 225)},
      {"tooltip text", COLOR_INFOTEXT, RGB(0, 0, 0)},
      {"disabled text", COLOR_GRAYTEXT, RGB(128, 128, 128)},
      {"scroll bar", COLOR_SCROLLBAR, RGB(212, 208, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
    HBRUSH brush = GetSysColorBrush(c.index);
    ASSERT_NE(brush, nullptr) << c.index;
    // A second call must hand out the same handle, so one brush is shared per colour and not made
    // anew for each caller.
    EXPECT_EQ(brush, GetSysColorBrush(c.index));
    // Deleting a system brush reports success but must leave it alive: the GetObject below still
    // reads the same handle.
    EXPECT_TRUE(DeleteObject(brush));
    LOGBRUSH log{};
    ASSERT_EQ(GetObject(brush, sizeof log, &log), static_cast<int>(sizeof log)) << "owned by the system";
    EXPECT_EQ(log.lbColor, c.color);
  }
  // A colour of 0 is also plain black, the answer for COLOR_WINDOWTEXT, so only the null brush
  // tells an index without a colour from a black one.
  EXPECT_EQ(GetSysColor(25), 0u);
  EXPECT_EQ(GetSysColorBrush(25), nullptr);
  // The two ends of the range: one below the first index, and one past the last.
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
  EXPECT_EQ(GetSysColorBrush(platform::systemColorCount), nullptr);
}

TEST(SysMetricsTest, FrameAndScrollSizesAndTheScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CXMENUCHECK), 13);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  // Set here so that the sizes below do not depend on the default screen; the work area must
  // follow it too.
  platform::setScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 800);
  EXPECT_EQ(work.bottom, 600);
}

TEST(SysParametersTest, WheelLinesDefaultToThreeAndFollowTheRegistry) {
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  // The set action takes the new count in the second argument and no pointer, the get action
  // writes through the third.
  ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 5, nullptr, SPIF_UPDATEINIFILE));
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  EXPECT_EQ(lines, 5u);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key), ERROR_SUCCESS);
  char value[16] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueEx(key, "WheelScrollLines", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(value, "5");
  // A get without a place for the answer fails, and so does an unknown action.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &lines, 0));
}

TEST(SysParametersTest, WheelLinesAreReadFromTheRegistryFirst) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const char seven[] = "7";
  // The size is 2, the digit and its terminator, as a REG_SZ value counts both.
  RegSetValueEx(key, "WheelScrollLines", 0, REG_SZ, reinterpret_cast<const BYTE*>(seven), sizeof seven);
  RegCloseKey(key);
  UINT lines = 0;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  EXPECT_EQ(lines, 7u);
}

TEST(SysParametersTest, NonClientMetricsCarryTheDialogFont) {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(metrics.iScrollWidth, 17);
  EXPECT_EQ(metrics.lfMessageFont.lfHeight, -11);
  EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "MS Shell Dlg");
  EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
  LOGFONT gui = platform::defaultGuiLogFont();
  // Compares every byte, so the unused rest of the face name must match as well.
  EXPECT_EQ(std::memcmp(&gui, &metrics.lfMessageFont, sizeof gui), 0);
}
