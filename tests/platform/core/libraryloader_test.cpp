#include "platform/core/libraryloader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/lasterror.h"
#include "platform/win/resources.h"
#include "tests/support/tempdir.h"

namespace {

using BoolFunction = BOOL (*)();

class LibraryLoaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::setLibraryFolder("");
    unsetenv("APROGS");
  }
  // The stand-in visual-styles library copied into a folder of its own, under a name of another case.
  std::string folderWithStandIn() {
    // The copy is named in lower case while the tests ask for UxTheme.dll, so the loader has to
    // convert the name. Call this once per test: copy_file throws when the target already exists.
    std::filesystem::copy_file(std::string(UXTHEME_STANDIN_FOLDER) + "/uxtheme.so", withStandIn_.file("uxtheme.so"));
    return withStandIn_.path();
  }
  // Stays empty, as a folder in which no library can be found.
  testsupport::TempDir empty_;
  testsupport::TempDir withStandIn_;
};

TEST(SharedObjectNameTest, IsTheLowerCaseBaseNameWithSo) {
  // The part after the last slash or backslash counts, and only the last extension is dropped:
  // "lib/Ab.Cd.dll" gives "ab.cd.so". If no base name is left the answer is empty, not ".so".
  const std::pair<const char*, const char*> cases[] = {
      {"UxTheme.dll", "uxtheme.so"}, {"UXTHEME", "uxtheme.so"},          {"MAPI32.DLL", "mapi32.so"},
      {"C:\\WINDOWS\\SYSTEM\\MAPI32.DLL", "mapi32.so"}, {"lib/Ab.Cd.dll", "ab.cd.so"}, {"", ""},
      {"folder/", ""},               {".dll", ""},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(platform::sharedObjectName(name), file) << name;
}

TEST_F(LibraryLoaderTest, ALibraryInTheLibraryFolderLoadsAtItsAddress) {
  platform::setLibraryFolder(folderWithStandIn());
  const HMODULE module = LoadLibraryA("UxTheme.dll");
  ASSERT_NE(module, nullptr);
  const FARPROC isAppThemed = GetProcAddress(module, "IsAppThemed");
  ASSERT_NE(isAppThemed, nullptr);
  // A FARPROC must be cast back to the function's real type before it is called.
  EXPECT_EQ(reinterpret_cast<BoolFunction>(isAppThemed)(), TRUE);
  // The way back, from an address inside the library to its handle.
  EXPECT_EQ(platform::moduleOfAddress(reinterpret_cast<const void*>(isAppThemed)), module);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LibraryLoaderTest, AMissingExportAnswersNull) {
  platform::setLibraryFolder(folderWithStandIn());
  const HMODULE module = LoadLibraryA("uxtheme");
  ASSERT_NE(module, nullptr);
  // Cleared first, so that the code checked below must come from this lookup.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(module, "GetThemeSysSize"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
  FreeLibrary(module);
}

TEST_F(LibraryLoaderTest, TheFolderComesFromTheSetterOrElseFromAprogs) {
  const std::string standIn = folderWithStandIn();
  // No folder has been set at this point, so the variable decides.
  setenv("APROGS", standIn.c_str(), 1);
  EXPECT_EQ(platform::libraryFolder(), standIn);
  HMODULE module = LoadLibraryA("UxTheme.dll");
  EXPECT_NE(module, nullptr) << "found through APROGS";
  FreeLibrary(module);

  platform::setLibraryFolder(empty_.path());
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("UxTheme.dll"), nullptr) << "the folder set wins over APROGS";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // An empty folder withdraws the setting, so APROGS counts again.
  platform::setLibraryFolder("");
  module = LoadLibraryA("UxTheme.dll");
  EXPECT_NE(module, nullptr) << "back to APROGS";
  FreeLibrary(module);
  // The temporary folder's path ends in a slash. Set without it, the folder must come back with
  // it, since file names are appended directly.
  const std::string withoutSlash = standIn.substr(0, standIn.size() - 1);
  platform::setLibraryFolder(withoutSlash);
  EXPECT_EQ(platform::libraryFolder(), standIn);
}

