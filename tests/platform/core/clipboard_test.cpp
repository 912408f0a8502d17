/*
 * Tests the clipboard functions as one shared resource that a thread opens, uses and closes again.
 * blockWith turns bytes into a global memory block that SetClipboardData takes over, while
 * putOnClipboard and readFormat each make one complete open-to-close turn. Contents outlive the
 * turn that set them, so tests that write empty the clipboard first. The last test installs a
 * backend to watch what is published and to supply contents from outside.
 */
#include "platform/core/clipboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/globalmem.h"
#include "platform/core/lasterror.h"

namespace {

using namespace std::string_literals;

// The block is exactly as long as the string, so text formats must carry their terminator in it,
// hence the "\0"s literals. The caller owns the block until SetClipboardData accepts it.
HGLOBAL blockWith(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

std::string bytesOf(HANDLE data) {
  auto block = static_cast<HGLOBAL>(data);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  // The length comes from GlobalSize and not from a terminator, as UTF-16 text would otherwise end
  // after its first letter. A block that cannot be locked gives an empty string.
  std::string copy(bytes != nullptr ? bytes : "", bytes != nullptr ? GlobalSize(block) : 0);
  GlobalUnlock(block);
  return copy;
}

// Replaces the contents with `items` and closes the clipboard.
void putOnClipboard(const std::vector<std::pair<UINT, std::string>>& items) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  for (const auto& [format, bytes] : items) ASSERT_NE(SetClipboardData(format, blockWith(bytes)), nullptr);
  ASSERT_TRUE(CloseClipboard());
}

std::string readFormat(UINT format) {
  // EXPECT is used because ASSERT returns without a value, which this function cannot do.
  EXPECT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(format);
  std::string bytes = data != nullptr ? bytesOf(data) : "<none>";
  EXPECT_TRUE(CloseClipboard());
  return bytes;
}

TEST(ClipboardTest, TextRoundTripsAndTheOtherTextFormatsAreSynthesized) {
  putOnClipboard({{CF_TEXT, "Caf\xE9 \x80 5\0"s}});
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(readFormat(CF_TEXT), "Caf\xE9 \x80 5\0"s);
  // The OEM text is expected byte for byte equal to CF_TEXT, with no code page conversion.
  EXPECT_EQ(readFormat(CF_OEMTEXT), "Caf\xE9 \x80 5\0"s);
  // UTF-16 with the low byte first: 0x80 is the euro sign U+20AC, stored as AC 20. "\0005" is a
  // zero byte and the digit 5, since an octal escape takes at most three digits.
  EXPECT_EQ(readFormat(CF_UNICODETEXT), "C\0a\0f\0\xE9\0 \0\xAC\x20 \0005\0\0\0"s);

  // From UTF-16: what Windows-1252 cannot hold becomes '?'.
  putOnClipboard({{CF_UNICODETEXT, "A\0\x61\x01\x3A\x04\0\0"s}});  // A, s with caron, Cyrillic ka
  EXPECT_EQ(readFormat(CF_TEXT), "A\x9A?\0"s);
}

// The open clipboard belongs to the thread, not just to the process: both threads pass a null
// window, yet the second is refused.
TEST(ClipboardTest, AnotherThreadCannotOpenItWhileItIsOpen) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  std::thread other([] {
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HGLOBAL block = blockWith("x"s);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(CloseClipboard());
    // A refused SetClipboardData does not take the block over, so it is still the caller's to
    // free.
    GlobalFree(block);
  });
  // Joined before closing, so the clipboard stays open for as long as the other thread runs.
  other.join();
  ASSERT_TRUE(CloseClipboard());

  std::thread after([] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
  });
  after.join();
}

TEST(ClipboardTest, ThreadsTakingTurnsNeverSeeEachOthersHalfDoneContents) {
  std::atomic<int> mixed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &mixed] {
      std::string mine = "thread " + std::to_string(t) + '\0';
      // Only a completed turn counts; a refused open yields and tries again, so each thread makes
      // 100 full turns.
      for (int done = 0; done < 100;) {
        if (!OpenClipboard(nullptr)) {
          std::this_thread::yield();
          continue;
        }
        EmptyClipboard();
        SetClipboardData(CF_TEXT, blockWith(mine));
        // Checked before closing, when a difference would mean another thread had got in during
        // this turn.
        if (bytesOf(GetClipboardData(CF_TEXT)) != mine) ++mixed;
        CloseClipboard();
        ++done;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mixed.load(), 0);
}

