/*
 * Turns what the two tab pages show into one statement run and cleans up after it. The window
 * thread fills the shared run settings and the two flag tables, hands the job a copy and starts
 * the worker; the worker's last step posts WM_RUN_FINISHED, which brings control back to the
 * window thread for the output. The shared companyOpen, set by the General page, gates both the
 * Lists tab and the run. The session has to start before the pages are made, and the company's
 * files have to be closed before it ends.
 */
#include "EW06/ew06dialog.h"

#include <cstring>

#include "EW06/ew06resources.h"
#include "EW06/generaldialog.h"
#include "EW06/listdialog.h"
#include "EW06/moduledata.h"
#include "EW06/moduleinterface.h"
#include "EW06/payrollrecords.h"
#include "EW06/runninghandler.h"
#include "EW06/runsettings.h"
#include "EW06/statementrun.h"
#include "brimla/data/decimalplaces.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/jexexcept.h"
#include "brimla/data/moduletitle.h"
#include "brimla/data/recordop.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/ranges/superranges.h"
#include "brimla/report/layoutcombo.h"
#include "brimla/report/pagerender.h"
#include "brimla/report/printlayout.h"

IMPLEMENT_DYNAMIC(EW06Dialog, jexDialog)

BEGIN_MESSAGE_MAP(EW06Dialog, jexDialog)
ON_WM_CLOSE()
ON_NOTIFY(TCN_SELCHANGE, ew06TabControl, OnSelchangeTab)
ON_MESSAGE(WM_RUN_FINISHED, OnRunFinished)
END_MESSAGE_MAP()

namespace {

constexpr std::int16_t kBeepMessage = 62;
constexpr int kListsTab = 1;
// The payroll company record (record 0 of file 1, record set 1): its sales company's code.
constexpr std::size_t kCompanyCodeSize = 3;
constexpr const char* kNoSalesCompany = "00";
// How long the finish waits for the worker's end; the worker posts the finish after its job has returned.
constexpr DWORD kWorkerEndWait = 20000;

// Text settings: the control's text justified to the setting's length.
template <std::size_t N>
void copyText(char (&setting)[N], OmniCtrl& control) {
  char text[OmniCtrl::textSize] = {};
  setSettingText(setting, control.GetJustifiedText(text));
}

std::uint8_t checked(const CButton& button) { return button.GetCheck() == BST_CHECKED ? 1 : 0; }

// The integral part of a control's value, for the 16-bit and 8-bit settings.
template <typename Integer>
Integer integralValue(OmniCtrl& control) {
  return static_cast<Integer>(control.GetValue());
}

// The text of the combo's selected entry; false without a selection.
bool selectedText(CComboBox& combo, CString& text) {
  const int selected = combo.GetCurSel();
  // The text stays as the caller made it here, so runReport goes on with an empty layout name and
  // copyPageSettings passes null for the print order.
  if (selected == CB_ERR) return false;
  combo.GetLBText(selected, text);
  return true;
}

int checkedEmployerRadio(EW06GeneralDialog& page) {
  for (int radio = firstEmployerKindRadio; radio <= lastEmployerKindRadio; ++radio) {
    // The answer is the control's id, not its index: the third button is employerKinds[2] and
    // gives 1144. No button of the group has the id 0.
    if (page.employerKinds[radio - firstEmployerKindRadio].GetCheck() == BST_CHECKED) return radio;
  }
  return 0;
}

// The check mark of a cell, 0 where the grid has no check cell.
std::uint8_t checkMark(CGridCtrl* grid, int row, int column) {
  // A null cell and a cell of another class both leave the cast as null, so either counts as
  // unchecked.
  auto* cell = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, column));
  return cell != nullptr && cell->GetCheck() ? 1 : 0;
}

// Row r's marks into entry r, for the rows that have an entry.
template <typename Entry, typename Mark>
void takeMarks(CGridCtrl* grid, std::span<Entry> entries, Mark mark) {
  if (grid == nullptr) return;
  const int rows = grid->GetRowCount();
  // Stops at the shorter of the two. With 5 rows and 3 entries, rows 3 and 4 are passed over; with
  // 3 rows and 5 entries, entries 3 and 4 keep the marks they had.
  for (int row = 0; row < rows && static_cast<std::size_t>(row) < entries.size(); ++row) {
    mark(entries[static_cast<std::size_t>(row)], row);
  }
}

}  // namespace

DWORD w2WorkerThread(LPVOID) {
  // The job's copy is read because runReport sets tipsEnabled in runSettings back to 0 right after
  // the hand-over.
  const RunSettings& settings = jobSettings();
  runW2Forms(*generalPage->employeeRanges);
  if (settings.tipsEnabled == 1) closeFileList(salesFiles);
  endProcess(WM_RUN_FINISHED, false);
  return 0;
}

EW06Dialog::EW06Dialog() : jexDialog(ew06MainDialogTemplate, nullptr) {}

