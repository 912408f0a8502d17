/*
 * Lets the user choose a payroll company and keeps everything that depends on the choice in step
 * with it. OnInitDialog fills the combos, sets the defaults and builds the employee ranges once;
 * after that OnSelchangeCompany closes the old file set, opens the new one, links the range
 * lookups and reads the deduction and pay type files into the tables shared with the Lists page.
 * The shared companyOpen is 1 only while a set is open, and the main dialog relies on it before a
 * run. Reading a table needs the open set, because records are reached through its file slots.
 */
#include "EW06/generaldialog.h"

#include <cstdio>
#include <cstring>

#include "EW06/ew06resources.h"
#include "EW06/listdialog.h"
#include "EW06/moduledata.h"
#include "EW06/payrollrecords.h"
#include "EW06/runninghandler.h"
#include "EW06/runsettings.h"
#include "brimla/data/decimalplaces.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/systemtables.h"
#include "brimla/data/texthelpers.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/ranges/superranges.h"
#include "brimla/report/layoutcombo.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/dialogtemplate.h"

// Set by EW06Dialog::addPages and null again after the close. The worker reads the ranges through
// it, so the page has to outlive a run.
EW06GeneralDialog* generalPage = nullptr;

// The page is made from its RUNTIME_CLASS in addPages, which takes DYNCREATE and a constructor
// without parameters.
IMPLEMENT_DYNCREATE(EW06GeneralDialog, jexDialog)

BEGIN_MESSAGE_MAP(EW06GeneralDialog, jexDialog)
ON_CONTROL(CBN_SELCHANGE, companyCombo, OnSelchangeCompany)
END_MESSAGE_MAP()

namespace {

// The base units the page's pixel rectangles and widths are laid out for.
constexpr int kLayoutBaseWidth = 6;
constexpr int kLayoutBaseHeight = 13;

// Left, top, right and bottom, not a width and height. The template's hidden placeholder covers
// nearly the same area in dialog units: its left edge is 27 * 6 / 4 = 40.5 and its bottom 243 * 13
// / 8 = 394.9. Move the two together.
constexpr RECT kRangesGridRect{40, 285, 580, 395};
constexpr int kRangesColumnWidths[] = {140, 126, 126, 126};

// The company code's length at the start of a company entry ("%.2s-%s").
constexpr std::size_t kCompanyCodeLength = 2;

// The range items' lookups: field, lookup file, lookup key.
struct RangeLookup {
  std::int16_t field;
  std::int16_t file;
  std::int16_t key;
};
constexpr RangeLookup kRangeLookups[] = {{16, 1, 2}, {17, 1, 3}, {48, 11, 12}, {49, 9, 10}, {72, 5, 0},
                                         {77, 5, 0}, {80, 5, 0}, {83, 5, 0},   {85, 5, 0},  {290, 9, 10}};
constexpr std::int16_t kRangeNotesFile = 19;

// The table files' header (record 0, record set 1): field 3 the number of records.
constexpr std::int16_t kRecordCountField = 3;
constexpr std::int16_t kDeductionNameField = 147;
constexpr std::int16_t kPayTypeNameField = 108;

platform::DialogBaseUnits baseUnitsOf(CWnd* window) {
  RECT units{0, 0, 4, 8};
  // A dialog unit is a quarter of the base width and an eighth of the base height, so mapping 4 by
  // 8 units yields the base units themselves. If that fails, the layout's own units are returned
  // and scaling changes nothing.
  if (window == nullptr || window->m_hWnd == nullptr || !MapDialogRect(window->m_hWnd, &units)) {
    return {kLayoutBaseWidth, kLayoutBaseHeight};
  }
  return {units.right, units.bottom};
}

// value x measured / laidOut, rounded half away from zero.
int scale(int value, int measured, int laidOut) {
  const long long product = static_cast<long long>(value) * measured;
  const long long half = laidOut / 2;
  return static_cast<int>(product >= 0 ? (product + half) / laidOut : (product - half) / laidOut);
}

// The records of the table file in use, as a record another workstation holds locked is not: the record
// numbers 1 to the header's count that hoverFileRecord reports in use without waiting.
std::int32_t recordCount(std::int16_t slot) {
  std::int32_t header = 0;
  // Without a slot or a readable header the count is 0, so neither loop of buildTable runs and the
  // table comes out empty.
  if (slot < 0 || recordOp(1, header, slot, 'G') != FS_OK) return 0;
  return longField(slot, kRecordCountField, 1);
}

bool recordInUse(std::int32_t record, std::int16_t slot) {
  return hoverFileRecord(record, slot, false) == FS_RECORD_USED;
}

// The record's name without its trailing blanks, cut to the entry.
void copyName(char (&name)[statementNameSize], std::int16_t slot, std::int16_t field) {
  char text[OmniCtrl::textFieldSize + 1] = {};
  // A failed read gives an empty name instead of whatever the buffer may hold by then.
  if (getField(2, field, text, slot) != FS_OK) text[0] = 0;
  stripTrailingBlanks(text);
  // The limit leaves one byte for the closing zero, so a longer name is cut to statementNameSize -
  // 1 characters.
  const std::size_t length = strnlen(text, sizeof name - 1);
  std::memcpy(name, text, length);
  name[length] = 0;
}

// Pass 1 counts the records in use, pass 2 fills at most that many entries from the records still in use
// and readable; every flag stays 0.
template <typename Table>
Table buildTable(std::int16_t fileNumber, std::int16_t nameField) {
  const std::int16_t slot = payrollSlot(fileNumber);
  const std::int32_t records = recordCount(slot);
  std::size_t count = 0;
  // Starts at 1 and includes the last number, because record 0 is the header.
  for (std::int32_t record = 1; record <= records; ++record) {
    if (recordInUse(record, slot)) ++count;
  }
  Table table(count);
  std::size_t filled = 0;
  // Other workstations may change the file between the passes. The test on filled keeps a record
  // added meanwhile from being written past the table's end.
  for (std::int32_t record = 1; record <= records && filled < count; ++record) {
    if (!recordInUse(record, slot)) continue;
    std::int32_t number = record;
    // An unreadable record takes no entry. If 3 were counted and 2 can be read, the third entry
    // stays at the end as the table made it.
    if (recordOp(2, number, slot, 'g') != FS_OK) continue;
    auto& entry = table.entries()[filled++];
    entry.number = record;
    copyName(entry.name, slot, nameField);
  }
  return table;
}

}  // namespace

