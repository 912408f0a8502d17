/*
 * Keeps the list of views and each view's pointer back to the document in step as views join and
 * leave.
 */
#include "platform/print/document.h"

#include <algorithm>

#include "platform/print/view.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::~CDocument() {
  for (CView* view : m_viewList) view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view) {
  if (std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
  m_viewList.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  std::erase(m_viewList, view);
  // A view that has since joined another document keeps its pointer to that one.
  if (view->m_pDocument == this) view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  for (CView* view : m_viewList) {
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}
