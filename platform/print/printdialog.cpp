/*
 * Runs the common print dialog over a caller's PRINTDLG and wraps the same call in the MFC dialog
 * class. PrintDlg either fills in the default printer without showing anything or runs a modal box
 * over the printer list. The box only reads the PRINTDLG and gathers the answers in a separate
 * choice. Nothing is written back until the user accepts, so Cancel leaves the caller's flags,
 * pages and blocks as they were. On OK the results replace the global memory blocks that were
 * passed in, and CPrintDialog's getters read those blocks afterwards.
 */
#include "platform/print/printdialog.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/cformat.h"
#include "platform/core/globalmem.h"
#include "platform/win/combobox.h"
#include "platform/win/edit.h"
#include "platform/print/printerdc.h"
#include "platform/win/messagebox.h"

namespace {

using namespace platform;

// The printers as the dialog shows them

using PrinterChoice = platform::print::PrinterDetails;

// The first matching bit wins, so the tests run from the states that stop a job to the ordinary
// one: a printer that is both paused and printing shows "Paused". A status with none of these bits
// reads "Ready".
std::string stateText(DWORD status) {
  if ((status & PRINTER_STATUS_OFFLINE) != 0) return "Offline";
  if ((status & PRINTER_STATUS_PAPER_OUT) != 0) return "Paper out";
  if ((status & PRINTER_STATUS_PAPER_JAM) != 0) return "Paper jam";
  if ((status & PRINTER_STATUS_PAUSED) != 0) return "Paused";
  if ((status & PRINTER_STATUS_PRINTING) != 0) return "Printing";
  return "Ready";
}

// Joins up to three parts, for example "Default printer; Printing; 3 documents waiting". With no
// jobs the last part is left out.
std::string statusText(const PrinterChoice& printer) {
  std::string text = printer.isDefault() ? "Default printer; " : "";
  text += stateText(printer.status);
  if (printer.jobs == 1) text += "; 1 document waiting";
  if (printer.jobs > 1) text += platform::format("; %u documents waiting", static_cast<unsigned>(printer.jobs));
  return text;
}

// Global blocks

HGLOBAL devNamesBlock(const PrinterChoice& printer) {
  // The order here must match the order of the offset fields below, since one index walks both
  // arrays.
  const std::string texts[] = {printer.driver, printer.name, printer.port};
  // The strings follow the fixed structure, each with its terminator. With an 8-byte DEVNAMES, a
  // driver name of 8 characters, a printer name of 6 and a port of 5, the offsets are 8, 17 and 24
  // and the block is 30 bytes.
  std::size_t size = sizeof(DEVNAMES);
  for (const std::string& text : texts) size += text.size() + 1;
  HGLOBAL block = GlobalAlloc(GHND, size);
  auto* names = static_cast<BYTE*>(GlobalLock(block));
  if (names == nullptr) return block;
  WORD* offsets[] = {&reinterpret_cast<DEVNAMES*>(names)->wDriverOffset,
                     &reinterpret_cast<DEVNAMES*>(names)->wDeviceOffset,
                     &reinterpret_cast<DEVNAMES*>(names)->wOutputOffset};
  std::size_t at = sizeof(DEVNAMES);
  for (int i = 0; i < 3; ++i) {
    *offsets[i] = static_cast<WORD>(at);
    std::memcpy(names + at, texts[i].c_str(), texts[i].size() + 1);
    at += texts[i].size() + 1;
  }
  reinterpret_cast<DEVNAMES*>(names)->wDefault = printer.isDefault() ? DN_DEFAULTPRN : 0;
  GlobalUnlock(block);
  return block;
}

// Holds only the public DEVMODE with no driver data behind it. Returns null when the allocation
// fails.
HGLOBAL devModeBlock(const DEVMODE& devMode) {
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODE));
  if (void* data = GlobalLock(block)) {
    std::memcpy(data, &devMode, sizeof devMode);
    GlobalUnlock(block);
  }
  return block;
}

// A copy of the DEVMODE in a block, when there is one.
std::optional<DEVMODE> passedDevMode(HGLOBAL block) {
  const auto* data = block != nullptr ? static_cast<const DEVMODE*>(GlobalLock(block)) : nullptr;
  if (data == nullptr) return std::nullopt;
  DEVMODE copy{};
  // A block shorter than DEVMODE fills only the front of the copy and the rest stays zero; a
  // longer one, such as one with private driver data, is cut off at the structure's end.
  std::memcpy(&copy, data, std::min<std::size_t>(GlobalSize(block), sizeof copy));
  // The name is later read as a C string, so it is terminated here whatever the block held.
  copy.dmDeviceName[CCHDEVICENAME - 1] = '\0';
  GlobalUnlock(block);
  return copy;
}

