// MFC's document templates: CDocTemplate and CSingleDocTemplate, which make a document, a frame and its
// view from runtime classes and a resource id (the frame's title string and menu, when the resources
// hold them), and CCreateContext, what a frame hands to the view it creates.
//
// CreateNewFrame makes the frame object of the frame class and loads it with the resource id; the frame
// creates the view class's view as its pane, showing `document` (null: no document). The frame is not
// shown until InitialUpdateFrame. Frames and views delete themselves when their windows are destroyed;
// the template owns the document it made and deletes it with itself. Used on one thread (the frames').
#pragma once

#include "platform/core/cobject.h"
#include "platform/win/msgmap.h"

class CDocument;
class CFrameWnd;
class CView;
class CDocTemplate;

struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  ~CDocTemplate() override = default;
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  UINT GetResourceId() const { return m_nIDResource; }
  // A new document of the document class (null without one).
  virtual CDocument* CreateNewDocument();
  // A frame of the frame class with its view; null when a class cannot be made or the frame's window
  // cannot be created (the object is then gone).
  virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  // Sends the frame's views their initial update and shows the frame when `makeVisible`.
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
  // A new document (untitled when `path` is null) in a new frame, shown when `makeVisible`.
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;

  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;

 protected:
  CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);

  UINT m_nIDResource;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                     CRuntimeClass* viewClass);
  ~CSingleDocTemplate() override;

  CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
  CDocument* document() const { return m_pOnlyDoc; }

 protected:
  CDocument* m_pOnlyDoc = nullptr;
};
