// Reads from a file's mapping (readFileAt with ReadFrom::mapping): what other processes and the handle itself
// wrote, a file that grows or is cut under the mapping, and which file systems are mapped at all.
#include "platform/core/filemapping.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/core/fileapi.h"
#include "tests/support/tempdir.h"
#include "tests/support/workstationclient.h"

using testsupport::TempDir;
using testsupport::WorkstationClient;

namespace {

// Offsets below are counted in pages so that a read can be aimed at a page that appears or
// vanishes as the file changes size; the fixture's file fills three of them, 12288 bytes.
constexpr std::size_t kPage = 4096;

// Gives each test a new file of three pages of 'a'. The handle shares reading and writing, so that
// a second process can open and change the same file while it stays open here.
class FileMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeFile(path, std::string(3 * kPage, 'a'));
    file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
  }
  void TearDown() override { CloseHandle(file); }

  // The bytes a mapped read of length bytes at offset gives (fewer at the end of the file); "failed" when it fails.
  std::string mappedRead(ULONGLONG offset, DWORD length) {
    // The buffer starts at the full length and is cut to the count reported, so a read past the
    // end gives "" and can be told from "failed".
    std::string bytes(length, '\0');
    DWORD done = 0;
    if (!platform::readFileAt(file, offset, bytes.data(), length, &done, platform::TransferGuard::checked,
                              platform::ReadFrom::mapping)) {
      return "failed";
    }
    bytes.resize(done);
    return bytes;
  }

  // Declared before path, which is built from it: members are initialised in the order of their
  // declaration.
  TempDir dir;
  const std::string path = dir.file("MAPPED.DAT");
  HANDLE file = INVALID_HANDLE_VALUE;
};

TEST_F(FileMappingTest, AMappedReadSeesEveryWriteMadeBeforeIt) {
  // This read comes before either write, so the later ones show whether bytes already read through
  // the mapping are seen to change.
  ASSERT_EQ(mappedRead(100, 8), "aaaaaaaa");
  WorkstationClient other;
  const std::string id = other.send("open " + path + " 1").substr(3);
  ASSERT_EQ(other.send("write " + id + " 100 " + testsupport::toHex("bbb")), "ok");
  EXPECT_EQ(mappedRead(100, 8), "bbbaaaaa") << "another process's write";
  DWORD done = 0;
  ASSERT_TRUE(platform::writeFileAt(file, 104, "cc", 2, &done, platform::TransferGuard::checked));
  EXPECT_EQ(mappedRead(100, 8), "bbbaccaa") << "the handle's own write";
  // The write ended at 106, so 108 can only come from the read of 8 bytes at 100.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 108u) << "the read leaves the position after it";
}

TEST_F(FileMappingTest, AFileThatGrewIsMappedAgainAndAReadPastItsEndIsShort) {
  ASSERT_EQ(mappedRead(0, 4), "aaaa");
  WorkstationClient other;
  const std::string id = other.send("open " + path + " 1").substr(3);
  // Two bytes at 5 * 4096 = 20480 make the file 20482 bytes long, well past the three pages that
  // existed at the first read.
  ASSERT_EQ(other.send("write " + id + " " + std::to_string(5 * kPage) + " " + testsupport::toHex("zz")), "ok");
  EXPECT_EQ(mappedRead(5 * kPage, 2), "zz");
  // Starting at 20481, one byte is left of the four asked for.
  EXPECT_EQ(mappedRead(5 * kPage + 1, 4), "z") << "a read reaching past the end";
  EXPECT_EQ(mappedRead(6 * kPage, 4), "") << "a read beyond the end";
}

TEST_F(FileMappingTest, AFileCutUnderTheMappingReadsAsTheFileNowIs) {
  ASSERT_EQ(mappedRead(2 * kPage + 10, 4), "aaaa");
  ASSERT_EQ(::truncate(path.c_str(), 100), 0) << "cut from outside the handle";
  // On Linux, touching a mapped page wholly past the file's end raises SIGBUS, so the new size has
  // to count here, not the one the file was mapped with.
  EXPECT_EQ(mappedRead(2 * kPage + 10, 4), "") << "a page past the new end";
  // Bytes 96 to 99 are left. The rest of that page can still be touched in a mapping, so the
  // length has to come from the file's size.
  EXPECT_EQ(mappedRead(96, 8), "aaaa");
  testsupport::writeFile(path, std::string(3 * kPage, 'd'));
  EXPECT_EQ(mappedRead(2 * kPage, 2), "dd") << "mapped again as the file grew back";
  SetFilePointer(file, 10, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(file)) << "cut by the handle itself";
  EXPECT_EQ(mappedRead(2 * kPage, 2), "");
  EXPECT_EQ(mappedRead(8, 4), "dd");
}

// The type is passed as a number, so network file systems are checked without mounting one. An
// unknown type answers false: a file system is mapped only when it is known to be local.
TEST(MappableFileSystemTest, OnlyLocalFileSystemsAreMapped) {
  struct Case {
    const char* name;
    unsigned long type;
    bool mapped;
  } cases[] = {
      {"ext4", 0xEF53, true},          {"xfs", 0x58465342, true},    {"btrfs", 0x9123683E, true},
      {"tmpfs", 0x01021994, true},     {"overlayfs", 0x794C7630, true}, {"nfs", 0x6969, false},
      {"smb", 0x517B, false},          {"cifs", 0xFF534D42, false},  {"smb2", 0xFE534D42, false},
      {"fuse", 0x65735546, false},     {"ceph", 0x00C36400, false},  {"9p", 0x01021997, false},
      {"unknown", 0x12345678, false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::mappableFileSystem(c.type), c.mapped) << c.name;
}

}  // namespace
