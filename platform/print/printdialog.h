// The Print common dialog: PRINTDLG with PrintDlg, DEVNAMES, and MFC's CPrintDialog over them. Drawn by
// the layer in the classic look; the printers are the print system's (platform/print/printers.h).
//
// The dialog: a "Printer" group with the "&Name:" drop-down list of the printers (cmb4), the chosen
// printer's "Status:" (stc12: "Default printer; " before the state for the default one, the state
// "Ready", "Paused", "Printing", "Offline", "Paper out" or "Paper jam", and "; n documents waiting"),
// "Type:" (stc11, the driver), "Where:" (stc14, the location, or the port without one) and "Comment:"
// (stc13), and "Print to fi&le" (chx1); a "Print range" group with "&All" (rad1), "Pa&ges" (rad3) with
// "&from:" (edt1) and "&to:" (edt2), and "&Selection" (rad2); a "Copies" group with "Number of &copies:"
// (edt3, digits only) and "C&ollate" (chx2); OK and Cancel. Typing in a page edit chooses "Pages".
// PD_NOSELECTION disables Selection, PD_NOPAGENUMS Pages and its edits, PD_DISABLEPRINTTOFILE the
// print-to-file box, PD_HIDEPRINTTOFILE hides it. PD_PRINTSETUP makes it "Print Setup" without the range
// and copies groups. The first printer chosen: the one hDevNames names, else hDevMode's dmDeviceName,
// else the default printer, else the first.
//
// OK checks the numbers: copies from 1 to 9999 ("Enter a number of copies between 1 and 9999."); with
// Pages, each page from nMinPage to nMaxPage ("This value is not within the page range.\nEnter a number
// between <min> and <max>."), in OK boxes with the warning icon titled "Print", the focus back on the
// edit with its text selected; a "from" beyond "to" is swapped. Then:
//  - Flags: PD_PAGENUMS or PD_SELECTION (neither for All), PD_PRINTTOFILE, PD_COLLATE as chosen;
//    nFromPage and nToPage the pages typed (for Pages);
//  - hDevNames and hDevMode: new moveable global blocks for the chosen printer (the blocks passed in are
//    freed); DEVMODE the printer's, keeping the settings of a DEVMODE passed in for the same printer;
//    DEVNAMES with the driver, the printer and the port (offsets in characters after the 8-byte header;
//    wDefault DN_DEFAULTPRN for the default printer). The caller frees both with GlobalFree;
//  - copies: with PD_USEDEVMODECOPIES(ANDCOLLATE) in dmCopies and dmCollate (the printers here all do
//    copies), nCopies 1 and PD_COLLATE cleared; otherwise in nCopies and PD_COLLATE, dmCopies 1 and
//    dmCollate DMCOLLATE_FALSE, the program making the copies;
//  - PD_RETURNDC / PD_RETURNIC: hDC a new printer DC (platform/print/printerdc.h) of the chosen printer
//    with the DEVMODE delivered (also for PD_RETURNDEFAULT); the caller deletes it with DeleteDC.
//    Otherwise hDC is null.
// Cancel or the close box: FALSE, CommDlgExtendedError 0. PD_RETURNDEFAULT: no dialog; hDevMode and
// hDevNames must be null (else PDERR_RETDEFFAILURE) and get the default printer's blocks. No default
// printer: PDERR_NODEFAULTPRN (also for the dialog when there are no printers at all). lStructSize wrong:
// CDERR_STRUCTSIZE. Hooks and custom templates are not used.
//
// What MFC's printing asks of it (CView::DoPreparePrinting with CPrintInfo's dialog, made with
// PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, nMinPage 1 and nMaxPage the page count): DoModal
// with the application's printer blocks in m_pd (answers IDOK or IDCANCEL), GetDefaults for preview and
// direct printing, the range getters, GetDevMode and the DEVNAMES names to create the printer DC, and
// PrintToFile to ask for the output file.
//
// Threads: modal, on the calling thread (any thread may call); the extended error is the calling
// thread's (CommDlgExtendedError, platform/win/filedialog.h).
#pragma once

