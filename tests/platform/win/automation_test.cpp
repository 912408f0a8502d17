// Automation without a COM runtime: interface ids found through the interface maps (derived first, only
// once automation is enabled), the dispatch maps' chain, counts and DISPIDs with property reads and puts,
// and the reference count, which deletes a released heap object and never an object on the stack.
#include "platform/win/automation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr IID kFirstId{0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
constexpr IID kSecondId{0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBC}};
constexpr IID kMissingId{0x11111112, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};

struct Part {
  int tag = 0;
};

// A base with two properties and two interface parts; a derived class adding a property, hiding one by
// name, and mapping kFirstId to a part of its own.
class Base : public CCmdTarget {
 public:
  explicit Base(bool automation) {
    if (automation) EnableAutomation();
  }
  const AFX_DISPMAP* dispatchMap() const { return GetDispatchMap(); }
  using CCmdTarget::m_xDispatch;

  LONG count = 7;
  CString label = "base";
  Part m_xFirst{1};
  Part m_xSecond{2};

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

BEGIN_DISPATCH_MAP(Base, CCmdTarget)
DISP_PROPERTY(Base, "Count", count, VT_I4)
DISP_PROPERTY(Base, "Label", label, VT_BSTR)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(Base, CCmdTarget)
INTERFACE_PART(Base, kFirstId, First)
INTERFACE_PART(Base, kSecondId, Second)
END_INTERFACE_MAP()

class Derived : public Base {
 public:
  explicit Derived(bool automation) : Base(automation) {}

