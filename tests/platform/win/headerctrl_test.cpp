// The header row's geometry over a scrolled owner: which title and which divider a point reaches.
#include "platform/win/headerctrl.h"

#include <gtest/gtest.h>

namespace {

using platform::controls::HeaderColumn;
using platform::controls::HeaderRow;

// An owner scrolled 10 pixels to the left, with a row 20 pixels high.
class ScrolledOwner final : public platform::controls::HeaderOwner {
 public:
  HWND ownerWindow() const override { return nullptr; }
  int headerOrigin() const override { return -10; }
  int headerHeight() const override { return 20; }
  HIMAGELIST ownerImages() const override { return nullptr; }
  void columnResized(int, int) override {}
};

TEST(HeaderRow, TitlesAndDividersAreFoundFromTheScrolledOrigin) {
  ScrolledOwner owner;
  HeaderRow row(owner);
  row.columns = {HeaderColumn{"Name", 50}, HeaderColumn{"Amount", 30}, HeaderColumn{"Empty", 0}};
  // Titles span [-10, 40), [40, 70) and the empty one [70, 70); dividers at 40, 70 and 70.
  struct Case {
    const char* name;
    int x;
    int column;
    int divider;
  };
  const Case cases[] = {
      {"left of the first divider's grip", 36, 0, -1},
      {"at the grip's left edge", 37, 0, 0},
      {"on the first divider", 40, 1, 0},
      {"at the grip's right edge", 43, 1, 0},
      {"past the grip", 44, 1, -1},
      {"the last dividers share a place: the later wins", 70, -1, 2},
      {"beyond every title", 80, -1, -1},
      {"the first title's left edge, scrolled", -10, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(row.columnAt(c.x), c.column);
    EXPECT_EQ(row.dividerAt(c.x), c.divider);
  }
  EXPECT_EQ(row.totalWidth(), 80);
  const RECT second = row.titleRect(1);
  EXPECT_EQ(second.left, 40);
  EXPECT_EQ(second.right, 70);
  EXPECT_EQ(second.bottom, 20);
  EXPECT_FALSE(row.validColumn(3));
}

}  // namespace
