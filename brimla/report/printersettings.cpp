/*
 * Reads the print settings from the registry and turns them into a font selected on a DC.
 * readPrinterSettings overlays the stored values on the defaults, reportFont decides from them
 * whether a font is needed and which, and selectReportFont creates it. The first two touch no DC,
 * so the choice can be made before one exists.
 */
#include "brimla/report/printersettings.h"

#include <cstring>

#include "platform/core/registry.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cgdiobject.h"

namespace {

constexpr const char* settingsKey = "Software\\Halvertone\\Pressfold";

void readNumber(HKEY key, const char* name, std::int32_t* value) {
  // Read into a local first, so a value of the wrong type or size cannot disturb the default.
  std::int32_t read = 0;
  DWORD type = 0;
  DWORD size = sizeof read;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof read) {
    *value = read;
  }
}

void readFontName(HKEY key, char* font) {
  char read[printerFontNameSize] = {};
  DWORD size = sizeof read;
  if (RegQueryValueEx(key, "Font", nullptr, nullptr, reinterpret_cast<LPBYTE>(read), &size) != ERROR_SUCCESS) return;
  std::memcpy(font, read, sizeof read);
  if (std::strcmp(font, "Courier") == 0) std::strcpy(font, "Courier New");
}

}  // namespace

// Case counts and the rest of the name does not: "RAW" and "RAW 12" match, "Raw" does not.
bool PrinterSettings::rawFont() const { return std::strncmp(font, "RAW", 3) == 0; }

PrinterSettings readPrinterSettings() {
  PrinterSettings settings;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return settings;
  readFontName(key, settings.font);
  readNumber(key, "MarginOffset", &settings.marginOffset);
  readNumber(key, "PointSize", &settings.pointSize);
  readNumber(key, "PointSizeOffset", &settings.pointSizeOffset);
  readNumber(key, "InsertPageBreak", &settings.insertPageBreak);
  readNumber(key, "FontWeight", &settings.fontWeight);
  readNumber(key, "FontItalic", &settings.fontItalic);
  readNumber(key, "UsePhysicalMargins", &settings.usePhysicalMargins);
  RegCloseKey(key);
  return settings;
}

ReportFont reportFont(const PrinterSettings& settings, bool preview, BYTE pageLength) {
  ReportFont font;
  std::int32_t points = settings.pointSize;
  const char* face = settings.font;
  // Face and size are replaced here; weight and italic still come from the settings.
  if (preview && settings.rawFont()) {
    face = "Courier New";
    points = 10;
  } else if (settings.rawFont()) {
    return font;
  }
  // This holds for a preview too: without a page length the font goes back unselected, whatever
  // the settings say.
  if (pageLength == 0) return font;
  font.selected = true;
  std::strcpy(font.face, face);
  font.points = points;
  font.weight = settings.fontWeight;
  font.italic = settings.italic();
  return font;
}

bool selectReportFont(CDC* dc, const ReportFont& chosen, CFont& font, LOGFONT& description) {
  // CreatePointFont takes tenths of a point, so 10 points go in as 100. This first font serves to
  // get a LOGFONT whose height is already worked out for the DC.
  if (!font.CreatePointFont(chosen.points * 10, chosen.face, dc)) return false;
  font.GetLogFont(&description);
  description.lfWeight = chosen.weight;
  description.lfItalic = chosen.italic ? 1 : 0;
  // The CFont must let go of the first font before CreateFontIndirect can attach the second one to
  // it.
  font.DeleteObject();
  if (!font.CreateFontIndirect(&description)) return false;
  dc->SelectObject(&font);
  return true;
}
