// The printer settings of the machine's registry and the report font they give in print and in preview.
#include "brimla/report/printersettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/brimla/report/printersettingstest.h"

namespace {

using printtest::RegistryValue;

// The values of a ReportFont in a form that one EXPECT_EQ can compare as a whole and print through
// the operator below.
struct Font {
  bool selected;
  std::string face;
  int points;
  int weight;
  bool italic;

  bool operator==(const Font&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Font& font) {
  if (!font.selected) return out << "(the device's font)";
  return out << font.face << " " << font.points << "pt weight " << font.weight << (font.italic ? " italic" : "");
}

// An unselected font is reduced to blanks, so it equals kDeviceFont whatever its other members
// hold.
Font fontOf(const ReportFont& font) {
  if (!font.selected) return {false, "", 0, 0, false};
  return {true, font.face, font.points, font.weight, font.italic};
}

const Font kCourierNew10{true, "Courier New", 10, 400, false};
const Font kDeviceFont{false, "", 0, 0, false};

TEST(PrinterSettings, TheRegistryValuesGiveTheFontAndMarginsInPrintAndPreview) {
  struct Case {
    const char* name;
    bool keyExists;
    std::vector<RegistryValue> values;
    // MarginOffset 75 is expected as 750 here, so the registry counts in hundredths of an inch.
    // The top margin comes from PointSizeOffset: 120 gives 1200.
    short left;  // thousandths of an inch
    short top;
    bool physicalMargins;
    Font printed;
    Font previewed;
  };
  // "Courier" turns into Courier New, and RAW10 prints with the device's font but is previewed in
  // Courier New 10, its PointSize of 17 ignored. Only the low byte of FontItalic counts, so 0x100
  // is not italic. A name of 50 characters is taken, while one of 60 falls back to the default.
  // The text "750" fills four bytes with its terminator, just like a number, so a reader has to
  // check the value's type as well as its size.
  const Case cases[] = {
      {"no key", false, {}, 500, 500, false, kCourierNew10, kCourierNew10},
      {"empty key", true, {}, 500, 500, false, kCourierNew10, kCourierNew10},
      {"Courier", true, {{"Font", std::string("Courier")}}, 500, 500, false, kCourierNew10, kCourierNew10},
      {"Arial 12",
       true,
       {{"Font", std::string("Arial")}, {"PointSize", 12}},
       500,
       500,
       false,
       {true, "Arial", 12, 400, false},
       {true, "Arial", 12, 400, false}},
      {"RAW10", true, {{"Font", std::string("RAW10")}, {"PointSize", 17}}, 500, 500, false, kDeviceFont, kCourierNew10},
      {"bold italic",
       true,
       {{"FontWeight", 700}, {"FontItalic", 1}},
       500,
       500,
       false,
       {true, "Courier New", 10, 700, true},
       {true, "Courier New", 10, 700, true}},
      {"italic's high bytes only", true, {{"FontItalic", 0x100}}, 500, 500, false, kCourierNew10, kCourierNew10},
      {"margins",
       true,
       {{"MarginOffset", 75}, {"PointSizeOffset", 120}, {"UsePhysicalMargins", 1}},
       750,
       1200,
       true,
       kCourierNew10,
       kCourierNew10},
      {"a font name too long", true, {{"Font", std::string(60, 'A')}}, 500, 500, false, kCourierNew10, kCourierNew10},
      {"a font name of the longest length",
       true,
       {{"Font", std::string(50, 'A')}},
       500,
       500,
       false,
       {true, std::string(50, 'A'), 10, 400, false},
       {true, std::string(50, 'A'), 10, 400, false}},
      {"a margin as text of a number's size",
       true,
       {{"MarginOffset", std::string("750")}},
       500,
       500,
       false,
       kCourierNew10,
       kCourierNew10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is rebuilt for each case, so no value of the case before can reach this one.
    printtest::writePrinterSettings(c.values, c.keyExists);
    const PrinterSettings settings = readPrinterSettings();
    EXPECT_EQ(settings.leftMargin(), c.left);
    EXPECT_EQ(settings.topMargin(), c.top);
    EXPECT_EQ(settings.usePhysicalMargins != 0, c.physicalMargins);
    EXPECT_EQ(fontOf(reportFont(settings, false, 60)), c.printed);
    EXPECT_EQ(fontOf(reportFont(settings, true, 60)), c.previewed);
  }
}

// A page length of 0 outweighs the registry: Arial is set, yet the device's font is expected. This
// holds in preview too, where RAW10 would still have given Courier New.
TEST(PrinterSettings, ALayoutWithoutPageLengthPrintsWithTheDevicesFont) {
  printtest::writePrinterSettings({{"Font", std::string("Arial")}});
  const PrinterSettings settings = readPrinterSettings();
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview);
    EXPECT_EQ(fontOf(reportFont(settings, preview, 0)), kDeviceFont);
  }
}

}  // namespace
