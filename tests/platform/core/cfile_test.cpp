// CFile: open modes and their failures as MFC causes, reading, seeking, lengths, names and exceptions.
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/cfile.h"
#include "platform/core/fileapi.h"
#include "tests/support/tempdir.h"

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {
// The exception a throwing operation raised (cause and code), or none.
struct Thrown {
  // Stays at none if nothing is thrown, so a test can also use thrownBy to show that an operation
  // succeeds.
  int cause = CFileException::none;
  LONG osError = 0;
  std::string fileName;
};

// Runs the operation and catches a CFileException by pointer, the way MFC throws it. Exceptions of
// other types pass through to the test framework.
template <class Operation>
Thrown thrownBy(Operation operation) {
  try {
    operation();
    return {};
  } catch (CFileException* failure) {
    // The fields are copied first, since Delete frees a heap exception and its file name with it.
    Thrown thrown{failure->m_cause, failure->m_lOsError, failure->m_strFileName.GetString()};
    failure->Delete();
    return thrown;
  }
}

// Uses the form of Open that returns FALSE and fills in the caller's exception instead of
// throwing. Besides cause and code it checks that the path is reported and that the file object
// holds no handle after the failure.
void expectRefused(const std::string& path, UINT flags, int cause, LONG osError) {
  CFile file;
  CFileException failure;
  EXPECT_FALSE(file.Open(path.c_str(), flags, &failure)) << path;
  EXPECT_EQ(failure.m_cause, cause) << path;
  EXPECT_EQ(failure.m_lOsError, osError) << path;
  EXPECT_EQ(failure.m_strFileName, path.c_str());
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
}
}  // namespace