// The printer DEVNAMES passed in names, when there is one.
std::string passedDeviceName(HGLOBAL block) {
  const auto* names = block != nullptr ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (names == nullptr) return {};
  const WORD offset = reinterpret_cast<const DEVNAMES*>(names)->wDeviceOffset;
  const SIZE_T size = GlobalSize(block);
  // The offset comes from the caller's block, so both the start and the length are held within the
  // block's size. An offset past the end gives an empty name, which callers treat as no printer
  // passed.
  std::string name = offset < size ? std::string(names + offset, strnlen(names + offset, size - offset)) : "";
  GlobalUnlock(block);
  return name;
}

// The dialog

constexpr DialogControl kControls[] = {
    groupBox("Printer", grp4, {7, 4, 282, 78}),
    lText("&Name:", IDC_STATIC, {14, 18, 36, 8}),
    comboBox(cmb4, {52, 16, 160, 120}, CBS_DROPDOWNLIST),
    lText("Status:", IDC_STATIC, {14, 34, 36, 8}),
    lText("", stc12, {52, 34, 230, 8}, SS_NOPREFIX),
    lText("Type:", IDC_STATIC, {14, 45, 36, 8}),
    lText("", stc11, {52, 45, 230, 8}, SS_NOPREFIX),
    lText("Where:", IDC_STATIC, {14, 56, 36, 8}),
    lText("", stc14, {52, 56, 230, 8}, SS_NOPREFIX),
    lText("Comment:", IDC_STATIC, {14, 67, 36, 8}),
    lText("", stc13, {52, 67, 160, 8}, SS_NOPREFIX),
    autoCheckBox("Print to fi&le", chx1, {220, 66, 64, 10}),
    groupBox("Print range", grp1, {7, 86, 140, 68}),
    autoRadioButton("&All", rad1, {14, 100, 60, 10}, WS_GROUP | WS_TABSTOP),
    autoRadioButton("Pa&ges", rad3, {14, 116, 36, 10}),
    autoRadioButton("&Selection", rad2, {14, 132, 60, 10}),
    rText("&from:", stc2, {50, 117, 20, 8}),
    editText(edt1, {72, 115, 24, 12}, ES_NUMBER),
    rText("&to:", stc3, {98, 117, 12, 8}),
    editText(edt2, {112, 115, 24, 12}, ES_NUMBER),
    groupBox("Copies", grp2, {153, 86, 136, 68}),
    lText("Number of &copies:", stc5, {160, 102, 64, 8}),
    editText(edt3, {228, 100, 30, 12}, ES_NUMBER),
    autoCheckBox("C&ollate", chx2, {160, 124, 60, 10}, WS_GROUP),
    defPushButton("OK", IDOK, {180, 162, 50, 14}, WS_GROUP),
    pushButton("Cancel", IDCANCEL, {239, 162, 50, 14}),
};

constexpr DialogTemplate kTemplate = commonDialogTemplate("Print", 296, 184, kControls);

// Tied to the four-character limit set on the copies field and to the text of the message in
// readCopies; change all three together.
constexpr int kMaxCopies = 9999;

// What the user chose.
struct PrintChoice {
  // Index into the printer list the box was built from; PrintDlg uses it on its own copy of that
  // list, so the order must stay the same in both.
  std::size_t printer = 0;
  // One of PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS. PD_ALLPAGES is zero, so adding it to the
  // flags in deliver changes nothing.
  DWORD range = PD_ALLPAGES;
  WORD fromPage = 0;
  WORD toPage = 0;
  int copies = 1;
  bool collate = false;
  bool toFile = false;
};

// The modal box itself. It keeps a reference to the caller's PRINTDLG, which must outlive it, and
// needs at least one printer, because showPrinter indexes the list without a check.
class PrintDialogBox : public CDialog {
 public:
  PrintDialogBox(const PRINTDLG& pd, std::vector<PrinterChoice> printers) : pd_(pd), printers_(std::move(printers)) {
    m_pParentWnd = pd.hwndOwner != nullptr ? CWnd::FromHandle(pd.hwndOwner) : nullptr;
    InitModalIndirect(&kTemplate, m_pParentWnd);
    choice_.printer = firstPrinter();
  }
  const PrintChoice& choice() const { return choice_; }

