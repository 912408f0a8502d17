// The macro player: the window thread's loop, the player thread's steps and waits, and the window work the
// steps hand to the window thread.
#include "host/macroplayer.h"

#include <fnmatch.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "brimla/data/jobstate.h"
#include "host/macroscript.h"
#include "platform/core/codepage.h"
#include "platform/display/display.h"
#include "platform/print/previewview.h"
#include "platform/print/printinfo.h"
#include "platform/win/combobox.h"
#include "platform/win/cwnd.h"
#include "platform/win/filedialog.h"
#include "platform/win/menu.h"
#include "platform/win/messagepump.h"
#include "platform/win/msgqueue.h"
#include "platform/win/tabctrl.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "platform/win/windowclass.h"

namespace {

using namespace macroscript;
namespace input = platform::testinput;
using Clock = std::chrono::steady_clock;

constexpr UINT kRunTask = WM_USER + 1;  // lParam: the task, a const std::function<void()>*
constexpr UINT kWake = WM_USER + 2;     // wakes the window thread's loop
constexpr const char* kHelperClass = "MacroPlayerHelper";
constexpr int kEscapesAfterFailure = 20;

// Texts

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// A window's text as the script writes texts (UTF-8).
std::string textOf(HWND window) { return platform::cp1252ToUtf8(input::controlText(window)); }

// A control's or menu item's text as it reads: the mnemonic marks gone ("&&" is one '&'), the accelerator
// text after a tab left out.
std::string readable(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

bool matches(const std::string& pattern, const std::string& text) {
  return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

// The window thread's side: the helper window and what the steps do with windows

LRESULT helperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunTask) {
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 1;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// A hidden window of the thread that created it; the player thread runs window work through it.
class HelperWindow {
 public:
  HelperWindow() {
    static const bool registered = [] {
      WNDCLASS windowClass{0, &helperProcedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, kHelperClass};
      return RegisterClass(&windowClass) != 0;
    }();
    if (registered) {
      handle_ = CreateWindowEx(0, kHelperClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ~HelperWindow() { destroy(); }
  HelperWindow(const HelperWindow&) = delete;
  HelperWindow& operator=(const HelperWindow&) = delete;

  bool valid() const { return handle_.load() != nullptr; }
  // Window thread: a task waiting in run() gets false.
  void destroy() {
    if (HWND window = handle_.exchange(nullptr)) DestroyWindow(window);
  }
  // Any thread: runs `task` on the window thread and waits for it; false when the window is gone.
  bool run(const std::function<void()>& task) const {
    HWND window = handle_.load();
    return window != nullptr && SendMessage(window, kRunTask, 0, reinterpret_cast<LPARAM>(&task)) != 0;
  }
  void wake() const {
    if (HWND window = handle_.load()) PostMessage(window, kWake, 0, 0);
  }

 private:
  std::atomic<HWND> handle_{nullptr};
};

std::vector<HWND> topLevelWindows() {
  std::vector<HWND> windows;
  for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
    if (IsWindowVisible(top)) windows.push_back(top);
  }
  return windows;
}

HWND findTopLevel(const std::string& pattern) {
  for (HWND top : topLevelWindows()) {
    if (matches(pattern, textOf(top))) return top;
  }
  return nullptr;
}

// The window a step names (a title pattern), or the foreground window; null with the reason.
HWND targetWindow(const std::string& title, std::string& reason) {
  HWND window = title.empty() ? GetForegroundWindow() : findTopLevel(title);
  if (window == nullptr) reason = title.empty() ? "no window is active" : "no window titled " + inQuotes(title);
  return window;
}

void descendants(HWND parent, std::vector<HWND>& found) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
    descendants(child, found);
  }
}

bool isControl(HWND window, const ControlRef& control) {
  if (control.byId) return GetDlgCtrlID(window) == control.id;
  return matches(readable(control.text), readable(textOf(window)));
}

std::string describe(const ControlRef& control) {
  return control.byId ? std::to_string(control.id) : inQuotes(control.text);
}

// The first visible control of `top` that the reference names (a hidden one only when no other is).
HWND findControl(HWND top, const ControlRef& control, std::string& reason) {
  std::vector<HWND> windows;
  descendants(top, windows);
  HWND hidden = nullptr;
  for (HWND window : windows) {
    if (!isControl(window, control)) continue;
    if (IsWindowVisible(window)) return window;
    if (hidden == nullptr) hidden = window;
  }
  const std::string where = " in " + inQuotes(textOf(top));
  reason = hidden != nullptr ? "control " + describe(control) + where + " is hidden"
                             : "no control " + describe(control) + where;
  return nullptr;
}

// A control that a user can act on, or null with the reason.
HWND usableControl(const ControlRef& control, const std::string& title, std::string& reason) {
  HWND top = targetWindow(title, reason);
  if (top == nullptr) return nullptr;
  HWND window = findControl(top, control, reason);
  if (window != nullptr && !IsWindowEnabled(window)) {
    reason = "control " + describe(control) + " in " + inQuotes(textOf(top)) + " is disabled";
    return nullptr;
  }
  return window;
}

std::string clickControl(const Click& click) {
  std::string reason;
  if (HWND window = usableControl(click.control, click.window, reason)) input::clickWindow(window);
  return reason;
}

bool isClass(HWND window, const char* name) {
  char className[64] = {};
  GetClassName(window, className, sizeof className);
  return strcasecmp(className, name) == 0;
}

// Presses the tab whose text matches the entry, as a person does with the mouse.
std::string selectTab(HWND tabs, const SelectEntry& select) {
  const int count = static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0));
  const std::string entry = readable(platform::utf8ToCp1252(select.entry));
  for (int index = 0; index < count; ++index) {
    char text[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    RECT place{};
    if (SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == 0 ||
        !matches(entry, readable(text)) ||
        SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place)) == 0) {
      continue;
    }
    POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ClientToScreen(tabs, &middle);
    input::click(middle);
    return {};
  }
  return "no tab " + inQuotes(select.entry) + " in tab control " + std::to_string(select.combo);
}