TEST(CFileTest, MissingFileAndMissingFolderAreDifferentCauses) {
  TempDir dir;
  expectRefused(dir.file("NOFILE.DAT"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND);
  // The file is missing here too, but the missing folder takes precedence and gives a different
  // cause.
  expectRefused(dir.file("NODIR/FILE.DAT"), CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND);
  expectRefused(dir.file("NODIR/FILE.DAT"), CFile::modeCreate | CFile::modeReadWrite, CFileException::badPath,
                ERROR_PATH_NOT_FOUND);
  // The path of an existing folder is refused as access denied, not as a missing file.
  expectRefused(dir.path(), CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED);

  const std::string missing = dir.file("NOFILE.DAT");
  // The constructor has no return value to report with, so the same failure arrives as an
  // exception.
  Thrown thrown = thrownBy([&] { CFile file(missing.c_str(), CFile::modeRead); });
  EXPECT_EQ(thrown.cause, CFileException::fileNotFound);
  EXPECT_EQ(thrown.osError, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(thrown.fileName, missing);
}

// On Linux the mode bits do not stop root from writing, so when the tests run as root the refusals
// must come from the library looking at the bits itself.
TEST(CFileTest, FilesAndFoldersWithoutWriteBitsRefuseWritingAlsoForRoot) {
  TempDir dir;
  const std::string file = dir.file("LOCKED.DAT");
  writeFile(file, "keep");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  expectRefused(file, CFile::modeReadWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED);
  expectRefused(file, CFile::modeWrite | CFile::shareDenyNone, CFileException::accessDenied, ERROR_ACCESS_DENIED);
  // Refused even though the access asked for is reading, because modeCreate would empty the file.
  expectRefused(file, CFile::modeCreate | CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED);
  EXPECT_EQ(thrownBy([&] { CFile::Remove(file.c_str()); }).osError, ERROR_ACCESS_DENIED);
  // Shows that none of the refused calls truncated or removed the file.
  EXPECT_EQ(readFile(file), "keep");
  CFile reader;
  EXPECT_TRUE(reader.Open(file.c_str(), CFile::modeRead));

  const std::string folder = dir.file("SEALED");
  ASSERT_TRUE(CreateDirectory(folder.c_str(), nullptr));
  writeFile(folder + "/OLD.DAT", "old");
  // The bits are taken away after OLD.DAT has been written, as no file can be added to the folder
  // from here on.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  expectRefused(folder + "/NEW.DAT", CFile::modeCreate | CFile::modeReadWrite, CFileException::accessDenied,
                ERROR_ACCESS_DENIED);
  EXPECT_EQ(thrownBy([&] { CFile::Remove((folder + "/OLD.DAT").c_str()); }).osError, ERROR_ACCESS_DENIED);
  // The target folder is writable; it is taking the entry out of the sealed folder that is
  // refused.
  EXPECT_EQ(thrownBy([&] { CFile::Rename((folder + "/OLD.DAT").c_str(), dir.file("OUT.DAT").c_str()); }).osError,
            ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CreateDirectory((folder + "/SUB").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  char name[MAX_PATH];
  // With 0 as the number GetTempFileName creates the file itself, so it needs a writable folder.
  // It returns 0 on failure.
  EXPECT_EQ(GetTempFileName(folder.c_str(), "TMP", 0, name), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(readFile(folder + "/OLD.DAT"), "old");
  CFile existing;
  // The folder's bits protect its list of entries, not the contents of a file in it, so a file
  // with write bits of its own still opens for writing.
  EXPECT_TRUE(existing.Open((folder + "/OLD.DAT").c_str(), CFile::modeReadWrite));
}

TEST(CFileTest, ReadsAreShortAtTheEndOfTheFile) {
  TempDir dir;
  const std::string path = dir.file("SHORT.DAT");
  writeFile(path, "0123456789");
  CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 4), 4u);
  // 4 of the 10 bytes are gone, so a request for 16 gets the remaining 6 and the next one gets 0.
  // The end of the file is not an error.
  EXPECT_EQ(file.Read(buffer, 16), 6u);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_EQ(file.Read(buffer, 16), 0u);
  // Seeking past the end is allowed; reading there gives 0 bytes.
  EXPECT_EQ(file.Seek(100, CFile::begin), 100u);
  EXPECT_EQ(file.Read(buffer, 16), 0u);
  EXPECT_EQ(thrownBy([&] { file.Write("x", 1); }).cause, CFileException::accessDenied);
}

TEST(CFileTest, SeekLengthAndCreateModes) {
  TempDir dir;
  const std::string path = dir.file("LEN.DAT");
  writeFile(path, "0123456789");
  {
    // modeNoTruncate keeps the contents of an existing file, hence the length of 10.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    // 10 - 3 = 7 from the current position, then 10 - 1 = 9 from the end.
    EXPECT_EQ(file.Seek(-3, CFile::current), 7u);
    EXPECT_EQ(file.Seek(-1, CFile::end), 9u);
    // 10 - 11 would be position -1. The failed seek leaves the position at 9.
    EXPECT_EQ(thrownBy([&] { file.Seek(-11, CFile::end); }).cause, CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 9u);
    file.SetLength(4);
    // SetLength moves the position to the new end, so the next write appends directly after
    // "0123".
    EXPECT_EQ(file.GetPosition(), 4u);
    file.Write("AB", 2);
    // Grows the file from 6 to 8 bytes, and the two new ones read as zero.
    file.SetLength(8);
    file.SeekToBegin();
    char buffer[8];
    ASSERT_EQ(file.Read(buffer, 8), 8u);
    // The length is given explicitly because the text contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(buffer, 8), std::string("0123AB\0\0", 8));
    file.Flush();
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    file.Close();  // closing a closed file does nothing
  }
  // Without modeNoTruncate the 8 bytes left by the block above are dropped on opening.
  CFile truncating(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(truncating.GetLength(), 0u);
  // A cause of none means that Flush threw nothing on a file open for writing.
  EXPECT_EQ(thrownBy([&] { truncating.Flush(); }).cause, CFileException::none);
}

TEST(CFileTest, FlushNeedsWriteAccessAndDiskFullIsACause) {
  TempDir dir;
  const std::string path = dir.file("RO.DAT");
  writeFile(path, "x");
  CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
  EXPECT_EQ(thrownBy([&] { reader.Flush(); }).cause, CFileException::accessDenied);

  // A Linux device on which writes fail as if the disk were full, so no real disk has to be
  // filled.
  CFile full("/dev/full", CFile::modeWrite | CFile::shareDenyNone);
  Thrown thrown = thrownBy([&] { full.Write("data", 4); });
  EXPECT_EQ(thrown.cause, CFileException::diskFull);
  EXPECT_EQ(thrown.fileName, "/dev/full");
}

TEST(CFileTest, NamesOfTheOpenFile) {
  TempDir dir;
  const std::string path = dir.file("PAYROLL.01.DAT");
  writeFile(path, "");
  CFile file(path.c_str(), CFile::modeRead);
  EXPECT_EQ(file.GetFilePath(), path.c_str());
  EXPECT_EQ(file.GetFileName(), "PAYROLL.01.DAT");
  // The title loses just the last extension, so the earlier dot stays in it.
  EXPECT_EQ(file.GetFileTitle(), "PAYROLL.01");
}

TEST(CFileTest, DestructorAndAbortCloseTheFile) {
  TempDir dir;
  const std::string path = dir.file("ONCE.DAT");
  writeFile(path, "x");
  { CFile first(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive); }
  // Opens only if the destructor of first has released its exclusive hold.
  CFile second(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
  second.Abort();
  EXPECT_EQ(second.m_hFile, CFile::hFileNull);
  // The same object can be opened again after Abort. It then holds the file exclusively, and the
  // next line is refused for that reason, within the same process.
  EXPECT_TRUE(second.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
  expectRefused(path, CFile::modeRead, CFileException::sharingViolation, ERROR_SHARING_VIOLATION);
}

TEST(CFileTest, RemoveAndRenameThrowTheirFailures) {
  TempDir dir;
  const std::string a = dir.file("A.DAT");
  const std::string b = dir.file("B.DAT");
  writeFile(a, "a");
  writeFile(b, "b");
  // Rename does not replace an existing target. The exception carries the source name, and its
  // cause is the general accessDenied while the code keeps the exact reason.
  Thrown existing = thrownBy([&] { CFile::Rename(a.c_str(), b.c_str()); });
  EXPECT_EQ(existing.cause, CFileException::accessDenied);
  EXPECT_EQ(existing.osError, ERROR_ALREADY_EXISTS);
  EXPECT_EQ(existing.fileName, a);
  // Once the target is gone the same rename succeeds, and B.DAT then has the contents of A.DAT.
  CFile::Remove(b.c_str());
  CFile::Rename(a.c_str(), b.c_str());
  EXPECT_EQ(readFile(b), "a");
  EXPECT_EQ(thrownBy([&] { CFile::Remove(a.c_str()); }).cause, CFileException::fileNotFound);
}

// Several Windows errors share one cause, so the mapping cannot be reversed and callers that need
// the exact reason must read m_lOsError. The last row shows an error without a cause of its own
// falling back to genericException.
TEST(CFileExceptionTest, WindowsErrorsMapToMfcCauses) {
  const struct {
    const char* name;
    LONG osError;
    int cause;
  } cases[] = {
      {"success", ERROR_SUCCESS, CFileException::genericException},
      {"file not found", ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {"path not found", ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {"too many open files", ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {"access denied", ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {"invalid handle", ERROR_INVALID_HANDLE, CFileException::invalidFile},
      {"current directory", ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
      {"no more files", ERROR_NO_MORE_FILES, CFileException::directoryFull},
      {"seek", ERROR_SEEK, CFileException::badSeek},
      {"negative seek", ERROR_NEGATIVE_SEEK, CFileException::badSeek},
      {"write protect", ERROR_WRITE_PROTECT, CFileException::hardIO},
      {"not ready", ERROR_NOT_READY, CFileException::hardIO},
      {"write fault", ERROR_WRITE_FAULT, CFileException::hardIO},
      {"read fault", ERROR_READ_FAULT, CFileException::hardIO},
      {"gen failure", ERROR_GEN_FAILURE, CFileException::hardIO},
      {"sharing violation", ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {"lock violation", ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {"handle eof", ERROR_HANDLE_EOF, CFileException::endOfFile},
      {"handle disk full", ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
      {"disk full", ERROR_DISK_FULL, CFileException::diskFull},
      {"file exists", ERROR_FILE_EXISTS, CFileException::accessDenied},
      {"already exists", ERROR_ALREADY_EXISTS, CFileException::accessDenied},
      {"invalid parameter", ERROR_INVALID_PARAMETER, CFileException::genericException},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause) << "error " << c.osError;
  }
  // MFC numbers the causes from none as 0 to endOfFile as 14, so a cause added or dropped in
  // between would show here.
  EXPECT_EQ(CFileException::endOfFile, 14);
}

TEST(CFileExceptionTest, ThrowOsErrorMessagesAndDelete) {
  // ERROR_SUCCESS is no failure, so nothing is thrown.
  EXPECT_NO_THROW(CFileException::ThrowOsError(ERROR_SUCCESS, "X.DAT"));
  Thrown thrown = thrownBy([] { CFileException::ThrowOsError(ERROR_LOCK_VIOLATION, "X.DAT"); });
  EXPECT_EQ(thrown.cause, CFileException::lockViolation);

  CFileException named(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "EMP01.DAT");
  char text[64];
  ASSERT_TRUE(named.GetErrorMessage(text, sizeof text));
  EXPECT_STREQ(text, "EMP01.DAT was not found.");
  CFileException unnamed(CFileException::fileNotFound);
  // The size includes the terminating zero: of 10 characters 9 are left for the text, which is cut
  // to "An unname".
  ASSERT_TRUE(unnamed.GetErrorMessage(text, 10));
  EXPECT_STREQ(text, "An unname");

  named.Delete();  // a stack exception is not freed (the sanitizer would report it)
  EXPECT_TRUE(named.IsKindOf(RUNTIME_CLASS(CException)));
  // Deleted through the base class pointer, as a handler that catches CException would do.
  CException* heap = new CFileException(CFileException::diskFull);
  heap->Delete();  // freed here (the leak checker would report it otherwise)
}
