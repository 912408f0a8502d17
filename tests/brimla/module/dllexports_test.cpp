// The host's wrappers of a module library's exports, against stand-in libraries: each export called through
// its wrapper, each missing one reported with its name, the empty handle, the barcode control's registration,
// the bounded copy of the program name; and module libraries loaded from the programs folder by the dynamic
// loader, counted per load.
#include "brimla/module/dllexports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brimla/module/modulelibrary.h"
#include "platform/core/registry.h"
#include "tests/brimla/module/modulefixture.h"

namespace {

using moduletest::Box;
using Calls = std::vector<std::string>;

const Box kEmptyHandle{"DLL load error", "DLL load error\r\nDLL HANDLE is empty"};

Box missing(const std::string& name) {
  std::string text = "Function \"";
  text.append(name);
  text.append("\" was not found in the DLL.\r\nLikely program files need to be updated.");
  return {"Function Not Found", text};
}

// One wrapper as a test calls it: its answer as a number (true 1, false 0).
struct Wrapper {
  const char* exportName;
  std::function<int(ModuleHandle)> call;
  const char* recorded;  // the stand-in's line for the call
  bool checksHandle;     // shows the empty-handle message for a null handle
};

const std::vector<Wrapper>& wrappers() {
  static const std::vector<Wrapper> table = [] {
    static LoginRecord login{};
    std::memcpy(login.name, "ANN     ", 8);
    static char block[2048] = "START=1";
    return std::vector<Wrapper>{
        {"getProgramName",
         [](ModuleHandle h) {
           char name[50];
           return dllGetProgramName(h, name, sizeof name) ? 1 : 0;
         },
         "getProgramName", true},
        {"setSecurity", [](ModuleHandle h) { return dllSetSecurity(h, &login) ? 1 : 0; }, "setSecurity ANN     ", true},
        {"setInitData", [](ModuleHandle h) { return dllSetInitData(h, block) ? 1 : 0; }, "setInitData START=1", true},
        {"startDialog", [](ModuleHandle h) { return dllStartDialog(h) ? 1 : 0; }, "startDialog", true},
        {"showDialog", [](ModuleHandle h) { return dllShowDialog(h) ? 1 : 0; }, "showDialog", true},
        {"kill", [](ModuleHandle h) { return dllKill(h); }, "kill", false},
        {"forceKill", [](ModuleHandle h) { return dllForceKill(h); }, "forceKill", false},
    };
  }();
  return table;
}

class DllExportsTest : public moduletest::ModuleTest {};

TEST_F(DllExportsTest, EachWrapperCallsItsExportAndAnswersTrue) {
  const ModuleHandle handle = load("WHOLE.so", "standin", "Whole");
  ASSERT_NE(handle, nullptr);
  Calls expected{"load"};
  for (const Wrapper& wrapper : wrappers()) {
    SCOPED_TRACE(wrapper.exportName);
    const bool answers = wrapper.checksHandle ? 1 : 0;
    EXPECT_EQ(wrapper.call(handle), answers) << "kill and forceKill answer the module's 0";
    expected.push_back(wrapper.recorded);
  }
  EXPECT_EQ(calls("WHOLE.so"), expected);
  setKillAnswer("WHOLE.so", 3);
  EXPECT_EQ(dllKill(handle), 3) << "the export's own answer";
  EXPECT_TRUE(freeModuleLibrary(handle));
}

TEST_F(DllExportsTest, AMissingExportIsReportedByNameAndNothingIsCalled) {
  for (const Wrapper& wrapper : wrappers()) {
    SCOPED_TRACE(wrapper.exportName);
    const std::string file = std::string("NO") + wrapper.exportName + ".so";
    const ModuleHandle handle = load(file, std::string("standin_without_") + wrapper.exportName);
    ASSERT_NE(handle, nullptr);
    int answer = -1;
    const std::vector<Box> boxes = answeringBoxes([&] { answer = wrapper.call(handle); }, 1);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(boxes, std::vector<Box>{missing(wrapper.exportName)});
    EXPECT_EQ(calls(file), Calls{"load"});
    EXPECT_TRUE(freeModuleLibrary(handle));
  }
}

TEST_F(DllExportsTest, ANullHandleShowsTheLoadErrorForTheFirstFiveAndTheKillsAnswer0Silently) {
  for (const Wrapper& wrapper : wrappers()) {
    SCOPED_TRACE(wrapper.exportName);
    int answer = -1;
    const std::vector<Box> boxes =
        answeringBoxes([&] { answer = wrapper.call(nullptr); }, wrapper.checksHandle ? 1 : 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(boxes, wrapper.checksHandle ? std::vector<Box>{kEmptyHandle} : std::vector<Box>{});
  }
}

TEST_F(DllExportsTest, StartDialogNeedsTheBarcodeControlRegisteredAndSaysSoWhenItIsNot) {
  const ModuleHandle handle = load("BARCODE.so");
  ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "TALBarCd.TALBarCd"), ERROR_SUCCESS);
  bool answer = true;
  std::vector<Box> boxes = answeringBoxes([&] { answer = dllStartDialog(handle); }, 1);
  EXPECT_FALSE(answer);
  EXPECT_EQ(boxes, (std::vector<Box>{{"Error", "TAL Barcode Library is not not installed on this computer"}}));
  EXPECT_EQ(calls("BARCODE.so"), Calls{"load"}) << "the module is not called";

