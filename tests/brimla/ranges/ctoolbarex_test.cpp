// The picture toolbar as a user meets it, on a dialog of data-bound fields over a generated file set and on a
// range grid's typed cells: the pictures that follow the focused field and the mouse (normal, hover, pressed,
// disabled), each button's action on the focused field through the mouse (the calculator and calendar answered
// by a modal user, saved or left without saving, the lookup through a recording runner, the notes through a
// recording note window), help and the website through a recording desktop opener, which moves reach the
// base handler, and a picture of the strip.
#include "brimla/ranges/ctoolbarex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "brimla/data/datetext.h"
#include "brimla/data/filetable.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"
#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/ctrlchar.h"
#include "brimla/dialog/ctrldecimal.h"
#include "brimla/dialog/ctrlfloat.h"
#include "brimla/dialog/ctrlint.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridcelldate.h"
#include "brimla/grid/gridcelldecimal.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/ranges/ccalcdlg.h"
#include "brimla/ranges/ccalendar.h"
#include "platform/display/virtualkeys.h"
#include "platform/shell/desktopopener.h"
#include "platform/win/edit.h"
#include "platform/win/monthcal.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/testinput.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/brimla/ranges/calendarday.h"
#include "tests/platform/shell/standins.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/programhooks.h"
#include "tests/support/referencepng.h"
#include "tools/suitegen/description.h"

