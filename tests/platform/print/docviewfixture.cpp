/*
 * Defines the run-time classes of the test views and the preview toolbar's dialog template. The
 * constant tables build on each other, controls into dialog into resource table, and
 * addPreviewToolbar registers the result.
 */
#include "tests/platform/print/docviewfixture.h"

#include "platform/win/dialogtemplate.h"
#include "platform/win/resources.h"

namespace docviewtest {

IMPLEMENT_DYNCREATE(PagesView, CView)
IMPLEMENT_DYNCREATE(FrameClosingView, PagesView)

namespace {

using namespace platform;

constexpr DialogControl kBarControls[] = {
    pushButton("&Print...", AFX_ID_PREVIEW_PRINT, {2, 2, 44, 12}),
    pushButton("&Next Page", AFX_ID_PREVIEW_NEXT, {48, 2, 44, 12}),
    pushButton("Pre&v Page", AFX_ID_PREVIEW_PREV, {94, 2, 44, 12}),
    pushButton("&Two Page", AFX_ID_PREVIEW_NUMPAGE, {140, 2, 44, 12}),
    pushButton("Zoom &In", AFX_ID_PREVIEW_ZOOMIN, {186, 2, 44, 12}),
    pushButton("Zoom &Out", AFX_ID_PREVIEW_ZOOMOUT, {232, 2, 44, 12}),
    pushButton("&Close", AFX_ID_PREVIEW_CLOSE, {278, 2, 44, 12}),
};

constexpr DialogTemplate kDialogs[] = {
    DialogTemplate{.id = AFX_IDD_PREVIEW_TOOLBAR, .style = WS_CHILD, .cx = 330, .cy = 16, .controls = kBarControls},
};

constexpr ResourceTable kResources{.dialogs = kDialogs};

}  // namespace

void addPreviewToolbar() {
  // A static is initialised once, so later calls only check the stored result and any test may
  // call this first.
  static const bool added = addResourceModule(moduleOfAddress(&kResources), &kResources) != FALSE;
  ASSERT_TRUE(added);
}

}  // namespace docviewtest
