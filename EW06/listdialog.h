// EW06ListDialog: the main dialog's second tab page (template 29002), "Pay/Deduction Lists". It shows the
// statement tables of the open company (moduledata.h: deductionTable, payTypeTable) as two grids of check
// boxes without heading rows, row r showing table entry r: the deductions with the six deduction flags in
// their order (statementtables.h), the pay types with the Dependent Care flag. It carries the two options
// insuranceToStateLocal (29001) and hsaIncludeEmployee (29002). The marks live only in the grids; the main
// dialog copies them into the tables when a run starts, and every company selection starts them unchecked.
//
// The grids are made by OnInitDialog at client-pixel rectangles laid out for 6 x 13 base units, scaled with
// their column widths for another dialog font (generaldialog.h: scaledForFont), and are held in the
// module-level deductionsGrid and payTypesGrid while the page lives.
//
// Ownership: the page owns the two grids (deleted by the destructor); the main dialog owns the page.
// Window thread only.
#pragma once

#include "brimla/dialog/jexdialog.h"
#include "platform/win/button.h"

class CGridCtrl;

inline constexpr UINT deductionsGridId = 700;
inline constexpr UINT payTypesGridId = 701;
// Column 0 of both grids: the entry's number and name.
inline constexpr const char* listEntryFormat = "%ld - %s";

// The Lists page's grids while the page exists, else null.
extern CGridCtrl* deductionsGrid;
extern CGridCtrl* payTypesGrid;

class EW06ListDialog : public jexDialog {
  DECLARE_DYNCREATE(EW06ListDialog)

 public:
  EW06ListDialog();
  ~EW06ListDialog() override;

  // 1: frees the tables (EW06GeneralDialog::freeTables), empties both grids and greys their background.
  // 0: a row per table entry before the ending one, unchecked; a missing table adds none. The background
  // stays as the clearing left it.
  void refreshLists(int clear);

  CButton insuranceToStateLocal;
  CButton hsaIncludeEmployee;

 protected:
  // Every message runs as a RunningHandler: the main dialog holds a close meanwhile.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  CGridCtrl* createGrid(const RECT& pixels, UINT id);
  void fillDeductions();
  void fillPayTypes();
};

// The main dialog's Lists page while it has one, else null.
extern EW06ListDialog* listsPage;
