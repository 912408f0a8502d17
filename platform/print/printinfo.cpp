#include "platform/print/printinfo.h"

#include <atomic>

#include "platform/core/globalmem.h"
#include "platform/gdi/dc.h"
#include "platform/print/printerdc.h"

namespace {

// The DC the print dialog returned, else one for the printer its blocks name.
HDC dialogsOwnDC(const PRINTDLG& dialog) {
  if (dialog.hDC != nullptr) return dialog.hDC;
  const auto* names = static_cast<const char*>(GlobalLock(dialog.hDevNames));
  if (names == nullptr) return nullptr;
  const auto* offsets = reinterpret_cast<const DEVNAMES*>(names);
  const auto* devMode = static_cast<const DEVMODE*>(GlobalLock(dialog.hDevMode));
  HDC dc = CreateDC(names + offsets->wDriverOffset, names + offsets->wDeviceOffset, names + offsets->wOutputOffset,
                    devMode);
  if (devMode != nullptr) GlobalUnlock(dialog.hDevMode);
  GlobalUnlock(dialog.hDevNames);
  return dc;
}

std::atomic<platform::print::PrinterDCMaker> installedMaker{&dialogsOwnDC};

}  // namespace

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
  SetMinPage(1);
  SetMaxPage(0xFFFF);
  m_pPD->m_pd.nFromPage = 1;
  m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
  if (m_pPD->m_pd.hDC != nullptr) ::DeleteDC(m_pPD->m_pd.hDC);
  GlobalFree(m_pPD->m_pd.hDevMode);
  GlobalFree(m_pPD->m_pd.hDevNames);
  delete m_pPD;
}

UINT CPrintInfo::GetFromPage() const {
  return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage(); }

namespace platform::print {

PrinterDCMaker setPrinterDCMaker(PrinterDCMaker maker) {
  return installedMaker.exchange(maker != nullptr ? maker : &dialogsOwnDC);
}

HDC makePrinterDC(const PRINTDLG& dialog) { return installedMaker.load()(dialog); }

}  // namespace platform::print
