/*
 * Creates the DCs of page devices and forwards page calls to their canvases. Both creators share
 * one template that builds the DeviceContext with a canvas maker and enters it in the handle
 * table. Each later call turns the handle back into its canvas and passes the work on, folding the
 * answer into TRUE or FALSE. A page DC is recognised by what it lacks: it is no memory DC and has
 * no surface.
 */
#include "platform/gdi/pagedc.h"

#include "platform/core/lasterror.h"
#include "platform/gdi/dcimpl.h"
#include "platform/gdi/recordingcanvas.h"
#include "platform/gdi/vectorcanvas.h"

namespace {

using platform::gdi::DeviceContext;

// The DC's canvas when the DC is a page device's.
platform::gdi::Canvas* pageCanvas(HDC dc) {
  auto found = platform::gdi::findAs<DeviceContext>(dc);
  if (!found || found->isMemory() || found->surface() != nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The canvas belongs to the DC, so the pointer must not be kept beyond the DC's life.
  return &found->canvas();
}

template <class MakeCanvas>
HDC createPageDC(const platform::DeviceDescription& device, MakeCanvas makeCanvas) {
  auto dc = std::make_shared<DeviceContext>(platform::gdi::capsOf(device), makeCanvas);
  // A DC whose maker gave no canvas is dropped here, before it has a handle.
  if (!dc->hasCanvas()) return nullptr;
  return platform::gdi::addDC(std::move(dc));
}

}  // namespace

namespace platform {

HDC createPdfDC(const std::string& path, const DeviceDescription& device) {
  return createPageDC(device, [&](DeviceContext& dc) { return gdi::VectorCanvas::openPdf(dc, path); });
}

BOOL setDocumentTitle(HDC dc, const std::string& title) {
  // The cast of a null canvas is null again, so a refused handle and a recording DC both end in
  // FALSE.
  auto* pdf = dynamic_cast<gdi::VectorCanvas*>(pageCanvas(dc));
  return pdf != nullptr && pdf->setTitle(title) ? TRUE : FALSE;
}

HDC createRecordingDC(const DeviceDescription& device) {
  return createPageDC(device, [](DeviceContext& dc) { return std::make_unique<gdi::RecordingCanvas>(dc); });
}

BOOL isPageDC(HDC dc) {
  auto found = gdi::findAs<DeviceContext>(dc);
  return found && !found->isMemory() && found->surface() == nullptr ? TRUE : FALSE;
}

BOOL startPage(HDC dc) {
  gdi::Canvas* canvas = pageCanvas(dc);
  return canvas != nullptr && canvas->startPage() ? TRUE : FALSE;
}

BOOL endPage(HDC dc) {
  gdi::Canvas* canvas = pageCanvas(dc);
  return canvas != nullptr && canvas->endPage() ? TRUE : FALSE;
}

BOOL closeDocument(HDC dc) {
  gdi::Canvas* canvas = pageCanvas(dc);
  return canvas != nullptr && canvas->closeDocument() ? TRUE : FALSE;
}

std::vector<RecordedPage> recordedPages(HDC dc) {
  auto* recording = dynamic_cast<gdi::RecordingCanvas*>(pageCanvas(dc));
  return recording != nullptr ? recording->pages() : std::vector<RecordedPage>{};
}

}  // namespace platform
