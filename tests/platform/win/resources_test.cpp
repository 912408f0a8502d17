// The resource chain: the launcher's table first and the modules' after it in load order, lookups by id,
// "#id" and name, a module's unload taking its resources and window classes away (and a load bringing
// them back), controls made with the instance of the module holding the template, strings, bitmaps and
// menus.
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/cstring.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/core/lasterror.h"
#include "platform/gdi/cdc.h"
#include "tests/platform/win/dialogtesting.h"

using namespace dialogtest;

namespace {

// Two stand-in modules; their handles only need to be distinct.
HMODULE const kPayrollModule = reinterpret_cast<HMODULE>(0x7E510000);
HMODULE const kReportModule = reinterpret_cast<HMODULE>(0x7E520000);

const platform::DialogControl kOkOnly[] = {platform::defPushButton("OK", IDOK, {4, 4, 40, 14})};
// The class of control 300 is registered for the payroll module alone, and only in the unload
// test, so a dialog with these controls can be made only there and only from that module's own
// table.
const platform::DialogControl kModuleControls[] = {
    platform::defPushButton("OK", IDOK, {4, 4, 40, 14}),
    platform::control("", 300, "PayrollOnly", WS_TABSTOP, {4, 20, 40, 14}),
};

// Entries with id 0 are reached by name. Id 100 is repeated in the payroll table and "Shared" in
// the report table, so a lookup that took the wrong order would return the other module's caption.
const platform::DialogTemplate kLauncherDialogs[] = {
    {.id = 100, .cx = 80, .cy = 40, .caption = "launcher 100", .controls = kOkOnly},
    {.id = 0, .name = "Shared", .cx = 80, .cy = 40, .caption = "launcher shared", .controls = kOkOnly},
    // The module's dialog copied into the launcher: its controls cannot find the module's class.
    {.id = 201, .cx = 80, .cy = 40, .caption = "copy", .controls = kModuleControls},
};
const platform::StringResource kLauncherStrings[] = {{1, "Halvertone payroll"}};
const platform::ResourceTable kLauncher{.dialogs = kLauncherDialogs, .strings = kLauncherStrings};

const platform::DialogTemplate kPayrollDialogs[] = {
    {.id = 100, .cx = 80, .cy = 40, .caption = "payroll 100", .controls = kOkOnly},
    {.id = 200, .cx = 80, .cy = 40, .caption = "payroll 200", .controls = kModuleControls},
};
// Id 1 also exists in the launcher, so the chain hides this copy and only a direct request to the
// payroll module reaches it. Id 2 exists only here.
const platform::StringResource kPayrollStrings[] = {{1, "hidden by the launcher's"}, {2, "W-2 Wage and Tax Statement"}};
const platform::MenuItemTemplate kFileItems[] = {
    {.flags = MF_STRING, .id = 501, .text = "&Print..."},
    {.flags = MF_SEPARATOR},
    {.flags = MF_STRING | MF_GRAYED, .id = 502, .text = "E&xit"},
};
// The bar's one popup refers to its items as a nested list, so kFileItems has to be defined first.
const platform::MenuItemTemplate kMenuBar[] = {{.flags = MF_POPUP, .text = "&File", .items = kFileItems}};
const platform::MenuTemplate kPayrollMenus[] = {{.id = 600, .items = kMenuBar}};
const platform::ResourceTable kPayroll{.dialogs = kPayrollDialogs, .menus = kPayrollMenus, .strings = kPayrollStrings};

const platform::DialogTemplate kReportDialogs[] = {
    {.id = 0, .name = "PAGE", .cx = 80, .cy = 40, .caption = "report page", .controls = kOkOnly},
    {.id = 0, .name = "Shared", .cx = 80, .cy = 40, .caption = "report shared", .controls = kOkOnly},
};
const platform::ResourceTable kReport{.dialogs = kReportDialogs};

// Answers "(none)" for a missing template, so a failed lookup shows up as a caption mismatch and
// not as a null dereference. The module pointer is optional and is passed straight on.
std::string captionOf(LPCSTR nameOrId, HMODULE* module = nullptr) {
  const platform::DialogTemplate* found = platform::findDialogTemplate(nameOrId, module);
  return found != nullptr ? found->caption : "(none)";
}

LRESULT plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// Each test starts with the chain launcher, payroll, report. A test may unload the payroll module
// and leave it so; TearDown then terminates it a second time.
class ResourceChain : public testing::Test {
 protected:
  // The tables are set before the init calls, because those receive only the module structure and
  // the handle.
  void SetUp() override {
    payroll.pResources = &kPayroll;
    report.pResources = &kReport;
    // The modules load before the launcher registers: its table still goes first.
    ASSERT_TRUE(AfxInitExtensionModule(payroll, kPayrollModule));
    ASSERT_TRUE(AfxInitExtensionModule(report, kReportModule));
    ASSERT_TRUE(platform::addResourceModule(launcher, &kLauncher, platform::ResourcePlace::launcher));
  }
  void TearDown() override {
    AfxTermExtensionModule(payroll);
    AfxTermExtensionModule(report);
    platform::removeResourceModule(launcher);
  }
  // Exists for its address alone: it lies in the test program, so moduleOfAddress turns it into
  // the program's handle, which serves as the launcher.
  static void anchor() {}
  HMODULE launcher = platform::moduleOfAddress(reinterpret_cast<const void*>(&anchor));
  AFX_EXTENSION_MODULE payroll;
  AFX_EXTENSION_MODULE report;
};

TEST_F(ResourceChain, LooksInTheLauncherFirstThenTheModulesInLoadOrder) {
  EXPECT_EQ(platform::resourceModules(), (std::vector<HMODULE>{launcher, kPayrollModule, kReportModule}));
  struct Case {
    LPCSTR name;
    const char* caption;
    HMODULE module;
  };
  // Id 100 is in two tables and the launcher's wins. "#200" means the same as the number 200, and
  // "page" finds "PAGE" because names are compared without regard to case.
  const Case cases[] = {
      {MAKEINTRESOURCE(100), "launcher 100", launcher},
      {MAKEINTRESOURCE(200), "payroll 200", kPayrollModule},
      {"#200", "payroll 200", kPayrollModule},
      {"page", "report page", kReportModule},
      {"SHARED", "launcher shared", launcher},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    HMODULE module = nullptr;
    EXPECT_EQ(captionOf(c.name, &module), c.caption);
    EXPECT_EQ(module, c.module);
  }
  EXPECT_EQ(captionOf(MAKEINTRESOURCE(999)), "(none)");
  // What follows the # is not a number, and no dialog has this text as its name.
  EXPECT_EQ(captionOf("#x200"), "(none)");
  // The lookup in one module ignores the chain: "Shared" gives the report's own copy although the
  // launcher's comes first, and id 100 is not found although two other modules have it.
  EXPECT_EQ(platform::findDialogTemplateIn(kReportModule, "Shared")->caption, std::string("report shared"));
  EXPECT_EQ(platform::findDialogTemplateIn(kReportModule, MAKEINTRESOURCE(100)), nullptr);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(200), RT_DIALOG), kPayrollModule);
  EXPECT_EQ(AfxGetInstanceHandle(), launcher);
  // A module is in the chain once.
  EXPECT_FALSE(platform::addResourceModule(kReportModule, &kReport));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // AfxSetResourceHandle puts a module first.
  AfxSetResourceHandle(kReportModule);
  EXPECT_EQ(captionOf("Shared"), "report shared");
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(captionOf("Shared"), "launcher shared");
}

