// The tab control with jexDialog pages in a dialog: pages added from their runtime class, laid over the tab
// control's display area and shown one at a time, selected by index, by name and by the user's click on a
// tab, hidden by name, the tab texts, the full table, and the pages acting on the dialog that holds them.
#include "brimla/dialog/ctrltab.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "brimla/dialog/jexdialog.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/testinput.h"
#include "platform/win/toolbar.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

namespace input = platform::testinput;

constexpr UINT kOwnerTemplate = 730;
constexpr UINT kPageTemplate = 731;
constexpr int kTabs = 1201;
constexpr int kPageLabel = 1202;

// The tab control clips its siblings, so its own painting never covers the pages laid over it.
constexpr platform::DialogControl kOwnerControls[] = {
    platform::control("", kTabs, WC_TABCONTROL, WS_TABSTOP | WS_CLIPSIBLINGS, {7, 7, 180, 90}),
    platform::defPushButton("OK", IDOK, {137, 102, 50, 14}, WS_TABSTOP),
};

constexpr platform::DialogControl kPageControls[] = {
    platform::lText("Page", kPageLabel, {4, 4, 60, 8}),
};

constexpr platform::DialogTemplate kTemplates[] = {
    {.id = kOwnerTemplate,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .cx = 195,
     .cy = 122,
     .caption = "Employee",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kOwnerControls},
    {.id = kPageTemplate,
     .style = WS_CHILD | DS_CONTROL,
     .cx = 170,
     .cy = 70,
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kPageControls},
};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

}  // namespace

// The page classes, creatable by their runtime class (outside the unnamed namespace, so their class
// records are used).
namespace tabtest {

class TestPage : public jexDialog {
  DECLARE_DYNCREATE(TestPage)

 public:
  TestPage() : jexDialog(kPageTemplate, nullptr) {}
};

IMPLEMENT_DYNCREATE(TestPage, jexDialog)

// Creatable, but not a dialog page.
class NotAPage : public CObject {
  DECLARE_DYNCREATE(NotAPage)
};

IMPLEMENT_DYNCREATE(NotAPage, CObject)

}  // namespace tabtest

namespace {

using tabtest::NotAPage;
using tabtest::TestPage;

// The dialog holding the tab control; it selects the page of the tab the user picks, and owns the pages.
class OwnerDialog : public jexDialog {
 public:
  OwnerDialog() : jexDialog(kOwnerTemplate, nullptr) {}
  ~OwnerDialog() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }

  bool make() {
    if (!Create(kOwnerTemplate)) return false;
    ShowWindow(SW_SHOW);
    return true;
  }
  // AddPage, keeping the page for deletion; null when refused.
  jexDialog* add(const char* name, CRuntimeClass* pageClass = RUNTIME_CLASS(TestPage)) {
    jexDialog* created = this;  // must be overwritten
    const BOOL added = tabs.AddPage(pageClass, kPageTemplate, name, this, &created);
    if (created != nullptr) pages.emplace_back(created);
    EXPECT_EQ(added != FALSE, created != nullptr) << name;
    return created;
  }

  CtrlTab tabs;
  std::vector<std::unique_ptr<jexDialog>> pages;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabs, tabs);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kTabs && header->code == TCN_SELCHANGE) tabs.SelectPage(tabs.GetCurSel());
    return jexDialog::OnNotify(wParam, lParam, result);
  }
};

// Which pages are visible and enabled, as "VE" per page: V or - , E or -.
std::string pageStates(const OwnerDialog& owner) {
  std::string states;
  for (const auto& page : owner.pages) {
    if (!states.empty()) states += ' ';
    states += page->IsWindowVisible() ? 'V' : '-';
    states += page->IsWindowEnabled() ? 'E' : '-';
  }
  return states;
}

int childWindowCount(HWND parent) {
  int count = 0;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) ++count;
  return count;
}

constexpr const char* kThreeNames[] = {"General", "Names", "Totals"};

class CtrlTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTestClock(7'000'000);
    ASSERT_TRUE(owner.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override { platform::useRealClock(); }
  void addThree() {
    for (const char* name : kThreeNames) ASSERT_NE(owner.add(name), nullptr);
    ASSERT_TRUE(input::waitUntilIdle());
  }

  dialogtest::LauncherResources resources{&kResources};
  OwnerDialog owner;
};

TEST_F(CtrlTabTest, AddedPagesAreHostedLaidOverTheDisplayAreaAndTheNewestIsShown) {
  addThree();
  EXPECT_EQ(owner.tabs.pageCount, 3);
  EXPECT_EQ(owner.tabs.GetItemCount(), 3);
  EXPECT_EQ(owner.tabs.GetCurSel(), 2);
  EXPECT_EQ(pageStates(owner), "-- -- VE");

  CRect area;
  owner.tabs.GetClientRect(&area);
  owner.tabs.AdjustRect(FALSE, &area);
  owner.tabs.ClientToScreen(&area);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kThreeNames[i]);
    jexDialog* page = owner.pages[static_cast<std::size_t>(i)].get();
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(TestPage)));
    EXPECT_EQ(page->hostedInTab, 1);
    EXPECT_EQ(page->GetParent(), &owner);
    EXPECT_EQ(owner.tabs.pages[i].page, page);
    EXPECT_EQ(owner.tabs.pages[i].name, kThreeNames[i]) << "the table keeps the caller's name";
    CRect placed;
    page->GetWindowRect(&placed);
    EXPECT_EQ(placed, area);
    TCITEM item{};
    item.mask = TCIF_IMAGE | TCIF_PARAM;
    ASSERT_TRUE(owner.tabs.GetItem(i, &item));
    EXPECT_EQ(item.iImage, i);
    EXPECT_EQ(item.lParam, i);
  }
  // The page shows on top of the tab control's frame.
  dialogtest::WindowImage image(owner.m_hWnd);
  const RECT label = dialogtest::rectInTopLevel(owner.pages[2]->GetDlgItem(kPageLabel)->m_hWnd);
  const RECT ink = image.boxOf(label, &dialogtest::isDark);
  EXPECT_FALSE(IsRectEmpty(&ink));
}

TEST_F(CtrlTabTest, SelectingShowsAndEnablesOnlyThatPage) {
  addThree();
  enum class By { index, name, hide, click };
  const struct Step {
    const char* what;
    By by;
    int index;
    const char* name;
    const char* states;
    int selected;
  } steps[] = {
      {"the first by index", By::index, 0, nullptr, "VE -- --", 0},
      {"the last by index", By::index, 2, nullptr, "-- -- VE", 2},
      {"an index past the pages", By::index, 3, nullptr, "-- -- VE", 2},
      {"a negative index", By::index, -1, nullptr, "-- -- VE", 2},
      {"by name", By::name, 0, "Names", "-- VE --", 1},
      {"a name no page has", By::name, 0, "Deductions", "-- VE --", 1},
      {"hiding another page", By::hide, 0, "Totals", "-- VE --", 1},
      {"hiding the shown page", By::hide, 0, "Names", "-- -- --", 1},
      {"the user's click on the first tab", By::click, 0, nullptr, "VE -- --", 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.by) {
      case By::index:
        owner.tabs.SelectPage(s.index);
        break;
      case By::name:
        owner.tabs.SelectPageByName(s.name);
        break;
      case By::hide:
        owner.tabs.hidePageByName(s.name);
        break;
      case By::click: {
        CRect tab;
        ASSERT_TRUE(owner.tabs.GetItemRect(s.index, &tab));
        owner.tabs.ClientToScreen(&tab);
        platform::advanceTestClock(2000);
        input::click(tab.CenterPoint());
        break;
      }
    }
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_EQ(pageStates(owner), s.states);
    EXPECT_EQ(owner.tabs.GetCurSel(), s.selected);
  }
}

TEST_F(CtrlTabTest, HidingByNameHidesEveryPageOfThatName) {
  for (const char* name : {"Names", "Totals", "Names"}) ASSERT_NE(owner.add(name), nullptr);
  owner.tabs.SelectPage(0);
  owner.tabs.hidePageByName("Names");
  EXPECT_EQ(pageStates(owner), "-- -- --");
  owner.tabs.SelectPageByName("Names");
  EXPECT_EQ(pageStates(owner), "VE -- --") << "the first page of the name";
}

