// The X11 backend on a real X server (Xvfb): a dialog program is typed into and clicked with xdotool, as a
// person would, and its answer read back; a screenshot of the screen is left beside the tests' output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/display/backends.h"

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>

// Runs the backend against a private X server per test and checks it from outside, through other
// processes and other X clients. VirtualScreen starts the server as a Child and learns its display
// name, which then goes to the dialog program, to each tool started by run(), and to direct Xlib
// connections. The dialog tests wait for a READY line on the program's output before they send
// input, then compare its answer line and exit code. The clipboard test has no dialog: this
// process holds the backend and OtherProgram plays the second client, on a connection of its own.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process started with an argument vector (never through a shell), its standard output on a pipe.
class Child {
 public:
  // On failure pid_ stays -1, which started() reports. A descriptor passed as `keepOpen` keeps its
  // number in the child, so that number can be named in `argv`.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
        int keepOpen = -1) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of every spawned program; the child gets just the
    // copy made on its standard output. A stray write end elsewhere would hold back the end of
    // file that readLine() relies on.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (keepOpen >= 0) posix_spawn_file_actions_adddup2(&actions, keepOpen, keepOpen);  // clears CLOEXEC
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      // Inherited display settings are dropped, so the child sees only what `extraEnvironment`
      // names and no earlier duplicate can win.
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("PLATFORM_DISPLAY=", 0) == 0) continue;
      environment.push_back(entry);
    }
    for (const auto& e : extraEnvironment) environment.push_back(e);
    // Pointers are taken only once `environment` is complete: a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> env;
    for (auto& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, reading reports end of file when the child has gone.
    close(out[1]);
    out_ = out[0];
  }
  ~Child() {
    // A child already reaped by exitCode() has pid_ -1 and is skipped, as its number may by now
    // belong to another process.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }

  // The next line of its output, or "" when none comes in time.
  std::string readLine(std::chrono::milliseconds patience) {
    auto deadline = Clock::now() + patience;
    for (;;) {
      // The buffer is searched before the pipe, since one read may bring several lines: after
      // "A\nB\n" the first call answers A and the next B without polling.
      auto end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return "";
      pollfd wait{out_, POLLIN, 0};
      // A timeout or an interrupted poll goes round again, where the time left decides.
      if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[256];
      ssize_t got = read(out_, chunk, sizeof chunk);
      // At end of output an unfinished last line stays in buffer_ and is not answered.
      if (got <= 0) return "";
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // Its exit code once it ends within the patience, else -1.
  int exitCode(std::chrono::milliseconds patience) {
    auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        // An end by signal is told apart as the shell does it: SIGKILL, 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(20'000);
    }
    // The child is still running here and pid_ still set, so the destructor ends it.
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// Runs a tool to its end; its exit code (-1 when it cannot start or does not end in time).
int run(const std::vector<std::string>& argv, const std::string& display) {
  // Nothing reads the tool's output, so this suits tools that print little; one that filled the
  // pipe would block until the wait runs out.
  Child tool(argv, {"DISPLAY=" + display});
  if (!tool.started()) return -1;
  return tool.exitCode(std::chrono::seconds(20));
}

// An Xvfb server on a free display number.
class VirtualScreen {
 public:
  // Xvfb picks the number itself and writes it to the inherited descriptor once it is ready, so
  // "7" and a newline become ":7". An empty display() means that it did not start.
  VirtualScreen() {
    int numbers[2];
    if (pipe2(numbers, O_CLOEXEC) != 0) return;
    server_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(numbers[1]),
                                                               "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                      std::vector<std::string>{}, numbers[1]);
    // Closed before reading, so that a server that dies early ends the loop below at once instead
    // of after ten seconds.
    close(numbers[1]);
    std::string number;
    pollfd wait{numbers[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 10'000) > 0 && read(numbers[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(numbers[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

// Asks the top-level window named `title` to close, as a window manager's close box does (WM_DELETE_WINDOW).
bool askToClose(const std::string& display, const char* title) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  ::Window root = DefaultRootWindow(x);
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  bool asked = false;
  // Only direct children of the root are looked at, which is where top-level windows sit when no
  // window manager reparents them.
  if (XQueryTree(x, root, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && !asked; ++i) {
      char* name = nullptr;
      if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
        if (std::strcmp(name, title) == 0) {
          XEvent event{};
          event.xclient.type = ClientMessage;
          event.xclient.window = children[i];
          event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
          event.xclient.format = 32;
          event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
          event.xclient.data.l[1] = CurrentTime;
          // With an empty event mask the server delivers the event to the client that created the
          // window.
          asked = XSendEvent(x, children[i], False, NoEventMask, &event) != 0;
        }
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  // Closing the connection also flushes the queued event to the server.
  XCloseDisplay(x);
  return asked;
}

}  // namespace

TEST(X11Display, ADialogOnARealDisplayIsTypedIntoAndClickedWithXdotool) {
  VirtualScreen screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";

  Child dialog({X11DIALOG_PROGRAM}, {"DISPLAY=" + screen.display()});
  ASSERT_TRUE(dialog.started());
  std::string ready = dialog.readLine(std::chrono::seconds(30));
  int x = 0, y = 0, comboX = 0, comboY = 0, comboBottom = 0, itemHeight = 0;
  ASSERT_EQ(std::sscanf(ready.c_str(), "READY %d %d %d %d %d %d", &x, &y, &comboX, &comboY, &comboBottom, &itemHeight),
            6)
      << "dialog said: " << ready;

  // The search blocks until the window is visible, so the click cannot come before it.
  ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "X11 Test Dialog"}, screen.display()), 0);
  ASSERT_EQ(run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, screen.display()), 0);
  ASSERT_EQ(run({"xdotool", "type", "--delay", "30", "Hello, X!"}, screen.display()), 0);
  // The combo box's list drops as an override-redirect pop-up below the field; its third item is chosen.
  ASSERT_EQ(
      run({"xdotool", "mousemove", std::to_string(comboX), std::to_string(comboY), "click", "1"}, screen.display()), 0);
  usleep(300'000);
  // Aims at the middle of the third row: with comboBottom 100 and itemHeight 16 the rows start at
  // 101, the third covers 133 to 148, and the click lands on 141.
  const int third = comboBottom + 1 + itemHeight * 2 + itemHeight / 2;
  ASSERT_EQ(
      run({"xdotool", "mousemove", std::to_string(comboX), std::to_string(third), "click", "1"}, screen.display()), 0);
  usleep(300'000);
  // Taken before Return is pressed, while the dialog is still on the screen.
  const std::string shot = std::string(X11_SCREENSHOT_DIR) + "/x11_dialog.xwd";
  EXPECT_EQ(run({"xwd", "-root", "-silent", "-out", shot}, screen.display()), 0);
  EXPECT_EQ(access(shot.c_str(), R_OK), 0);
  ASSERT_EQ(run({"xdotool", "key", "Return"}, screen.display()), 0);

  EXPECT_EQ(dialog.readLine(std::chrono::seconds(20)), "OK Hello, X!|Arizona");
  EXPECT_EQ(dialog.exitCode(std::chrono::seconds(10)), 0);
}

TEST(X11Display, AWindowManagersCloseRequestCancelsTheDialog) {
  VirtualScreen screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
  Child dialog({X11DIALOG_PROGRAM}, {"DISPLAY=" + screen.display()});
  ASSERT_TRUE(dialog.started());
  // Only the prefix matters here; the coordinates are not used.
  ASSERT_EQ(dialog.readLine(std::chrono::seconds(30)).rfind("READY", 0), 0u);
  ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "X11 Test Dialog"}, screen.display()), 0);
  ASSERT_TRUE(askToClose(screen.display(), "X11 Test Dialog"));
  EXPECT_EQ(dialog.readLine(std::chrono::seconds(20)), "CANCEL");
  EXPECT_EQ(dialog.exitCode(std::chrono::seconds(10)), 0);
}

namespace {

// Another X client: owns the CLIPBOARD with a UTF-8 text, or reads it from whoever owns it.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (x_ == nullptr) return;
    // Never mapped: it serves as the owner of the selection and as the place where answers arrive.
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(x_, "CLIPBOARD", False);
    utf8_ = XInternAtom(x_, "UTF8_STRING", False);
    property_ = XInternAtom(x_, "OTHER_PROGRAM", False);
  }
  ~OtherProgram() {
    // The thread must have ended before the display closes, because it uses x_ until then.
    stop_ = true;
    if (server_.joinable()) server_.join();
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  bool connected() const { return x_ != nullptr; }

  // Takes the CLIPBOARD and answers requests for UTF8_STRING on a thread of its own.
  void own(const std::string& utf8) {
    // Call this once at most, and not read() afterwards: assigning over a running std::thread
    // terminates the program, and the thread discards every event but SelectionRequest, including
    // the answer read() waits for.
    XSetSelectionOwner(x_, clipboard_, window_, CurrentTime);
    XSync(x_, False);  // the server has made it the owner before anyone asks
    server_ = std::thread([this, utf8] {
      while (!stop_) {
        while (XPending(x_) > 0) {
          XEvent event;
          XNextEvent(x_, &event);
          if (event.type != SelectionRequest) continue;
          const XSelectionRequestEvent& request = event.xselectionrequest;
          // The property starts as 0, which tells the requestor that it was refused; only a
          // request for UTF8_STRING fills it in.
          XSelectionEvent reply{};
          reply.type = SelectionNotify;
          reply.requestor = request.requestor;
          reply.selection = request.selection;
          reply.target = request.target;
          reply.time = request.time;
          if (request.target == utf8_) {
            // The text is stored before the notification goes out, since the requestor may fetch
            // it as soon as it is told.
            XChangeProperty(x_, request.requestor, request.property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
            reply.property = request.property;
          }
          XSendEvent(x_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
          XFlush(x_);
        }
        // Polling, rather than blocking in XNextEvent, lets the loop notice stop_.
        usleep(5'000);
      }
    });
  }

  // The CLIPBOARD's text as UTF-8 ("" when nobody answers in time).
  std::string read() {
    XConvertSelection(x_, clipboard_, utf8_, property_, window_, CurrentTime);
    XFlush(x_);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      XEvent event;
      if (XCheckTypedWindowEvent(x_, window_, SelectionNotify, &event)) {
        // The owner refused the conversion, or there is no owner.
        if (event.xselection.property == 0) return "";
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 262144 bytes are read; the property is deleted
        // once read in full.
        XGetWindowProperty(x_, window_, property_, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data);
        std::string text = data != nullptr ? std::string(reinterpret_cast<char*>(data), count) : "";
        if (data != nullptr) XFree(data);
        return text;
      }
      usleep(5'000);
    }
    return "";
  }

 private:
  Display* x_ = nullptr;
  ::Window window_ = 0;
  Atom clipboard_ = 0;
  Atom utf8_ = 0;
  Atom property_ = 0;
  std::atomic<bool> stop_{false};
  std::thread server_;
};

void putText(const char* cp1252) {
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The terminating zero is included, as CF_TEXT readers find the end by it.
  std::size_t size = std::strlen(cp1252) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), cp1252, size);
  GlobalUnlock(memory);
  // From here the clipboard owns the memory, so it is not freed.
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

std::string takeText() {
  if (!OpenClipboard(nullptr)) return "<not open>";
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    auto memory = static_cast<HGLOBAL>(data);
    // Copied while the memory is locked and the clipboard open; the pointer is not valid beyond
    // that.
    text = static_cast<const char*>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

}  // namespace

TEST(X11Display, TheClipboardIsSharedWithOtherProgramsThroughTheClipboardSelection) {
  VirtualScreen screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
  // This process's clipboard joins the X server's (the process's own display stays headless).
  std::unique_ptr<platform::display::Backend> x11(platform::display::newX11Backend(screen.display().c_str()));
  ASSERT_NE(x11, nullptr);
  // Declared after the screen and the backend, so it is destroyed first and the server last: Xlib
  // by default ends the process when a connection loses its server.
  OtherProgram other(screen.display());
  ASSERT_TRUE(other.connected());

  // The literal is split before the "e", which would otherwise be read as another digit of the hex
  // escape.
  putText("Gr\xFC\xDF" "e \x80 5");  // Windows-1252: u-umlaut, sharp s, the euro sign
  EXPECT_EQ(other.read(), "Gr\u00FC\u00DFe \u20AC 5");

  // Ownership now passes to the other client, so takeText() must fetch its text rather than the
  // one put above, with the dash converted from U+2014 to byte 0x97.
  other.own("caf\u00E9 \u2014 ok");
  EXPECT_EQ(takeText(), "caf\xE9 \x97 ok");
}