namespace {

namespace input = platform::testinput;
using Picture = CToolBarEx::Picture;

// The test dialog: fields below the strip.
constexpr UINT kHostTemplate = 771;
constexpr int kKeyId = 1201;     // text with a lookup and notes
constexpr int kAmountId = 1202;  // decimal, no lookup, no notes
constexpr int kCountId = 1203;   // int
constexpr int kByteId = 1204;    // char (a byte)
constexpr int kLockedId = 1205;  // read-only decimal
constexpr int kNameId = 1206;    // text
constexpr int kItemId = 1207;    // an inventory item key
constexpr int kRateId = 1208;    // float with a lookup
constexpr int kDateId = 1209;    // date
constexpr std::int16_t kLookupLink = 7;

// Fields and labels begin at 30 units from the top, which leaves the space above them to the
// toolbar strip. The tab stops run in the order of this table.
constexpr platform::DialogControl kHostControls[] = {
    platform::lText("&Key:", IDC_STATIC, {7, 32, 40, 8}),
    platform::editText(kKeyId, {50, 30, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Amount:", IDC_STATIC, {7, 46, 40, 8}),
    platform::editText(kAmountId, {50, 44, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Count:", IDC_STATIC, {7, 60, 40, 8}),
    platform::editText(kCountId, {50, 58, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Byte:", IDC_STATIC, {7, 74, 40, 8}),
    platform::editText(kByteId, {50, 72, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Locked:", IDC_STATIC, {120, 32, 40, 8}),
    platform::editText(kLockedId, {162, 30, 60, 12}, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP),
    platform::lText("&Name:", IDC_STATIC, {120, 46, 40, 8}),
    platform::editText(kNameId, {162, 44, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Item:", IDC_STATIC, {120, 60, 40, 8}),
    platform::editText(kItemId, {162, 58, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Rate:", IDC_STATIC, {120, 74, 40, 8}),
    platform::editText(kRateId, {162, 72, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Date:", IDC_STATIC, {7, 88, 40, 8}),
    platform::editText(kDateId, {50, 86, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::defPushButton("OK", IDOK, {172, 92, 50, 14}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplates[] = {
    {.id = kHostTemplate,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .x = 10,
     .y = 10,
     .cx = 230,
     .cy = 112,
     .caption = "Employee",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kHostControls},
};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

// What the hooks and the session window saw.
struct Log {
  struct Lookup {
    std::string prefix;
    std::string company;
    std::int16_t file = 0;
    std::int16_t key = 0;
    std::int16_t link = 0;
    // Copied from the runner's buffer on entry, before an answer overwrites it.
    std::string startKey;
    std::size_t resultSize = 0;
    HWND parent = nullptr;
  };
  std::vector<Lookup> lookups;
  // 0 makes the runner hand back chosenKey; any other value is returned with the buffer left as it
  // came.
  std::int16_t lookupAnswer = 0;
  std::string chosenKey = "00042";
  std::vector<std::string> notes;  // "<key text> <record>" per note loaded
  int lookupsDone = 0;
  std::vector<std::string> itemsSent;  // the key text of each WM_LOOKUP_ITEM
  OmniCtrl* itemField = nullptr;
};
// The lookup hooks are plain functions with no context argument, so they reach the current test's
// log through this pointer. ToolbarSession sets it before it installs them and clears it after it
// has taken them out; they use it unchecked.
Log* theLog = nullptr;

std::int16_t recordingRunner(const char* prefix, const char* company, std::int16_t file, std::int16_t key,
                             std::int16_t link, char* result, std::size_t resultSize, CWnd* parent) {
  // The result buffer works both ways: it arrives holding the starting key and leaves holding the
  // chosen one. The entry must therefore be recorded before the next statement overwrites the
  // buffer, or startKey would show the answer.
  theLog->lookups.push_back(
      {prefix, company, file, key, link, result, resultSize, parent != nullptr ? parent->m_hWnd : nullptr});
  if (theLog->lookupAnswer == 0) std::snprintf(result, resultSize, "%s", theLog->chosenKey.c_str());
  return theLog->lookupAnswer;
}

// A lookup exists for the test's link value and the inventory item key.
std::int16_t lookupForTestLinks(const char*, const char*, std::int16_t, std::int16_t, std::int16_t link, char*) {
  // Link 0 gets the answer 0, which the date tests use to take a lookup off a field again.
  return link == kLookupLink || link == 24 ? 1 : 0;
}

// Is a real dialog window and the note interface at once, so that the program can create, show and
// close it like its own notes while LoadNote merely logs what was asked for.
class RecordingNote final : public CDialog, public NoteWindow {
 public:
  ~RecordingNote() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }
  BOOL LoadNote(std::int16_t, std::int16_t, std::int16_t, const char*, const char*, const char* text,
                long record) override {
    // Kept in a string of its own, since keyText hands out a pointer that has to stay valid after
    // the caller's text is gone.
    key_ = text;
    theLog->notes.push_back(key_ + " " + std::to_string(record));
    return TRUE;
  }
  // The answer is FALSE whatever key is passed, and MatchesKey answers TRUE likewise; neither
  // looks at the key that was loaded.
  BOOL IsKey(std::int16_t, std::int16_t, std::int16_t, const char*, const char*) override { return FALSE; }
  BOOL MatchesKey(std::int16_t, std::int16_t, std::int16_t, const char*, const char*, const char*) override {
    return TRUE;
  }
  const char* keyText() override { return key_.c_str(); }
  CWnd* window() override { return this; }

  // Factory for setNoteWindowFactory. On success the caller receives the raw pointer and with it
  // the object; if the window cannot be created, the object is deleted here and null returned, so
  // nothing is left behind.
  static NoteWindow* make(CWnd* parent) {
    auto* note = new RecordingNote;
    if (!note->Create(noteWindowTemplate, parent)) {
      delete note;
      return nullptr;
    }
    return note;
  }

 private:
  std::string key_;
};

// The dialog under test doubles as the session window: it holds the bound fields and the toolbar,
// and its WindowProc logs the lookup messages that the toolbar sends.
class ToolbarHost : public jexDialog {
 public:
  ToolbarHost() : jexDialog(kHostTemplate, nullptr) {}
  // The fixture destroys its host's window in TearDown, so the handle is usually null by now. A
  // host local to a test, such as the watched one, has its window destroyed here.
  ~ToolbarHost() override {
    closeAllNotes();
    if (m_hWnd != nullptr) DestroyWindow();
  }

  CtrlText key;
  CtrlDecimal amount;
  CtrlInt count;
  CtrlChar byte;
  CtrlDecimal locked;
  CtrlText name;
  CtrlText item;
  CtrlFloat rate;
  CtrlText date;
  CtrlButton okButton;

  // Gives the member bound to a control id, for comparing with the toolbar's focused control. An
  // id that is not listed falls through to rate, so a new field needs a case of its own.
  OmniCtrl& field(int id) {
    switch (id) {
      case kKeyId:
        return key;
      case kAmountId:
        return amount;
      case kCountId:
        return count;
      case kByteId:
        return byte;
      case kLockedId:
        return locked;
      case kNameId:
        return name;
      case kItemId:
        return item;
      case kDateId:
        return date;
      default:
        return rate;
    }
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kKeyId, key);
    DDX_Control(dx, kAmountId, amount);
    DDX_Control(dx, kCountId, count);
    DDX_Control(dx, kByteId, byte);
    DDX_Control(dx, kLockedId, locked);
    DDX_Control(dx, kNameId, name);
    DDX_Control(dx, kItemId, item);
    DDX_Control(dx, kRateId, rate);
    DDX_Control(dx, kDateId, date);
    DDX_Control(dx, IDOK, okButton);
  }
  BOOL OnInitDialog() override {
    // The base call comes first, so that DoDataExchange has attached the members to their controls
    // before they receive formats and values.
    jexDialog::OnInitDialog();
    key.SetTextAndFormat(10, "1", 'L');
    // The lookup test finds these values again in the recorded run: file 1, key 0, link 7, prefix
    // JXPR and company 01.
    key.SetFileLink(1, 0, 2, kLookupLink, "JXPR", "01");
    amount.Setup(12.5, -999999999.99, 999999999.99, 1, 2, 13, 'N');
    count.Setup(40, -32767, 32767, 1, 0, 6, 'N');
    byte.Setup(7, 0, 255, 1, 0, 3, 'N');
    locked.Setup(99.25, -999999999.99, 999999999.99, 1, 2, 13, 'N');
    name.SetTextAndFormat(20, "Smith", 'L');
    item.SetTextAndFormat(20, "WIDGET", 'L');
    // Link 24 is the inventory item link, the other value for which lookupForTestLinks reports a
    // lookup. The prefix is JXIN, although the files generated for the test belong to JXPR.
    item.SetFileLink(6, 1, -1, 24, "JXIN", "01");
    rate.Setup(1.5, -9999999.9999, 9999999.9999, 1, 4, 13, 'N');
    // Carries a lookup link on purpose: the lookup test checks that a float field runs none in
    // spite of it.
    rate.SetFileLink(1, 0, -1, kLookupLink, "JXPR", "01");
    // The type sets this field apart from name, which has the same class and the same format
    // letter.
    date.SetType(CT_DATE);
    date.SetTextAndFormat(8, "07/04/76", 'L');
    okButton.SetBitmaps(253, 254, 255, 252);
    createToolbar();
    return TRUE;
  }
  // Logs the two lookup messages and passes them on like the rest, so the base behaves as it would
  // without the log. The text behind lParam is copied at once, as the pointer belongs to the
  // sender.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LOOKUP_DONE) ++theLog->lookupsDone;
    if (message == WM_LOOKUP_ITEM) {
      theLog->itemField = reinterpret_cast<OmniCtrl*>(wParam);
      theLog->itemsSent.emplace_back(reinterpret_cast<const char*>(lParam));
    }
    return jexDialog::WindowProc(message, wParam, lParam);
  }
};

// Describes the smallest file set the fixture can open: one register with a single row, whose
// first field is ten characters wide, like the key field of the dialog.
std::string fieldSuite() {
  return "register JXPR01FR.DAT\n"
         "  define 1 kind M length 100 capacity 5\n"
         "    set 2\n"
         "      field 1 T 10\n"
         "    row 1 1 \"Smith\"\n";
}

// The toolbar's hooks and the session around a test: the program's hooks installed again (a fixture before
// may have replaced the field hooks), then the lookup test and runner and the note window of the test, and
// the session window; the program's restored afterwards.
class ToolbarSession {
 public:
  // The comma operator fixes the order: the program's hooks are installed first and only then
  // read, so what is saved, and restored at the end, is the program's set and not one left by an
  // earlier fixture.
  explicit ToolbarSession(Log& log) : savedHooks_((testsupport::installTestProgramHooks(), fieldHooks())) {
    theLog = &log;
    // Starts from a copy of the saved set, so that replacing lookupExists leaves the other hooks
    // as the program has them.
    FieldHooks hooks = savedHooks_;
    hooks.lookupExists = lookupForTestLinks;
    setFieldHooks(hooks);
    savedRunner_ = setToolbarLookupRunner(recordingRunner);
    savedNotes_ = setNoteWindowFactory(RecordingNote::make);
    fileIoReady = 1;
  }
  // Undoes the constructor and also clears sessionWindow, which the fixtures set themselves. The
  // log pointer goes last, when the runner and the note factory that write through it are out of
  // use. Windows that might still call a hook have to be destroyed before this runs.
  ~ToolbarSession() {
    sessionWindow = nullptr;
    fileIoReady = 0;
    setNoteWindowFactory(savedNotes_);
    setToolbarLookupRunner(savedRunner_);
    setFieldHooks(savedHooks_);
    theLog = nullptr;
  }
  // A copy would restore the saved hooks a second time when it is destroyed, perhaps over those of
  // a later session.
  ToolbarSession(const ToolbarSession&) = delete;
  ToolbarSession& operator=(const ToolbarSession&) = delete;

 private:
  FieldHooks savedHooks_;
  ToolbarLookupRunner savedRunner_;
  NoteWindowFactory savedNotes_ = nullptr;
};

// Mouse input on a toolbar's buttons, in the screen coordinates of the dialog that holds it.
class ToolbarMouse {
 public:
  ToolbarMouse(CWnd& dialog, CToolBarEx& bar) : dialog_(dialog), bar_(bar) {}

  // Reads the rectangle on every call and converts it from the dialog's client coordinates, so the
  // point stays right after the dialog was resized and the website link moved. A rectangle from 3
  // to 35 down gives a centre at 19.
  POINT centreOf(CToolBarEx::Place place) const {
    const CRect& rect = bar_.buttonRects[place];
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    dialog_.ClientToScreen(&centre);
    return centre;
  }
  void moveTo(CToolBarEx::Place place) const {
    act([&] { input::moveMouse(centreOf(place)); });
  }
  void press(CToolBarEx::Place place) const {
    act([&] { input::pressButton(centreOf(place)); });
  }
  void release(CToolBarEx::Place place) const {
    act([&] { input::releaseButton(centreOf(place)); });
  }
  // Moves first, as a user would, so the hover state is up to date before the press. Any modal
  // dialog that the click opens must already have its modal user waiting.
  void click(CToolBarEx::Place place) const {
    moveTo(place);
    press(place);
    release(place);
  }
  // Away from the strip, over the dialog's empty lower right corner.
  POINT away() const {
    // A client rectangle starts at 0, so right and bottom are its width and height. Four pixels in
    // from that corner is clear of the OK button, which ends at 222 of 230 units across and 106 of
    // 112 down.
    CRect client;
    dialog_.GetClientRect(&client);
    POINT point{client.right - 4, client.bottom - 4};
    dialog_.ClientToScreen(&point);
    return point;
  }
  void moveAway() const {
    act([&] { input::moveMouse(away()); });
  }

 private:
  // The wait lets the toolbar handle the input before a test looks at the result. Moving the clock
  // on by 1000 afterwards separates this press from the next one, which may well fall on the same
  // spot.
  static void act(const std::function<void()>& input) {
    input();
    input::waitUntilIdle();
    platform::advanceTestClock(1000);  // never a double click
  }

  CWnd& dialog_;
  CToolBarEx& bar_;
};

// The picture shown by each of the five tool buttons.
struct Shown {
  Picture calculator;
  Picture calendar;
  Picture lookup;
  Picture notes;
  Picture help;
  bool operator==(const Shown&) const = default;
};

// Finds out which picture a holder shows by comparing bitmap handles, not pixels. Slots with id 0
// have no picture and are passed over, so that they cannot match an empty holder. If nothing
// matches, the result is unusedPicture, which makes the comparison in the test fail visibly.
Picture slotShowing(const CToolBarEx& bar, const CtrlStatic& holder) {
  const HBITMAP shown = holder.GetBitmap();
  for (int slot = 0; slot < CToolBarEx::pictureCount; ++slot) {
    if (CToolBarEx::pictureIds[slot] != 0 && bar.picture(static_cast<Picture>(slot)) == shown) {
      return static_cast<Picture>(slot);
    }
  }
  return CToolBarEx::unusedPicture;
}

Shown shownBy(const CToolBarEx& bar) {
  return {slotShowing(bar, bar.calculator), slotShowing(bar, bar.calendar), slotShowing(bar, bar.lookup),
          slotShowing(bar, bar.notes), slotShowing(bar, bar.help)};
}

// Turns the five slots into one line of numbers, so that a failed comparison prints both states in
// readable form instead of raw bytes.
std::string describe(const Shown& s) {
  return std::to_string(s.calculator) + " " + std::to_string(s.calendar) + " " + std::to_string(s.lookup) + " " +
         std::to_string(s.notes) + " " + std::to_string(s.help);
}

// What the calculator showed when it opened.
struct CalculatorSeen {
  bool opened = false;
  std::string okCaption;
  std::string display;
};

// How a modal user leaves a tool dialog: OK (Save), the close box, Escape or the Cancel command.
enum class Leave { ok, closeBox, escape, cancel };

// The close and cancel messages are posted, not sent: the call returns at once and the dialog ends
// from its own message loop, after the user's step is over.
void leaveBy(HWND dialog, Leave leave) {
  switch (leave) {
    case Leave::ok:
      modaltest::clickItem(dialog, IDOK);
      break;
    case Leave::closeBox:
      ::PostMessage(dialog, WM_CLOSE, 0, 0);
      break;
    case Leave::escape:
      modaltest::press(VK_ESCAPE);
      break;
    case Leave::cancel:
      ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      break;
  }
}

// A modal user of the calculator: reads it, types the keys, then leaves it.
modaltest::Step calculatorUser(CalculatorSeen& seen, std::string keys, Leave leave = Leave::ok) {
  // The keys and the way of leaving are copied into the step, but seen is held by reference. It
  // must outlive the user, and a test reads it after join.
  return {modaltest::captioned("Calculator"), [&seen, keys, leave](HWND dialog) {
            seen.opened = true;
            seen.okCaption = modaltest::itemText(dialog, IDOK);
            // Read before any key is typed, so this is the value the calculator opened with.
            seen.display = modaltest::itemText(dialog, CCalcDlg::displayId);
            if (!keys.empty()) modaltest::type(keys);
            leaveBy(dialog, leave);
          }};
}

// What the calendar showed when it opened (its selection and its today), and a modal user that picks a date
// (or none) and leaves it.
struct CalendarSeen {
  bool opened = false;
  std::string okCaption;
  SYSTEMTIME selection{};
  SYSTEMTIME today{};
};

modaltest::Step calendarUser(CalendarSeen& seen, SYSTEMTIME pick, Leave leave = Leave::ok) {
  // Selection and today are read before the pick, so they describe the calendar as it opened. A
  // pick with year 0 leaves the selection alone. Since seen is held by reference, it has to
  // outlive the user.
  return {modaltest::captioned("Calendar"), [&seen, pick, leave](HWND dialog) {
            seen.opened = true;
            seen.okCaption = modaltest::itemText(dialog, IDOK);
            HWND calendar = ::GetDlgItem(dialog, CCalendar::calendarId);
            ::SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&seen.selection));
            ::SendMessage(calendar, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&seen.today));
            if (pick.wYear != 0) ::SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&pick));
            leaveBy(dialog, leave);
          }};
}

// The calendar opened on the day (a zero year: on its today, no start date set).
void expectOpenedOn(const CalendarSeen& seen, const SYSTEMTIME& day) {
  // With no start date, the expected day is the today reported by the calendar itself and not one
  // read from the system, so the test does not depend on its own idea of the date.
  const SYSTEMTIME& expected = day.wYear != 0 ? day : seen.today;
  // Guards against a comparison of two unfilled structures, which would agree with each other.
  EXPECT_NE(expected.wYear, 0);
  EXPECT_EQ(seen.selection.wYear, expected.wYear);
  EXPECT_EQ(seen.selection.wMonth, expected.wMonth);
  EXPECT_EQ(seen.selection.wDay, expected.wDay);
}

using rangestest::calendarDay;

// Expected texts pass through the program's own conversion, so the tests hold whichever display
// form is in force. A stored date has eight characters and fits the array with its terminator.
std::string displayed(const char* stored) {
  char text[16];
  std::snprintf(text, sizeof text, "%s", stored);
  return dateTextToDisplay(text);
}

// A picture toolbar that counts the mouse moves its base handler passes on.
class WatchedToolbar final : public CToolBarEx {
 public:
  // Static, because the toolbar object is made by a factory inside the dialog; the test sets it to
  // 0 before each move it sends.
  static inline int baseMoves = 0;

 protected:
  // A toolbar handler that lets a move through ends up here, while one that keeps the move to
  // itself does not. Counting and then calling the base leaves the behaviour unchanged.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOUSEMOVE) ++baseMoves;
    return CToolBarEx::DefWindowProc(message, wParam, lParam);
  }
};

std::unique_ptr<DialogToolbar> makeWatchedToolbar() { return std::make_unique<WatchedToolbar>(); }

// The dialog of data-bound fields

class ToolbarDialogTest : public enginetest::EngineTest {
 protected:
  // The order matters: the files are generated and opened before the record is read, the hooks are
  // installed before the dialog is created, because its OnInitDialog asks them about lookups, and
  // the toolbar is taken from the host once that exists.
  void SetUp() override {
    EngineTest::SetUp();
    suitegen::Suite suite;
    suite.addDescription(fieldSuite(), "fields");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    setenv("AUSER", folder().c_str(), 1);
    // The second entry, all zero and null, ends the list. The slot number for file 1 is stored
    // through the pointer, so slot_ is valid only after the open has succeeded.
    FileRequest requests[] = {{1, 0, &slot_}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
    std::int32_t record = 1;
    ASSERT_EQ(recordOp(2, record, slot_, 'G'), FS_OK);
    session_ = std::make_unique<ToolbarSession>(log);
    // From here the time stands still unless a test moves it, which ToolbarMouse does after each
    // input.
    platform::setTestClock(1'000'000);
    ASSERT_TRUE(host.Create(kHostTemplate));
    sessionWindow = &host;
    host.ShowWindow(SW_SHOW);
    host.SetActiveWindow();
    ASSERT_TRUE(input::waitUntilIdle());
    // The host owns the toolbar and holds it by its base type; this pointer only borrows it. A
    // null result would mean that another kind of toolbar was installed.
    bar = dynamic_cast<CToolBarEx*>(host.toolbar.get());
    ASSERT_NE(bar, nullptr);
    mouse = std::make_unique<ToolbarMouse>(host, *bar);
  }
  // The mouse helper goes first, as it refers to the dialog and the bar. The window is destroyed
  // while hooks and log are still in place, because closing may call them; then the session
  // restores the program's hooks. The rest clears the process-wide settings that single tests
  // change, so that none reaches the next test.
  void TearDown() override {
    mouse.reset();
    host.DestroyWindow();
    input::waitUntilIdle();
    session_.reset();
    platform::useRealClock();
    unsetenv("HELPFILE");
    unsetenv("WEBSITE");
    std::strcpy(modulePrefix, "");
    programNumber = 0;
    EngineTest::TearDown();
  }

  void focus(int id) {
    ::SetFocus(host.GetDlgItem(id)->m_hWnd);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  std::string textOf(int id) const { return input::controlText(host.GetDlgItem(id)->m_hWnd); }
  HWND focusedWindow() const { return ::GetFocus(); }

  // Members are destroyed in reverse order, so the host goes before the log and the templates it
  // was built from.
  dialogtest::LauncherResources resources{&kResources};
  Log log;
  std::unique_ptr<ToolbarSession> session_;
  ToolbarHost host;
  CToolBarEx* bar = nullptr;
  std::unique_ptr<ToolbarMouse> mouse;
  // Holds -1 until openFileSet fills it in.
  std::int16_t slot_ = -1;
};

TEST_F(ToolbarDialogTest, ThePicturesFollowTheFocusedFieldAndTheMouse) {
  using P = CToolBarEx;
  // The steps form one chain: each starts from the mouse position, focus and button state that the
  // step before left, so they cannot be reordered or run singly.
  const struct Step {
    const char* what;
    std::function<void()> act;
    Shown shown;
    // Both numbers count the tool buttons from 1 for the calculator to 5 for help, with 0 for
    // none.
    short pressed;
    short hovered;
  } steps[] = {
      {"a button focused: lookup and notes disabled",
       [this] { focus(IDOK); },
       {P::calculatorNormal, P::calendarNormal, P::lookupDisabled, P::notesDisabled, P::helpNormal},
       0,
       0},
      {"a field with a lookup and notes",
       [this] { focus(kKeyId); },
       {P::calculatorNormal, P::calendarNormal, P::lookupNormal, P::notesNormal, P::helpNormal},
       0,
       0},
      {"over the calculator",
       [this] { mouse->moveTo(P::calculatorPlace); },
       {P::calculatorHover, P::calendarNormal, P::lookupNormal, P::notesNormal, P::helpNormal},
       0,
       1},
      {"on to the calendar",
       [this] { mouse->moveTo(P::calendarPlace); },
       {P::calculatorNormal, P::calendarHover, P::lookupNormal, P::notesNormal, P::helpNormal},
       0,
       2},
      {"on to lookup",
       [this] { mouse->moveTo(P::lookupPlace); },
       {P::calculatorNormal, P::calendarNormal, P::lookupHover, P::notesNormal, P::helpNormal},
       0,
       3},
      {"on to notes",
       [this] { mouse->moveTo(P::notesPlace); },
       {P::calculatorNormal, P::calendarNormal, P::lookupNormal, P::notesHover, P::helpNormal},
       0,
       4},
      {"on to help",
       [this] { mouse->moveTo(P::helpPlace); },
       {P::calculatorNormal, P::calendarNormal, P::lookupNormal, P::notesHover, P::helpHover},
       0,
       5},
      {"away from the strip",
       [this] { mouse->moveAway(); },
       {P::calculatorNormal, P::calendarNormal, P::lookupNormal, P::notesNormal, P::helpNormal},
       0,
       0},
      {"pressed on the calendar",
       [this] {
         // The button stays down for the next two steps. While it is held, moving to the
         // calculator leaves both numbers at 2, and the release there sets pressed to 0 but
         // hovered keeps its 2 until the next move.
         mouse->moveTo(P::calendarPlace);
         mouse->press(P::calendarPlace);
       },
       {P::calculatorNormal, P::calendarPressed, P::lookupNormal, P::notesNormal, P::helpNormal},
       2,
       2},
      {"held down, the hover pictures stay",
       [this] { mouse->moveTo(P::calculatorPlace); },
       {P::calculatorNormal, P::calendarPressed, P::lookupNormal, P::notesNormal, P::helpNormal},
       2,
       2},
      {"released over the calculator: neither runs",
       [this] { mouse->release(P::calculatorPlace); },
       {P::calculatorNormal, P::calendarNormal, P::lookupNormal, P::notesNormal, P::helpNormal},
       0,
       2},
      {"a field without a lookup or notes",
       [this] {
         // The hovered number is still 2 from the held move; going off the strip brings it to 0
         // before the focus changes.
         mouse->moveAway();
         focus(kAmountId);
       },
       {P::calculatorNormal, P::calendarNormal, P::lookupDisabled, P::notesDisabled, P::helpNormal},
       0,
       0},
      {"over lookup it stays disabled",
       [this] { mouse->moveTo(P::lookupPlace); },
       {P::calculatorNormal, P::calendarNormal, P::lookupDisabled, P::notesDisabled, P::helpNormal},
       0,
       3},
      {"pressing it does not press it",
       [this] { mouse->press(P::lookupPlace); },
       {P::calculatorNormal, P::calendarNormal, P::lookupDisabled, P::notesDisabled, P::helpNormal},
       0,
       3},
      {"over notes it stays disabled",
       [this] {
         // Ends the press begun in the step before. With the button still down, the hover would
         // not follow the mouse to notes.
         mouse->release(P::lookupPlace);
         mouse->moveTo(P::notesPlace);
       },
       {P::calculatorNormal, P::calendarNormal, P::lookupDisabled, P::notesDisabled, P::helpNormal},
       0,
       4},
      {"pressed on help",
       [this] {
         mouse->moveTo(P::helpPlace);
         mouse->press(P::helpPlace);
       },
       {P::calculatorNormal, P::calendarNormal, P::lookupDisabled, P::notesDisabled, P::helpPressed},
       5,
       5},
  };
  // A disabled button still counts as hovered but never as pressed: over lookup the numbers are 0
  // and 3, and they stay so while the mouse button is down.
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(describe(shownBy(*bar)), describe(step.shown)) << step.what;
    EXPECT_EQ(toolbarPressed, step.pressed) << step.what;
    EXPECT_EQ(toolbarHovered, step.hovered) << step.what;
  }
  // The press and release on the disabled lookup button ran nothing.
  EXPECT_TRUE(log.lookups.empty());
}

TEST_F(ToolbarDialogTest, TheCalculatorOpensOnAnyFieldAndWritesBackOnlyToTheNumbersItTakes) {
  // Results come back in the field's own format: 12.5 + 3 is written as "15.50" with two decimals,
  // and 1.5 + 1 as "2.5000" with four. The byte field offers Save and opens on 7, yet keeps 7
  // where the sum would be 8.
  const struct Case {
    const char* what;
    int id;
    const char* keys;
    const char* okCaption;
    const char* opened;
    const char* after;
  } cases[] = {
      {"a decimal field: its value, the sum written back", kAmountId, "+3=", "&Save", "12.5", "15.50"},
      {"an int field", kCountId, "*2=", "&Save", "40", "80"},
      {"a float field", kRateId, "+1=", "&Save", "1.5", "2.5000"},
      {"a byte field: shown, not written", kByteId, "+1=", "&Save", "7", "7"},
      {"a read-only decimal: plain, not written", kLockedId, "1+1=", "OK", "0", "99.25"},
      {"a text field: plain, not written", kNameId, "1+1=", "OK", "0", "Smith"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    focus(c.id);
    CalculatorSeen seen;
    // Must exist before the click, which does not return until the calculator has been closed
    // again.
    modaltest::User user({calculatorUser(seen, c.keys)});
    mouse->click(CToolBarEx::calculatorPlace);
    user.join();
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.okCaption, c.okCaption);
    EXPECT_EQ(seen.display, c.opened);
    EXPECT_EQ(textOf(c.id), c.after);
    // Closing the calculator has to give the focus back to the same field, or the next button
    // would act on another one. The toolbar's own idea of the focused control is checked
    // separately.
    EXPECT_EQ(focusedWindow(), host.GetDlgItem(c.id)->m_hWnd);
    EXPECT_EQ(bar->focusedControl(), &host.field(c.id));
    EXPECT_EQ(calculatorDialog, nullptr);
  }
}

TEST_F(ToolbarDialogTest, TheCalculatorWritesBackOnlyWhenSaved) {
  const struct Case {
    Leave leave;
    const char* after;
  } cases[] = {{Leave::closeBox, "12.50"}, {Leave::escape, "12.50"}, {Leave::cancel, "12.50"}, {Leave::ok, "15.50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.leave));
    // Puts the start value back for each round, so that a sum written in one round cannot pass for
    // the result of another.
    host.amount.SetText("12.50");
    focus(kAmountId);
    CalculatorSeen seen;
    // The sum is worked out in all four rounds, so a field that still reads 12.50 shows that the
    // answer was dropped and not that there was none.
    modaltest::User user({calculatorUser(seen, "+3=", c.leave)});
    mouse->click(CToolBarEx::calculatorPlace);
    user.join();
    EXPECT_EQ(seen.okCaption, "&Save");
    EXPECT_EQ(textOf(kAmountId), c.after);
    EXPECT_EQ(focusedWindow(), host.amount.m_hWnd);
    EXPECT_EQ(calculatorDialog, nullptr);
  }
}

TEST_F(ToolbarDialogTest, TheCalendarWritesTheChosenDateIntoADateFieldWhenSaved) {
  // In stored form the separator tells the century: "07/04/76" opens on 4 July 1976, while the
  // pick of 3 March 2001 comes back as "03.03.01". By that rule "12.31.99" would be the last day
  // of 2099, but it stands for no date, and the calendar opens on today.
  const struct Case {
    const char* what;
    const char* before;  // stored form
    bool linked;
    Leave leave;
    const char* okCaption;
    SYSTEMTIME opensOn;  // zero: no start date (today)
    const char* after;   // stored form
  } cases[] = {
      {"opens on its date, the pick written", "07/04/76", false, Leave::ok, "&Save", calendarDay(1976, 7, 4),
       "03.03.01"},
      {"12.31.99 is no date", "12.31.99", false, Leave::ok, "&Save", {}, "03.03.01"},
      {"00/00/00 is no date", "00/00/00", false, Leave::ok, "&Save", {}, "03.03.01"},
      {"closed: the field keeps its date", "07/04/76", false, Leave::closeBox, "&Save", calendarDay(1976, 7, 4),
       "07/04/76"},
      {"Escape: the same", "07/04/76", false, Leave::escape, "&Save", calendarDay(1976, 7, 4), "07/04/76"},
      {"with a lookup: no Save, the pick written all the same", "07/04/76", true, Leave::ok, "OK",
       calendarDay(1976, 7, 4), "03.03.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Links the field anew in each round, since the link of an earlier one would stay; link 0
    // takes the lookup away. A field with a lookup gets the caption OK in place of Save.
    host.date.SetFileLink(1, 0, -1, c.linked ? kLookupLink : 0, "JXPR", "01");
    ASSERT_EQ(host.date.hasLookup, c.linked ? 1 : 0);
    // The control takes display text, so the stored form is converted first.
    host.date.SetText(displayed(c.before).c_str());
    focus(kDateId);
    CalendarSeen seen;
    // The date is picked even in the rounds that leave by the close box or Escape, so an unchanged
    // field shows that the pick was discarded.
    modaltest::User user({calendarUser(seen, calendarDay(2001, 3, 3), c.leave)});
    mouse->click(CToolBarEx::calendarPlace);
    user.join();
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.okCaption, c.okCaption);
    expectOpenedOn(seen, c.opensOn);
    EXPECT_EQ(textOf(kDateId), displayed(c.after));
    EXPECT_EQ(focusedWindow(), host.date.m_hWnd);
    EXPECT_EQ(calendarDialog, nullptr);
  }
}

TEST_F(ToolbarDialogTest, TheCalculatorWithoutAFocusedFieldIsPlainAndWritesNothing) {
  // No field is given the focus beforehand, so the toolbar has none to take a value from or write
  // to. The amount field stands in for the untouched fields.
  CalculatorSeen seen;
  modaltest::User user({calculatorUser(seen, "5+5=")});
  mouse->click(CToolBarEx::calculatorPlace);
  user.join();
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.okCaption, "OK");
  EXPECT_EQ(textOf(kAmountId), "12.50");
}

TEST_F(ToolbarDialogTest, TheCalendarOnAFieldThatIsNoDateIsPlainAndItsAnswerUnused) {
  focus(kAmountId);
  CalendarSeen seen;
  // A date is picked and confirmed with OK, so the unchanged amount shows that the answer itself
  // is not used.
  modaltest::User user({calendarUser(seen, calendarDay(2001, 3, 3))});
  mouse->click(CToolBarEx::calendarPlace);
  user.join();
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.okCaption, "OK");
  EXPECT_EQ(textOf(kAmountId), "12.50");
  EXPECT_EQ(calendarDialog, nullptr);
  EXPECT_EQ(focusedWindow(), host.amount.m_hWnd);
}

TEST_F(ToolbarDialogTest, TheLookupWritesTheChosenKeyIntoTheFocusedField) {
  // Answer 0 means a key was chosen; the two negative ones leave the field alone. The done message
  // goes out whenever a key was chosen, even if a read-only field then refuses it. The float field
  // has a lookup link but runs none.
  const struct Case {
    const char* what;
    int id;
    std::int16_t answer;
    bool readOnly;
    bool runs;
    const char* after;
    int done;
  } cases[] = {
      {"a row chosen", kKeyId, 0, false, true, "00042", 1},
      {"cancelled: nothing changes", kKeyId, -1, false, true, "1", 0},
      {"no definition: nothing changes", kKeyId, -2, false, true, "1", 0},
      {"a read-only field is not written", kKeyId, 0, true, true, "1", 1},
      {"a float field runs no lookup", kRateId, 0, false, false, "1.5000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.key.SetText("1");
    // Clears what earlier rounds recorded and has to come before the answer is set, as it resets
    // that too. The hooks keep working, because the log is overwritten in place and theLog still
    // points to it.
    log = Log{};
    log.lookupAnswer = c.answer;
    focus(c.id);
    // Set on the field object directly, just before the click, and written in both directions so
    // that a round does not inherit the flag.
    host.field(c.id).readOnly = c.readOnly ? 1 : 0;
    mouse->click(CToolBarEx::lookupPlace);
    ASSERT_EQ(log.lookups.size(), c.runs ? 1u : 0u);
    if (c.runs) {
      const Log::Lookup& run = log.lookups.front();
      EXPECT_EQ(run.prefix, "JXPR");
      EXPECT_EQ(run.company, "01");
      EXPECT_EQ(run.file, 1);
      EXPECT_EQ(run.key, 0);
      EXPECT_EQ(run.link, kLookupLink);
      EXPECT_EQ(run.startKey, "1");
      // The buffer offered to the runner: room for 55 characters and the terminator.
      EXPECT_EQ(run.resultSize, 56u);
      EXPECT_EQ(run.parent, host.m_hWnd);
    }
    EXPECT_EQ(textOf(c.id), c.after);
    EXPECT_EQ(log.lookupsDone, c.done);
    EXPECT_EQ(focusedWindow(), host.GetDlgItem(c.id)->m_hWnd);
    EXPECT_EQ(toolbarLookupRunning, 0);
  }
}

TEST_F(ToolbarDialogTest, F6RunsTheSameLookupForTheFocusedField) {
  // Takes the keyboard way to the lookup. The same chosen key and a single done message show that
  // it does the same work as the button.
  focus(kKeyId);
  input::pressKey(VK_F6);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_EQ(log.lookups.size(), 1u);
  EXPECT_EQ(log.lookups.front().link, kLookupLink);
  EXPECT_EQ(textOf(kKeyId), "00042");
  EXPECT_EQ(log.lookupsDone, 1);
}

TEST_F(ToolbarDialogTest, AnInventoryItemKeyGoesToTheSessionWindowUnlessInvoicing) {
  // Both values count: JXAR with program 9 writes the key into the field, whereas JXAR with
  // program 3 sends it to the session window, as does JXPR.
  const struct Case {
    const char* module;
    std::uint8_t program;
    bool sent;
  } cases[] = {{"JXPR", 6, true}, {"JXAR", 9, false}, {"JXAR", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.program));
    std::strcpy(modulePrefix, c.module);
    programNumber = c.program;
    // Undoes the key written in the invoicing round, so that the round after it can tell whether
    // the field was touched.
    host.item.SetText("WIDGET");
    log = Log{};
    log.chosenKey = "BOLT-7";
    focus(kItemId);
    mouse->click(CToolBarEx::lookupPlace);
    ASSERT_EQ(log.lookups.size(), 1u);
    EXPECT_EQ(log.lookups.front().prefix, "JXIN");
    if (c.sent) {
      EXPECT_EQ(log.itemsSent, std::vector<std::string>{"BOLT-7"});
      EXPECT_EQ(log.itemField, &host.item);
      // The field keeps its text because the host only records the message; filling the field is
      // left to whoever receives it.
      EXPECT_EQ(textOf(kItemId), "WIDGET");
    } else {
      EXPECT_TRUE(log.itemsSent.empty());
      EXPECT_EQ(textOf(kItemId), "BOLT-7");
    }
    EXPECT_EQ(log.lookupsDone, 1);
  }
}

TEST_F(ToolbarDialogTest, TheStartingKeyIsTheFieldsTextCutToTheBuffer) {
  // The field is widened to 80 so that it holds all 70 letters and the cut can come only from the
  // 56 byte buffer, which leaves 55 of them.
  host.key.SetTextAndFormat(80, std::string(70, 'K').c_str(), 'L');
  focus(kKeyId);
  // Reports a cancelled lookup, so the field is not rewritten.
  log.lookupAnswer = -1;
  mouse->click(CToolBarEx::lookupPlace);
  ASSERT_EQ(log.lookups.size(), 1u);
  EXPECT_EQ(log.lookups.front().startKey, std::string(55, 'K'));
}

TEST_F(ToolbarDialogTest, NotesOpenForTheFocusedFieldsKeyOnlyWhereItHasNotes) {
  focus(kAmountId);
  mouse->click(CToolBarEx::notesPlace);
  EXPECT_TRUE(log.notes.empty());
  EXPECT_EQ(slotShowing(*bar, bar->notes), CToolBarEx::notesDisabled);
  EXPECT_TRUE(host.noteWindows.empty());

  // The amount field first shows that a click on the disabled button opens no window; the same
  // click on the key field opens one.
  focus(kKeyId);
  mouse->click(CToolBarEx::notesPlace);
  // The key is padded to its ten characters: "1" and nine blanks, then the blank that the log puts
  // in between, then record number 1.
  EXPECT_EQ(log.notes, std::vector<std::string>{"1          1"});
  EXPECT_EQ(host.noteWindows.size(), 1u);
}

TEST_F(ToolbarDialogTest, HelpOpensTheHelpFileAtTheDialogsTopicOrSaysItCannot) {
  shelltest::StandIns standIns;
  // Puts a recorder in place of the desktop opener, so that the call leaves its arguments in a
  // file and no browser starts.
  standIns.addRecorder("xdg-open");
  const std::string helpFile = standIns.scratch().file("jexhelp.htm");
  testsupport::writeFile(helpFile, "<html></html>");
  setenv("HELPFILE", helpFile.c_str(), 1);
  mouse->click(CToolBarEx::helpPlace);
  // The topic is 0x20000 plus the template id of the dialog: 131072 + 771 = 131843.
  EXPECT_EQ(standIns.argumentsOf("xdg-open"),
            std::vector<std::string>{platform::shell::fileUrl(helpFile, std::to_string(0x20000 + kHostTemplate))});
  EXPECT_EQ(slotShowing(*bar, bar->help), CToolBarEx::helpHover);

  // Removes the record of the first call, so that the check at the end speaks for the second click
  // alone.
  std::filesystem::remove(standIns.folder().file("xdg-open.args"));
  unsetenv("HELPFILE");
  std::string message;
  const HWND dialog = host.m_hWnd;
  // The box is recognised as any window other than the dialog, since its text is what the step
  // then examines. If the text is not found, message stays empty and the comparison below fails,
  // but Enter still closes the box and the test goes on.
  modaltest::User user({{[dialog](HWND window) { return window != dialog; },
                         [&](HWND box) {
                           if (input::findWindowByText("Help could not be started.") != nullptr) {
                             message = "Help could not be started.";
                           }
                           modaltest::press(VK_RETURN);
                           (void)box;
                         }}});
  mouse->click(CToolBarEx::helpPlace);
  user.join();
  EXPECT_EQ(message, "Help could not be started.");
  EXPECT_FALSE(standIns.hasRun("xdg-open"));
}

TEST_F(ToolbarDialogTest, TheWebsiteOpensOnThePressWithTheConfiguredAddress) {
  shelltest::StandIns standIns;
  standIns.addRecorder("xdg-open");
  // The blank and the shell characters must reach the opener as one unchanged argument. If a shell
  // read the line, it would split the address and run the command in it.
  setenv("WEBSITE", "https://www.example.com/a b?x=$(touch RAN)", 1);
  mouse->moveTo(CToolBarEx::websitePlace);
  mouse->press(CToolBarEx::websitePlace);
  // Checked before the release, which proves that the press alone opens the site.
  EXPECT_EQ(standIns.argumentsOf("xdg-open"), std::vector<std::string>{"https://www.example.com/a b?x=$(touch RAN)"});
  mouse->release(CToolBarEx::websitePlace);

  // Removes the earlier record; the press that follows, with no address configured, must not make
  // a new one.
  std::filesystem::remove(standIns.folder().file("xdg-open.args"));
  unsetenv("WEBSITE");
  mouse->press(CToolBarEx::websitePlace);
  mouse->release(CToolBarEx::websitePlace);
  input::waitUntilIdle();
  EXPECT_FALSE(standIns.hasRun("xdg-open"));
  // This file would appear if the command inside the address had been carried out.
  EXPECT_FALSE(std::filesystem::exists(standIns.scratch().file("RAN")));
}

TEST_F(ToolbarDialogTest, ClicksWhileAnotherWindowIsActiveAreIgnored) {
  CalculatorSeen seen;
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Other", WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 400, 100, 60,
                             nullptr, nullptr));
  // Makes a window other than the dialog the active one, the condition under which the toolbar's
  // handlers have to do nothing.
  other.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  // The clicks go straight to the dialog's handlers: a real click would activate the dialog first.
  bar->onLButtonDown(0, bar->buttonRects[CToolBarEx::calculatorPlace].CenterPoint());
  // The press was not taken, so the release below finds nothing to run. No modal user is waiting
  // here, and a calculator opened by it would stay unanswered.
  EXPECT_EQ(toolbarMouseDown, 0);
  EXPECT_EQ(toolbarPressed, 0);
  bar->onLButtonUp(0, bar->buttonRects[CToolBarEx::calculatorPlace].CenterPoint());
  bar->onMouseMove(0, bar->buttonRects[CToolBarEx::helpPlace].CenterPoint());
  EXPECT_EQ(toolbarHovered, 0);
  EXPECT_EQ(slotShowing(*bar, bar->help), CToolBarEx::helpNormal);
  other.DestroyWindow();
}

TEST_F(ToolbarDialogTest, AMoveReachesTheBaseHandlerOnlyOverNoneOfTheButtons) {
  // The factory is in force just while the host is constructed, and that is enough: the toolbar
  // object is made in the constructor, before Create. Restoring it at once keeps later dialogs on
  // the usual toolbar.
  const DialogToolbarFactory saved = setDialogToolbarFactory(makeWatchedToolbar);
  ToolbarHost watched;
  setDialogToolbarFactory(saved);
  ASSERT_TRUE(watched.Create(kHostTemplate));
  // The toolbar checks activity against this window, so it has to be the dialog that receives the
  // moves.
  sessionWindow = &watched;
  watched.ShowWindow(SW_SHOW);
  watched.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  auto* watchedBar = dynamic_cast<WatchedToolbar*>(watched.toolbar.get());
  ASSERT_NE(watchedBar, nullptr);
  const auto centre = [&](CToolBarEx::Place place) { return watchedBar->buttonRects[place].CenterPoint(); };
  // Lies 20 to the right of help and still within the strip, where no button is; the next point
  // lies 20 under the strip.
  const CPoint betweenButtons(watchedBar->buttonRects[CToolBarEx::helpPlace].right + 20, 20);
  const CPoint belowTheStrip(60, CToolBarEx::stripHeight + 20);
  const struct Step {
    const char* what;
    std::function<void()> before;
    CPoint point;
    bool base;
  } steps[] = {
      {"over the calculator", [] {}, centre(CToolBarEx::calculatorPlace), false},
      {"still over it", [] {}, centre(CToolBarEx::calculatorPlace), false},
      {"in the strip over no button", [] {}, betweenButtons, true},
      {"over help", [] {}, centre(CToolBarEx::helpPlace), false},
      {"below the strip", [] {}, belowTheStrip, true},
      {"over no button while one is held", [] { toolbarMouseDown = 1; }, betweenButtons, false},
      {"over no button while the lookup runs",
       [] {
         // The steps set the shared state directly instead of playing input, and each undoes what
         // the one before it set, so that a single condition holds the move back at a time.
         toolbarMouseDown = 0;
         toolbarLookupRunning = 1;
       },
       betweenButtons, false},
      {"over no button while another window is active",
       [this] {
         toolbarLookupRunning = 0;
         // Passes for another window being active: the watched dialog still is, but it no longer
         // counts as the session window.
         sessionWindow = &host;
       },
       betweenButtons, false},
  };
  for (const Step& step : steps) {
    step.before();
    // Set to 0 after the preparation, so that the count covers the one move sent next.
    WatchedToolbar::baseMoves = 0;
    watchedBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(step.point.x, step.point.y));
    EXPECT_EQ(WatchedToolbar::baseMoves, step.base ? 1 : 0) << step.what;
  }
  // The watched dialog is local and gone before TearDown runs; the pointer must not be left on it.
  sessionWindow = &host;
}

TEST_F(ToolbarDialogTest, TheOriginShiftsEveryPoint) {
  bar->setOrigin(0, -100);
  // The origin is added to a point before it is looked up: 100 below the centre of help plus the
  // origin of -100 is the centre again.
  const CPoint below = bar->buttonRects[CToolBarEx::helpPlace].CenterPoint() + CPoint(0, 100);
  bar->onMouseMove(0, below);
  EXPECT_EQ(toolbarHovered, 5);
  EXPECT_EQ(slotShowing(*bar, bar->help), CToolBarEx::helpHover);
}

TEST_F(ToolbarDialogTest, TheWebsiteLinkFollowsTheDialogsRightEdge) {
  CRect window;
  host.GetWindowRect(&window);
  // The flags make the zero position and the null window count for nothing, so just the width
  // changes, by 120.
  host.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(input::waitUntilIdle());
  CRect client;
  host.GetClientRect(&client);
  CRect link;
  bar->website.GetWindowRect(&link);
  host.ScreenToClient(&link);
  // The link is 30 wide and 32 high and keeps 18 from the right edge whatever the width. Its
  // window rectangle was turned into client coordinates first, or the comparison would fail
  // wherever the dialog stands.
  EXPECT_EQ(link, CRect(client.right - 48, 3, client.right - 18, 35));
  // Picture and click area have to move together; the press below then lands on the link at its
  // new place.
  EXPECT_EQ(bar->buttonRects[CToolBarEx::websitePlace], link);
  shelltest::StandIns standIns;
  standIns.addRecorder("xdg-open");
  setenv("WEBSITE", "https://www.example.com/", 1);
  mouse->press(CToolBarEx::websitePlace);
  EXPECT_EQ(standIns.argumentsOf("xdg-open"), std::vector<std::string>{"https://www.example.com/"});
  mouse->release(CToolBarEx::websitePlace);
}

TEST_F(ToolbarDialogTest, TheStripLooksLikeAToolbar) {
  focus(kKeyId);
  // With the key field focused and the mouse over the calendar, the picture holds a hover button
  // beside enabled lookup and notes buttons.
  mouse->moveTo(CToolBarEx::calendarPlace);
  EXPECT_TRUE(testsupport::matchesReferencePng(
      host.m_hWnd, std::filesystem::path(__FILE__).parent_path() / "reference" / "toolbar.png"));
}

// A range grid's cells

class ToolbarCellTest : public gridtest::GridTest {
 protected:
  static constexpr int kDecimalColumn = 1;
  static constexpr int kIntColumn = 2;
  static constexpr int kDateColumn = 3;

  void SetUp() override {
    GridTest::SetUp();
    session_ = std::make_unique<ToolbarSession>(log);  // the dialog base's glue, not the grid fixture's recorder
    sessionWindow = &host;
    // The fixture's first edit lies where the strip goes; this host has none there.
    host.GetDlgItem(gridtest::kBeforeId)->ShowWindow(SW_HIDE);
    host.createToolbar();
    bar = dynamic_cast<CToolBarEx*>(host.toolbar.get());
    ASSERT_NE(bar, nullptr);
    mouse = std::make_unique<ToolbarMouse>(host, *bar);
    // Row 0 and column 0 are fixed headings, which leaves row 1 with columns 1 to 3 as the cells a
    // test can click.
    grid.SetColumnCount(4);
    grid.SetRowCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const char* headings[] = {"Field", "Amount", "Count", "Date"};
    for (int col = 0; col < 4; ++col) grid.SetItemText(0, col, headings[col]);
    // The types come first: the cells fetched for Setup below have to be the decimal and int ones
    // already.
    grid.SetCellType(1, kDecimalColumn, RUNTIME_CLASS(GridCellDecimal));
    grid.SetCellType(1, kIntColumn, RUNTIME_CLASS(GridCellInt));
    grid.SetCellType(1, kDateColumn, RUNTIME_CLASS(GridCellDate));
    grid.GetCell(1, kDecimalColumn)->Setup(12.5, -999999.99, 999999.99, 1, 2, 10, 'N');
    grid.GetCell(1, kIntColumn)->Setup(40, -32767, 32767, 1, 0, 6, 'N');
    for (int col = 0; col < 4; ++col) grid.SetColumnWidth(col, 80);
    place(grid);
  }
  // Same order as in the dialog tests: helper, window, then hooks, with the grid fixture last
  // because the host belongs to it.
  void TearDown() override {
    mouse.reset();
    host.DestroyWindow();
    input::waitUntilIdle();
    session_.reset();
    GridTest::TearDown();
  }
  std::string cellText(int col) { return grid.GetCell(1, col)->GetText(); }

  Log log;
  std::unique_ptr<ToolbarSession> session_;
  CGridCtrl grid;
  CToolBarEx* bar = nullptr;
  std::unique_ptr<ToolbarMouse> mouse;
};

TEST_F(ToolbarCellTest, TheCalculatorWritesBackToADecimalCellOnly) {
  const struct Case {
    // An int cell opens the calculator with Save and its 40, yet keeps 40 where the sum is 43.
    // That differs from the int field of a dialog, which takes the result.
    int col;
    const char* opened;
    const char* after;
    Leave leave;
  } cases[] = {{kDecimalColumn, "12.5", "15.50", Leave::ok},
               {kIntColumn, "40", "40", Leave::ok},
               {kDecimalColumn, "12.5", "12.50", Leave::closeBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // Undoes the sum written by the first round, so that the last one starts from 12.50 again. The
    // cast is needed because the cell is handed out by its base type.
    dynamic_cast<CGridCell*>(grid.GetCell(1, kDecimalColumn))->SetFieldText("12.50");
    clickCell(grid, 1, c.col);
    ASSERT_EQ(bar->focusedControl(), grid.GetCell(1, c.col));
    CalculatorSeen seen;
    modaltest::User user({calculatorUser(seen, "+3=", c.leave)});
    mouse->click(CToolBarEx::calculatorPlace);
    user.join();
    EXPECT_EQ(seen.okCaption, "&Save");
    EXPECT_EQ(seen.display, c.opened);
    EXPECT_EQ(cellText(c.col), c.after);
  }
}

TEST_F(ToolbarCellTest, TheCalendarWritesTheChosenDateIntoADateCellOnly) {
  // The century again shows in the separator: "02.29.24" is 29 February 2024, and a pick of 31
  // December 1999 is written with slashes. Unlike the calculator, the calendar also writes into a
  // cell whose lookup turns the caption to OK.
  const struct Case {
    const char* what;
    int col;
    const char* before;
    bool linked;
    SYSTEMTIME pick;
    Leave leave;
    const char* okCaption;
    SYSTEMTIME opensOn;  // zero: no start date (today)
    std::string after;
  } cases[] = {
      {"no date: opens on today, writes the pick", kDateColumn, "00/00/00", false, calendarDay(2001, 3, 3), Leave::ok,
       "&Save", {}, displayed("03.03.01")},
      {"12.31.99 is no date either", kDateColumn, "12.31.99", false, calendarDay(2001, 3, 3), Leave::ok, "&Save", {},
       displayed("03.03.01")},
      {"a date of the last century", kDateColumn, "07/04/76", false, calendarDay(1999, 12, 31), Leave::ok, "&Save",
       calendarDay(1976, 7, 4), displayed("12/31/99")},
      {"a date of this one", kDateColumn, "02.29.24", false, calendarDay(2024, 3, 1), Leave::ok, "&Save",
       calendarDay(2024, 2, 29), displayed("03.01.24")},
      {"closed: the cell keeps its date", kDateColumn, "02.29.24", false, calendarDay(2030, 1, 1), Leave::closeBox,
       "&Save", calendarDay(2024, 2, 29), displayed("02.29.24")},
      {"a decimal cell: plain, not written", kDecimalColumn, "12.50", false, calendarDay(2001, 3, 3), Leave::ok, "OK",
       {}, "12.50"},
      {"a date cell with a lookup: no Save, the pick written", kDateColumn, "02.29.24", true, calendarDay(2001, 3, 3),
       Leave::ok, "OK", calendarDay(2024, 2, 29), displayed("03.03.01")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGridCellBase* cell = grid.GetCell(1, c.col);
    // Runs for each case because the date cell is shared by most of them; link 0 clears the lookup
    // that another case may have set.
    cell->SetFileLink(1, 0, -1, c.linked ? kLookupLink : 0, "JXPR", "01");
    ASSERT_EQ(cell->hasLookup, c.linked ? 1 : 0);
    dynamic_cast<CGridCell*>(cell)->SetFieldText(c.before);
    clickCell(grid, 1, c.col);
    // Confirms that the click made this cell the toolbar's target before the calendar is opened on
    // it.
    ASSERT_EQ(bar->focusedControl(), cell);
    ASSERT_EQ(cellText(c.col), c.before);
    CalendarSeen seen;
    modaltest::User user({calendarUser(seen, c.pick, c.leave)});
    mouse->click(CToolBarEx::calendarPlace);
    user.join();
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.okCaption, c.okCaption);
    expectOpenedOn(seen, c.opensOn);
    EXPECT_EQ(cellText(c.col), c.after);
  }
}

TEST_F(ToolbarCellTest, LookupAndNotesAreGreyedForACellWithoutThem) {
  clickCell(grid, 1, kDecimalColumn);
  EXPECT_EQ(slotShowing(*bar, bar->lookup), CToolBarEx::lookupDisabled);
  EXPECT_EQ(slotShowing(*bar, bar->notes), CToolBarEx::notesDisabled);
  // A click on the disabled button must not reach the runner.
  mouse->click(CToolBarEx::lookupPlace);
  EXPECT_TRUE(log.lookups.empty());

  // The link is set before the cell is clicked, since the pictures are chosen when a cell takes
  // the focus.
  grid.GetCell(1, kIntColumn)->SetFileLink(1, 0, -1, kLookupLink, "JXPR", "01");
  clickCell(grid, 1, kIntColumn);
  ASSERT_EQ(bar->focusedControl(), grid.GetCell(1, kIntColumn));
  EXPECT_EQ(slotShowing(*bar, bar->lookup), CToolBarEx::lookupNormal);
  mouse->click(CToolBarEx::lookupPlace);
  ASSERT_EQ(log.lookups.size(), 1u);
  EXPECT_EQ(log.lookups.front().startKey, "40");
  EXPECT_EQ(cellText(kIntColumn), "42");  // the chosen key "00042" in the cell's form
}

}  // namespace
