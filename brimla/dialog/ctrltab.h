// CtrlTab: a tab control whose tabs show jexDialog pages. The pages are child windows of the dialog that holds
// the tab control (not of the tab control), laid over its display area; one page is shown and enabled at a
// time, the others hidden and disabled.
//
//   - AddPage makes a page from a dynamically creatable runtime class derived from jexDialog, creates its window
//     from a template with the owning dialog as parent, sets its hostedInTab (so its toolbar glue, enabling and
//     help act on the owner) and inserts it; the newest page is the one shown.
//   - The table holds maxPages pages. A page beyond it is refused: AddPage then creates nothing, sets *created
//     to null and answers FALSE; insertPage answers FALSE and changes nothing. AddPage also answers FALSE (with
//     *created null, the object deleted) when the class is not a creatable jexDialog or the window cannot be
//     made.
//   - The table keeps the name pointers it is given, not copies: a name must live as long as its tab.
//   - The control has no message handlers: the owning dialog calls SelectPage on TCN_SELCHANGE.
//
// Ownership: the caller owns the pages AddPage answers (heap objects) and the windows they hold; the tab control
// neither destroys nor deletes them, and its pages must outlive its use of them. Window thread only.
#pragma once

#include <cstdint>

#include "platform/win/tabctrl.h"

struct CRuntimeClass;
class jexDialog;

class CtrlTab : public CTabCtrl {
  DECLARE_DYNAMIC(CtrlTab)

 public:
  static constexpr int maxPages = 30;
  // The longest tab text isTabText reads.
  static constexpr int tabTextLength = 49;

  struct Page {
    const char* name;
    jexDialog* page;
  };

  CtrlTab() = default;
  ~CtrlTab() override = default;

  // See above; *created (when created is not null) gets the new page or null.
  BOOL AddPage(CRuntimeClass* pageClass, UINT templateId, const char* name, jexDialog* parent, jexDialog** created);
  // Adds a tab named name at the end for a page already created as a child of parent, lays every page over
  // the display area and shows the new one. FALSE when the table is full.
  BOOL insertPage(const char* name, jexDialog* parent, jexDialog* page);
  // Hides and disables every page, selects tab index and shows and enables its page; an index outside the pages
  // added does nothing.
  void SelectPage(int index);
  // SelectPage of the first page named name; nothing when none is.
  void SelectPageByName(const char* name);
  // Hides and disables every page named name.
  void hidePageByName(const char* name);
  // Whether tab index's text (read to tabTextLength characters) equals text.
  bool isTabText(int index, const char* text) const;

  Page pages[maxPages] = {};
  BYTE pageCount = 0;

 private:
  // The tab control's display area in its parent's client coordinates.
  CRect pageArea();
  bool isNamed(int index, const char* name) const;
  static void hideAndDisable(jexDialog* page);
};
