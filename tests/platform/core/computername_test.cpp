// The machine's name: the host name whole when it fits, the size needed and ERROR_BUFFER_OVERFLOW when not.
#include "platform/core/computername.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/core/lasterror.h"

namespace {

std::string hostName() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

TEST(GetComputerName, AnswersTheHostNameWhenItFitsAndTheSizeNeededWhenNot) {
  const std::string host = hostName();
  ASSERT_FALSE(host.empty());
  const DWORD needed = static_cast<DWORD>(host.size() + 1);
  const struct Case {
    const char* what;
    DWORD size;
    bool fits;
  } cases[] = {
      {"a roomy buffer", MAX_COMPUTERNAME_LENGTH + 1, true},
      {"exactly the name and its terminator", needed, true},
      {"one byte short", needed - 1, false},
      {"no room at all", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char buffer[MAX_COMPUTERNAME_LENGTH + 1];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    DWORD size = c.size;
    SetLastError(0);
    EXPECT_EQ(GetComputerName(buffer, &size), c.fits ? TRUE : FALSE);
    if (c.fits) {
      EXPECT_EQ(std::string(buffer), host);
      EXPECT_EQ(size, host.size());
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
      EXPECT_EQ(size, needed);
      EXPECT_EQ(buffer[0], 'x') << "nothing is copied";
    }
  }
}

TEST(GetComputerName, RefusesANullBufferOrSize) {
  char buffer[8];
  DWORD size = sizeof buffer;
  SetLastError(0);
  EXPECT_EQ(GetComputerName(nullptr, &size), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetComputerName(buffer, nullptr), FALSE);
}

}  // namespace