#include "platform/core/cstring.h"
#include "platform/print/printers.h"
#include "platform/win/dialog.h"
#include "platform/win/filedialog.h"

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

#define PDERR_PRINTERCODES 0x1000
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_DEFAULTDIFFERENT 0x100C

#define DN_DEFAULTPRN 0x0001

// The print dialog's control ids, as Windows numbers them (chx1, edt1 and stc2/stc3 as in filedialog.h).
inline constexpr int chx2 = 0x0411;   // Collate
inline constexpr int rad1 = 0x0420;   // All
inline constexpr int rad2 = 0x0421;   // Selection
inline constexpr int rad3 = 0x0422;   // Pages
inline constexpr int grp1 = 0x0430;   // Print range
inline constexpr int grp2 = 0x0431;   // Copies
inline constexpr int grp4 = 0x0433;   // Printer
inline constexpr int stc5 = 0x0444;   // "Number of copies:"
inline constexpr int stc11 = 0x044A;  // the printer's type
inline constexpr int stc12 = 0x044B;  // its status
inline constexpr int stc13 = 0x044C;  // its comment
inline constexpr int stc14 = 0x044D;  // where it is
inline constexpr int edt2 = 0x0481;   // to page
inline constexpr int edt3 = 0x0482;   // copies
inline constexpr int cmb4 = 0x0473;   // printer name

// The driver, device and port names of a printer, each a text at its offset (in characters from the
// start of the block).
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
using LPDEVNAMES = DEVNAMES*;

using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HGLOBAL hDevMode = nullptr;
  HGLOBAL hDevNames = nullptr;
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nFromPage = 0;
  WORD nToPage = 0;
  WORD nMinPage = 0;
  WORD nMaxPage = 0;
  WORD nCopies = 0;
  HINSTANCE hInstance = nullptr;
  LPARAM lCustData = 0;
  LPPRINTHOOKPROC lpfnPrintHook = nullptr;
  LPSETUPHOOKPROC lpfnSetupHook = nullptr;
  LPCSTR lpPrintTemplateName = nullptr;
  LPCSTR lpSetupTemplateName = nullptr;
  HGLOBAL hPrintTemplate = nullptr;
  HGLOBAL hSetupTemplate = nullptr;
};
using LPPRINTDLG = PRINTDLG*;

BOOL PrintDlg(LPPRINTDLG pd);

namespace platform::print {
// A new moveable DEVNAMES block for a printer of the print system; null for an unknown printer.
HGLOBAL makeDevNames(const char* printerName);
// A new moveable DEVMODE block with the printer's settings; null for an unknown printer.
HGLOBAL makeDevMode(const char* printerName);
}  // namespace platform::print

// MFC's print dialog. m_pd is filled by the constructor (lStructSize, Flags, nCopies 1); DoModal runs
// PrintDlg (IDOK or IDCANCEL). The getters read m_pd after it; the DEVMODE and DEVNAMES blocks belong to
// whoever put them in m_pd (the application frees them).
class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)

 public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                      PD_NOSELECTION,
                        CWnd* parent = nullptr);
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;

  INT_PTR DoModal() override;
  // The default printer's blocks without a dialog (PD_RETURNDEFAULT); FALSE when there is none.
  BOOL GetDefaults();

  // The locked DEVMODE of m_pd.hDevMode (it stays locked, as MFC leaves it), or null.
  LPDEVMODE GetDevMode() const;
  CString GetDeviceName() const;
  CString GetDriverName() const;
  CString GetPortName() const;
  // dmCopies / dmCollate with PD_USEDEVMODECOPIES, else nCopies / PD_COLLATE.
  int GetCopies() const;
  BOOL PrintCollate() const;
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
  // The range's pages; -1 when not printing a range.
  int GetFromPage() const;
  int GetToPage() const;
  // m_pd.hDC: the DC made with PD_RETURNDC (the caller deletes it), else null.
  HDC GetPrinterDC() const { return m_pd.hDC; }

  PRINTDLG m_pd{};

 private:
  CString devNamesText(WORD DEVNAMES::*offset) const;
};