RECT scaledForFont(CWnd* window, RECT pixels) {
  // Widths and heights scale separately. With base units of 7 by 16, a left edge of 40 becomes 47
  // (46.67 rounded) and a top of 285 becomes 351 (350.77 rounded).
  const platform::DialogBaseUnits units = baseUnitsOf(window);
  return RECT{scale(pixels.left, units.cx, kLayoutBaseWidth), scale(pixels.top, units.cy, kLayoutBaseHeight),
              scale(pixels.right, units.cx, kLayoutBaseWidth), scale(pixels.bottom, units.cy, kLayoutBaseHeight)};
}

int scaledWidth(CWnd* window, int pixels) { return scale(pixels, baseUnitsOf(window).cx, kLayoutBaseWidth); }

EW06GeneralDialog::EW06GeneralDialog() : jexDialog(ew06GeneralPageTemplate, nullptr) {}

EW06GeneralDialog::~EW06GeneralDialog() {
  // The ranges go before the grid, since FillGrid has given them that grid to work with.
  delete employeeRanges;
  employeeRanges = nullptr;
  delete rangesGrid;
  rangesGrid = nullptr;
}

// Static, so that the main dialog's close can call it even when no page was ever made.
void EW06GeneralDialog::freeTables() {
  payTypeTable.clear();
  deductionTable.clear();
}

LRESULT EW06GeneralDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The page has a window procedure of its own, so a company change is handled here; without this
  // object a close could arrive in the middle of it unheld.
  const RunningHandler running;
  return jexDialog::WindowProc(message, wParam, lParam);
}

void EW06GeneralDialog::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, companyCombo, companies);
  DDX_Control(dx, reportFormatCombo, reportFormat);
  DDX_Control(dx, printOrderCombo, printOrder);
  DDX_Control(dx, nudgeRightEdit, nudgeRight);
  DDX_Control(dx, nudgeDownEdit, nudgeDown);
  DDX_Control(dx, w2FormsRadio, w2Forms);
  DDX_Control(dx, w3SummaryRadio, w3Summary);
  DDX_Control(dx, separateSuiSdiCheck, separateSuiSdi);
  DDX_Control(dx, stateLocalSpecificCheck, stateLocalSpecific);
  DDX_Control(dx, tipsPercentEdit, tipsPercent);
  DDX_Control(dx, oasdiLimitEdit, oasdiLimit);
  DDX_Control(dx, hospitalizationLimitEdit, hospitalizationLimit);
  DDX_Control(dx, stateNameEdit, stateName);
  DDX_Control(dx, stateReferenceEdit, stateReference);
  DDX_Control(dx, localReferenceEdit, localReference);
  DDX_Control(dx, stateIdEdit, stateId);
  DDX_Control(dx, localNameEdit, localName);
  DDX_Control(dx, w3ContactNameEdit, w3ContactName);
  DDX_Control(dx, w3ContactEmailEdit, w3ContactEmail);
  for (int radio = firstEmployerKindRadio; radio <= lastEmployerKindRadio; ++radio) {
    DDX_Control(dx, radio, employerKinds[radio - firstEmployerKindRadio]);
  }
  DDX_Control(dx, w3ContactPhoneEdit, w3ContactPhone);
  DDX_Control(dx, w3ContactFaxEdit, w3ContactFax);
}

BOOL EW06GeneralDialog::OnInitDialog() {
  jexDialog::OnInitDialog();
  fillLayoutCombo(&reportFormat, 0, -1, 0, 0, 1);
  fillCompanyCombo(companies.m_hWnd, payrollPrefix, "");
  setUpFields();
  createRanges();
  return TRUE;
}

