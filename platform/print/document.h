// MFC's CDocument as far as a document template and its views need it: a title, the template that made
// it, and the views showing it (a view adds itself when it is created and leaves when it is destroyed;
// the document owns none of them). Used on the thread of its views.
#pragma once

#include <vector>

#include "platform/core/cstring.h"
#include "platform/win/msgmap.h"

class CView;
class CDocTemplate;

class CDocument : public CCmdTarget {
  DECLARE_DYNCREATE(CDocument)

 public:
  CDocument() = default;
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR title) { m_strTitle = title; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& views() const { return m_viewList; }
  // Calls OnUpdate of every view but `sender`.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  CString m_strTitle;
  std::vector<CView*> m_viewList;
};
