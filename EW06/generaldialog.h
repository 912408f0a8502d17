// EW06GeneralDialog: the main dialog's first tab page (template 29001). The user picks the payroll company,
// the report format and the print order, selects the employees in a grid of selection ranges, and sets the
// print offsets, the options, the limits, the state and local references, the W-3 contact and the kind of
// employer. The controls keep their values until the main dialog copies them before a run.
//
// Choosing a company (OnSelchangeCompany) closes the set of the company chosen before, opens the company's
// payroll file set (moduledata.h: payrollFiles, companyOpen), links the range cells to its files for the
// toolbar's lookup and notes, and builds the statement tables (moduledata.h: deductionTable, payTypeTable)
// that the Lists page shows. A set that cannot be opened has been reported by the file layer; the page is
// then left with no company, no tables and empty grey lists.
//
// The employee ranges grid is made at run time at the client-pixel rectangle (40, 285) to (580, 395), laid
// out for a dialog font of 6 x 13 base units: with another font the rectangle and the column widths are
// scaled by the font's measured base units (scaledForFont).
//
// Ownership: the page owns its ranges object and its grid (deleted by the destructor); the tab control's
// owner (the main dialog) owns the page. Window thread only.
#pragma once

#include "brimla/dialog/ctrlchar.h"
#include "brimla/dialog/ctrlcombobox.h"
#include "brimla/dialog/ctrldecimal.h"
#include "brimla/dialog/ctrlfloat.h"
#include "brimla/dialog/ctrlint.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/win/button.h"

class CGridCtrl;
class SuperRanges;

// The ranges grid's control id, and the payroll module's selection ranges the page shows.
inline constexpr UINT rangesGridId = 700;
inline constexpr const char* payrollPrefix = "JXPR";
inline constexpr char employeeRecordLetter = 'A';
inline constexpr std::int16_t employeeStatusField = 43;  // tested by the run itself, never a range
// The module constant of the OASDI wage base the page starts with.
inline constexpr double defaultOasdiLimit = 113700.0;
inline constexpr double defaultHospitalizationLimit = 999999999.99;
inline constexpr double defaultTipsPercent = 8.0;

// Client pixels laid out for 6 x 13 base units, for the dialog font of `window` (its measured base units).
RECT scaledForFont(CWnd* window, RECT pixels);
int scaledWidth(CWnd* window, int pixels);

class EW06GeneralDialog : public jexDialog {
  DECLARE_DYNCREATE(EW06GeneralDialog)

 public:
  EW06GeneralDialog();
  ~EW06GeneralDialog() override;

  // Frees the pay-type table and the deduction table (both without a block afterwards).
  static void freeTables();

  CtrlComboBox companies;
  CtrlComboBox reportFormat;
  CtrlComboBox printOrder;
  CtrlInt nudgeRight;
  CtrlInt nudgeDown;
  CButton w2Forms;
  CButton w3Summary;
  CButton separateSuiSdi;
  CButton stateLocalSpecific;
  CtrlFloat tipsPercent;
  CtrlDecimal oasdiLimit;
  CtrlDecimal hospitalizationLimit;
  CtrlText stateName;
  CtrlChar stateReference;
  CtrlChar localReference;
  CtrlText stateId;
  CtrlText localName;
  CtrlText w3ContactName;
  CtrlText w3ContactEmail;
  CButton employerKinds[5];  // 1142 to 1146
  CtrlText w3ContactPhone;
  CtrlText w3ContactFax;

  CGridCtrl* rangesGrid = nullptr;
  SuperRanges* employeeRanges = nullptr;

 protected:
  // Every message runs as a RunningHandler: the main dialog holds a close meanwhile.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnSelchangeCompany();

  DECLARE_MESSAGE_MAP()

 private:
  void setUpFields();
  void createRanges();
  // The range cells' lookups and notes on the open company's payroll files.
  void linkRangesToCompany(const char* company);
  // Closes the open company's set and clears the lists (and the tables).
  void closeCompany();
  void clearLists();
};

// The main dialog's General page while it has one, else null.
extern EW06GeneralDialog* generalPage;
