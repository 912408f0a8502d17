/*
 * Builds documents and frame windows from runtime classes. OpenDocumentFile makes the document
 * through CreateNewDocument on first use, sets its title, has CreateNewFrame load a frame around
 * it and passes both to InitialUpdateFrame. The single template keeps its document in m_pOnlyDoc,
 * so later calls retitle and reuse it, while each call makes a new frame.
 */
#include "platform/print/doctemplate.h"

#include "platform/print/document.h"
#include "platform/print/framewnd.h"
#include "platform/print/view.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass), m_nIDResource(resourceId) {}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  auto* document = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
  if (document != nullptr) document->m_pDocTemplate = this;
  return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
  if (m_pFrameClass == nullptr) return nullptr;
  CObject* made = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(made);
  if (frame == nullptr) {
    // An object of another class is no use as a frame and is deleted; deleting null does nothing.
    delete made;
    return nullptr;
  }
  // The context lives on the stack, so the frame may use it only while LoadFrame runs.
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = document;
  context.m_pNewDocTemplate = this;
  context.m_pCurrentFrame = other;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    if (frame->m_hWnd == nullptr) delete frame;  // a created window deleted the frame with itself
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
  frame->InitialUpdateFrame(document, makeVisible);
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass) {}

// Views still attached are detached by CDocument's destructor.
CSingleDocTemplate::~CSingleDocTemplate() { delete m_pOnlyDoc; }

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  if (m_pOnlyDoc == nullptr) m_pOnlyDoc = CreateNewDocument();
  if (m_pOnlyDoc == nullptr) return nullptr;
  m_pOnlyDoc->SetTitle(path != nullptr ? path : "Untitled");
  CFrameWnd* frame = CreateNewFrame(m_pOnlyDoc, nullptr);
  // The document stays in m_pOnlyDoc when the frame fails, and the next call reuses it.
  if (frame == nullptr) return nullptr;
  InitialUpdateFrame(frame, m_pOnlyDoc, makeVisible);
  return m_pOnlyDoc;
}