std::string selectEntry(const SelectEntry& select) {
  std::string reason;
  const ControlRef control{true, select.combo, {}};
  HWND combo = usableControl(control, select.window, reason);
  if (combo == nullptr) return reason;
  if (isClass(combo, WC_TABCONTROL)) return selectTab(combo, select);
  const std::string name = "combo box " + std::to_string(select.combo);
  if (!isClass(combo, "ComboBox")) return "control " + std::to_string(select.combo) + " is no combo box";
  const std::string entry = platform::utf8ToCp1252(select.entry);
  const LRESULT index =
      SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
  if (index == CB_ERR) return "no entry " + inQuotes(select.entry) + " in " + name;
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // As a selection the keyboard makes, told to the parent through its loop.
  PostMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(select.combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  return {};
}

// Menus

struct MenuItem {
  HMENU menu = nullptr;
  int position = -1;
  UINT id = 0;
};

std::string itemText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return readable(platform::cp1252ToUtf8(text));
}

bool findMenuId(HMENU menu, UINT id, MenuItem& item) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    if (HMENU submenu = GetSubMenu(menu, position)) {
      if (findMenuId(submenu, id, item)) return true;
    } else if (GetMenuItemID(menu, position) == id) {
      item = MenuItem{menu, position, id};
      return true;
    }
  }
  return false;
}

// The item at the end of the path; false with the reason.
bool findMenuPath(HMENU menu, const std::vector<std::string>& path, MenuItem& item, std::string& reason) {
  for (std::size_t part = 0; part < path.size(); ++part) {
    const int count = GetMenuItemCount(menu);
    int position = 0;
    while (position < count && !matches(readable(path[part]), itemText(menu, position))) ++position;
    const std::string under = part == 0 ? std::string(" on the menu bar") : " in " + inQuotes(path[part - 1]);
    if (position == count) {
      reason = "no item " + inQuotes(path[part]) + under;
      return false;
    }
    HMENU submenu = GetSubMenu(menu, position);
    const bool last = part + 1 == path.size();
    if (last != (submenu == nullptr)) {
      reason = inQuotes(path[part]) + (last ? " opens a menu" : " opens no menu");
      return false;
    }
    if (last) item = MenuItem{menu, position, GetMenuItemID(menu, position)};
    menu = submenu;
  }
  return true;
}

std::string describe(const ChooseMenu& choose) {
  if (choose.byId) return std::to_string(choose.id);
  std::string path;
  for (const std::string& part : choose.path) path += (path.empty() ? "" : " > ") + part;
  return inQuotes(path);
}

