// A field read and written through OmniCtrl beside the bare getField/putField it wraps, on one record of a
// generated data file: an amount (D) and a name (T 30). The field is a data-bound control (CtrlDecimal,
// CtrlText) bound to an edit control on the headless display, as in a dialog, so the texts go through the
// window, and the window is painted after each read, as the message loop would paint it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "brimla/data/datahooks.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"
#include "brimla/dialog/ctrldecimal.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/dialog/omnictrl.h"
#include "platform/win/cwnd.h"
#include "platform/win/edit.h"
#include "platform/win/paint.h"
#include "tools/suitegen/description.h"

namespace {

constexpr std::int16_t amountField = 2;
constexpr std::int16_t nameField = 1;

// The folder and the open file set, made once for the process and removed at exit.
class BenchFileSet {
 public:
  BenchFileSet() {
    char pattern[] = "/tmp/omnictrlbench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) fail("no temporary folder");
    path_ = pattern;
    setenv("AUSER", (path_ + "/").c_str(), 1);
    setenv("PLATFORM_DISPLAY", "headless", 1);
    for (const char* hive : {"PLATFORM_REGISTRY_HKCU", "PLATFORM_REGISTRY_HKLM", "PLATFORM_REGISTRY_HKCR"}) {
      setenv(hive, (path_ + "/" + hive + ".reg").c_str(), 1);
    }
    installDataHooks();
    installDialogHooks();
    suitegen::Suite suite;
    suite.addDescription(
        "register BNCH01FR.DAT\n"
        "  define 1 kind M length 64 capacity 2\n"
        "    set 2\n"
        "      field 1 T 30\n"
        "      field 2 D 8\n"
        "    row 1 1 \"Employee Name\" 2 12345.67\n",
        "bench");
    if (!suite.ok()) fail("bad description");
    suite.write(path_ + "/");
    FileRequest requests[] = {{1, 0, &slot_}, {0, 0, nullptr}};
    if (openFileSet("BNCH", "01", requests, 1, 1, 0, 0) != 0) fail("cannot open the file set");
    std::int32_t record = 1;
    if (recordOp(2, record, slot_, 'G') != FS_OK) fail("cannot read record 1");
  }
  ~BenchFileSet() { std::filesystem::remove_all(path_); }
  BenchFileSet(const BenchFileSet&) = delete;
  BenchFileSet& operator=(const BenchFileSet&) = delete;

  std::int16_t slot() const { return slot_; }

 private:
  [[noreturn]] static void fail(const char* why) {
    std::fprintf(stderr, "omnictrl bench: %s\n", why);
    std::exit(1);
  }
  std::string path_;
  std::int16_t slot_ = -1;
};

BenchFileSet& fileSet() {
  static BenchFileSet files;
  return files;
}

// A data-bound control bound to the edit child of a popup window, as data exchange binds a dialog's control.
template <class Control>
class BoundField : public Control {
 public:
  BoundField() {
    if (!form_.CreateEx(0, nullptr, "form", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr)) std::abort();
    HWND edit = CreateWindowEx(0, WC_EDIT, "", ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, form_.m_hWnd,
                               nullptr, nullptr, nullptr);
    if (edit == nullptr || !this->SubclassWindow(edit)) std::abort();
  }
  ~BoundField() override { form_.DestroyWindow(); }
  // What the message loop does next: the window's WM_PAINT.
  void paint() { UpdateWindow(this->m_hWnd); }

 private:
  CWnd form_;
};

// The same field's description without a window: the base keeps its texts in its buffers.
class WindowlessDecimal : public OmniCtrl {
 public:
  void paint() {}
};

void check(bool ok, benchmark::State& state) {
  if (!ok) state.SkipWithError("a field operation failed");
}

void BM_AmountBare(benchmark::State& state) {
  const std::int16_t slot = fileSet().slot();
  for (auto _ : state) {
    double amount = 0;
    bool ok = getField(2, amountField, &amount, slot) == FS_OK;
    ok = ok && putField(2, amountField, &amount, slot) == FS_OK;
    check(ok, state);
  }
}

// Reads the amount into a decimal field and stores it back, touched as by typing or not; with newAmounts the
// record holds another amount each time (4096 in turn), so every text is new to the window.
template <class Field>
void readAndStoreAmount(benchmark::State& state, bool touched, bool newAmounts = false) {
  const std::int16_t slot = fileSet().slot();
  Field field;
  field.SetType(CT_DECIMAL);
  field.Setup(0, -999999999.99, 999999999.99, 1, 2, 13, 'N');
  std::uint32_t next = 12345;
  for (auto _ : state) {
    bool ok = true;
    if (newAmounts) {
      next = next * 1103515245u + 12345u;
      const double amount = static_cast<double>(next % 100000000u) / 100.0;
      ok = putField(2, amountField, &amount, slot) == FS_OK;
    }
    ok = ok && field.SetFromFile(2, amountField, slot);
    field.paint();
    if (touched) field.MarkChanged();
    ok = ok && field.SaveToFile(2, amountField, slot);
    check(ok, state);
  }
}

// What a dialog does with a field the user typed into: shown from the record, converted back and stored.
void BM_AmountOmniCtrl(benchmark::State& state) { readAndStoreAmount<BoundField<CtrlDecimal>>(state, true); }

// The same with a different amount in the record each time.
void BM_AmountOmniCtrlNewAmounts(benchmark::State& state) {
  readAndStoreAmount<BoundField<CtrlDecimal>>(state, true, true);
}

// A field shown and stored back untouched: the kept bytes go back.
void BM_AmountOmniCtrlUntouched(benchmark::State& state) { readAndStoreAmount<BoundField<CtrlDecimal>>(state, false); }

// The field's own conversions without a window.
void BM_AmountOmniCtrlWindowless(benchmark::State& state) { readAndStoreAmount<WindowlessDecimal>(state, true); }

void BM_NameBare(benchmark::State& state) {
  const std::int16_t slot = fileSet().slot();
  for (auto _ : state) {
    char name[31];
    bool ok = getField(2, nameField, name, slot) == FS_OK;
    ok = ok && putField(2, nameField, name, slot) == FS_OK;
    check(ok, state);
  }
}

void BM_NameOmniCtrl(benchmark::State& state) {
  const std::int16_t slot = fileSet().slot();
  BoundField<CtrlText> field;
  field.SetTextAndFormat(30, "", 'L');
  for (auto _ : state) {
    bool ok = field.SetFromFile(2, nameField, slot);
    field.paint();
    field.MarkChanged();
    ok = ok && field.SaveToFile(2, nameField, slot);
    check(ok, state);
  }
}

BENCHMARK(BM_AmountBare);
BENCHMARK(BM_AmountOmniCtrl);
BENCHMARK(BM_AmountOmniCtrlNewAmounts);
BENCHMARK(BM_AmountOmniCtrlUntouched);
BENCHMARK(BM_AmountOmniCtrlWindowless);
BENCHMARK(BM_NameBare);
BENCHMARK(BM_NameOmniCtrl);

}  // namespace

BENCHMARK_MAIN();
