/*
 * Creates pages and keeps tab and table entry under the same index, which SelectPage relies on to
 * pair them. AddPage makes the object and its window, then passes it to insertPage, which lays out
 * the pages and selects the new one.
 */
#include "brimla/dialog/ctrltab.h"

#include <cstring>

#include "brimla/dialog/jexdialog.h"

IMPLEMENT_DYNAMIC(CtrlTab, CTabCtrl)

BOOL CtrlTab::AddPage(CRuntimeClass* pageClass, UINT templateId, const char* name, jexDialog* parent,
                      jexDialog** created) {
  if (created != nullptr) *created = nullptr;
  // Testing for room before anything is created keeps insertPage from refusing a page whose window
  // already exists.
  if (pageCount >= maxPages || pageClass == nullptr) return FALSE;
  CObject* object = pageClass->CreateObject();
  auto* page = dynamic_cast<jexDialog*>(object);
  // The cast gives null both for a failed creation and for an object of another class; deleting a
  // null object does nothing.
  if (page == nullptr) {
    delete object;
    return FALSE;
  }
  if (!page->Create(templateId, parent)) {
    delete page;
    return FALSE;
  }
  // Set before insertPage, which already shows and enables the page.
  page->hostedInTab = 1;
  if (created != nullptr) *created = page;
  return insertPage(name, parent, page);
}

BOOL CtrlTab::insertPage(const char* name, jexDialog*, jexDialog* page) {
  if (pageCount >= maxPages) return FALSE;
  const int index = pageCount;
  // The index also serves as image number and item data: the third tab gets index 2 and image 2.
  InsertItem(TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, index, name, index, index);
  pages[index] = {name, page};
  ++pageCount;
  // Measured after the insertion, since a new tab can change the display area. The loop shows all
  // pages for a moment; SelectPage then hides all but the new one.
  const CRect area = pageArea();
  for (int i = 0; i < pageCount; ++i) {
    ::SetWindowPos(pages[i].page->m_hWnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(), SWP_SHOWWINDOW);
  }
  SelectPage(pageCount - 1);
  return TRUE;
}

CRect CtrlTab::pageArea() {
  CRect area;
  GetClientRect(&area);
  AdjustRect(FALSE, &area);
  CRect frame;
  GetWindowRect(&frame);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&frame);
  // With the tab control at (10, 20) in its parent, a display area starting at (4, 24) moves to
  // (14, 44).
  area.OffsetRect(frame.left, frame.top);
  return area;
}

void CtrlTab::hideAndDisable(jexDialog* page) {
  page->EnableWindow(FALSE);
  page->ShowWindow(SW_HIDE);
}

void CtrlTab::SelectPage(int index) {
  if (index < 0 || index >= pageCount) return;
  for (int i = 0; i < pageCount; ++i) hideAndDisable(pages[i].page);
  // SetCurSel sends no TCN_SELCHANGE, so the owner's handler for it can call this method without
  // recursion.
  SetCurSel(index);
  pages[index].page->EnableWindow(TRUE);
  pages[index].page->ShowWindow(SW_SHOW);
}

bool CtrlTab::isNamed(int index, const char* name) const {
  const char* pageName = pages[index].name;
  return pageName != nullptr && name != nullptr && std::strcmp(pageName, name) == 0;
}

void CtrlTab::SelectPageByName(const char* name) {
  for (int i = 0; i < pageCount; ++i) {
    if (isNamed(i, name)) {
      SelectPage(i);
      return;
    }
  }
}

void CtrlTab::hidePageByName(const char* name) {
  for (int i = 0; i < pageCount; ++i) {
    if (isNamed(i, name)) hideAndDisable(pages[i].page);
  }
}

bool CtrlTab::isTabText(int index, const char* text) const {
  char shown[tabTextLength + 1] = "";
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = shown;
  // Room for 49 characters and the terminator; a longer tab text is cut and does not match its
  // full text.
  item.cchTextMax = sizeof shown;
  if (text == nullptr || !GetItem(index, &item)) return false;
  return std::strcmp(shown, text) == 0;
}
