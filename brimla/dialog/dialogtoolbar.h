// The picture toolbar as the dialog base sees it: the strip at the top of a top-level jexDialog and the two
// pictures (lookup, notes) that follow the focused data-bound field.
//
// jexDialog makes its toolbar object with the factory in force when the dialog is constructed, and owns it;
// its window is created only by jexDialog::createToolbar. The picture toolbar (the ranges room) installs a
// factory of its own with setDialogToolbarFactory; the default factory (also after installDialogHooks) makes a
// plain CToolBar strip docked at the top: it shows no pictures, remembers the focused field, ignores the mouse
// and answers every query neutrally (no window before create, no action).
//
// Threads: the window thread of the owning dialog. setDialogToolbarFactory: while no dialog is being built.
#pragma once

#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

class CWnd;
class OmniCtrl;

class DialogToolbar {
 public:
  DialogToolbar() = default;
  DialogToolbar(const DialogToolbar&) = delete;
  DialogToolbar& operator=(const DialogToolbar&) = delete;
  // Destroys the strip window when it exists.
  virtual ~DialogToolbar() = default;

  // Creates the strip as a visible child of parent docked at its top, with the control id given. False when
  // the window cannot be made.
  virtual bool create(CWnd* parent, UINT id) = 0;
  // The strip window, or null before create and after it is gone.
  virtual CWnd* window() = 0;

  // The focused field (null forgets it); with null every picture shows normal except lookup and notes,
  // which show disabled.
  virtual void setFocusedControl(OmniCtrl* control) = 0;
  virtual OmniCtrl* focusedControl() = 0;
  // The lookup or notes picture normal (enabled) or disabled, replaced only when it differs from the one shown.
  virtual void showLookupPicture(bool enabled) = 0;
  virtual void showNotesPicture(bool enabled) = 0;

  // The dialog's mouse messages, point in the dialog's client coordinates (the origin is added to it).
  virtual void onLButtonDown(UINT flags, CPoint point) = 0;
  virtual void onLButtonUp(UINT flags, CPoint point) = 0;
  virtual void onMouseMove(UINT flags, CPoint point) = 0;
  virtual void setOrigin(short x, short y) = 0;

  // The lookup action for the focused field (the F6 key and the lookup picture).
  virtual void doLookup() = 0;
  // Moves the website picture to the rectangle (dialog client coordinates).
  virtual void placeWebsitePicture(const CRect& rect) = 0;
};

using DialogToolbarFactory = std::unique_ptr<DialogToolbar> (*)();
// Null selects the default. Answers the factory in force before.
DialogToolbarFactory setDialogToolbarFactory(DialogToolbarFactory factory);
// A toolbar object from the factory in force; never null.
std::unique_ptr<DialogToolbar> makeDialogToolbar();
