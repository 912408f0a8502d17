/*
 * Plays the launcher's part for a test, on a single thread. Construction attaches the thread,
 * makes the main window, writes the suite and logs in through the real dialog, which leaves a
 * login record for later. After that load has to come before start, because start calls through
 * the pointers load found. The module's windows are found by a control they hold, among the
 * calling thread's windows, and progress depends on the test dispatching messages through pump or
 * pumpUntil. Destruction goes the other way: module, library, window, thread.
 */
#include "tests/EW06/modulehost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "EW06/ew06resources.h"
#include "brimla/ranges/jexlogin.h"
#include "platform/core/thread.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/usersfile.h"

namespace ew06test {

BEGIN_MESSAGE_MAP(LauncherWindow, CWnd)
ON_MESSAGE(0x807D, OnModuleClosed)
END_MESSAGE_MAP()

LRESULT LauncherWindow::OnModuleClosed(WPARAM prefix, LPARAM number) {
  // The text is copied at once because the pointer may lead into the library, which can be
  // unloaded before a test looks. The entry is stored before whenClosed runs, so the callback
  // already sees it.
  closed.push_back({reinterpret_cast<const char*>(prefix), reinterpret_cast<const void*>(prefix), number});
  if (whenClosed) whenClosed();
  return 0;
}

namespace {

constexpr const char* kLoginCaption = "HVT-Jexmoor Login";
constexpr int kLoginNameEdit = 1002;
constexpr int kLoginPasswordEdit = 1007;
constexpr int kWaitTextControl = 1136;

// The first top-level window of the calling thread that holds the control.
HWND threadWindowWith(int control) {
  // The callback is a plain function pointer and can't capture, so the wanted id goes in and the
  // window comes out through this struct. Returning FALSE stops at the first match; found stays
  // null without one.
  struct Search {
    int control;
    HWND found = nullptr;
  } search{control};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        if (GetDlgItem(window, s->control) == nullptr) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

// The order matters: the window needs the attached thread, and logIn writes its users file into
// the AFILES folder of the suite. A failed ASSERT in writeSuite returns from that method only, so
// logIn still runs.
ModuleHost::ModuleHost(bool mayRunProgram) {
  platform::attachWinThread(&thread_);
  launcher_.CreateEx(0, AfxRegisterWndClass(0), "Launcher", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr);
  thread_.m_pMainWnd = &launcher_;
  writeSuite();
  logIn(mayRunProgram);
}

ModuleHost::~ModuleHost() {
  // As the launcher ends: the module is stopped before its library goes.
  if (loaded()) {
    exports_.forceKill();
    // The dialog's code lives in the library, so messages are dispatched until the dialog is gone
    // and only then is the library closed.
    pumpUntil([&] { return mainDialog() == nullptr; });
    unload();
  }
  // Not the thread's main window any more when it goes, so that no WM_QUIT is left for a later host.
  thread_.m_pMainWnd = nullptr;
  launcher_.DestroyWindow();
  platform::attachWinThread(nullptr);
}

void ModuleHost::writeSuite() {
  // Found relative to this source file as the compiler was given it, so the source tree must still
  // be there when the test runs.
  const std::filesystem::path suitegen = std::filesystem::path(__FILE__).parent_path() / "../../tools/suitegen";
  const std::pair<std::filesystem::path, std::string> descriptions[] = {
      {suitegen / "demo/demo.sgd", folder_.file("")},
      {suitegen / "payroll/w2forms.sgd", folder_.file("")},
      {suitegen / "messages/framework.sgd", folder_.file("AFILES/")}};
  for (const auto& [description, into] : descriptions) {
    suitegen::Suite suite;
    suite.addDescriptionFile(description);
    // Each diagnostic is reported without stopping, so all of them show before the ASSERT below
    // gives up.
    for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
    ASSERT_TRUE(suite.ok());
    suite.write(into);
  }
  std::filesystem::create_directories(folder_.file("APROGS/"));
  // The environment belongs to the whole process, so each host overwrites the last one's folders.
  // The two variables unset below could otherwise leak in from the shell that runs the tests.
  setenv("AFILES", folder_.file("AFILES/").c_str(), 1);
  setenv("AUSER", folder_.file("AUSER/").c_str(), 1);
  setenv("APROGS", folder_.file("APROGS/").c_str(), 1);
  unsetenv("IN_HOUSE");
  unsetenv("TERMNO");
}

void ModuleHost::logIn(bool mayRunProgram) {
  const std::string afiles = folder_.file("AFILES/");
  writeHostUsers(afiles, mayRunProgram);

  // DoLogin blocks this thread in its modal loop, so the typing has to come from another one. The
  // user is set up first and acts on the dialog with the login caption.
  modaltest::User typist({{modaltest::captioned(kLoginCaption), [](HWND dialog) {
                             modaltest::clickItem(dialog, kLoginNameEdit);
                             modaltest::type(hostUserName);
                             modaltest::clickItem(dialog, kLoginPasswordEdit);
                             modaltest::type(hostPassword);
                             modaltest::press(VK_RETURN);
                           }}});
  JEXLogin dialog(nullptr);
  const int answer = dialog.DoLogin(folder_.file("WINTRM01.LOG").c_str());
  // Joined before the answer is checked, so a failed login doesn't leave the typing thread
  // running.
  typist.join();
  ASSERT_EQ(answer, IDOK);
  // Copied out because the dialog ends with this method, while start later hands over the address
  // of login_.
  login_ = *dialog.getLoginRecord();
}

void ModuleHost::load() {
  // A second load would overwrite the handle and leave a reference that unload could not drop.
  ASSERT_FALSE(loaded());
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  library_ = dlopen(EW06_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library_, nullptr) << dlerror();
  void* found[std::size(exportNames)] = {};
  // Pointers are matched to names by position: found[5] is "kill" and found[6] "forceKill".
  // Reordering exportNames without the casts below would call an export through the wrong
  // signature.
  for (std::size_t i = 0; i < std::size(exportNames); ++i) {
    found[i] = dlsym(library_, exportNames[i]);
    ASSERT_NE(found[i], nullptr) << exportNames[i];
  }
  exports_.getProgramName = reinterpret_cast<const char* (*)()>(found[0]);
  exports_.setSecurity = reinterpret_cast<void (*)(const LoginRecord*)>(found[1]);
  exports_.setInitData = reinterpret_cast<void (*)(const char*)>(found[2]);
  exports_.startDialog = reinterpret_cast<void (*)()>(found[3]);
  exports_.showDialog = reinterpret_cast<void (*)()>(found[4]);
  exports_.kill = reinterpret_cast<std::int16_t (*)()>(found[5]);
  exports_.forceKill = reinterpret_cast<std::int16_t (*)()>(found[6]);
}

bool ModuleHost::unload() {
  if (!loaded()) return false;
  // Waiting messages are delivered while the library's code is still mapped.
  pump();
  const int closed = dlclose(library_);
  library_ = nullptr;
  exports_ = {};
  if (closed != 0) return false;
  // A successful dlclose only drops a reference. RTLD_NOLOAD loads nothing and gives a handle only
  // if the library is still resident; that handle is a new reference, so it is closed again.
  void* again = dlopen(EW06_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (again == nullptr) return true;
  dlclose(again);
  return false;
}

void ModuleHost::start(const char* initBlock, bool handLogin) {
  char name[52] = {};
  // At most 51 characters are copied, so the last byte keeps its zero and the name stays
  // terminated.
  std::strncpy(name, exports_.getProgramName(), sizeof name - 1);
  if (handLogin) exports_.setSecurity(&login_);
  // An empty block counts as none, and setInitData is then not called at all.
  if (initBlock != nullptr && initBlock[0] != 0) exports_.setInitData(initBlock);
  exports_.startDialog();
}

HWND ModuleHost::mainDialog() const { return threadWindowWith(ew06TabControl); }

HWND ModuleHost::waitDialog() const { return threadWindowWith(kWaitTextControl); }

std::string ModuleHost::dialogText(int control) const {
  HWND found = dialogControl(control);
  if (found == nullptr) return "";
  // Longer texts are cut to 511 characters and the terminator.
  char text[512] = {};
  GetWindowText(found, text, sizeof text);
  return text;
}

HWND ModuleHost::dialogControl(int control) const {
  HWND dialog = mainDialog();
  if (dialog == nullptr) return nullptr;
  struct Search {
    int control;
    HWND found = nullptr;
  } search{control};
  // EnumChildWindows also visits children of children, which is how controls on the tab pages are
  // reached. If an id occurs twice, the first one visited wins.
  EnumChildWindows(
      dialog,
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        if (GetDlgCtrlID(window) != s->control) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void writeHostUsers(const std::string& afiles, bool mayRunProgram) {
  suitegen::UsersFile users;
  users.securityCode = suitegen::kSecurityOnCode;
  users.salt = "0123456789abcdef";
  suitegen::User user;
  user.nameValue = suitegen::nameValue(hostUserName);
  // The password value depends on the user name and the salt, so the salt must be set before this
  // line and be the one written to the file.
  user.passwordValue = suitegen::passwordValue(hostPassword, hostUserName, users.salt);
  // The module's session works on the terminal's company of the application table, the demo's 01.
  if (mayRunProgram) {
    // Without these blocks the user can still log in but holds no right to the program.
    for (const char* company : {"00", "01"}) user.block("JXEW", company).grant(6, 1);
  }
  users.users.push_back(user);
  testsupport::writeFile(afiles + "JXSYSTEM.DAT", users.bytes());
}

void dispatchWaiting() {
  MSG message;
  // Runs until the queue is empty, so messages posted by a handler during the loop are dispatched
  // too.
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

bool dispatchUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is tested first, so one that already holds returns true with nothing dispatched.
  // The deadline is looked at only between rounds; a handler that blocks can overrun it.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    dispatchWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ModuleHost::pump() { dispatchWaiting(); }

bool ModuleHost::pumpUntil(const std::function<bool()>& condition) { return dispatchUntil(condition); }

}  // namespace ew06test