void EW06GeneralDialog::setUpFields() {
  stateName.SetTextAndFormat(stateNameLength, "", 'L');
  stateId.SetTextAndFormat(stateIdLength, "", 'L');
  localName.SetTextAndFormat(localNameLength, "", 'L');
  w3ContactName.SetTextAndFormat(w3ContactNameLength, "", 'L');
  w3ContactEmail.SetTextAndFormat(w3ContactEmailLength, "", 'L');
  w3ContactPhone.SetTextAndFormat(w3ContactPhoneLength, "", 'L');
  w3ContactFax.SetTextAndFormat(w3ContactFaxLength, "", 'L');
  // 32767 and 255 are the largest values of the 16-bit and 8-bit settings that copyPageSettings
  // casts these fields to; a wider field needs a wider setting.
  nudgeRight.Setup(0, 0, 32767, 1, 0, 5, 'N');
  nudgeDown.Setup(0, 0, 32767, 1, 0, 5, 'N');
  tipsPercent.Setup(defaultTipsPercent, 0, 100, 1, 2, 5, 'N');
  oasdiLimit.Setup(defaultOasdiLimit, 0, -1.0, 1, 2, 13, 'N');
  hospitalizationLimit.Setup(defaultHospitalizationLimit, 0, -1.0, 1, 2, 13, 'N');
  stateReference.Setup(0, 0, 255, 0, 0, 3, 'N');
  localReference.Setup(0, 0, 255, 0, 0, 3, 'N');
  w2Forms.SetCheck(BST_CHECKED);
  w3Summary.SetCheck(BST_UNCHECKED);
  separateSuiSdi.SetCheck(BST_UNCHECKED);
  stateLocalSpecific.SetCheck(BST_UNCHECKED);
  // SetCheck does not clear the other radios of a group, so all are cleared before the last one,
  // index 1146 - 1142 = 4, is checked.
  for (CButton& radio : employerKinds) radio.SetCheck(BST_UNCHECKED);
  employerKinds[lastEmployerKindRadio - firstEmployerKindRadio].SetCheck(BST_CHECKED);
  printOrder.SetCurSel(0);
}

void EW06GeneralDialog::createRanges() {
  rangesGrid = new CGridCtrl;
  rangesGrid->Create(scaledForFont(this, kRangesGridRect), this, rangesGridId,
                     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP);
  rangesGrid->SetGridBkColor(GetSysColor(COLOR_WINDOW));
  employeeRanges = new SuperRanges(payrollPrefix, employeeRecordLetter, "Employees", &decimalPlaces);
  employeeRanges->Customize("PR", employeeRecordLetter, "");
  employeeRanges->HideField(employeeStatusField);
  employeeRanges->FillGrid(rangesGrid);
  for (int column = 0; column < static_cast<int>(std::size(kRangesColumnWidths)); ++column) {
    rangesGrid->SetColumnWidth(column, scaledWidth(this, kRangesColumnWidths[column]));
  }
  replaceControl(rangesPlaceholder, rangesGrid);
}

void EW06GeneralDialog::linkRangesToCompany(const char* company) {
  if (employeeRanges == nullptr) return;
  for (const RangeLookup& lookup : kRangeLookups) {
    // The lookups carry the company's code, so they have to be set again for each company opened.
    employeeRanges->SetLookup(lookup.field, lookup.file, lookup.key, kRangeNotesFile, 0, payrollPrefix, company);
  }
  employeeRanges->LinkGridCells();
}

void EW06GeneralDialog::clearLists() {
  freeTables();
  if (listsPage != nullptr) listsPage->refreshLists(1);
}

void EW06GeneralDialog::closeCompany() {
  // After a failed open the flag is 0, so the next choice does not close a set that is not open.
  if (companyOpen == 1) closeFileList(payrollFiles);
  companyOpen = 0;
}

void EW06GeneralDialog::OnSelchangeCompany() {
  closeCompany();
  const int selected = companies.GetCurSel();
  if (selected == CB_ERR) {
    clearLists();
    return;
  }
  CString entry;
  companies.GetLBText(selected, entry);
  char company[kCompanyCodeLength + 1] = {};
  // strncpy adds no zero after copying two characters; the zeroed third byte ends the code. An
  // entry "01-Main" gives "01".
  std::strncpy(company, entry, kCompanyCodeLength);
  if (openFileSet(payrollPrefix, company, payrollFiles, 1, 1, 0, 0) != 0) {
    // Takes the selection away, so the combo does not show a company whose files are not open.
    companies.SetCurSel(-1);
    clearLists();
    return;
  }
  loadCompanyInfo(payrollPrefix, company);
  companyOpen = 1;
  linkRangesToCompany(company);
  clearLists();
  deductionTable = buildTable<DeductionTable>(deductionFile, kDeductionNameField);
  payTypeTable = buildTable<PayTypeTable>(payTypeFile, kPayTypeNameField);
  // Comes after both tables are complete, as the Lists page shows them together.
  if (listsPage != nullptr) listsPage->refreshLists(0);
}
