// The report font and page margins of printed reports, from the registry: HKEY_LOCAL_MACHINE
// "Software\Halvertone\Pressfold", opened for reading; each value that reads replaces its default.
//
//   Font                text, up to 50 characters  "Courier New"  ("Courier" is taken as "Courier New"; a name
//                                                                  beginning with "RAW" prints with the printer's
//                                                                  own font)
//   MarginOffset        32-bit                     50             left margin, hundredths of an inch
//   PointSize           32-bit                     10             font size in points
//   PointSizeOffset     32-bit                     50             top margin, hundredths of an inch
//   InsertPageBreak     32-bit                     0              form feed after each page (direct printing)
//   FontWeight          32-bit                     400
//   FontItalic          32-bit                     0              italic when its low byte is not 0
//   UsePhysicalMargins  32-bit                     0              margins from the printable area's corner
//
// A missing key, a missing value, a value of another size or a font name that does not fit keeps the default.
// Any thread; the registry is read afresh at each call.
#pragma once

#include <cstdint>

#include "platform/gdi/fonts.h"

inline constexpr int printerFontNameSize = 51;

struct PrinterSettings {
  char font[printerFontNameSize] = "Courier New";
  std::int32_t marginOffset = 50;
  std::int32_t pointSize = 10;
  std::int32_t pointSizeOffset = 50;
  std::int32_t insertPageBreak = 0;
  std::int32_t fontWeight = 400;
  std::int32_t fontItalic = 0;
  std::int32_t usePhysicalMargins = 0;

  // The font name begins with "RAW": the printer's own font, no font selected.
  bool rawFont() const;
  // The margins in thousandths of an inch.
  short leftMargin() const { return static_cast<short>(marginOffset * 10); }
  short topMargin() const { return static_cast<short>(pointSizeOffset * 10); }
  bool italic() const { return (fontItalic & 0xFF) != 0; }
};

PrinterSettings readPrinterSettings();

// The font a report page is printed with: selected or not (the device's own font), and when selected its face,
// size and style. A preview shows a RAW font as Courier New 10; a layout without page length (pageLength 0)
// prints with the device's default font.
struct ReportFont {
  bool selected = false;
  char face[printerFontNameSize] = {};
  std::int32_t points = 0;
  std::int32_t weight = 0;
  bool italic = false;
};

ReportFont reportFont(const PrinterSettings& settings, bool preview, BYTE pageLength);

class CDC;
class CFont;
// Creates the chosen font as a point font for the DC (in its current mapping mode), with the weight and italic
// flag, into `font` (which must outlive its selection) and selects it; `description` receives the font's
// description. False when the font cannot be made.
bool selectReportFont(CDC* dc, const ReportFont& chosen, CFont& font, LOGFONT& description);
