#include "tests/brimla/dialog/modaluser.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/platform/win/dialogtesting.h"

#include "platform/win/testinput.h"
#include "platform/win/window.h"

namespace modaltest {

namespace input = platform::testinput;

Recognise captioned(std::string caption) {
  return [caption = std::move(caption)](HWND window) { return input::controlText(window) == caption; };
}

HWND waitForForeground(const Recognise& recognise) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    HWND shown = GetForegroundWindow();
    if (shown != nullptr && IsWindowVisible(shown) && IsWindowEnabled(shown) && recognise(shown) &&
        input::waitUntilIdle() && GetForegroundWindow() == shown) {
      return shown;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return nullptr;
}

User::User(std::vector<Step> steps) : steps_(std::move(steps)) {
  thread_ = std::thread([this] {
    struct Done {
      std::atomic<bool>& done;
      ~Done() { done = true; }
    } marksDone{done_};
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      HWND window = waitForForeground(steps_[i].recognise);
      if (window == nullptr) {
        missed_.push_back(i);
        return;
      }
      steps_[i].act(window);
    }
  });
}

User::~User() {
  if (thread_.joinable()) thread_.join();
}

void User::join() {
  // Serving this thread's windows meanwhile, so the user's waits for idle queues see it waiting.
  dialogtest::pumpUntil([this] { return done_.load(); });
  thread_.join();
  for (std::size_t step : missed_) ADD_FAILURE() << "the window of step " << step << " never showed";
}

std::string itemText(HWND dialog, int id) { return input::controlText(GetDlgItem(dialog, id)); }
bool itemVisible(HWND dialog, int id) { return input::controlState(GetDlgItem(dialog, id)).visible; }
bool itemEnabled(HWND dialog, int id) { return input::controlState(GetDlgItem(dialog, id)).enabled; }
bool itemFocused(HWND dialog, int id) { return input::controlState(GetDlgItem(dialog, id)).focused; }

void clickItem(HWND dialog, int id) {
  input::clickWindow(GetDlgItem(dialog, id));
  input::waitUntilIdle();
}

void press(UINT key) {
  input::pressKey(key);
  input::waitUntilIdle();
}

void type(const std::string& text) {
  input::typeText(text);
  input::waitUntilIdle();
}

}  // namespace modaltest