EW06Dialog::~EW06Dialog() = default;

LRESULT EW06Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The close must not count as a running handler itself, or holdClose in OnClose would find one
  // each time and hold the close. Other messages keep their handler object until the base
  // procedure has returned.
  if (message == WM_CLOSE || message == WM_PROCESS_ABORT) return jexDialog::WindowProc(message, wParam, lParam);
  const RunningHandler running;
  return jexDialog::WindowProc(message, wParam, lParam);
}

void EW06Dialog::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, ew06TabControl, tabs);
  DDX_Control(dx, ew06PrintButton, printButton);
  DDX_Control(dx, ew06PreviewButton, previewButton);
}

BOOL EW06Dialog::OnInitDialog() {
  jexDialog::OnInitDialog();
  printButton.SetBitmaps(printPictures.normal, printPictures.pressed, printPictures.hover, printPictures.disabled);
  printButton.SizeToContent();
  previewButton.SetBitmaps(previewPictures.normal, previewPictures.pressed, previewPictures.hover,
                           previewPictures.disabled);
  previewButton.SizeToContent();
  if (!startSession()) {
    ShowWindow(SW_HIDE);
    // Posted rather than sent, so that the window's creation can finish before OnClose destroys
    // it. No page exists yet, and deleting a null page pointer does nothing.
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  // Set before addPages, because the General page hands the address of decimalPlaces to its
  // employee ranges.
  decimalPlaces.C = 2;
  decimalPlaces.P = 2;
  decimalPlaces.Q = 2;
  decimalPlaces.W = 2;
  // These variables outlive a dialog object, so a dialog opened later starts again with no company
  // and empty tables.
  companyOpen = 0;
  deductionTable.clear();
  payTypeTable.clear();
  addPages();
  createToolbar();
  setModuleTitle(this);
  return TRUE;
}

bool EW06Dialog::startSession() {
  try {
    initfio(this);
  } catch (const JEXexcept&) {
    // A session that cannot start and a refused right look alike to OnInitDialog: both end in the
    // posted close.
    return false;
  }
  return checkSecurity(1, 1, -1) != 0;
}

void EW06Dialog::addPages() {
  jexDialog* page = nullptr;
  tabs.AddPage(RUNTIME_CLASS(EW06GeneralDialog), ew06GeneralPageTemplate, generalPageTitle, this, &page);
  generalPage = static_cast<EW06GeneralDialog*>(page);
  page = nullptr;
  tabs.AddPage(RUNTIME_CLASS(EW06ListDialog), ew06ListsPageTemplate, listsPageTitle, this, &page);
  listsPage = static_cast<EW06ListDialog*>(page);
  tabs.SelectPage(0);
}

void EW06Dialog::OnOK() {}

void EW06Dialog::OnCancel() { OnClose(); }

void EW06Dialog::OnClose() {
  if (RunningHandler::holdClose(m_hWnd)) return;
  releasePrinting();
  if (companyOpen == 1) {
    closeFileList(payrollFiles);
    companyOpen = 0;
  }
  EW06GeneralDialog::freeTables();
  endfio();
  // The session ended with this window: a later dialog's initialisation finds no window of it.
  sessionWindow = nullptr;
  delete generalPage;
  generalPage = nullptr;
  delete listsPage;
  listsPage = nullptr;
  // Has to be last: destroying the window leads to PostNcDestroy, which deletes this object, so no
  // member may be used after it.
  DestroyWindow();
}

void EW06Dialog::PostNcDestroy() {
  delete this;
  moduleInstance->mainDialogDestroyed();
}

void EW06Dialog::OnSelchangeTab(NMHDR*, LRESULT* result) {
  tabs.SetFocus();
  if (tabs.GetCurSel() == kListsTab && companyOpen == 0) {
    showError(0, kBeepMessage, "", 0, 0);
    // The control has already switched its tab when TCN_SELCHANGE arrives, so a refusal must
    // switch it back. SetCurSel sends no such notification, hence the SelectPage call that follows
    // for both outcomes.
    tabs.SetCurSel(0);
  }
  tabs.SelectPage(tabs.GetCurSel());
  if (result != nullptr) *result = 0;
}

void EW06Dialog::refuseWithoutCompany() {
  showError(0, kBeepMessage, "", 0, 0);
  tabs.SetCurSel(0);
  tabs.SelectPage(0);
  if (generalPage != nullptr) generalPage->companies.SetFocus();
}

bool EW06Dialog::runReport() {
  if (companyOpen == 0 || generalPage == nullptr || listsPage == nullptr) {
    refuseWithoutCompany();
    return false;
  }
  // Comes before TakeGridValues, so that a text still being typed in a cell is in the grid when
  // the ranges read it.
  if (generalPage->rangesGrid != nullptr) generalPage->rangesGrid->EndEditing();
  if (generalPage->employeeRanges != nullptr) generalPage->employeeRanges->TakeGridValues();
  // Must run before setJobSettings, since the job learns from its copy of tipsEnabled whether
  // there is a sales set to close.
  openSalesFiles(runSettings);
  CString layout;
  selectedText(generalPage->reportFormat, layout);
  selectLayout(layout.GetBuffer(), -1, 0);
  layout.ReleaseBuffer();
  copyPageSettings(runSettings);
  copyCheckMarks();
  setJobSettings(runSettings, deductionTable, payTypeTable);
  // The run's own copy holds whether the sales set is open; the worker closes it.
  runSettings.tipsEnabled = 0;
  startProcess(this, "", true, w2WorkerThread, false);
  return true;
}

void EW06Dialog::openSalesFiles(RunSettings& settings) {
  settings.tipsEnabled = 0;
  const std::int16_t slot = payrollSlot(employeeFile);
  std::int32_t companyRecord = 0;
  if (slot < 0 || recordOp(1, companyRecord, slot, 'G') != FS_OK) return;
  char code[OmniCtrl::textFieldSize + 1] = {};
  if (getField(1, salesCompanyField, code, slot) != FS_OK) return;
  // Keeps the first two characters: a field reading "01ABC" becomes "01".
  code[kCompanyCodeSize - 1] = 0;
  // An empty code, one space and two spaces are all blank; " 1" is not, because its second
  // character is above a space.
  const bool blank = code[0] <= ' ' && (code[1] == 0 || code[1] <= ' ');
  if (blank || std::strcmp(code, kNoSalesCompany) == 0) return;
  // A set that does not open leaves tipsEnabled at 0, and the run goes ahead without it.
  if (openFileSet(salesModulePrefix, code, salesFiles, 1, 0, 0, 0) == 0) settings.tipsEnabled = 1;
}

void EW06Dialog::copyPageSettings(RunSettings& settings) {
  EW06GeneralDialog& page = *generalPage;
  CString order;
  settings.printOrderKey = printOrderKeyFor(selectedText(page.printOrder, order) ? order.GetString() : nullptr);
  settings.printNudgeRight = integralValue<std::int16_t>(page.nudgeRight);
  settings.printNudgeDown = integralValue<std::int16_t>(page.nudgeDown);
  // The offsets are kept outside the run settings as well and stay in force until OnRunFinished
  // clears them.
  printNudgeRight = settings.printNudgeRight;
  printNudgeDown = settings.printNudgeDown;
  // Only this radio is read. It shares a group with the W3 one, so 0 stands for the summary form.
  settings.printW2Forms = checked(page.w2Forms);
  settings.separateSuiSdi = checked(page.separateSuiSdi);
  settings.stateLocalSpecific = checked(page.stateLocalSpecific);
  settings.tipsPercent = page.tipsPercent.GetValue();
  settings.oasdiLimit = page.oasdiLimit.GetValue();
  settings.hospitalizationLimit = page.hospitalizationLimit.GetValue();
  copyText(settings.stateName, page.stateName);
  settings.stateReference = integralValue<std::uint8_t>(page.stateReference);
  copyText(settings.stateId, page.stateId);
  copyText(settings.localName, page.localName);
  settings.localReference = integralValue<std::uint8_t>(page.localReference);
  copyText(settings.w3ContactName, page.w3ContactName);
  copyText(settings.w3ContactEmail, page.w3ContactEmail);
  copyText(settings.w3ContactPhone, page.w3ContactPhone);
  copyText(settings.w3ContactFax, page.w3ContactFax);
  settings.kindOfEmployer = kindOfEmployerFor(checkedEmployerRadio(page));
  settings.insuranceToStateLocal = checked(listsPage->insuranceToStateLocal);
  settings.hsaIncludeEmployee = checked(listsPage->hsaIncludeEmployee);
}

void EW06Dialog::copyCheckMarks() {
  takeMarks(deductionsGrid, deductionTable.entries(), [](DeductionEntry& entry, int row) {
    for (std::size_t flag = 0; flag < deductionFlagCount; ++flag) {
      // Column 0 lies under the deduction's own heading, so flag 0 is read from column 1. Row and
      // entry are matched by position alone, so the grid must list the deductions in table order.
      entry.flags[flag] = checkMark(deductionsGrid, row, static_cast<int>(flag) + 1);
    }
  });
  takeMarks(payTypesGrid, payTypeTable.entries(),
            [](PayTypeEntry& entry, int row) { entry.dependentCare = checkMark(payTypesGrid, row, 1); });
}

LRESULT EW06Dialog::OnRunFinished(WPARAM, LPARAM) {
  if (!jobFinishWanted()) return 0;
  closeWorkerThread(kWorkerEndWait);
  outputReport(reportSpoolFile, reportPageLength, reportLineWidth, static_cast<int>(reportPageCount), "", "");
  printNudgeRight = 0;
  printNudgeDown = 0;
  return 0;
}