TEST_F(ResourceChain, AModulesUnloadTakesItsTemplatesAndClassesAndALoadBringsThemBack) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &plainProcedure;
  // The instance ties the class to the payroll module: controls made with another module's
  // instance do not find it, and the module's unload removes it.
  wc.hInstance = kPayrollModule;
  wc.lpszClassName = "PayrollOnly";
  ASSERT_NE(RegisterClass(&wc), 0);
  // The controls are made with the instance of the module that holds the template.
  CDialog fromModule;
  // Template 200 is found in the payroll table, so its controls are made with that module's
  // instance. Item 300 exists only if its class was found.
  ASSERT_TRUE(fromModule.Create(200));
  EXPECT_NE(fromModule.GetDlgItem(300), nullptr);
  fromModule.DestroyWindow();
  CDialog copied;
  // Template 201 has the same controls but sits in the launcher's table, so the class is looked up
  // for the launcher. One control that cannot be made fails the whole dialog.
  EXPECT_FALSE(copied.Create(201));

  AfxTermExtensionModule(payroll);
  EXPECT_FALSE(payroll.bInitialized);
  EXPECT_EQ(captionOf(MAKEINTRESOURCE(200)), "(none)");
  EXPECT_EQ(captionOf(MAKEINTRESOURCE(100)), "launcher 100");
  WNDCLASS info{};
  // Nothing here unregisters the class; the unload did. The system's "Button" class stays, so only
  // the module's own classes go.
  EXPECT_FALSE(GetClassInfo(kPayrollModule, "PayrollOnly", &info));
  EXPECT_TRUE(GetClassInfo(nullptr, "Button", &info));
  CDialog gone;
  EXPECT_FALSE(gone.Create(200));
  // A modal dialog without a template answers -1 at once and does not enter its loop.
  EXPECT_EQ(CDialog(200u).DoModal(), -1);
  CString text;
  EXPECT_FALSE(text.LoadString(2));

  ASSERT_TRUE(AfxInitExtensionModule(payroll, kPayrollModule));
  EXPECT_EQ(platform::resourceModules().back(), kPayrollModule);  // now after the report module
  // The new place at the end matters only for ids held by several modules; no other table has 200.
  EXPECT_EQ(captionOf(MAKEINTRESOURCE(200)), "payroll 200");
  EXPECT_TRUE(text.LoadString(2));
}

