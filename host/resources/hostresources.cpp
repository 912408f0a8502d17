// The host's resource source: the framework's dialog templates and button pictures.
#include "host/resources/hostresources.h"

#include <algorithm>

#include "host/resources/pictures.h"
#include "platform/win/edit.h"
#include "platform/win/listctrl.h"
#include "platform/win/listbox.h"
#include "platform/win/monthcal.h"
#include "platform/win/resources.h"

namespace hostresources {
namespace {

using platform::cText;
using platform::defPushButton;
using platform::DialogControl;
using platform::DialogTemplate;
using platform::editText;
using platform::hidden;
using platform::lText;
using platform::pushButton;

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// A picture button is 75 x 23 pixels: 50 x 15 dialog units in the dialog font.
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 15;

constexpr DialogControl kErrorSummaryControls[] = {
    lText("", kErrorHeader, {10, 8, 270, 10}, SS_NOPREFIX),
    lText("", kErrorTitle, {10, 22, 270, 28}, SS_NOPREFIX),
    defPushButton("&OK", IDOK, {87, 56, kButtonWidth, kButtonHeight}),
    pushButton("&Details", kErrorDetailsButton, {153, 56, kButtonWidth, kButtonHeight}),
};

constexpr DialogControl kErrorDetailsControls[] = {
    lText("", kErrorHeader, {10, 8, 310, 10}, SS_NOPREFIX),
    lText("", kErrorTitle, {10, 21, 310, 18}, SS_NOPREFIX),
    // The buttons come first in the tab order, so the dialog opens with the focus on OK. OK keeps the right
    // corner, where it stays when a full file's message hides the second button.
    defPushButton("&OK", IDOK, {270, 168, kButtonWidth, kButtonHeight}),
    pushButton("&Details", kErrorSecondButton, {10, 168, kButtonWidth, kButtonHeight}),
    editText(kErrorBody, {10, 42, 310, 104}, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
    hidden(lText("Press OK to type a new size for the file.", kErrorFileFullNote, {10, 152, 310, 10},
                 SS_NOPREFIX)),
};

constexpr DialogControl kFileExpandControls[] = {
    lText("", kExpandQuestion, {10, 8, 230, 40}, SS_NOPREFIX),
    lText("", kExpandSizeText, {10, 54, 150, 10}),
    lText("", kExpandNeeded, {10, 66, 150, 10}),
    lText("", kExpandAvailable, {10, 78, 150, 10}),
    lText("&New size:", IDC_STATIC, {10, 96, 40, 10}),
    editText(kExpandNewSize, {52, 94, 60, 12}, ES_AUTOHSCROLL),
    defPushButton("&OK", IDOK, {64, 116, kButtonWidth, kButtonHeight}),
    pushButton("&Cancel", IDCANCEL, {136, 116, kButtonWidth, kButtonHeight}),
};

constexpr DialogControl kWaitControls[] = {
    cText("Processing, please wait...", kWaitText, {10, 14, 140, 10}, SS_NOPREFIX),
};

// The message box places and sizes these itself around its text.
constexpr DialogControl kMessageBoxControls[] = {
    lText("", kMessageText, {10, 6, 160, 10}, SS_NOPREFIX),
    defPushButton("&OK", IDOK, {33, 30, kButtonWidth, kButtonHeight}),
    pushButton("&Cancel", IDCANCEL, {97, 30, kButtonWidth, kButtonHeight}),
};

// The lookup places the search row and the buttons below its list as the list's height asks, and sizes the
// dialog's width to its columns; the horizontal places are these.
constexpr short kPagingWidth = 27;  // 40 pixels
constexpr DialogControl kLookupControls[] = {
    platform::control("", kLookupList, "SysListView32",
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {7, 7, 250, 120}),
    lText("", kLookupSearchLabel, {7, 132, 160, 8}, SS_NOPREFIX),
    editText(kLookupSearchField, {7, 144, 160, 12}, ES_AUTOHSCROLL),
    pushButton("&Key", kLookupKeyButton, {172, 143, 36, 14}),
    defPushButton("&OK", IDOK, {7, 164, kButtonWidth, kButtonHeight}),
    pushButton("&Cancel", IDCANCEL, {60, 164, kButtonWidth, kButtonHeight}),
    pushButton("|<<", kLookupFirstPage, {116, 164, kPagingWidth, kButtonHeight}),
    pushButton("<<", kLookupPreviousPage, {146, 164, kPagingWidth, kButtonHeight}),
    pushButton(">>", kLookupNextPage, {176, 164, kPagingWidth, kButtonHeight}),
    pushButton(">>|", kLookupLastPage, {206, 164, kPagingWidth, kButtonHeight}),
};

constexpr DialogControl kOpenWithControls[] = {
    lText("Choose the program you want to use to open this file:", IDC_STATIC, {7, 7, 216, 8}),
    lText("", platform::shell::openWithFileText, {7, 19, 216, 8}, SS_NOPREFIX),
    platform::control("", platform::shell::openWithList, "LISTBOX",
                      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, {7, 32, 216, 126}),
    defPushButton("OK", IDOK, {111, 166, kButtonWidth, kButtonHeight}),
    pushButton("Cancel", IDCANCEL, {173, 166, kButtonWidth, kButtonHeight}),
};

// The note window: the viewer shows Edit and the plain Close, the editor Save, Stamp, Clear and its Close
// (the Cancel pictures) in the same row; each hides the other's buttons.
constexpr short kNoteButtonsTop = 170;
constexpr DialogControl kNotesControls[] = {
    editText(kNoteText, {7, 7, 296, 156}, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL),
    pushButton("&Save", kNoteSave, {7, kNoteButtonsTop, kButtonWidth, kButtonHeight}),
    pushButton("S&tamp", kNoteStamp, {63, kNoteButtonsTop, kButtonWidth, kButtonHeight}),
    pushButton("C&lear", kNoteClear, {119, kNoteButtonsTop, kButtonWidth, kButtonHeight}),
    pushButton("&Cancel", kNoteEditorClose, {253, kNoteButtonsTop, kButtonWidth, kButtonHeight}),
    pushButton("&Edit", kNoteEdit, {7, kNoteButtonsTop, kButtonWidth, kButtonHeight}),
    pushButton("&Close", kNoteViewerClose, {253, kNoteButtonsTop, kButtonWidth, kButtonHeight}),
};

// The login dialog: the password row is hidden by the dialog when security is off.
constexpr DialogControl kLoginControls[] = {
    lText("Type your login name and password.", IDC_STATIC, {10, 8, 150, 10}, SS_NOPREFIX),
    lText("&Name:", IDC_STATIC, {10, 26, 44, 10}),
    editText(kLoginNameEdit, {58, 24, 60, 12}, ES_AUTOHSCROLL),
    lText("&Password:", kLoginPasswordLabel, {10, 44, 44, 10}),
    editText(kLoginPasswordEdit, {58, 42, 60, 12}, ES_AUTOHSCROLL | ES_PASSWORD),
    defPushButton("&Log In", IDOK, {24, 66, kButtonWidth, kButtonHeight}),
    pushButton("E&xit", IDCANCEL, {96, 66, kButtonWidth, kButtonHeight}),
};

// The supervisor's permission: another user's name and password.
constexpr DialogControl kSupervisorPermissionControls[] = {
    lText("This needs a supervisor's permission. Supervisor, type your name and password.", IDC_STATIC,
          {10, 8, 160, 20}, SS_NOPREFIX),
    lText("&Name:", IDC_STATIC, {10, 36, 44, 10}),
    editText(kLoginNameEdit, {58, 34, 60, 12}, ES_AUTOHSCROLL),
    lText("&Password:", IDC_STATIC, {10, 54, 44, 10}),
    editText(kLoginPasswordEdit, {58, 52, 60, 12}, ES_AUTOHSCROLL | ES_PASSWORD),
    defPushButton("&OK", IDOK, {29, 76, kButtonWidth, kButtonHeight}),
    pushButton("&Cancel", IDCANCEL, {101, 76, kButtonWidth, kButtonHeight}),
};

// The master login's check: its name and password, then Verify.
constexpr DialogControl kVerifySupervisorControls[] = {
    lText("Type the master login's name and password.", IDC_STATIC, {10, 8, 160, 10}, SS_NOPREFIX),
    lText("&Name:", IDC_STATIC, {10, 26, 44, 10}),
    editText(kVerifyNameEdit, {58, 24, 60, 12}, ES_AUTOHSCROLL),
    lText("&Password:", IDC_STATIC, {10, 44, 44, 10}),
    editText(kVerifyPasswordEdit, {58, 42, 60, 12}, ES_AUTOHSCROLL | ES_PASSWORD),
    defPushButton("&Verify", kVerifyButton, {65, 66, kButtonWidth, kButtonHeight}),
};

// One row of buttons across the top of the preview; the one/two page button's text follows the pages shown.
constexpr short kBarButtonWidth = 50;
constexpr short kBarButtonHeight = 14;
constexpr short barButtonX(int place) { return static_cast<short>(4 + place * (kBarButtonWidth + 4)); }

constexpr DialogControl kPreviewToolbarControls[] = {
    pushButton("&Print...", AFX_ID_PREVIEW_PRINT, {barButtonX(0), 3, kBarButtonWidth, kBarButtonHeight}),
    pushButton("&Next Page", AFX_ID_PREVIEW_NEXT, {barButtonX(1), 3, kBarButtonWidth, kBarButtonHeight}),
    pushButton("Pre&v Page", AFX_ID_PREVIEW_PREV, {barButtonX(2), 3, kBarButtonWidth, kBarButtonHeight}),
    pushButton("&Two Page", AFX_ID_PREVIEW_NUMPAGE, {barButtonX(3), 3, kBarButtonWidth, kBarButtonHeight}),
    pushButton("Zoom &In", AFX_ID_PREVIEW_ZOOMIN, {barButtonX(4), 3, kBarButtonWidth, kBarButtonHeight}),
    pushButton("Zoom &Out", AFX_ID_PREVIEW_ZOOMOUT, {barButtonX(5), 3, kBarButtonWidth, kBarButtonHeight}),
    pushButton("&Close", AFX_ID_PREVIEW_CLOSE, {barButtonX(6), 3, kBarButtonWidth, kBarButtonHeight}),
};

// The calculator: the display across the top, the memory and operator signs below it at the left, five rows
// of five keys, OK at the bottom right.
constexpr short kKeyWidth = 24;
constexpr short kKeyHeight = 14;
constexpr platform::ControlPlace keyAt(int row, int col) {
  return {static_cast<short>(7 + col * 28), static_cast<short>(36 + row * 17), kKeyWidth, kKeyHeight};
}

constexpr DialogControl kCalculatorControls[] = {
    editText(2009, {7, 7, 136, 12}, ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP),
    lText("", 1104, {7, 22, 12, 10}, SS_NOPREFIX),
    lText("", 1103, {21, 22, 12, 10}, SS_NOPREFIX),
    pushButton("MC", 2013, keyAt(0, 0)),
    pushButton("MR", 2012, keyAt(0, 1)),
    pushButton("M-", 2011, keyAt(0, 2)),
    pushButton("M+", 2010, keyAt(0, 3)),
    pushButton("C", 2030, keyAt(0, 4)),
    pushButton("7", 2016, keyAt(1, 0)),
    pushButton("8", 2017, keyAt(1, 1)),
    pushButton("9", 2018, keyAt(1, 2)),
    pushButton("/", 2019, keyAt(1, 3)),
    pushButton("sqrt", 2015, keyAt(1, 4)),
    pushButton("4", 2021, keyAt(2, 0)),
    pushButton("5", 2022, keyAt(2, 1)),
    pushButton("6", 2023, keyAt(2, 2)),
    pushButton("*", 2024, keyAt(2, 3)),
    pushButton("%", 2020, keyAt(2, 4)),
    pushButton("1", 2026, keyAt(3, 0)),
    pushButton("2", 2027, keyAt(3, 1)),
    pushButton("3", 2028, keyAt(3, 2)),
    pushButton("-", 2029, keyAt(3, 3)),
    pushButton("1/x", 2025, keyAt(3, 4)),
    pushButton("0", 2031, keyAt(4, 0)),
    pushButton("\xB1", 2014, keyAt(4, 1)),
    pushButton(".", 2032, keyAt(4, 2)),
    pushButton("+", 2034, keyAt(4, 3)),
    pushButton("=", 2033, keyAt(4, 4)),
    defPushButton("OK", IDOK, {93, 124, kButtonWidth, kButtonHeight}),
};

// The calendar: one month calendar above OK.
constexpr DialogControl kCalendarControls[] = {
    platform::control("", 1051, MONTHCAL_CLASS, WS_TABSTOP | WS_BORDER, {7, 7, 126, 100}),
    defPushButton("OK", IDOK, {83, 116, kButtonWidth, kButtonHeight}),
};

// The template's defaults give the dialog font, MS Sans Serif 8.
constexpr DialogTemplate dialog(UINT id, DWORD style, short cx, short cy, const char* caption,
                                std::span<const DialogControl> controls) {
  return DialogTemplate{.id = id, .style = style, .cx = cx, .cy = cy, .caption = caption, .controls = controls};
}

constexpr DialogTemplate kDialogs[] = {
    dialog(kErrorSummaryDialog, kDialogStyle | DS_CENTER, 290, 78, "Error", kErrorSummaryControls),
    dialog(kErrorDetailsDialog, kDialogStyle | DS_CENTER, 330, 190, "Error Details", kErrorDetailsControls),
    dialog(kFileExpandDialog, kDialogStyle | DS_CENTER, 250, 138, "Enlarge File", kFileExpandControls),
    // No system menu: the wait dialog offers no Close box.
    dialog(kWaitDialog, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_CENTER, 160, 38, "Please Wait", kWaitControls),
    dialog(kMessageBoxDialog, kDialogStyle, 180, 52, "", kMessageBoxControls),
    // Modeless and made hidden; its caption names the note's key once loaded.
    dialog(kNotesDialog, kDialogStyle, 310, 192, "Note", kNotesControls),
    dialog(kLoginDialog, kDialogStyle | DS_CENTER, 170, 90, "HVT-Jexmoor Login", kLoginControls),
    dialog(kSupervisorPermissionDialog, kDialogStyle | DS_CENTER, 180, 100, "Supervisor Permission",
           kSupervisorPermissionControls),
    dialog(kVerifySupervisorDialog, kDialogStyle | DS_CENTER, 180, 90, "Verify Supervisor", kVerifySupervisorControls),
    dialog(kLookupDialog, kDialogStyle | DS_CENTER | WS_THICKFRAME, 264, 186, "Lookup", kLookupControls),
    dialog(kOpenWithDialog, kDialogStyle | DS_CENTER, 230, 188, "Open With", kOpenWithControls),
    dialog(kPreviewToolbarDialog, WS_CHILD, barButtonX(7), 20, "", kPreviewToolbarControls),
    dialog(kCalculatorDialog, kDialogStyle | DS_CENTER, 150, 146, "Calculator", kCalculatorControls),
    dialog(kCalendarDialog, kDialogStyle | DS_CENTER, 140, 138, "Calendar", kCalendarControls),
};

constexpr platform::StringResource kStrings[] = {
    {kPrintFrameString, "Report"},
    {kCommandFailureString, "The command could not be carried out."},
    {kHelpFailureString, "Help could not be started."},
};

template <std::size_t N>
constexpr platform::BitmapResource picture(UINT id, const unsigned char (&bytes)[N]) {
  return platform::BitmapResource{id, nullptr, bytes, N};
}

constexpr platform::BitmapResource kBitmaps[] = {
    picture(kCancelPictures.normal, hostpictures::cancel_normal),
    picture(kCancelPictures.pressed, hostpictures::cancel_pressed),
    picture(kCancelPictures.hover, hostpictures::cancel_hover),
    picture(kCancelPictures.disabled, hostpictures::cancel_disabled),
    picture(kOkPictures.normal, hostpictures::ok_normal),
    picture(kOkPictures.pressed, hostpictures::ok_pressed),
    picture(kOkPictures.hover, hostpictures::ok_hover),
    picture(kOkPictures.disabled, hostpictures::ok_disabled),
    picture(kDetailsPictures.normal, hostpictures::details_normal),
    picture(kDetailsPictures.pressed, hostpictures::details_pressed),
    picture(kDetailsPictures.hover, hostpictures::details_hover),
    picture(kDetailsPictures.disabled, hostpictures::details_disabled),
    picture(kNoPictures.normal, hostpictures::no_normal),
    picture(kNoPictures.pressed, hostpictures::no_pressed),
    picture(kNoPictures.hover, hostpictures::no_hover),
    picture(kNoPictures.disabled, hostpictures::no_disabled),
    picture(kYesPictures.normal, hostpictures::yes_normal),
    picture(kYesPictures.pressed, hostpictures::yes_pressed),
    picture(kYesPictures.hover, hostpictures::yes_hover),
    picture(kYesPictures.disabled, hostpictures::yes_disabled),
    picture(kSavePictures.normal, hostpictures::save_normal),
    picture(kSavePictures.pressed, hostpictures::save_pressed),
    picture(kSavePictures.hover, hostpictures::save_hover),
    picture(kSavePictures.disabled, hostpictures::save_disabled),
    picture(kEditPictures.normal, hostpictures::edit_normal),
    picture(kEditPictures.pressed, hostpictures::edit_pressed),
    picture(kEditPictures.hover, hostpictures::edit_hover),
    picture(kEditPictures.disabled, hostpictures::edit_disabled),
    picture(kStampPictures.normal, hostpictures::stamp_normal),
    picture(kStampPictures.pressed, hostpictures::stamp_pressed),
    picture(kStampPictures.hover, hostpictures::stamp_hover),
    picture(kStampPictures.disabled, hostpictures::stamp_disabled),
    picture(kClearPictures.normal, hostpictures::clear_normal),
    picture(kClearPictures.pressed, hostpictures::clear_pressed),
    picture(kClearPictures.hover, hostpictures::clear_hover),
    picture(kClearPictures.disabled, hostpictures::clear_disabled),
    picture(kLoginPictures.normal, hostpictures::login_normal),
    picture(kLoginPictures.pressed, hostpictures::login_pressed),
    picture(kLoginPictures.hover, hostpictures::login_hover),
    picture(kLoginPictures.disabled, hostpictures::login_disabled),
    picture(kExitPictures.normal, hostpictures::exit_normal),
    picture(kExitPictures.pressed, hostpictures::exit_pressed),
    picture(kExitPictures.hover, hostpictures::exit_hover),
    picture(kExitPictures.disabled, hostpictures::exit_disabled),
    picture(kFirstPagePictures.normal, hostpictures::firstpage_normal),
    picture(kFirstPagePictures.pressed, hostpictures::firstpage_pressed),
    picture(kFirstPagePictures.hover, hostpictures::firstpage_hover),
    picture(kFirstPagePictures.disabled, hostpictures::firstpage_disabled),
    picture(kNextPagePictures.normal, hostpictures::nextpage_normal),
    picture(kNextPagePictures.pressed, hostpictures::nextpage_pressed),
    picture(kNextPagePictures.hover, hostpictures::nextpage_hover),
    picture(kNextPagePictures.disabled, hostpictures::nextpage_disabled),
    picture(kPreviousPagePictures.normal, hostpictures::previouspage_normal),
    picture(kPreviousPagePictures.pressed, hostpictures::previouspage_pressed),
    picture(kPreviousPagePictures.hover, hostpictures::previouspage_hover),
    picture(kPreviousPagePictures.disabled, hostpictures::previouspage_disabled),
    picture(kLastPagePictures.normal, hostpictures::lastpage_normal),
    picture(kLastPagePictures.pressed, hostpictures::lastpage_pressed),
    picture(kLastPagePictures.hover, hostpictures::lastpage_hover),
    picture(kLastPagePictures.disabled, hostpictures::lastpage_disabled),
    picture(kLookupKeyPictures, hostpictures::keymarker),
    picture(kCalculatorToolPictures.normal, hostpictures::tool_calculator_normal),
    picture(kCalculatorToolPictures.pressed, hostpictures::tool_calculator_pressed),
    picture(kCalculatorToolPictures.hover, hostpictures::tool_calculator_hover),
    picture(kCalendarToolPictures.normal, hostpictures::tool_calendar_normal),
    picture(kCalendarToolPictures.pressed, hostpictures::tool_calendar_pressed),
    picture(kCalendarToolPictures.hover, hostpictures::tool_calendar_hover),
    picture(kLookupToolPictures.normal, hostpictures::tool_lookup_normal),
    picture(kLookupToolPictures.pressed, hostpictures::tool_lookup_pressed),
    picture(kLookupToolPictures.hover, hostpictures::tool_lookup_hover),
    picture(kLookupToolPictures.disabled, hostpictures::tool_lookup_disabled),
    picture(kNotesToolPictures.normal, hostpictures::tool_notes_normal),
    picture(kNotesToolPictures.pressed, hostpictures::tool_notes_pressed),
    picture(kNotesToolPictures.hover, hostpictures::tool_notes_hover),
    picture(kNotesToolPictures.disabled, hostpictures::tool_notes_disabled),
    picture(kHelpToolPictures.normal, hostpictures::tool_help_normal),
    picture(kHelpToolPictures.pressed, hostpictures::tool_help_pressed),
    picture(kHelpToolPictures.hover, hostpictures::tool_help_hover),
    picture(kHelpToolPictures.disabled, hostpictures::tool_help_disabled),
    picture(kWebsitePicture, hostpictures::tool_website),
    picture(kToolbarBackgroundPicture, hostpictures::tool_strip),
};

constexpr platform::ResourceTable kTable{.dialogs = kDialogs, .bitmaps = kBitmaps, .strings = kStrings};

}  // namespace

HMODULE hostResourcesModule() { return platform::moduleOfAddress(&kTable); }

BOOL registerHostResources() {
  const HMODULE module = hostResourcesModule();
  const std::vector<HMODULE> chain = platform::resourceModules();
  if (std::find(chain.begin(), chain.end(), module) != chain.end()) return TRUE;
  return platform::addResourceModule(module, &kTable, platform::ResourcePlace::launcher);
}

BOOL unregisterHostResources() { return platform::removeResourceModule(hostResourcesModule()); }

}  // namespace hostresources