 protected:
  // Attaches names_ to the combo box during CDialog::OnInitDialog, so the base call there has to
  // come before the first use of names_.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, cmb4, names_); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Filling the page fields sends EN_CHANGE, which OnCommand would take for typing and answer by
    // selecting the page range. The flag holds that off until the passed-in range is shown.
    initialising_ = true;
    const bool setup = (pd_.Flags & PD_PRINTSETUP) != 0;
    if (setup) SetWindowText("Print Setup");
    // The combo box is created without CBS_SORT, so a row's position equals its index in
    // printers_. Sorting the rows would make OnCommand pick the wrong printer.
    for (const PrinterChoice& printer : printers_) names_.AddString(printer.name.c_str());
    names_.SetCurSel(static_cast<int>(choice_.printer));
    showPrinter();
    setUpPrintToFile();
    setUpRange(setup);
    setUpCopies(setup);
    initialising_ = false;
    GotoDlgCtrl(GetDlgItem(IDOK));
    // FALSE tells the dialog manager that the focus has already been placed, here on OK.
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == cmb4 && code == CBN_SELCHANGE) {
      const int index = names_.GetCurSel();
      if (index >= 0) choice_.printer = static_cast<std::size_t>(index);
      showPrinter();
      return TRUE;
    }
    // Typing a page number selects the page range for the user.
    if ((id == edt1 || id == edt2) && code == EN_CHANGE && !initialising_) {
      CheckRadioButton(rad1, rad3, rad3);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    // In setup mode the copies and range controls are hidden, so they are neither checked nor
    // read. Otherwise a refused value returns early and leaves the dialog open; what was already
    // stored is read again at the next OK.
    if ((pd_.Flags & PD_PRINTSETUP) == 0 && !readCopies()) return;
    if ((pd_.Flags & PD_PRINTSETUP) == 0 && !readRange()) return;
    choice_.toFile = IsDlgButtonChecked(chx1) == BST_CHECKED;
    EndDialog(IDOK);
  }

 private:
  // Picks the initial selection: the printer named in DEVNAMES, or the one in DEVMODE when
  // DEVNAMES gives no name, then the default printer, then the first in the list. A wanted name
  // that is not in the list also falls through to the default.
  std::size_t firstPrinter() const {
    std::string wanted = passedDeviceName(pd_.hDevNames);
    if (wanted.empty()) {
      if (const auto devMode = passedDevMode(pd_.hDevMode)) wanted = devMode->dmDeviceName;
    }
    for (std::size_t i = 0; i < printers_.size(); ++i) {
      if (!wanted.empty() && printers_[i].name == wanted) return i;
    }
    for (std::size_t i = 0; i < printers_.size(); ++i) {
      if (printers_[i].isDefault()) return i;
    }
    return 0;
  }

  void showPrinter() {
    const PrinterChoice& printer = printers_[choice_.printer];
    SetDlgItemText(stc12, statusText(printer).c_str());
    SetDlgItemText(stc11, printer.driver.c_str());
    // The port stands in when the printer has no location text.
    SetDlgItemText(stc14, (printer.location.empty() ? printer.port : printer.location).c_str());
    SetDlgItemText(stc13, printer.comment.c_str());
  }

  void setUpPrintToFile() {
    // Set even when the box is then disabled or hidden, because OnOK reads its state regardless; a
    // PD_PRINTTOFILE passed in thus survives into the result.
    CheckDlgButton(chx1, (pd_.Flags & PD_PRINTTOFILE) != 0 ? BST_CHECKED : BST_UNCHECKED);
    if ((pd_.Flags & PD_DISABLEPRINTTOFILE) != 0) GetDlgItem(chx1)->EnableWindow(FALSE);
    if ((pd_.Flags & PD_HIDEPRINTTOFILE) != 0) GetDlgItem(chx1)->ShowWindow(SW_HIDE);
  }

  void setUpRange(bool setup) {
    const bool noPages = (pd_.Flags & PD_NOPAGENUMS) != 0;
    const bool noSelection = (pd_.Flags & PD_NOSELECTION) != 0;
    for (int id : {rad3, stc2, edt1, stc3, edt2}) GetDlgItem(id)->EnableWindow(!noPages);
    GetDlgItem(rad2)->EnableWindow(!noSelection);
    // A range that is not allowed falls back to "All". If both page numbers and selection are
    // asked for and allowed, the selection wins because it is tested last.
    int checked = rad1;
    if ((pd_.Flags & PD_PAGENUMS) != 0 && !noPages) checked = rad3;
    if ((pd_.Flags & PD_SELECTION) != 0 && !noSelection) checked = rad2;
    CheckRadioButton(rad1, rad3, checked);
    // Zero means no page was given, and the field is left empty.
    if (!noPages && pd_.nFromPage != 0) SetDlgItemInt(edt1, pd_.nFromPage, FALSE);
    if (!noPages && pd_.nToPage != 0) SetDlgItemInt(edt2, pd_.nToPage, FALSE);
    if (setup) {
      for (int id : {grp1, rad1, rad3, rad2, stc2, edt1, stc3, edt2}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
  }

  void setUpCopies(bool setup) {
    int copies = pd_.nCopies != 0 ? pd_.nCopies : 1;
    bool collate = (pd_.Flags & PD_COLLATE) != 0;
    // With this flag the copies and collation live in the DEVMODE, so it overrides nCopies and
    // PD_COLLATE. When no DEVMODE was passed, those two still apply.
    if ((pd_.Flags & PD_USEDEVMODECOPIES) != 0) {
      if (const auto devMode = passedDevMode(pd_.hDevMode)) {
        copies = std::max<int>(devMode->dmCopies, 1);
        collate = devMode->dmCollate == DMCOLLATE_TRUE;
      }
    }
    SetDlgItemInt(edt3, static_cast<UINT>(copies), FALSE);
    SendDlgItemMessage(edt3, EM_LIMITTEXT, 4);
    CheckDlgButton(chx2, collate ? BST_CHECKED : BST_UNCHECKED);
    if (setup) {
      for (int id : {grp2, stc5, edt3, chx2}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
  }

  bool readCopies() {
    BOOL translated = FALSE;
    const UINT copies = GetDlgItemInt(edt3, &translated, FALSE);
    // An empty field fails to translate and is refused like a number out of range.
    if (!translated || copies < 1 || copies > kMaxCopies) {
      refuse(edt3, "Enter a number of copies between 1 and 9999.");
      return false;
    }
    choice_.copies = static_cast<int>(copies);
    choice_.collate = IsDlgButtonChecked(chx2) == BST_CHECKED;
    return true;
  }

  // Stores the number only when it lies within nMinPage to nMaxPage, both included. Otherwise it
  // tells the user, moves the focus to the field and returns false.
  bool readPage(int id, WORD* page) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(id, &translated, FALSE);
    if (!translated || value < pd_.nMinPage || value > pd_.nMaxPage) {
      refuse(id, platform::format("This value is not within the page range.\nEnter a number between %u and %u.",
                                  static_cast<unsigned>(pd_.nMinPage), static_cast<unsigned>(pd_.nMaxPage)));
      return false;
    }
    *page = static_cast<WORD>(value);
    return true;
  }

  bool readRange() {
    choice_.range = PD_ALLPAGES;
    if (IsDlgButtonChecked(rad2) == BST_CHECKED) choice_.range = PD_SELECTION;
    // The page fields are read only when the page range is selected, so leftover text in them
    // cannot block printing everything or the selection.
    if (IsDlgButtonChecked(rad3) != BST_CHECKED) return true;
    if (!readPage(edt1, &choice_.fromPage) || !readPage(edt2, &choice_.toPage)) return false;
    // A range typed backwards is accepted: 9 to 4 becomes 4 to 9.
    if (choice_.fromPage > choice_.toPage) std::swap(choice_.fromPage, choice_.toPage);
    choice_.range = PD_PAGENUMS;
    return true;
  }

  void refuse(int id, const std::string& text) {
    ::MessageBox(m_hWnd, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(id));
    // Selects the whole text, so the next keystroke replaces the refused value.
    SendDlgItemMessage(id, EM_SETSEL, 0, -1);
  }

  CComboBox names_;
  const PRINTDLG& pd_;
  std::vector<PrinterChoice> printers_;
  PrintChoice choice_;
  bool initialising_ = false;
};

// Results

void replaceBlock(HGLOBAL* block, HGLOBAL replacement) {
  // The old handle is freed, so a caller must take the new one from the PRINTDLG and drop any copy
  // it kept.
  if (*block != nullptr) GlobalFree(*block);
  *block = replacement;
}

// The chosen printer's DEVMODE, keeping a DEVMODE passed in for the same printer.
DEVMODE resultDevMode(const PRINTDLG& pd, const PrinterChoice& printer) {
  DEVMODE devMode = printer.devMode;
  const auto passed = passedDevMode(pd.hDevMode);
  // dmDeviceName holds at most CCHDEVICENAME - 1 characters, so a longer printer name is cut to
  // that length before comparing.
  if (passed && printer.name.substr(0, CCHDEVICENAME - 1) == passed->dmDeviceName) {
    devMode = *passed;
    // The copy holds just the public structure, so its sizes are set to say that no driver data
    // follows.
    devMode.dmSize = sizeof(DEVMODE);
    devMode.dmDriverExtra = 0;
  }
  return devMode;
}

// The chosen printer's DC when the caller asks for one.
HDC printerDC(const PRINTDLG& pd, const PrinterChoice& printer, const DEVMODE& devMode) {
  if ((pd.Flags & (PD_RETURNDC | PD_RETURNIC)) == 0) return nullptr;
  return CreateDC(nullptr, printer.name.c_str(), nullptr, &devMode);
}

// Writes the user's choice into the caller's PRINTDLG. The passed-in DEVMODE is read first, since
// replaceBlock frees it further down.
void deliver(PRINTDLG& pd, const PrinterChoice& printer, const PrintChoice& choice) {
  DEVMODE devMode = resultDevMode(pd, printer);
  // Clears the answers the caller passed in as initial values, so what is set afterwards comes
  // from the dialog alone. The PD_USEDEVMODECOPIES, PD_PRINTSETUP and DC request flags stay, as
  // the code below still tests them.
  pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
  if ((pd.Flags & PD_PRINTSETUP) == 0) {
    pd.Flags |= choice.range;
    if (choice.range == PD_PAGENUMS) {
      pd.nFromPage = choice.fromPage;
      pd.nToPage = choice.toPage;
    }
    // The count is reported in one place only. For 3 collated copies, with the flag dmCopies is 3
    // and nCopies is 1; without it dmCopies is 1, nCopies is 3 and PD_COLLATE is set. Setting both
    // to 3 could print nine.
    if ((pd.Flags & PD_USEDEVMODECOPIES) != 0) {
      devMode.dmCopies = static_cast<short>(choice.copies);
      devMode.dmCollate = choice.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
      pd.nCopies = 1;
    } else {
      devMode.dmCopies = 1;
      devMode.dmCollate = DMCOLLATE_FALSE;
      pd.nCopies = static_cast<WORD>(choice.copies);
      if (choice.collate) pd.Flags |= PD_COLLATE;
    }
    // Marks both fields as set, so that the driver takes them into account.
    devMode.dmFields |= DM_COPIES | DM_COLLATE;
  }
  if (choice.toFile) pd.Flags |= PD_PRINTTOFILE;
  replaceBlock(&pd.hDevMode, devModeBlock(devMode));
  replaceBlock(&pd.hDevNames, devNamesBlock(printer));
  // Made from the final DEVMODE, so the DC carries the copies and collation just stored. It is
  // null unless the caller asked for a DC, and the caller owns it.
  pd.hDC = printerDC(pd, printer, devMode);
}

// Answers without a dialog. Both handles must be null on entry, as the new blocks are stored
// without freeing old ones.
BOOL returnDefault(PRINTDLG& pd) {
  if (pd.hDevMode != nullptr || pd.hDevNames != nullptr) {
    setCommDlgError(PDERR_RETDEFFAILURE);
    return FALSE;
  }
  char name[256];
  DWORD size = sizeof name;
  // No default printer, a name too long for the buffer and a name findPrinter does not know all
  // end in the same error.
  const auto printer = GetDefaultPrinter(name, &size) ? platform::print::findPrinter(name) : std::nullopt;
  if (!printer) {
    setCommDlgError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  pd.hDevMode = devModeBlock(printer->devMode);
  pd.hDevNames = devNamesBlock(*printer);
  pd.hDC = printerDC(pd, *printer, printer->devMode);
  return TRUE;
}

}  // namespace

BOOL PrintDlg(LPPRINTDLG pd) {
  // Clears the last error first: Cancel returns FALSE just as a failure does, and an error code of
  // zero is what tells them apart.
  setCommDlgError(0);
  if (pd == nullptr || pd->lStructSize != sizeof(PRINTDLG)) {
    setCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((pd->Flags & PD_RETURNDEFAULT) != 0) return returnDefault(*pd);
  std::vector<PrinterChoice> printers = platform::print::printerList();
  if (printers.empty()) {
    setCommDlgError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  // The box gets a copy of the list, so the chosen index can still be used on this one afterwards.
  PrintDialogBox box(*pd, printers);
  const INT_PTR answer = box.DoModal();
  if (answer == -1) {
    setCommDlgError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  if (answer != IDOK) return FALSE;
  deliver(*pd, printers[box.choice().printer], box.choice());
  return TRUE;
}

// Returns null for a null or unknown name; otherwise the new block belongs to the caller.
HGLOBAL platform::print::makeDevNames(const char* printerName) {
  const auto printer = printerName != nullptr ? findPrinter(printerName) : std::nullopt;
  return printer ? devNamesBlock(*printer) : nullptr;
}

HGLOBAL platform::print::makeDevMode(const char* printerName) {
  const auto printer = printerName != nullptr ? findPrinter(printerName) : std::nullopt;
  return printer ? devModeBlock(printer->devMode) : nullptr;
}

// CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_pd.lStructSize = sizeof(PRINTDLG);
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
  m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() {
  // An owner already set in m_pd is kept.
  if (m_pd.hwndOwner == nullptr) m_pd.hwndOwner = platform::commonDialogOwner(m_pParentWnd);
  // A failure also comes back as IDCANCEL; the common dialog error code tells it from a real
  // cancel.
  return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
  // The flag is set for this one call only; left on, it would make a later DoModal return defaults
  // instead of showing the dialog. As PrintDlg refuses when either handle is filled, a second call
  // after a successful one returns FALSE until they are cleared.
  m_pd.Flags |= PD_RETURNDEFAULT;
  const BOOL found = PrintDlg(&m_pd);
  m_pd.Flags &= ~static_cast<DWORD>(PD_RETURNDEFAULT);
  return found;
}

// Returns with the block still locked, which keeps the pointer usable. The pointer must not be
// kept across a DoModal that ends in OK, because that replaces the block.
LPDEVMODE CPrintDialog::GetDevMode() const {
  return m_pd.hDevMode != nullptr ? static_cast<LPDEVMODE>(GlobalLock(m_pd.hDevMode)) : nullptr;
}

// The member pointer selects which of the three offsets to follow from the start of the block. The
// text is copied before the block is unlocked.
CString CPrintDialog::devNamesText(WORD DEVNAMES::*offset) const {
  const auto* names = m_pd.hDevNames != nullptr ? static_cast<const char*>(GlobalLock(m_pd.hDevNames)) : nullptr;
  if (names == nullptr) return CString();
  CString text(names + reinterpret_cast<const DEVNAMES*>(names)->*offset);
  GlobalUnlock(m_pd.hDevNames);
  return text;
}

CString CPrintDialog::GetDeviceName() const { return devNamesText(&DEVNAMES::wDeviceOffset); }
CString CPrintDialog::GetDriverName() const { return devNamesText(&DEVNAMES::wDriverOffset); }
CString CPrintDialog::GetPortName() const { return devNamesText(&DEVNAMES::wOutputOffset); }

int CPrintDialog::GetCopies() const {
  // With this flag deliver sets nCopies to 1 and puts the real count in the DEVMODE, so the count
  // must be read from there.
  if ((m_pd.Flags & PD_USEDEVMODECOPIES) != 0) {
    const auto devMode = passedDevMode(m_pd.hDevMode);
    return devMode ? devMode->dmCopies : 1;
  }
  return m_pd.nCopies;
}

BOOL CPrintDialog::PrintCollate() const {
  if ((m_pd.Flags & PD_USEDEVMODECOPIES) != 0) {
    const auto devMode = passedDevMode(m_pd.hDevMode);
    return devMode && devMode->dmCollate == DMCOLLATE_TRUE;
  }
  return (m_pd.Flags & PD_COLLATE) != 0;
}

// The page fields mean something only when a page range was chosen; otherwise the answer is -1.
int CPrintDialog::GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
int CPrintDialog::GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