TEST_F(ResourceChain, StringsLoadThroughTheChainIntoCStringAndBoundedBuffers) {
  CString text;
  EXPECT_TRUE(text.LoadString(1));
  EXPECT_EQ(text, CString("Halvertone payroll"));
  EXPECT_TRUE(text.LoadString(2));
  EXPECT_EQ(text, CString("W-2 Wage and Tax Statement"));
  // A failed load empties the string. Text left from the load of id 2 would otherwise pass for the
  // result.
  EXPECT_FALSE(text.LoadString(3));
  EXPECT_TRUE(text.IsEmpty());
  char buffer[8];
  // Eight bytes hold seven characters and the terminator. The 26 characters of string 2 are cut to
  // "W-2 Wag", and the count returned leaves the terminator out.
  EXPECT_EQ(LoadString(nullptr, 2, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "W-2 Wag");
  // Naming a module goes round the chain and reaches the payroll's string 1, which the launcher's
  // hides elsewhere.
  EXPECT_EQ(LoadString(kPayrollModule, 1, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "hidden ");
  // The report module has no strings: the answer is 0 and the buffer is set to empty, so "hidden "
  // from the call before does not remain.
  EXPECT_EQ(LoadString(kReportModule, 1, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

// A 2 x 2 packed DIB (header and rows, no file header), 32 bits, top-down: the resource form of bitmaps.
struct PackedDib {
  // The negative height means the first row in memory is the top one. The pixels must follow the
  // header directly, here 40 bytes and then 16.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t rows[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};  // red, green / blue, white
};

TEST_F(ResourceChain, BitmapsLoadThroughTheChainByIdOrNameAndOnlyFromTheModuleAsked) {
  // Static, because the registered table refers to this data by address for as long as the module
  // is loaded.
  static const PackedDib dib;
  static const platform::BitmapResource bitmaps[] = {
      {.id = 219, .name = nullptr, .data = &dib, .size = sizeof dib},
      {.id = 0, .name = "Toolbar", .data = &dib, .size = sizeof dib},
  };
  static const platform::ResourceTable table{.bitmaps = bitmaps};
  AFX_EXTENSION_MODULE pictures;
  pictures.pResources = &table;
  HMODULE module = reinterpret_cast<HMODULE>(0x7E530000);
  // TearDown knows only the payroll and report modules, so this test unloads its own one at the
  // end.
  ASSERT_TRUE(AfxInitExtensionModule(pictures, module));
  CBitmap byId;
  ASSERT_TRUE(byId.LoadBitmap(219));
  BITMAP info{};
  byId.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 2);
  // The header's -2 gives only the row order; the bitmap reports a positive height.
  EXPECT_EQ(info.bmHeight, 2);
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  CBitmap* previous = memory.SelectObject(&byId);
  // The DIB keeps red in the high byte (0x00FF0000) while a COLORREF keeps it in the low one, so
  // this checks the swap as well. Read bottom-up, this pixel would be blue.
  EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(memory.GetPixel(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(memory.GetPixel(0, 1), RGB(0, 0, 255));
  // GDI does not delete a bitmap that is selected into a device context, so the old one goes back
  // first.
  memory.SelectObject(previous);
  CBitmap byName;
  EXPECT_TRUE(byName.LoadBitmap("toolbar"));
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(220));
  EXPECT_EQ(missing.m_hObject, nullptr);
  // The plain function hands the handle to the caller, who has to delete it; a CBitmap deletes its
  // own.
  HBITMAP fromModule = LoadBitmap(module, MAKEINTRESOURCE(219));
  EXPECT_NE(fromModule, nullptr);
  DeleteObject(fromModule);
  // The payroll module has no bitmaps, and a request to a named module does not go on to the
  // others in the chain.
  EXPECT_EQ(LoadBitmap(kPayrollModule, MAKEINTRESOURCE(219)), nullptr);
  AfxTermExtensionModule(pictures);
  CBitmap afterUnload;
  EXPECT_FALSE(afterUnload.LoadBitmap(219));
}

TEST_F(ResourceChain, MenusAreFoundAsDataWithTheirPopups) {
  HMODULE module = nullptr;
  const platform::MenuTemplate* menu = platform::findMenuTemplate(MAKEINTRESOURCE(600), &module);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(module, kPayrollModule);
  // The sizes are asserted before the indexing below, so a missing item ends the test and is not
  // read out of range.
  ASSERT_EQ(menu->items.size(), 1u);
  EXPECT_EQ(menu->items[0].flags, static_cast<UINT>(MF_POPUP));
  ASSERT_EQ(menu->items[0].items.size(), 3u);
  EXPECT_EQ(menu->items[0].items[0].id, 501u);
  EXPECT_EQ(menu->items[0].items[1].flags, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_STREQ(menu->items[0].items[2].text, "E&xit");
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(600), RT_MENU), kPayrollModule);
  EXPECT_EQ(platform::findMenuTemplate(MAKEINTRESOURCE(601)), nullptr);
}

TEST_F(ResourceChain, FindLoadAndLockResourceAnswerTheResourceItselfWhileItsModuleStays) {
  HRSRC dialog = FindResource(nullptr, MAKEINTRESOURCE(200), RT_DIALOG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(FindResource(nullptr, "#200", RT_DIALOG), dialog);  // one handle per resource
  // The locked pointer is the entry in the module's own table, not a copy.
  EXPECT_EQ(LockResource(LoadResource(kPayrollModule, dialog)), &kPayrollDialogs[1]);
  // The size is that of the template structure alone; the controls it refers to are not counted.
  EXPECT_EQ(SizeofResource(kPayrollModule, dialog), sizeof(platform::DialogTemplate));
  HRSRC menu = FindResource(kPayrollModule, MAKEINTRESOURCE(600), RT_MENU);
  EXPECT_EQ(LockResource(LoadResource(kPayrollModule, menu)), &kPayrollMenus[0]);
  EXPECT_EQ(FindResource(kReportModule, MAKEINTRESOURCE(200), RT_DIALOG), nullptr);
  // The launcher does have string 1, but strings are not offered through FindResource, so the
  // error names the type and not the id.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(1), RT_STRING), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // FreeResource answers FALSE for success.
  EXPECT_FALSE(FreeResource(LoadResource(kPayrollModule, dialog)));
  AfxTermExtensionModule(payroll);
  // A handle kept past the unload answers null and size 0, so callers have to find the resource
  // again after a reload.
  EXPECT_EQ(LoadResource(kPayrollModule, dialog), nullptr);
  EXPECT_EQ(SizeofResource(kPayrollModule, dialog), 0u);
}

// Runs without the fixture, so that no launcher is registered.
TEST(ModuleHandles, AreTheLoadAddressesOfTheLibraryAndTheProgramHoldingAnAddress) {
  // Static storage lies in the program's image; a local variable would be on the stack, which
  // belongs to no module.
  static int inTheProgram = 0;
  HMODULE program = platform::moduleOfAddress(&inTheProgram);
  // This function must come from a shared library: linked into the test program, it would give the
  // program's handle and the comparison below would fail.
  HMODULE library = platform::moduleOfAddress(reinterpret_cast<const void*>(&platform::addResourceModule));
  EXPECT_NE(program, nullptr);
  EXPECT_NE(library, nullptr);
  EXPECT_NE(program, library);
  EXPECT_EQ(platform::moduleOfAddress(reinterpret_cast<const void*>(&captionOf)), program);
  // Without a launcher in the chain the instance handle is the program's.
  EXPECT_EQ(AfxGetInstanceHandle(), program);
  EXPECT_EQ(platform::moduleOfAddress(nullptr), nullptr);
  EXPECT_FALSE(platform::removeResourceModule(program));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
