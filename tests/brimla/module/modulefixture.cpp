#include "tests/brimla/module/modulefixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

#include "brimla/module/modulelibrary.h"
#include "platform/core/registry.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/machine/barcodecontrolcommand.h"

namespace moduletest {

namespace fs = std::filesystem;

namespace {

constexpr char kLoginCaption[] = "HVT-Jexmoor Login";
constexpr int kLoginName = 1002;
constexpr int kBoxText = 1062;
constexpr UINT kModuleClosed = 0x807D;  // the module protocol's WM_MODULE_CLOSED
// The deadline of one pumpUntil call, so a condition that never comes true fails the test instead
// of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

// The order of appending fixes the positions: the three filler popups take 0 to 2, which puts the
// Window menu at 3, where moduleItems looks for it.
HMENU launcherMenu() {
  HMENU bar = CreateMenu();
  for (const char* title : {"&File", "&Edit", "&View"}) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 32700, "&Item");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
  }
  HMENU windows = CreatePopupMenu();
  AppendMenu(windows, MF_STRING, 32791, "&Cascade");
  AppendMenu(windows, MF_STRING, 32792, "&Tile");
  AppendMenu(windows, MF_STRING, tooltipsCommand, "Tool &Tips");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windows), "&Window");
  return bar;
}

// The user who logs in as ANN, or exits.
modaltest::Step loginStep(bool cancel) {
  return {modaltest::captioned(kLoginCaption), [cancel](HWND dialog) {
            if (cancel) {
              modaltest::clickItem(dialog, IDCANCEL);
              return;
            }
            // The typing helpers take no window, so the name field is clicked first to receive the
            // text.
            modaltest::clickItem(dialog, kLoginName);
            modaltest::type("ANN");
            modaltest::press(VK_RETURN);
          }};
}

// The folder macro has to be a string literal, since it is joined to the "/" by literal
// concatenation.
std::string standinPath(const std::string& variant) { return std::string(MODULE_STANDIN_FOLDER "/") + variant + ".so"; }

}  // namespace

std::string numberedFile(const char* prefix, int number) {
  std::string file = prefix;
  file.append(std::to_string(number));
  file.append(".so");
  return file;
}

