/*
 * Keeps one process-wide factory pointer that is never null, so makeNoteWindow calls it unchecked;
 * the default factory answers null.
 */
#include "brimla/dialog/notewindow.h"

namespace {

NoteWindow* noNoteWindow(CWnd*) { return nullptr; }

NoteWindowFactory currentFactory = noNoteWindow;

}  // namespace

NoteWindowFactory setNoteWindowFactory(NoteWindowFactory factory) {
  const NoteWindowFactory before = currentFactory;
  currentFactory = factory != nullptr ? factory : noNoteWindow;
  return before;
}

NoteWindow* makeNoteWindow(CWnd* parent) { return currentFactory(parent); }
