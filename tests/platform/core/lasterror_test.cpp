// The system's texts of error codes: one line ending CR LF, the refusals of a code without a text, a call
// without FORMAT_MESSAGE_FROM_SYSTEM and a buffer too small.
#include "platform/core/lasterror.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The calls pass no insert arguments, hence FORMAT_MESSAGE_IGNORE_INSERTS.
constexpr DWORD kFromSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(FormatMessage, AnErrorCodeGivesItsLine) {
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "The file was not found.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_NOT_READY, "The device is not ready.\r\n"},
      {ERROR_SHARING_VIOLATION, "The file is in use by another process.\r\n"},
      {ERROR_DISK_FULL, "The disk is full.\r\n"},
  };
  for (const auto& c : cases) {
    // Starting from "junk" shows that the text replaces the buffer's content. The count returned
    // leaves out the terminator: "Access is denied." and its CR LF give 19.
    char buffer[256] = "junk";
    EXPECT_EQ(FormatMessage(kFromSystem, nullptr, c.code, 0, buffer, sizeof buffer, nullptr),
              std::string(c.text).size())
        << c.code;
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(FormatMessage, RefusalsSayWhy) {
  // The file-not-found text is 23 characters, 25 with CR LF, so a size of 25 falls one short of
  // the 26 needed with the terminator.
  const struct {
    const char* what;
    DWORD flags;
    DWORD code;
    DWORD size;
    DWORD error;
  } cases[] = {
      {"a code without a text", kFromSystem, 4242, 256, ERROR_MR_MID_NOT_FOUND},
      {"not from the system", FORMAT_MESSAGE_IGNORE_INSERTS, ERROR_FILE_NOT_FOUND, 256, ERROR_INVALID_PARAMETER},
      {"no room for the terminator", kFromSystem, ERROR_FILE_NOT_FOUND, 25, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    char buffer[256] = "kept";
    // Cleared so that a code left by an earlier call can't pass for this one's. The "kept" buffer
    // shows that a refusal writes nothing, not even a shortened text.
    SetLastError(0);
    EXPECT_EQ(FormatMessage(c.flags, nullptr, c.code, 0, buffer, c.size, nullptr), 0u) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_STREQ(buffer, "kept") << c.what;
  }
}

}  // namespace
