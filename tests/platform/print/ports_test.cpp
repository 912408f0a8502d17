// The ports of a fake device folder: EnumPorts at both levels, the names that resolve to a device, and
// bytes written to a port reaching the device (a file or a pipe standing for it).
#include "platform/print/ports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/print/printers.h"
#include "tests/support/tempdir.h"

namespace {

using Names = std::vector<std::string>;

// Empty files in a temporary folder stand in for the devices, so the tests do not depend on the
// machine's hardware. The tests are free to replace or lock these files, since each test gets a
// new set.
class Ports : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(devices.file("usb"));
    // The first five are devices that must become ports. The last three, "tty0", "lpx" and
    // "usb/hiddev0", resemble them but must not be listed. The missing lp1 leaves a gap, which
    // shows that numbers come from the device name and not from the position in the list.
    for (const char* device : {"lp0", "lp2", "ttyS0", "ttyS10", "usb/lp0", "tty0", "lpx", "usb/hiddev0"}) {
      testsupport::writeFile(devices.file(device), "");
    }
    platform::print::setPortDeviceFolder(devices.path());
  }
  // The folder setting lives outside the fixture, so it would otherwise go on naming this test's
  // folder after the test.
  void TearDown() override { platform::print::setPortDeviceFolder(""); }

  // Goes through the usual size query of EnumPorts: no buffer gives the needed size, a buffer one
  // byte short still fails, and the exact size succeeds. The strings in the records lie in the
  // same buffer, so the caller has to keep the returned vector for as long as it reads them.
  std::vector<BYTE> enumerate(DWORD level, DWORD* count) {
    DWORD needed = 0;
    EXPECT_FALSE(EnumPorts(nullptr, level, nullptr, 0, &needed, count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(needed);
    EXPECT_FALSE(EnumPorts(nullptr, level, buffer.data(), needed - 1, &needed, count));
    EXPECT_TRUE(EnumPorts(nullptr, level, buffer.data(), needed, &needed, count));
    return buffer;
  }

  testsupport::TempDir devices;
};

TEST_F(Ports, TheDevicesPresentAreListedAsLptComAndUsbPortsByNumber) {
  DWORD count = 0;
  std::vector<BYTE> one = enumerate(1, &count);
  // The buffer begins with an array of count records; the strings they point to follow in the rest
  // of it.
  const auto* level1 = reinterpret_cast<const PORT_INFO_1*>(one.data());
  Names names;
  for (DWORD i = 0; i < count; ++i) names.emplace_back(level1[i].pName);
  // A port's number is the device's number plus one: lp2 becomes LPT3: and ttyS10 becomes COM11:.
  // The order is by kind first and then by number.
  EXPECT_EQ(names, (Names{"LPT1:", "LPT3:", "COM1:", "COM11:", "USB1:"}));

  std::vector<BYTE> two = enumerate(2, &count);
  // Fatal on purpose, because the lines below index the records up to 4.
  ASSERT_EQ(count, 5u);
  const auto* level2 = reinterpret_cast<const PORT_INFO_2*>(two.data());
  EXPECT_EQ(std::string(level2[4].pPortName), "USB1:");
  EXPECT_EQ(std::string(level2[4].pMonitorName), "Local Port");
  EXPECT_EQ(std::string(level2[4].pDescription), "USB printer port (" + devices.file("usb/lp0") + ")");
  EXPECT_EQ(std::string(level2[1].pDescription), "Parallel port (" + devices.file("lp2") + ")");
  EXPECT_EQ(level2[0].fPortType, static_cast<DWORD>(PORT_TYPE_WRITE));

  // Level 3 is refused although the buffer is large enough. count serves as both output arguments
  // here, so its value is of no use afterwards.
  EXPECT_FALSE(EnumPorts(nullptr, 3, two.data(), static_cast<DWORD>(two.size()), &count, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  char server[] = "\\\\elsewhere";
  EXPECT_FALSE(EnumPorts(server, 1, two.data(), static_cast<DWORD>(two.size()), &count, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(Ports, OnlyListedPortsResolveToTheirDevice) {
  // Port names match in either case and with or without the colon, as "lpt3" and "com11:" show.
  // LPT2: has no device behind it, and a bare device name or a path is not a port name, so none of
  // these may resolve.
  const std::pair<const char*, std::string> cases[] = {
      {"LPT1:", devices.file("lp0")},
      {"lpt3", devices.file("lp2")},
      {"com11:", devices.file("ttyS10")},
      {"LPT2:", ""},
      {"lp0", ""},
      {"../etc/passwd", ""},
  };
  for (const auto& [port, device] : cases) {
    SCOPED_TRACE(port);
    EXPECT_EQ(platform::print::portDevicePath(port).value_or(""), device);
  }
}

TEST_F(Ports, BytesWrittenToAPortReachItsDevice) {
  // The doubled carriage returns would show up a change of line ends on the way; the device must
  // get exactly these bytes.
  const std::string bytes = "LINE ONE\r\r\nLINE TWO\r\r\n";
  ASSERT_TRUE(platform::print::writeToPort("LPT1:", bytes.data(), bytes.size()));
  EXPECT_EQ(testsupport::readFile(devices.file("lp0")), bytes);

  // A pipe for the serial port: what is written is what the reader gets.
  std::filesystem::remove(devices.file("ttyS0"));
  ASSERT_EQ(mkfifo(devices.file("ttyS0").c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for reading waits until something opens it for writing, and the other way
  // round. The reader therefore needs a thread of its own, or the two sides could never meet.
  std::thread reader([&] {
    const int pipe = open(devices.file("ttyS0").c_str(), O_RDONLY);
    char buffer[256];
    // read() returns 0 once the last writer has closed the pipe. The loop, and with it the join
    // below, therefore ends only if writeToPort closes the port.
    for (ssize_t got; (got = read(pipe, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    close(pipe);
  });
  const bool written = platform::print::writeToPort("COM1:", bytes.data(), bytes.size());
  // The join comes before the checks so that received is no longer being written when it is
  // compared. The result of the write is kept until then as well.
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received, bytes);

  // A port that is not there, and a device that refuses writing.
  EXPECT_FALSE(platform::print::writeToPort("LPT2:", bytes.data(), bytes.size()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(chmod(devices.file("usb/lp0").c_str(), 0400), 0);
  // Root may write despite the 0400 mode, so the refusal can be checked just for other users.
  if (geteuid() != 0) {
    EXPECT_FALSE(platform::print::writeToPort("USB1:", bytes.data(), bytes.size()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  std::filesystem::remove(devices.file("usb/lp0"));
  std::filesystem::create_directory(devices.file("usb/lp0"));  // a folder in its place
  EXPECT_FALSE(platform::print::writeToPort("USB1:", bytes.data(), bytes.size()));
  // Opening a folder for writing fails too. The test asks for some error and leaves open which
  // one.
  EXPECT_NE(GetLastError(), 0u);
}

}  // namespace