  boxes = answeringBoxes([&] { answer = dllStartDialog(nullptr); }, 1);
  EXPECT_EQ(boxes.front().caption, "Error") << "the registration is asked before the handle";

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "TALBarCd.TALBarCd", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(dllStartDialog(handle));
  EXPECT_EQ(calls("BARCODE.so"), (Calls{"load", "startDialog"}));
  freeModuleLibrary(handle);
}

TEST_F(DllExportsTest, TheProgramNameIsCopiedBoundedAndTerminated) {
  const struct Case {
    const char* what;
    std::string name;
    std::string copied;
  } cases[] = {
      {"a short name", "Paper W2s", "Paper W2s"},
      {"49 characters", std::string(49, 'a'), std::string(49, 'a')},
      {"50 characters", std::string(50, 'b'), std::string(49, 'b')},
      {"a long name", std::string(120, 'c'), std::string(49, 'c')},
  };
  int copy = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = moduletest::numberedFile("NAME", ++copy);
    const ModuleHandle handle = load(file, "standin", c.name);
    struct {
      char name[dllProgramNameSize];
      char guard[8];
    } buffer;
    std::memset(&buffer, 'x', sizeof buffer);
    EXPECT_TRUE(dllGetProgramName(handle, buffer.name, sizeof buffer.name));
    EXPECT_EQ(std::string(buffer.name), c.copied);
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(8, 'x')) << "nothing beyond the buffer";
    freeModuleLibrary(handle);
  }
}

TEST_F(DllExportsTest, ALibraryLoadsFromTheProgramsFolderOnceAndUnloadsWithItsLastReference) {
  EXPECT_EQ(moduleLibraryPath("EW06.so"), programsFolder() + "EW06.so");
  const ModuleHandle first = load("COUNTED.so");
  ASSERT_NE(first, nullptr);
  const ModuleHandle second = loadModuleLibrary("COUNTED.so");
  EXPECT_EQ(second, first) << "the same library, a second reference";
  EXPECT_TRUE(freeModuleLibrary(second));
  EXPECT_EQ(calls("COUNTED.so"), Calls{"load"});
  EXPECT_TRUE(freeModuleLibrary(first));
  EXPECT_EQ(calls("COUNTED.so"), (Calls{"load", "unload"}));

  EXPECT_EQ(loadModuleLibrary("ABSENT.so"), nullptr);
  testsupport::writeFile(programsFolder() + "BROKEN.so", "not a library");
  EXPECT_EQ(loadModuleLibrary("BROKEN.so"), nullptr);
  EXPECT_FALSE(freeModuleLibrary(nullptr));
  EXPECT_EQ(findModuleExport(nullptr, "kill"), nullptr);
}

}  // namespace