LauncherWindow::LauncherWindow() {
  CreateEx(0, nullptr, "Launcher", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
  ::SetMenu(m_hWnd, launcherMenu());
}

LauncherWindow::~LauncherWindow() {
  // A test may already have destroyed the window, so the handle is checked first.
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

LRESULT LauncherWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning here keeps WM_CLOSE from the base class, so a close request leaves the window
  // standing.
  if (message == WM_CLOSE) {
    ++closeRequests;
    return 0;
  }
  if (message == WM_APP && onApp) {
    onApp();
    return 0;
  }
  if (message == kModuleClosed) {
    // The code arrives with no length, so a fixed moduleCodeLength bytes are copied; the extra
    // zeroed byte ends the string.
    char code[moduleCodeLength + 1] = {};
    std::memcpy(code, reinterpret_cast<const char*>(wParam), moduleCodeLength);  // before the library goes
    // The lookup uses the low 16 bits, while modulesClosed keeps the full value: an lParam of
    // 65537 is listed as 65537 but looked up as module 1.
    const auto number = static_cast<std::int16_t>(lParam);
    modulesClosed.emplace_back(code, lParam);
    if (const LoadedModule* module = dllManager != nullptr ? dllManager->findModule(code, number) : nullptr) {
      // A copy, so the manager isn't handed a reference into the entry it is about to close.
      const DllRecord record = module->record;
      dropOnClose ? dllManager->dropModule(record) : dllManager->OnDllDone(record);
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void ModuleTest::SetUp() {
  LoginTest::SetUp();
  writeUsersFile(logintest::Security::off);
  std::ostringstream out;
  std::ostringstream errors;
  // A failure here leaves SetUp with window and application_ still null; TearDown runs even then
  // and copes with both.
  ASSERT_EQ(suitegen::barcodeControlCommand({}, out, errors), 0) << errors.str();
  window = new LauncherWindow;
  application_ = std::make_unique<CWinThread>();
  // The unique_ptr owns the thread object, so it must not delete itself as well.
  application_->m_bAutoDelete = FALSE;
  application_->m_pMainWnd = window;
  platform::attachWinThread(application_.get());
  clearShownErrors();
}

void ModuleTest::TearDown() {
  // The manager goes first, while the main window and the attached thread still exist. The thread
  // is detached before it is freed, so the platform keeps no dangling pointer to it.
  manager.reset();
  platform::attachWinThread(nullptr);
  application_.reset();
  delete window;
  LoginTest::TearDown();
}

void ModuleTest::startManager(bool cancel) {
  // The user has to be waiting before the constructor runs, because the login dialog holds this
  // thread until someone answers it.
  modaltest::User user({loginStep(cancel)});
  manager = std::make_unique<DllManager>();
  user.join();
  login = sessionLogin;
}

// Unlike startManager, this leaves the fixture's login record as it was.
void ModuleTest::reinitAs(bool cancel) {
  modaltest::User user({loginStep(cancel)});
  manager->reinit();
  user.join();
}

void ModuleTest::prepare(const std::string& file, const std::string& variant, const std::string& name) {
  const std::string target = programsFolder() + file;
  fs::copy_file(standinPath(variant), target, fs::copy_options::overwrite_existing);
  // With an empty name nothing is written or removed, so a .name file from an earlier prepare of
  // the same copy stays in force.
  if (!name.empty()) testsupport::writeFile(target + ".name", name);
  // This resets the answer, so a test wanting another one calls setKillAnswer after prepare or
  // load. The library reads the file at each kill, so a change also reaches a loaded copy.
  setKillAnswer(file, 0);
}

ModuleHandle ModuleTest::load(const std::string& file, const std::string& variant, const std::string& name) {
  prepare(file, variant, name);
  return loadModuleLibrary(file.c_str());
}

DllRecord ModuleTest::registered(const char* code, std::int16_t number) const {
  const LoadedModule* module = manager->findModule(code, number);
  return module != nullptr ? module->record : DllRecord{};
}

void ModuleTest::setKillAnswer(const std::string& file, int answer) const {
  testsupport::writeFile(programsFolder() + file + ".kill", std::to_string(answer));
}

// The library appends and prepare doesn't clear the file, so the lines of repeated loads add up. A
// copy that was never loaded gives an empty list.
std::vector<std::string> ModuleTest::calls(const std::string& file) const {
  std::vector<std::string> lines;
  std::ifstream in(programsFolder() + file + ".calls");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

DllRecord ModuleTest::start(const std::string& file, const char* code, std::int16_t number, const char* initText) {
  const ModuleHandle handle = loadModuleLibrary(file.c_str());
  DllRecord record;
  startModule(handle, &record, code, number, &login, initText);
  return record;
}

std::vector<Box> ModuleTest::answeringBoxes(const std::function<void()>& action, std::size_t boxes) {
  std::vector<Box> seen;
  std::vector<modaltest::Step> steps;
  for (std::size_t i = 0; i < boxes; ++i) {
    // A box is recognised by its text control, whatever its caption, so an unexpected one is also
    // answered and shows up in the result.
    steps.push_back({[](HWND window) { return ::GetDlgItem(window, kBoxText) != nullptr; },
                     [&seen](HWND box) {
                       char caption[128] = {};
                       ::GetWindowText(box, caption, sizeof caption);
                       seen.push_back({caption, modaltest::itemText(box, kBoxText)});
                       modaltest::clickItem(box, IDOK);
                     }});
  }
  modaltest::User user(std::move(steps));
  action();
  // The steps write to seen through a reference, so it is complete only once the user has
  // finished.
  user.join();
  return seen;
}

std::vector<std::pair<UINT, std::string>> ModuleTest::moduleItems() const {
  std::vector<std::pair<UINT, std::string>> items;
  HMENU windows = GetSubMenu(GetMenu(window->m_hWnd), windowMenuPosition);
  const int count = GetMenuItemCount(windows);
  // Modules' items follow the launcher's own: with three of its own and a count of 5, positions 3
  // and 4 are read.
  for (int position = launcherWindowItems; position < count; ++position) {
    char text[128] = {};
    GetMenuString(windows, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    items.emplace_back(GetMenuItemID(windows, position), text);
  }
  return items;
}

bool ModuleTest::mapped(const std::string& file) const {
  void* handle = dlopen((programsFolder() + file).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  // A successful dlopen with RTLD_NOLOAD still adds a reference; without this dlclose the check
  // itself would keep the library loaded after the manager lets it go.
  dlclose(handle);
  return true;
}

bool ModuleTest::pumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  // The condition is tested before the clock, so one met during the last round still counts, and
  // one already true returns without dispatching anything.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    Sleep(10);
  }
  return true;
}

UINT ModuleTest::menuState(UINT command) const { return GetMenuState(GetMenu(window->m_hWnd), command, MF_BYCOMMAND); }

std::string ModuleTest::logBytes() const {
  const std::string path = systemFolder() + "WINTRM03.LOG";
  // The marker tells a log that was never created from an empty one.
  return fs::exists(path) ? testsupport::readFile(path) : "(none)";
}

void ModuleTest::setUseTooltips(const char* value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Halvertone Software\\WinJex", &key), ERROR_SUCCESS);
  if (value == nullptr) {
    // The result is ignored, so clearing a value that isn't there is harmless.
    RegDeleteValue(key, "UseTooltips");
  } else {
    // The size of a REG_SZ value includes its terminating zero: "1" is stored as 2 bytes.
    RegSetValueEx(key, "UseTooltips", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                  static_cast<DWORD>(std::strlen(value) + 1));
  }
  RegCloseKey(key);
}

}  // namespace moduletest