// The named window, or the foreground window and its owners: the first whose menu bar holds the item.
std::string chooseMenu(const ChooseMenu& choose) {
  std::string reason;
  HWND window = targetWindow(choose.window, reason);
  if (window == nullptr) return reason;
  const std::string first = textOf(window);
  std::string firstReason;  // why the path is not on the first menu bar searched, and whose bar it is
  for (; window != nullptr; window = choose.window.empty() ? GetWindow(window, GW_OWNER) : nullptr) {
    HMENU bar = GetMenu(window);
    if (bar == nullptr) continue;
    MenuItem item;
    const bool found = choose.byId ? findMenuId(bar, choose.id, item) : findMenuPath(bar, choose.path, item, reason);
    if (!found) {
      if (!choose.byId && firstReason.empty())
        firstReason = "menu " + describe(choose) + " of " + inQuotes(textOf(window)) + ": " + reason;
      continue;
    }
    if ((GetMenuState(item.menu, static_cast<UINT>(item.position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0) {
      return "menu item " + describe(choose) + " is disabled";
    }
    PostMessage(window, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
    return {};
  }
  if (!firstReason.empty()) return firstReason;
  return "no menu item " + describe(choose) + " on the menus of " + inQuotes(first);
}

// Pictures

std::string saveWindow(const SaveWindow& save, const std::string& path) {
  std::string reason;
  HWND window = targetWindow(save.window, reason);
  if (window == nullptr) return reason;
  UpdateWindow(window);
  return input::saveWindowPng(window, path) ? std::string() : "cannot write " + inQuotes(path);
}

CPreviewView* openPreview() {
  for (HWND top : topLevelWindows()) {
    std::vector<HWND> windows;
    descendants(top, windows);
    for (HWND window : windows) {
      CWnd* object = CWnd::FromHandlePermanent(window);
      if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CPreviewView))) return static_cast<CPreviewView*>(object);
    }
  }
  return nullptr;
}

// Writes the first sheet the preview shows, whole: a zoomed preview is zoomed out for the picture (there the
// sheets fit its window) and zoomed in again afterwards.
bool writeFirstSheet(CPreviewView& preview, const std::string& path) {
  int zoomedIn = 0;
  for (; preview.GetZoomState() != CPreviewView::ZOOM_OUT && zoomedIn < CPreviewView::ZOOM_IN; ++zoomedIn) {
    SendMessage(preview.m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT, 0);
  }
  const auto zoomBack = [&] {
    for (; zoomedIn > 0; --zoomedIn) SendMessage(preview.m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
  };
  if (preview.sheetRects().empty()) {
    zoomBack();
    return false;
  }
  HWND top = GetAncestor(preview.m_hWnd, GA_ROOT);
  RECT topRect;
  GetWindowRect(top, &topRect);
  RECT client;
  GetClientRect(preview.m_hWnd, &client);
  RECT part;
  IntersectRect(&part, &preview.sheetRects().front(), &client);
  MapWindowPoints(preview.m_hWnd, nullptr, reinterpret_cast<POINT*>(&part), 2);
  OffsetRect(&part, -topRect.left, -topRect.top);
  cairo_surface_t* surface = platform::display::backend().snapshot(top);
  const bool written = surface != nullptr && platform::display::writePng(surface, part, path);
  if (surface != nullptr) cairo_surface_destroy(surface);
  zoomBack();
  return written;
}

// Shows the page, writes its sheet and shows again the page shown before.
std::string savePreviewPage(UINT page, const std::string& path) {
  CPreviewView* preview = openPreview();
  if (preview == nullptr) return "no print preview is open";
  CPrintInfo* info = preview->m_pPreviewInfo;
  if (info == nullptr) return "the print preview shows no pages";
  const auto noPage = [&] {
    return "the print preview has no page " + std::to_string(page) + " (pages " + std::to_string(info->GetMinPage()) +
           " to " + std::to_string(info->GetMaxPage()) + ")";
  };
  if (page < info->GetMinPage() || page > info->GetMaxPage()) return noPage();
  const UINT shown = preview->GetCurrentPage();
  preview->SetCurrentPage(page, TRUE);
  std::string reason;
  if (preview->GetCurrentPage() != page || page > info->GetMaxPage()) {
    reason = noPage();
  } else if (!writeFirstSheet(*preview, path)) {
    reason = "cannot write " + inQuotes(path);
  }
  preview->SetCurrentPage(std::min(shown, info->GetMaxPage()), TRUE);
  return reason;
}

// The file dialog's name: typed into its name field, then its OK button pressed.
std::string setFileName(const SetFileName& file, const std::string& path) {
  std::string reason;
  HWND dialog = targetWindow(file.window, reason);
  if (dialog == nullptr) return reason;
  HWND name = GetDlgItem(dialog, edt1);
  HWND ok = GetDlgItem(dialog, IDOK);
  if (name == nullptr || ok == nullptr || !isClass(name, "Edit"))
    return inQuotes(textOf(dialog)) + " is no file dialog";
  SetWindowText(name, platform::utf8ToCp1252(path).c_str());
  input::clickWindow(ok);
  return {};
}

// The player thread

bool frameworkJobRunning() { return busyCount.load() != 0; }

class Player {
 public:
  Player(std::vector<Step> steps, const MacroOptions& options, const HelperWindow& helper)
      : steps_(std::move(steps)), options_(options), helper_(helper) {
    if (!options_.output) options_.output = [](const std::string& text) { std::cout << text << std::endl; };
    if (!options_.jobRunning) options_.jobRunning = &frameworkJobRunning;
  }

  // The player thread's body: the steps, then waking the window thread's loop until it has returned.
  void play() {
    for (const Step& step : steps_) {
      line_ = step.line;
      if ((waitsByItself(step.action) || settle()) && take(step)) continue;
      break;
    }
    // Every step done: the program may end while their input is handled.
    if (failure_.empty() && !settle() && quit_.load()) failure_.clear();
    finished_.store(true);
    wakeUntilReturned();
  }

  bool finished() const { return finished_.load(); }
  // Window thread: its loop has returned; with `quit`, because the program quits.
  void loopReturned(bool quit) {
    if (quit) quit_.store(true);
    loopReturned_.store(true);
  }
  const std::string& failure() const { return failure_; }

 private:
  bool fail(const std::string& reason) {
    if (failure_.empty()) failure_ = "line " + std::to_string(line_) + ": " + reason;
    return false;
  }

  // Polls `done` until it answers true (true) or `milliseconds` pass or the program quits (false).
  template <class Done>
  bool waitUntil(Done done, DWORD milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!quit_.load()) {
      if (done()) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  static bool idleNow() { return platform::queuesIdle(); }

  // The waits start at once, with time-outs of their own: the window thread may be busy for longer than
  // a step's input takes (a long print job).
  static bool waitsByItself(const Action& action) {
    return std::holds_alternative<WaitIdle>(action) || std::holds_alternative<WaitWindow>(action);
  }

  // Wakes the window thread's loop until it has returned. After a failure, while a modal loop holds the
  // window thread above that loop, the foreground window gets Escape now and then.
  void wakeUntilReturned() {
    int escapes = 0;
    auto lastEscape = Clock::now();
    while (!loopReturned_.load()) {
      helper_.wake();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (failure_.empty() || escapes == kEscapesAfterFailure) continue;
      if (Clock::now() - lastEscape < std::chrono::milliseconds(200) || !idleNow()) continue;
      input::pressKey(VK_ESCAPE);
      ++escapes;
      lastEscape = Clock::now();
    }
  }

  // Idle on three looks running, a few milliseconds apart (work handed from thread to thread shows).
  template <class Quiet>
  bool waitQuiet(Quiet quiet, DWORD milliseconds) {
    int rounds = 0;
    return waitUntil([&] { return quiet() ? ++rounds == 3 : (rounds = 0, false); }, milliseconds);
  }

  bool settle() {
    if (waitQuiet(&idleNow, options_.settleMilliseconds)) return true;
    if (quit_.load()) return fail("the program ended before this step");
    return fail("time-out after " + std::to_string(options_.settleMilliseconds) +
                " ms waiting for the program to handle the input before this step");
  }

  // Runs window work on the window thread; false when the program has ended.
  bool onWindowThread(const std::function<void()>& task) {
    if (helper_.run(task)) return true;
    return fail("the program ended before this step");
  }

  // Runs a window step whose task answers the reason it failed (empty: done).
  bool windowStep(const std::function<std::string()>& task) {
    std::string reason;
    if (!onWindowThread([&] { reason = task(); })) return false;
    return reason.empty() || fail(reason);
  }

  std::string resolved(const std::string& path) const {
    std::filesystem::path file(path);
    if (file.is_relative()) file = std::filesystem::path(options_.folder) / file;
    return file.lexically_normal().string();
  }

  bool activeWindowExists() {
    HWND active = nullptr;
    if (!onWindowThread([&] { active = GetForegroundWindow(); })) return false;
    return active != nullptr || fail("no window is active");
  }

  bool take(const Step& step) {
    return std::visit([this](const auto& action) { return perform(action); }, step.action);
  }

  bool perform(const Click& click) {
    return windowStep([&] { return clickControl(click); });
  }
  bool perform(const TypeText& type) {
    if (!activeWindowExists()) return false;
    input::typeText(platform::utf8ToCp1252(type.text));
    return true;
  }
  bool perform(const PressKeys& keys) {
    if (!activeWindowExists()) return false;
    for (const KeyChord& chord : keys.keys) input::pressKey(chord.key, chord.modifiers);
    return true;
  }
  bool perform(const ChooseMenu& choose) {
    return windowStep([&] { return chooseMenu(choose); });
  }
  bool perform(const SelectEntry& select) {
    return windowStep([&] { return selectEntry(select); });
  }
  bool perform(const WaitIdle& idle) {
    const auto quiet = [this] { return !options_.jobRunning() && idleNow(); };
    if (waitQuiet(quiet, idle.milliseconds)) return true;
    if (quit_.load()) return fail("the program ended before this step");
    return fail("time-out after " + std::to_string(idle.milliseconds) + " ms waiting until idle (" +
                (options_.jobRunning() ? "a background job is running" : "messages are waiting") + ")");
  }
  bool perform(const WaitWindow& wait) {
    bool ended = false;
    const auto shown = [&] {
      HWND window = nullptr;
      ended = !helper_.run([&] { window = findTopLevel(wait.title); });
      return ended || window != nullptr;
    };
    if (waitUntil(shown, wait.milliseconds) && !ended) return true;
    if (ended || quit_.load()) return fail("the program ended before this step");
    return fail("time-out after " + std::to_string(wait.milliseconds) + " ms waiting for a window titled " +
                inQuotes(wait.title));
  }
  bool perform(const SaveWindow& save) {
    const std::string path = resolved(save.path);
    return windowStep([&] { return saveWindow(save, path); });
  }
  bool perform(const SavePreview& save) {
    const std::string path = resolved(save.path);
    return windowStep([&] { return savePreviewPage(save.page, path); });
  }
  bool perform(const SetFileName& file) {
    const std::string path = resolved(file.path);
    return windowStep([&] { return setFileName(file, path); });
  }
  bool perform(const Echo& echo) {
    options_.output(echo.text);
    return true;
  }

  const std::vector<Step> steps_;
  MacroOptions options_;
  const HelperWindow& helper_;
  int line_ = 0;
  std::string failure_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> loopReturned_{false};
  std::atomic<bool> quit_{false};
};

thread_local bool playingHere = false;

// The window thread's loop while the player plays, with the thread's idle processing; false on WM_QUIT
// (its code in `quitCode`).
bool pumpUntilFinished(const Player& player, int& quitCode) {
  CWinThread* thread = AfxGetThread();
  MSG& message = platform::pumpedMessage();
  bool idle = true;
  LONG idleCount = 0;
  while (!player.finished()) {
    while (idle && !PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (thread == nullptr || !thread->OnIdle(idleCount++)) idle = false;
    }
    if (!AfxPumpMessage()) {
      quitCode = static_cast<int>(message.wParam);
      return false;
    }
    if (AfxIsIdleMessage(&message)) {
      idle = true;
      idleCount = 0;
    }
  }
  return true;
}

bool playSteps(std::vector<Step> steps, MacroOptions options, std::string& error) {
  if (playingHere) {
    error = "a macro is already playing on this thread";
    return false;
  }
  if (options.folder.empty()) options.folder = std::filesystem::current_path().string();
  HelperWindow helper;
  if (!helper.valid()) {
    error = "the macro player's window cannot be created";
    return false;
  }
  playingHere = true;
  Player player(std::move(steps), options, helper);
  int quitCode = 0;
  bool quit = false;
  {
    std::jthread playing([&player] { player.play(); });
    quit = !pumpUntilFinished(player, quitCode);
    player.loopReturned(quit);
    if (quit) helper.destroy();  // a task the player waits on answers that the program ended
  }
  playingHere = false;
  if (quit) PostQuitMessage(quitCode);
  error = player.failure();
  return error.empty();
}

}  // namespace

bool playMacroText(const std::string& script, std::string& error, const MacroOptions& options) {
  std::vector<Step> steps;
  if (!parseScript(script, steps, error)) return false;
  return playSteps(std::move(steps), options, error);
}

bool playMacro(const char* path, std::string& error, const MacroOptions& options) {
  std::error_code problem;
  std::ifstream file;
  if (std::filesystem::is_regular_file(path, problem)) file.open(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    error = "cannot read " + inQuotes(path);
    return false;
  }
  MacroOptions withFolder = options;
  if (withFolder.folder.empty()) withFolder.folder = std::filesystem::absolute(path).parent_path().string();
  return playMacroText(text, error, withFolder);
}
