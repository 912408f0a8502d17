// LookupListCtrl: the lookup dialog's list, a report-view list control that never shows scroll bars.
//
// HideScrollBars(type, which) chooses how the bars are kept away: type 1 is the region clip (mode 0), type 2
// the style strip (mode 1); which is 0 the horizontal bar, 1 the vertical one, 3 both (initially both). Both
// ways end in the same window: the chosen bars' styles are removed before each non-client size calculation,
// so the list control, which sets its bars after every change, never gives them room or paints them, and its
// client area is the one a window grown by the bars and clipped back to its old size would show. The list
// keeps its own top row and offset, so keys and the wheel still scroll it (platform/win/listctrl.h).
//
// Window thread only, as every control.
#pragma once

#include "platform/win/listctrl.h"

class LookupListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(LookupListCtrl)

 public:
  static constexpr int regionClip = 0;
  static constexpr int styleStrip = 1;
  static constexpr int horizontalBar = 0;
  static constexpr int verticalBar = 1;
  static constexpr int bothBars = 3;

  LookupListCtrl() = default;
  ~LookupListCtrl() override = default;

  // Type 1 selects the region clip, type 2 the style strip; other types leave the mode. The bars go at once.
  void HideScrollBars(int type, int which);
  int getMode() const { return mode; }
  int getHiddenBars() const { return hiddenBars; }

 protected:
  void OnNcCalcSize(BOOL validRects, NCCALCSIZE_PARAMS* params);

  DECLARE_MESSAGE_MAP()

 private:
  // The scroll-bar styles of the bars hidden.
  DWORD hiddenStyles() const;

  int mode = styleStrip;
  int hiddenBars = bothBars;
};
