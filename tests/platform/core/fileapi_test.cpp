// The Win32 file functions: dispositions, positions, sizes, copies, moves, deletes, attributes, folders
// and temporary names.
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/cformat.h"
#include "platform/core/fileapi.h"
#include "tests/support/tempdir.h"

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {
constexpr DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Shares reading, writing and deleting, so a refusal in a test that opens through here comes from
// the disposition or the access and not from this handle's own share mode.
HANDLE openFile(const std::string& path, DWORD access, DWORD disposition) {
  return CreateFile(path.c_str(), access, shareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Keeps only the nine permission bits. A file that cannot be examined yields 0, the same as one
// with no permissions, so a match with a non-zero mode also proves that the file exists.
mode_t permissionsOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}
}  // namespace

TEST(FileApiTest, DispositionsCreateTruncateOrRefuse) {
  const struct {
    const char* name;
    DWORD disposition;
    bool exists;
    DWORD lastError;       // after the call
    const char* contents;  // afterwards; nullptr: no file
  } cases[] = {
      {"create new makes a file", CREATE_NEW, false, ERROR_SUCCESS, ""},
      {"create new refuses an existing one", CREATE_NEW, true, ERROR_FILE_EXISTS, "old"},
      {"create always makes a file", CREATE_ALWAYS, false, ERROR_SUCCESS, ""},
      {"create always truncates", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"open existing refuses a missing file", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open existing keeps the file", OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {"open always makes a file", OPEN_ALWAYS, false, ERROR_SUCCESS, ""},
      {"open always keeps the file", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"truncate existing refuses a missing file", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"truncate existing empties the file", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("FILE.DAT");
    if (c.exists) writeFile(path, "old");
    SetLastError(12345);
    HANDLE file = openFile(path, readWrite, c.disposition);
    const bool refused = c.lastError != ERROR_SUCCESS && c.lastError != ERROR_ALREADY_EXISTS;
    EXPECT_EQ(file == INVALID_HANDLE_VALUE, refused) << c.disposition << " " << c.exists;
    EXPECT_EQ(GetLastError(), c.lastError) << c.disposition << " " << c.exists;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (c.contents != nullptr) {
      EXPECT_EQ(readFile(path), c.contents) << c.disposition << " " << c.exists;
    } else {
      EXPECT_EQ(GetFileAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
}

TEST(FileApiTest, ReadOnlyCreationAttributeAndAccessChecks) {
  TempDir dir;
  const std::string path = dir.file("NEW.DAT");
  // The read-only attribute governs later opens, not the handle that creates the file. That handle
  // has write access alone, which is why the read below is denied.
  HANDLE created = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  EXPECT_TRUE(WriteFile(created, "abc", 3, &count, nullptr));  // the creating handle may write
  EXPECT_EQ(count, 3u);
  char buffer[4];
  EXPECT_FALSE(ReadFile(created, buffer, 3, &count, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // The handle shares nothing, so it has to be closed before the next open; that open can then
  // fail only because the file is read-only.
  CloseHandle(created);
  EXPECT_EQ(GetFileAttributes(path.c_str()), DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(openFile(path, GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  // Truncating requires write access, so asking for it with GENERIC_READ is reported as a bad
  // parameter.
  EXPECT_EQ(openFile(path, GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// Positions and sizes are 64-bit values passed as two 32-bit halves. The test places the end of
// the file just past 4 GiB without writing data, then checks what happens when the caller has room
// for the low half only.
TEST(FileApiTest, FilePointerAndSizeUseBothHalves) {
  TempDir dir;
  HANDLE file = openFile(dir.file("BIG.DAT"), readWrite, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LONG high = 1;
  // The high half is both input and output: 1 * 4294967296 + 16 goes in, and the low half comes
  // back as the return value.
  EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);  // 0x1'0000'0010
  EXPECT_EQ(high, 1);
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 16u);
  EXPECT_EQ(sizeHigh, 1u);

  // The end lies at 0x1'0000'0010, which cannot be reported without a high half, so the move is
  // refused instead of being cut to 16.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);  // beyond 32 bits
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // With no high half the distance is a signed 32-bit value, so this asks for position -1.
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  LARGE_INTEGER position{};
  LARGE_INTEGER distance{};
  // Six back from 0x1'0000'0010 gives 0x1'0000'000A. Had either refused move taken effect, the sum
  // would start elsewhere.
  distance.QuadPart = -6;
  ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_CURRENT));
  EXPECT_EQ(position.QuadPart, 0x1'0000'000ALL);  // the refused moves left the position alone

  // SetEndOfFile also shrinks: the file is cut to the current position, 5, and the position stays
  // there for the write that follows.
  EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(file, "xy", 2, &count, nullptr));
  // Moving by 0 from the current position is the way to ask for it: 5 plus the two bytes written.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 7u);
  CloseHandle(file);
  // The first five bytes were never written, so they read as zeros.
  EXPECT_EQ(readFile(dir.file("BIG.DAT")), std::string(5, '\0') + "xy");
}

TEST(FileApiTest, CopyFileHonoursFailIfExistsAndCopiesPermissions) {
  TempDir dir;
  const std::string source = dir.file("SRC.DAT");
  const std::string target = dir.file("DST.DAT");
  writeFile(source, std::string(100000, 's'));
  // The mode is set explicitly so that the check on the target does not depend on the umask. The
  // target exists already, so the copy has to change its mode and not merely create it with the
  // right one.
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  writeFile(target, "target");
  EXPECT_FALSE(CopyFile(source.c_str(), target.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  // The refused copy must leave the old contents whole.
  EXPECT_EQ(readFile(target), "target");
  EXPECT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE));
  EXPECT_EQ(readFile(target), readFile(source));
  EXPECT_EQ(permissionsOf(target), mode_t(0640));
  EXPECT_FALSE(CopyFile(dir.file("NONE.DAT").c_str(), target.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  // A missing folder is reported differently from the missing source file above.
  EXPECT_FALSE(CopyFile(source.c_str(), dir.file("NODIR/DST.DAT").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

// Several of these rules differ from plain POSIX calls: rename would replace the target, and
// unlink looks at neither the file's write permission nor who has it open.
TEST(FileApiTest, MoveAndDeleteFollowWindowsRules) {
  TempDir dir;
  const std::string a = dir.file("A.DAT");
  const std::string b = dir.file("B.DAT");
  writeFile(a, "a");
  writeFile(b, "b");
  EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(DeleteFile(b.c_str()));
  ASSERT_TRUE(MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ(readFile(b), "a");

  EXPECT_FALSE(DeleteFile(a.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFile(dir.file("NODIR/A.DAT").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(SetFileAttributes(b.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFile(b.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

  // This handle does not share deletion, so the file cannot be deleted until it is closed.
  HANDLE held = CreateFile(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The read-only attribute is cleared first; otherwise the delete could fail for that reason and
  // the sharing rule would go untested.
  ASSERT_TRUE(SetFileAttributes(b.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(DeleteFile(b.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_TRUE(DeleteFile(b.c_str()));
}

// Attributes are derived from what the file system has: no write permission reads as read-only, a
// leading dot as hidden. NORMAL stands alone, only when no other attribute applies.
TEST(FileApiTest, AttributesReflectPermissionBitsAndNames) {
  TempDir dir;
  const std::string file = dir.file("F.DAT");
  writeFile(file, "");
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  EXPECT_EQ(GetFileAttributes(file.c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY));
  // Read-only removes the write bits of owner, group and others: 0664 becomes 0444.
  EXPECT_EQ(permissionsOf(file), mode_t(0444));
  EXPECT_EQ(GetFileAttributes(file.c_str()), DWORD(FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  // Normal gives write permission to all three classes, so the result is 0666 and not the 0664 the
  // file began with.
  EXPECT_EQ(permissionsOf(file), mode_t(0666));

  EXPECT_EQ(GetFileAttributes(dir.path().c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  writeFile(dir.file(".hidden"), "");
  EXPECT_EQ(GetFileAttributes(dir.file(".hidden").c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributes(dir.file("NONE").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(FileApiTest, FoldersAreCreatedAndRemovedOnceEmpty) {
  TempDir dir;
  const std::string folder = dir.file("SUB");
  ASSERT_TRUE(CreateDirectory(folder.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectory(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory(dir.file("NONE/SUB").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  writeFile(folder + "/X", "");
  // The trailing slash is accepted; the refusal is due to the file inside.
  EXPECT_FALSE(RemoveDirectory((folder + "/").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  ASSERT_TRUE(DeleteFile((folder + "/X").c_str()));
  EXPECT_TRUE(RemoveDirectory(folder.c_str()));
  EXPECT_EQ(GetFileAttributes(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileApiTest, TempPathAndUniqueTempFileNames) {
  TempDir dir;
  const std::string folder = dir.path().substr(0, dir.path().size() - 1);  // without its '/'
  // TMPDIR is given without its final slash to show that GetTempPath adds one.
  ASSERT_EQ(::setenv("TMPDIR", folder.c_str(), 1), 0);
  char path[MAX_PATH];
  EXPECT_EQ(GetTempPath(MAX_PATH, path), DWORD(dir.path().size()));
  EXPECT_EQ(std::string(path), dir.path());
  // When the buffer is too small the return value is the size needed, with room for the
  // terminating null. On success, as above, it is the length without it.
  EXPECT_EQ(GetTempPath(4, path), DWORD(dir.path().size() + 1));

  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char name[MAX_PATH];
    // Number 0 asks for a unique name and also creates the file, so that the next call cannot
    // choose it again. Only the first three letters of the prefix are used, and the number follows
    // in hexadecimal without padding: 0x1F would give PAY1F.TMP.
    UINT number = GetTempFileName(folder.c_str(), "PAYROLL", 0, name);
    ASSERT_NE(number, 0u);
    EXPECT_EQ(std::string(name), dir.path() + "PAY" + platform::format("%X", number) + ".TMP");
    EXPECT_EQ(permissionsOf(name), mode_t(0600));
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);

  char formed[MAX_PATH];
  // A non-zero number is used as it stands: the name is only formed and no file is created. The
  // shorter prefix is not padded, and a folder that already ends in a slash gets no second one.
  EXPECT_EQ(GetTempFileName(dir.path().c_str(), "W2", 0x1A2B, formed), 0x1A2Bu);
  EXPECT_EQ(std::string(formed), dir.path() + "W21A2B.TMP");
  EXPECT_EQ(GetFileAttributes(formed), INVALID_FILE_ATTRIBUTES);
}

TEST(FileApiTest, PathFindFileNameTakesTheTextAfterTheLastSeparator) {
  const struct {
    const char* name;
    const char* path;
    const char* fileName;
  } cases[] = {
      {"slashes", "/data/EW06/EMP01.DAT", "EMP01.DAT"},
      {"backslashes", "C:\\SUITE\\JXPR00.DAT", "JXPR00.DAT"},
      {"mixed separators", "mixed\\a/b\\NAME", "NAME"},
      {"no separator", "PLAIN.DAT", "PLAIN.DAT"},
      {"ends in a separator", "/data/", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(PathFindFileName(c.path), c.fileName) << c.name << ": " << c.path;
}