TEST_F(LibraryLoaderTest, ANameWithAFolderIsLookedForThereOnly) {
  const std::string standIn = folderWithStandIn();
  // Neither a library folder nor APROGS is set here, so the file can be found only through the
  // path in the name, written with backslashes as on Windows.
  std::string windowsPath = standIn + "UxTheme.dll";
  for (char& ch : windowsPath) {
    if (ch == '/') ch = '\\';
  }
  const HMODULE module = LoadLibraryA(windowsPath.c_str());
  EXPECT_NE(module, nullptr);
  FreeLibrary(module);
  // The library folder does hold the file, but the name points to the empty folder; there must be
  // no falling back from one to the other.
  platform::setLibraryFolder(standIn);
  EXPECT_EQ(LoadLibraryA((empty_.path() + "UxTheme.dll").c_str()), nullptr);
}

TEST_F(LibraryLoaderTest, EveryLoadCountsAReferenceThatOneFreeGivesBack) {
  platform::setLibraryFolder(folderWithStandIn());
  const HMODULE first = LoadLibraryA("UxTheme.dll");
  // Another spelling of the name gives the same handle and a second reference, so two frees are
  // needed before the library goes.
  const HMODULE second = LoadLibraryA("UXTHEME.DLL");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_NE(GetProcAddress(first, "IsAppThemed"), nullptr) << "one reference is left";
  EXPECT_TRUE(FreeLibrary(second));
  // After the last free the handle itself is refused: the code is ERROR_INVALID_HANDLE, not the
  // ERROR_PROC_NOT_FOUND of a missing export.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(first, "IsAppThemed"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(LibraryLoaderTest, NoSuchLibraryAnswersNull) {
  platform::setLibraryFolder(empty_.path());
  const char* names[] = {"UxTheme.dll", "NOSUCHLIBRARY.DLL", "", nullptr};
  for (const char* name : names) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr) << (name == nullptr ? "null" : name);
    EXPECT_NE(GetLastError(), 0u) << (name == nullptr ? "null" : name);
  }
}

TEST_F(LibraryLoaderTest, ALibraryLoadsAndFreesLibrariesWhileItIsLoadedAndFreed) {
  platform::setLibraryFolder(UXTHEME_STANDIN_FOLDER);
  // This library's constructor calls the loader while the outer load is still running, and its
  // destructor does so during the free. A loader that held a plain, non-recursive lock across
  // either step would hang here.
  const HMODULE nested = LoadLibraryA("NestedLoad.dll");
  ASSERT_NE(nested, nullptr);
  using ThemeFunction = HMODULE (*)();
  const auto nestedTheme = reinterpret_cast<ThemeFunction>(GetProcAddress(nested, "nestedTheme"));
  ASSERT_NE(nestedTheme, nullptr);
  const HMODULE theme = nestedTheme();
  ASSERT_NE(theme, nullptr) << "loaded from the library's constructor";
  EXPECT_TRUE(FreeLibrary(nested));
  SetLastError(0);
  // The destructor gave back the only reference to the theme library, so this handle is already
  // invalid.
  EXPECT_FALSE(FreeLibrary(theme)) << "freed from the library's destructor";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

BOOL builtinAnswer() { return 7; }

TEST_F(LibraryLoaderTest, ABuiltinLibraryAnswersThePlatformsFunctions) {
  // Static, so the table stays valid after the test ends. TearDown doesn't take the registration
  // back, so tests that expect UxTheme.dll to come from a file belong above this one.
  static const platform::BuiltinExport exports[] = {{"MAPISendMail", reinterpret_cast<FARPROC>(&builtinAnswer)}};
  ASSERT_TRUE(platform::addBuiltinLibrary("UxTheme.dll", exports));
  EXPECT_FALSE(platform::addBuiltinLibrary("UXTHEME", exports)) << "one built-in library of a name";
  EXPECT_FALSE(platform::addBuiltinLibrary("", exports));
  platform::setLibraryFolder(folderWithStandIn());
  const HMODULE module = LoadLibraryA("uxtheme.DLL");
  ASSERT_NE(module, nullptr);
  const FARPROC send = GetProcAddress(module, "MAPISendMail");
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(reinterpret_cast<BoolFunction>(send)(), 7);
  EXPECT_EQ(GetProcAddress(module, "IsAppThemed"), nullptr) << "the file of the same name is not loaded";
  EXPECT_TRUE(FreeLibrary(module));
  // Freeing a built-in library doesn't remove it: the next load gives the same handle.
  EXPECT_EQ(LoadLibraryA("UxTheme.dll"), module);
}

}  // namespace