  BOOL shown = FALSE;
  double scale = 1.5;
  Part m_xOwnFirst{3};

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

BEGIN_DISPATCH_MAP(Derived, Base)
DISP_PROPERTY(Derived, "Shown", shown, VT_BOOL)
DISP_PROPERTY(Derived, "count", scale, VT_R8)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(Derived, Base)
INTERFACE_PART(Derived, kFirstId, OwnFirst)
END_INTERFACE_MAP()

int tagOf(void* part) { return part != nullptr ? static_cast<Part*>(part)->tag : 0; }

TEST(AutomationTest, InterfacesAreFoundThroughTheMapsMostDerivedFirst) {
  Base base(true);
  Derived derived(true);
  struct Case {
    const char* what;
    CCmdTarget& object;
    const IID& iid;
    int tag;
  };
  const Case cases[] = {
      {"the base's own part", base, kFirstId, 1},
      {"the base's second part", base, kSecondId, 2},
      {"an id no map names", base, kMissingId, 0},
      {"the derived entry hides the base's", derived, kFirstId, 3},
      {"a base entry through the chain", derived, kSecondId, 2},
      {"an id no map of the chain names", derived, kMissingId, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tagOf(c.object.GetInterface(c.iid)), c.tag);
  }
  EXPECT_EQ(derived.GetInterface(IID_IDispatch), &derived.m_xDispatch);
}

TEST(AutomationTest, TheDispatchPartIsAnsweredOnlyOnceAutomationIsEnabled) {
  Derived derived(false);
  EXPECT_EQ(derived.GetInterface(IID_IDispatch), nullptr);
  EXPECT_EQ(derived.m_xDispatch.GetIDOfName("Count"), DISPID_UNKNOWN);
  EXPECT_EQ(tagOf(derived.GetInterface(kSecondId)), 2);  // other parts do not depend on it
  derived.EnableAutomation();
  EXPECT_EQ(derived.GetInterface(IID_IDispatch), &derived.m_xDispatch);
  EXPECT_EQ(derived.m_xDispatch.GetIDOfName("Label"), 2);
}

TEST(AutomationTest, DispatchMapsChainWithTheirCountsAndNumberMembersFromTheRoot) {
  Derived derived(true);
  const AFX_DISPMAP* own = derived.dispatchMap();
  ASSERT_NE(own->pfnGetBaseMap, nullptr);
  const AFX_DISPMAP* base = own->pfnGetBaseMap();
  ASSERT_NE(base->pfnGetBaseMap, nullptr);
  const AFX_DISPMAP* root = base->pfnGetBaseMap();
  EXPECT_EQ(root->pfnGetBaseMap, nullptr);
  EXPECT_EQ(std::string(own->lpEntries[0].lpszName), "Shown");
  EXPECT_EQ(std::string(base->lpEntries[1].lpszName), "Label");
  EXPECT_EQ(*own->lpEntryCount, 2u);
  EXPECT_EQ(*base->lpEntryCount, 2u);
  EXPECT_EQ(*root->lpEntryCount, 0u);
  EXPECT_EQ(*own->lpStockPropMask, 0u);

  struct Case {
    const char* name;
    DISPID id;
  };
  // "count" in the derived map hides the base's "Count": names compare without case.
  const Case cases[] = {{"Label", 2}, {"Shown", 3}, {"COUNT", 4}, {"Missing", DISPID_UNKNOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(derived.m_xDispatch.GetIDOfName(c.name), c.id);
  }
}

TEST(AutomationTest, PropertiesAreReadAndPutByDispatchId) {
  Derived derived(true);
  CCmdTarget::XDispatch& dispatch = derived.m_xDispatch;
  platform::ControlValue value;
  ASSERT_TRUE(dispatch.GetProperty(1, value));  // the base's Count, hidden by name only
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.number, 7);

  struct Case {
    const char* what;
    DISPID id;
    platform::ControlValue put;
    BOOL accepted;
  };
  const Case cases[] = {
      {"an integer into a LONG", 1, platform::ControlValue::ofLong(-12), TRUE},
      {"a text into a LONG", 1, platform::ControlValue::ofText("12"), FALSE},
      {"a text into a CString", 2, platform::ControlValue::ofText("renamed"), TRUE},
      {"an integer into a CString", 2, platform::ControlValue::ofLong(3), FALSE},
      {"an integer into a BOOL", 3, platform::ControlValue::ofLong(5), TRUE},
      {"an integer into a double", 4, platform::ControlValue::ofLong(2), TRUE},
      {"an unknown id", 5, platform::ControlValue::ofLong(1), FALSE},
      {"id 0", 0, platform::ControlValue::ofLong(1), FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dispatch.PutProperty(c.id, c.put), c.accepted);
  }
  EXPECT_EQ(derived.count, -12);
  EXPECT_EQ(derived.label.str(), "renamed");
  EXPECT_EQ(derived.shown, TRUE);
  EXPECT_EQ(derived.scale, 2.0);
  ASSERT_TRUE(dispatch.GetProperty(2, value));
  EXPECT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(value.text, "renamed");
  EXPECT_FALSE(dispatch.GetProperty(5, value));
}

// Notes its final release and its destruction.
class Watched : public CCmdTarget {
 public:
  Watched(int& finalReleases, bool& destroyed) : finalReleases_(finalReleases), destroyed_(destroyed) {}
  ~Watched() override { destroyed_ = true; }
  void OnFinalRelease() override {
    ++finalReleases_;
    CCmdTarget::OnFinalRelease();
  }

 private:
  int& finalReleases_;
  bool& destroyed_;
};

TEST(AutomationTest, HoldersReleasingAStackObjectNeverDeleteIt) {
  int finalReleases = 0;
  bool destroyed = false;
  {
    Watched object(finalReleases, destroyed);
    EXPECT_EQ(object.ExternalAddRef(), 2u);
    EXPECT_EQ(object.ExternalAddRef(), 3u);
    EXPECT_EQ(object.ExternalRelease(), 2u);
    EXPECT_EQ(object.ExternalRelease(), 1u);
    EXPECT_EQ(finalReleases, 0);
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);  // by leaving its scope, once
  EXPECT_EQ(finalReleases, 0);
}

TEST(AutomationTest, TheLastReleaseOfAHeapObjectWhoseCreatorLetGoDeletesIt) {
  int finalReleases = 0;
  bool destroyed = false;
  auto* object = new Watched(finalReleases, destroyed);
  object->ExternalAddRef();                // handed to a holder
  EXPECT_EQ(object->ExternalRelease(), 1u);  // the creator lets go
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(object->ExternalRelease(), 0u);  // the holder's was the last
  EXPECT_EQ(finalReleases, 1);
  EXPECT_TRUE(destroyed);
}

}  // namespace