TEST_F(CtrlTabTest, TabTexts) {
  const std::string fifty(50, 'x');
  const std::string fortyNine(49, 'x');
  ASSERT_NE(owner.add("General"), nullptr);
  ASSERT_NE(owner.add(fifty.c_str()), nullptr);
  const struct Case {
    int index;
    const char* text;
    bool equal;
  } cases[] = {
      {0, "General", true},         {0, "general", false}, {0, "Gen", false}, {0, "", false},
      {1, fortyNine.c_str(), true},                  // read to 49 characters
      {1, fifty.c_str(), false},    {2, "", false},  // no such tab
      {-1, "General", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(owner.tabs.isTabText(c.index, c.text), c.equal) << c.index << " \"" << c.text << '"';
  }
}

TEST_F(CtrlTabTest, APageBeyondTheTableIsRefusedAndNothingIsMade) {
  std::array<std::string, CtrlTab::maxPages + 1> names;
  for (int i = 0; i < CtrlTab::maxPages; ++i) {
    names[static_cast<std::size_t>(i)] = "Page " + std::to_string(i + 1);
    ASSERT_NE(owner.add(names[static_cast<std::size_t>(i)].c_str()), nullptr) << i;
  }
  const int childrenBefore = childWindowCount(owner.m_hWnd);
  names.back() = "Page 31";
  EXPECT_EQ(owner.add(names.back().c_str()), nullptr);
  TestPage spare;
  ASSERT_TRUE(spare.Create(kPageTemplate, &owner));
  EXPECT_FALSE(owner.tabs.insertPage("Spare", &owner, &spare));
  spare.DestroyWindow();

  EXPECT_EQ(owner.tabs.pageCount, CtrlTab::maxPages);
  EXPECT_EQ(owner.tabs.GetItemCount(), CtrlTab::maxPages);
  EXPECT_EQ(owner.pages.size(), static_cast<std::size_t>(CtrlTab::maxPages));
  EXPECT_EQ(childWindowCount(owner.m_hWnd), childrenBefore) << "no window for the refused page";
  EXPECT_EQ(owner.tabs.pages[CtrlTab::maxPages - 1].page, owner.pages.back().get());
  owner.tabs.SelectPageByName("Page 30");
  EXPECT_EQ(owner.tabs.GetCurSel(), CtrlTab::maxPages - 1);
  EXPECT_TRUE(owner.pages.back()->IsWindowVisible());
}

TEST_F(CtrlTabTest, AClassThatIsNotADialogPageIsRefused) {
  EXPECT_EQ(owner.add("Odd", RUNTIME_CLASS(NotAPage)), nullptr);
  EXPECT_EQ(owner.add("Plain", RUNTIME_CLASS(CObject)), nullptr);
  EXPECT_EQ(owner.tabs.pageCount, 0);
  EXPECT_EQ(owner.tabs.GetItemCount(), 0);
}

TEST_F(CtrlTabTest, APageActsOnTheDialogThatHoldsTheTabControl) {
  addThree();
  jexDialog* page = owner.pages[1].get();
  EXPECT_EQ(page->getTopDialog(), &owner);
  page->createToolbar();
  EXPECT_EQ(page->toolbarPresent, 0);
  EXPECT_EQ(page->GetDlgItem(AFX_IDW_TOOLBAR), nullptr) << "no toolbar of its own";

  page->SendMessage(WM_PROCESS_ENABLE, 0);
  EXPECT_FALSE(owner.IsWindowEnabled());
  page->SendMessage(WM_PROCESS_ENABLE, 1);
  EXPECT_TRUE(owner.IsWindowEnabled());

  owner.createToolbar();
  ASSERT_EQ(owner.toolbarPresent, 1);
  page->hideToolbar();
  EXPECT_EQ(owner.toolbarPresent, 0);
  page->showToolbar();
  EXPECT_EQ(owner.toolbarPresent, 1);
}

}  // namespace
