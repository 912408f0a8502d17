// The module's test host: what the launcher is to EW06.so, headless. It writes a suite into its folder (the
// demo suite, the framework's messages and the module's print layouts, with a users file of its own), loads
// the library with dlopen(RTLD_NOW | RTLD_LOCAL), finds the seven exports with dlsym, keeps a main window
// (the thread's AfxGetMainWnd) that records every WM_MODULE_CLOSED, and logs a user in to hand the login
// record over with setSecurity. The user holds right 1 of the module's program unless the host is made
// without it. The login is the login dialog's (JEXLogin), run modally while a user types the name and
// password on another thread. The test program is linked with its symbols exported (as the launcher never is), so a
// module that bound its framework to the host's copy would meet it.
//
// One host per test, on the test's thread (the module's window thread). Misuse and failures end the test
// with a gtest failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brimla/data/rights.h"
#include "platform/win/cwnd.h"
#include "tests/support/tempdir.h"

namespace ew06test {

// A WM_MODULE_CLOSED as the main window received it: the prefix text read at once, its address, and the
// number.
struct ModuleClosed {
  std::string prefix;
  const void* prefixAddress = nullptr;
  LPARAM number = 0;
};

// The host's main window. whenClosed, when set, runs as each WM_MODULE_CLOSED arrives.
class LauncherWindow : public CWnd {
 public:
  std::vector<ModuleClosed> closed;
  std::function<void()> whenClosed;

 protected:
  LRESULT OnModuleClosed(WPARAM prefix, LPARAM number);
  DECLARE_MESSAGE_MAP()
};

// The seven exports.
struct ModuleExports {
  const char* (*getProgramName)() = nullptr;
  void (*setSecurity)(const LoginRecord*) = nullptr;
  void (*setInitData)(const char*) = nullptr;
  void (*startDialog)() = nullptr;
  void (*showDialog)() = nullptr;
  std::int16_t (*kill)() = nullptr;
  std::int16_t (*forceKill)() = nullptr;
};

inline constexpr const char* exportNames[] = {"getProgramName", "setSecurity", "setInitData", "startDialog",
                                              "showDialog",     "kill",        "forceKill"};

class ModuleHost {
 public:
  explicit ModuleHost(bool mayRunProgram = true);
  ~ModuleHost();
  ModuleHost(const ModuleHost&) = delete;
  ModuleHost& operator=(const ModuleHost&) = delete;

  // Loads the library and finds the exports (a failure fails the test); unload closes it again and
  // answers whether it is really gone from the process.
  void load();
  bool unload();
  bool loaded() const { return library_ != nullptr; }
  void* library() const { return library_; }
  const ModuleExports& module() const { return exports_; }

  // The launcher's start: getProgramName, setSecurity with the host's login (unless handLogin is false),
  // setInitData when the block is not empty, startDialog.
  void start(const char* initBlock = nullptr, bool handLogin = true);

  // The module's main dialog: the top-level window of this thread holding the tab control; null when none.
  HWND mainDialog() const;
  // The job's wait dialog: the top-level window of this thread holding the wait text; null when none.
  HWND waitDialog() const;
  // Text of a control of the main dialog ("" without the dialog).
  std::string dialogText(int control) const;
  // A control of the main dialog or of one of its pages; null when none has that id.
  HWND dialogControl(int control) const;
  // The folder of the host's suite (AUSER and AFILES are within it).
  const testsupport::TempDir& folder() const { return folder_; }

  // Dispatches this thread's messages until the condition holds; false when it did not within 20 seconds.
  bool pumpUntil(const std::function<bool()>& condition);
  // Dispatches what is waiting now.
  void pump();

  LauncherWindow& launcher() { return launcher_; }
  const LoginRecord& login() const { return login_; }

 private:
  void writeSuite();
  void logIn(bool mayRunProgram);

  testsupport::TempDir folder_;
  CWinThread thread_;
  LauncherWindow launcher_;
  LoginRecord login_{};
  void* library_ = nullptr;
  ModuleExports exports_;
};

// Dispatches the calling thread's waiting messages; dispatchUntil keeps on until the condition holds and
// answers false when it did not within 20 seconds.
void dispatchWaiting();
bool dispatchUntil(const std::function<bool()>& condition);

// The user the host logs in, and the users file (JXSYSTEM.DAT in the folder afiles) that holds only that
// user: security on, right 1 of the module's program on companies 00 and 01 when mayRunProgram.
inline constexpr const char* hostUserName = "CLERK";
inline constexpr const char* hostPassword = "W2PASS";
void writeHostUsers(const std::string& afiles, bool mayRunProgram);

}  // namespace ew06test
