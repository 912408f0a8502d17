/*
 * Checks the include rules at three levels. Tables of hand-written edges go straight to judge,
 * with the internal mark passed in as a flag, so their paths need not exist. Scan tests write
 * small trees into a temporary folder and compare the edges or violations found there, including
 * their order. The last test runs the scan over the real tree and matches the result both ways
 * against a list of known violations, which is read with the same readEdgeList that has its own
 * test here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tests/tree/includerules.h"

namespace {

using includecheck::IncludeEdge;
using includecheck::Rule;

// One row of a verdict table; the name appears only in failure messages, to tell which row broke.
struct EdgeCase {
  const char* name;
  const char* from;
  const char* to;
  bool internal;
  Rule expected;
};

// Takes a span so that each test can pass a plain array of its own length. The expectations don't
// abort, so one run reports every row that fails.
void expectVerdicts(std::span<const EdgeCase> cases) {
  for (const EdgeCase& c : cases) {
    const includecheck::Verdict verdict = includecheck::judge({c.from, c.to}, c.internal);
    EXPECT_EQ(verdict.rule, c.expected) << c.name << ": " << c.from << " -> " << c.to << " (" << verdict.reason << ")";
    // Ties the reason to the rule in both directions: an allowed edge must carry no text, and a
    // refused one must explain itself.
    EXPECT_EQ(verdict.reason.empty(), c.expected == Rule::allowed) << c.name;
  }
}

// Covers neighbours in the order as well as distant areas, and print and shell in both directions,
// because their shared rank must refuse either way. The last three rows have an unranked end: a
// folder missing from the table as the source, then as the target, and a file directly in
// platform/, which has no area at all.
TEST(IncludeRulesTest, PlatformAreasUseOnlyTheAreasBelowThem) {
  const EdgeCase cases[] = {
      {"own area", "platform/core/cfile.cpp", "platform/core/cfile.h", false, Rule::allowed},
      {"gdi on core", "platform/gdi/dc.cpp", "platform/core/wintypes.h", false, Rule::allowed},
      {"win on display", "platform/win/input.cpp", "platform/display/display.h", false, Rule::allowed},
      {"print on win", "platform/print/job.cpp", "platform/win/window.h", false, Rule::allowed},
      {"shell on core", "platform/shell/mail.cpp", "platform/core/cstring.h", false, Rule::allowed},
      {"core on win", "platform/core/thread.cpp", "platform/win/msgqueue.h", false, Rule::higherArea},
      {"core on gdi", "platform/core/clipboard.cpp", "platform/gdi/bitmaps.h", false, Rule::higherArea},
      {"gdi on display", "platform/gdi/syscolors.cpp", "platform/display/display.h", false, Rule::higherArea},
      {"display on win", "platform/display/x11.cpp", "platform/win/input.h", false, Rule::higherArea},
      {"win on print", "platform/win/printdialog.h", "platform/print/printers.h", false, Rule::higherArea},
      {"print beside shell", "platform/print/job.cpp", "platform/shell/mail.h", false, Rule::higherArea},
      {"shell beside print", "platform/shell/open.cpp", "platform/print/printers.h", false, Rule::higherArea},
      {"platform on a room", "platform/win/dialog.cpp", "brimla/data/session.h", false, Rule::outsideLayer},
      {"platform on a tool", "platform/core/fileapi.cpp", "tools/suitegen/block.h", false, Rule::outsideLayer},
      {"platform on tests", "platform/core/trace.cpp", "tests/support/tempdir.h", false, Rule::outsideLayer},
      {"area in no order", "platform/sound/beep.cpp", "platform/core/wintypes.h", false, Rule::unknownLayer},
      {"onto an area in no order", "platform/win/cursor.cpp", "platform/sound/beep.h", false, Rule::unknownLayer},
      {"file beside the areas", "platform/version.cpp", "platform/core/wintypes.h", false, Rule::unknownLayer},
  };
  expectVerdicts(cases);
}

// The allowed rows go to an equal or lower rank, such as module (5) to ranges (4), or to
// platform/; the laterRoom rows go up, such as data (0) to dialog (1). EW06/ is a product like any
// other unlisted top folder, so a room may not include it although the module room sits last in
// the order.
TEST(IncludeRulesTest, RoomsUseThePlatformAndTheRoomsBeforeThem) {
  const EdgeCase cases[] = {
      {"own room", "brimla/data/recordop.cpp", "brimla/data/keyfile.h", false, Rule::allowed},
      {"room on the platform", "brimla/data/session.cpp", "platform/win/cwnd.h", false, Rule::allowed},
      {"dialog on data", "brimla/dialog/jobs.cpp", "brimla/data/jobstate.h", false, Rule::allowed},
      {"module on ranges", "brimla/module/manager.cpp", "brimla/ranges/login.h", false, Rule::allowed},
      {"report on dialog", "brimla/report/preview.cpp", "brimla/dialog/dialogbase.h", false, Rule::allowed},
      {"data on dialog", "brimla/data/lockwait.cpp", "brimla/dialog/waitdialog.h", false, Rule::laterRoom},
      {"data on module", "brimla/data/session.cpp", "brimla/module/manager.h", false, Rule::laterRoom},
      {"report on grid", "brimla/report/layout.cpp", "brimla/grid/grid.h", false, Rule::laterRoom},
      {"grid on ranges", "brimla/grid/cell.h", "brimla/ranges/lookup.h", false, Rule::laterRoom},
      {"room on a tool", "brimla/data/fields.cpp", "tools/suitegen/datafile.h", false, Rule::outsideLayer},
      {"room on tests", "brimla/data/fields.cpp", "tests/support/tempdir.h", false, Rule::outsideLayer},
      {"room on the module", "brimla/module/exports.cpp", "EW06/ew06.h", false, Rule::outsideLayer},
      {"room in no order", "brimla/widgets/spin.cpp", "brimla/data/fields.h", false, Rule::unknownLayer},
      {"onto a room in no order", "brimla/dialog/spin.cpp", "brimla/widgets/spin.h", false, Rule::unknownLayer},
  };
  expectVerdicts(cases);
}

// The tool rows turn on depth: keyfile.cpp directly in tools/suitegen/ is refused brimla/, while
// repair/keyrebuild.cpp one folder deeper is allowed. That extra depth doesn't open products,
// hence the refusal of tests/ for both. Files under tests/ are products whatever folders follow,
// so tests/brimla/data/ is not held to the order of the data room.
TEST(IncludeRulesTest, ToolsStayApartAndProductsUseEveryLayer) {
  const EdgeCase cases[] = {
      {"tool on itself", "tools/suitegen/main.cpp", "tools/suitegen/output.h", false, Rule::allowed},
      {"tool on the platform", "tools/suitegen/users.cpp", "platform/core/passwordhash.h", false, Rule::allowed},
      {"tool on a room", "tools/suitegen/keyfile.cpp", "brimla/data/keyfile.h", false, Rule::outsideLayer},
      {"tool on tests", "tools/suitegen/keyfile.cpp", "tests/tools/hexbytes.h", false, Rule::outsideLayer},
      {"tool part on a room", "tools/suitegen/repair/keyrebuild.cpp", "brimla/data/keyfile.h", false, Rule::allowed},
      {"tool part on tests", "tools/suitegen/repair/keyrebuild.cpp", "tests/tools/hexbytes.h", false,
       Rule::outsideLayer},
      {"test on a late room", "tests/brimla/data/session_test.cpp", "brimla/module/manager.h", false, Rule::allowed},
      {"test on a tool", "tests/brimla/data/enginefixture.cpp", "tools/suitegen/datafile.h", false, Rule::allowed},
      {"bench on a room", "bench/keyfile_bench.cpp", "brimla/data/keyfile.h", false, Rule::allowed},
      {"module on a room", "EW06/w2.cpp", "brimla/report/layout.h", false, Rule::allowed},
  };
  expectVerdicts(cases);
}

// Each edge here passes the layer rules, so the flag and the two folders alone decide. From print
// (4) to win (3) is a legal step down, for example, and is refused only because the header is
// internal. A layer violation would come back with its own rule instead, as judge tests layers
// first.
TEST(IncludeRulesTest, InternalHeadersStayInTheirFolderAndItsTests) {
  const EdgeCase cases[] = {
      {"same folder", "platform/win/focus.cpp", "platform/win/windowtable.h", true, Rule::allowed},
      {"its test folder", "tests/platform/win/queues_test.cpp", "platform/win/threadqueue.h", true, Rule::allowed},
      {"public header elsewhere", "platform/print/job.cpp", "platform/win/window.h", false, Rule::allowed},
      {"higher area", "platform/print/job.cpp", "platform/win/windowtable.h", true, Rule::internalHeader},
      {"another test folder", "tests/platform/display/x11_test.cpp", "platform/win/windowtable.h", true,
       Rule::internalHeader},
      {"a room", "brimla/data/session.cpp", "platform/win/winlayer.h", true, Rule::internalHeader},
      {"a test of a subfolder", "tests/platform/win/sub/a_test.cpp", "platform/win/winlayer.h", true,
       Rule::internalHeader},
      {"the tests' own", "tests/support/x.cpp", "tests/brimla/data/keyfixture.h", true, Rule::internalHeader},
  };
  expectVerdicts(cases);
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own root_
// and sees none of the files another one wrote.
class IncludeScanTest : public ::testing::Test {
 protected:
  // Creates the parent folders first, so a test can name a nested path without preparing it.
  void write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = std::filesystem::path(root_.path()) / relative;
    std::filesystem::create_directories(file.parent_path());
    testsupport::writeFile(file.string(), text);
  }
  std::vector<IncludeEdge> edges() const { return includecheck::treeIncludes(root_.path()); }

  testsupport::TempDir root_;
};

// Nine lines yield four edges. The quoted "local.h" is found beside a.cpp, while <local.h> is
// looked up only at the root, where no such file exists, and gives nothing. The "../win/local.h"
// line must come out in its normalized form. The standard header and the missing generated one
// resolve to no file, and the last two lines don't begin with '#'.
TEST_F(IncludeScanTest, FindsEveryIncludeOfATreeFileAsTheCompilerResolvesIt) {
  write("platform/win/window.h", "// Internal to the window layer.\n");
  write("platform/win/local.h", "#pragma once\n");
  write("platform/core/local.h", "#pragma once\n");
  write("platform/core/a.cpp",
        "#include \"platform/win/window.h\"\n"
        "  #  include <platform/win/window.h>\n"
        "#include \"local.h\"\n"
        "#include <local.h>\n"
        "#include \"../win/local.h\"\n"
        "#include <vector>\n"
        "#include \"generated/missing.h\"\n"
        "// #include \"platform/win/local.h\"\n"
        "const char* text = \"#include <platform/win/local.h>\";\n");
  // The window header stands twice because the scan keeps one edge for each include line and
  // doesn't merge duplicates.
  const std::vector<IncludeEdge> expected = {
      {"platform/core/a.cpp", "platform/win/window.h"},
      {"platform/core/a.cpp", "platform/win/window.h"},
      {"platform/core/a.cpp", "platform/core/local.h"},
      {"platform/core/a.cpp", "platform/win/local.h"},
  };
  EXPECT_EQ(edges(), expected);
}

// Every file gets the same resolvable include, so whether it shows up as an includer depends only
// on its extension and folder. build/ is skipped at the root, but tests/build/ is scanned; out/ is
// skipped for the CMakeCache.txt in it, whose content doesn't matter.
TEST_F(IncludeScanTest, ReadsSourcesOnlyAndSkipsBuildTreesAndHiddenFolders) {
  write("brimla/dialog/form.h", "#pragma once\n");
  const std::string include = "#include \"brimla/dialog/form.h\"\n";
  for (const char* file :
       {"brimla/data/a.h", "brimla/data/b.hpp", "brimla/data/c.c", "brimla/data/d.cc", "brimla/data/e.cpp",
        "brimla/data/notes.txt", "brimla/data/CMakeLists.txt", "build/brimla/data/f.cpp", "out/CMakeCache.txt",
        "out/g.cpp", ".git/h.cpp", "tests/build/i.cpp"}) {
    write(file, include);
  }
  std::vector<std::string> includers;
  for (const IncludeEdge& edge : edges()) includers.push_back(edge.from);
  const std::vector<std::string> expected = {"brimla/data/a.h",  "brimla/data/b.hpp", "brimla/data/c.c",
                                             "brimla/data/d.cc", "brimla/data/e.cpp", "tests/build/i.cpp"};
  // Compares the order too, which holds because the scan sorts its sources by path.
  EXPECT_EQ(includers, expected);
}

// Five include lines, two of them refused. window.h has the marker words in the middle of its
// first line and at the start of its second, and neither makes it internal, so job.cpp may include
// it. focus.cpp may include windowtable.h because it lives in the same folder.
TEST_F(IncludeScanTest, ReportsTheForbiddenEdgesWithTheInternalMarkOfTheFirstLine) {
  write("platform/win/windowtable.h", "// Internal to the window layer: the records behind HWNDs.\n");
  write("platform/win/window.h", "// The window functions. Internal to nothing.\n// Internal to the layer\n");
  write("platform/win/focus.cpp", "#include \"platform/win/windowtable.h\"\n");
  write("platform/print/job.cpp",
        "#include \"platform/win/window.h\"\n"
        "#include \"platform/win/windowtable.h\"\n");
  write("brimla/data/session.cpp", "#include \"brimla/report/spool.h\"\n#include \"platform/win/window.h\"\n");
  write("brimla/report/spool.h", "#pragma once\n");
  const std::vector<includecheck::Violation> violations = includecheck::forbiddenIncludes(root_.path());
  // Has to be an ASSERT: the lines below index both elements and must not run on a shorter vector.
  ASSERT_EQ(violations.size(), 2u);
  // brimla/ sorts before platform/, so the session edge comes first although its file was written
  // later.
  EXPECT_EQ(violations[0].edge, (IncludeEdge{"brimla/data/session.cpp", "brimla/report/spool.h"}));
  EXPECT_EQ(violations[0].verdict.rule, Rule::laterRoom);
  EXPECT_EQ(violations[1].edge, (IncludeEdge{"platform/print/job.cpp", "platform/win/windowtable.h"}));
  EXPECT_EQ(violations[1].verdict.rule, Rule::internalHeader);
}

// The good file mixes a comment line, a blank line, a comment after a pair, leading spaces and a
// tab between the words. The expected result is just the two pairs.
TEST(EdgeListTest, ReadsPairsAndRefusesOtherLines) {
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("good.txt"),
                         "# known edges\n\n"
                         "platform/a.cpp platform/b.h   # why\n"
                         "  brimla/c.cpp\tbrimla/d.h\n");
  const std::vector<IncludeEdge> expected = {{"platform/a.cpp", "platform/b.h"}, {"brimla/c.cpp", "brimla/d.h"}};
  EXPECT_EQ(includecheck::readEdgeList(folder.file("good.txt")), expected);
  // One word is too few and three are too many; the comment line above each must not be what
  // causes the throw.
  for (const char* line : {"platform/a.cpp\n", "platform/a.cpp platform/b.h platform/c.h\n"}) {
    testsupport::writeFile(folder.file("bad.txt"), std::string("# header\n") + line);
    EXPECT_THROW(includecheck::readEdgeList(folder.file("bad.txt")), std::runtime_error) << line;
  }
  // This file was never written, so opening it fails; that must throw rather than read as an empty
  // list.
  EXPECT_THROW(includecheck::readEdgeList(folder.file("none.txt")), std::runtime_error);
}

// Gives the edge in the "from to" form that readEdgeList parses, so a failure message matches the
// line in the list.
std::string listed(const IncludeEdge& edge) { return edge.from + " " + edge.to; }

// The tree itself: every forbidden edge fails, but for those listed as known, and a listed edge that is gone
// fails too, so the list only shrinks.
TEST(TreeIncludesTest, NoIncludeBreaksTheLayersButTheKnownOnes) {
  // An unreadable or malformed list throws here and fails the test, instead of passing for a list
  // with no known edges.
  const std::vector<IncludeEdge> known = includecheck::readEdgeList(KNOWN_VIOLATIONS_FILE);
  std::vector<IncludeEdge> found;
  for (const includecheck::Violation& violation : includecheck::forbiddenIncludes(TREE_ROOT)) {
    // Known edges are recorded as well as new ones, since the second loop needs the full set to
    // tell which listed edges are gone.
    found.push_back(violation.edge);
    if (std::find(known.begin(), known.end(), violation.edge) == known.end()) {
      // ADD_FAILURE lets the loop go on, so one run names every new forbidden include.
      ADD_FAILURE() << "forbidden include " << listed(violation.edge) << ": " << violation.verdict.reason;
    }
  }
  for (const IncludeEdge& edge : known) {
    if (std::find(found.begin(), found.end(), edge) == found.end()) {
      ADD_FAILURE() << listed(edge) << " is no longer a forbidden include: take it out of " << KNOWN_VIOLATIONS_FILE;
    }
  }
}

}  // namespace