TEST(ClipboardTest, TheClipboardOwnsAndFreesTheBlocksItHolds) {
  HGLOBAL first = blockWith("first\0"s);
  HGLOBAL second = blockWith("second\0"s);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);  // replaces and frees the first
  EXPECT_FALSE(platform::isGlobalMemoryBlock(first));
  // The Unicode block is made from the text on request, but the clipboard owns it too, so emptying
  // frees it along with the one that was set.
  HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(unicode, nullptr);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(platform::isGlobalMemoryBlock(second));
  EXPECT_FALSE(platform::isGlobalMemoryBlock(unicode));
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);  // no delayed rendering
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
}

TEST(ClipboardTest, RegisteredFormatsAreCountedAndEnumeratedAfterTheOnesSet) {
  UINT grid = RegisterClipboardFormat("Brimla Grid Cells");
  EXPECT_GE(grid, CF_REGISTERED_FIRST);
  // Names are compared without regard to case, so this returns the number already given out.
  EXPECT_EQ(RegisterClipboardFormat("brimla grid CELLS"), grid);
  EXPECT_NE(RegisterClipboardFormat("Another"), grid);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  char name[8];
  // Eight bytes hold seven characters and the terminator, and the result counts only the
  // characters.
  EXPECT_EQ(GetClipboardFormatName(grid, name, sizeof name), 7);
  EXPECT_STREQ(name, "Brimla ");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);

  putOnClipboard({{grid, "1\t2"s}, {CF_TEXT, "1\t2\0"s}});
  // Two formats were set, and CF_TEXT brings in the OEM and Unicode ones: 2 + 2 = 4.
  EXPECT_EQ(CountClipboardFormats(), 4);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::vector<UINT> formats;
  // Zero starts the enumeration, each format found asks for the one after it, and a returned zero
  // ends it.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    formats.push_back(format);
  }
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(formats, (std::vector<UINT>{grid, CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}));
  EXPECT_EQ(readFormat(grid), "1\t2"s);
}

// Stands in for the system clipboard: it keeps the last published items and hands over external
// contents once.
class RecordingBackend : public platform::ClipboardBackend {
 public:
  void publish(const std::vector<platform::ClipboardItem>& items) override { published = items; }
  bool fetch(std::vector<platform::ClipboardItem>& items) override {
    if (external.empty()) return false;
    items = std::move(external);
    // A moved-from vector has no guaranteed contents, so it is cleared to make the next fetch
    // answer false.
    external.clear();
    return true;
  }
  std::vector<platform::ClipboardItem> published;
  std::vector<platform::ClipboardItem> external;
};

TEST(ClipboardTest, ABackendIsToldOfChangesAndCanSupplyOtherProgramsContents) {
  RecordingBackend backend;
  platform::setClipboardBackend(&backend);
  putOnClipboard({{CF_TEXT, "ours\0"s}});
  // Only the format that was set is published, not the ones derived from it.
  ASSERT_EQ(backend.published.size(), 1u);
  EXPECT_EQ(backend.published[0].format, CF_TEXT);
  EXPECT_EQ(backend.published[0].bytes, "ours\0"s);

  backend.published.clear();
  EXPECT_EQ(readFormat(CF_TEXT), "ours\0"s);
  EXPECT_TRUE(backend.published.empty());  // reading changes nothing

  backend.external = {{CF_TEXT, "theirs\0"s}};
  EXPECT_EQ(readFormat(CF_TEXT), "theirs\0"s);
  // The first read used up the external contents, so this one shows that they stayed on the
  // clipboard and that Unicode text is derived from them.
  EXPECT_EQ(readFormat(CF_UNICODETEXT), "t\0h\0e\0i\0r\0s\0\0\0"s);
  // The backend is a local variable, so it is unregistered before it goes out of scope.
  platform::setClipboardBackend(nullptr);
}

}  // namespace
