// The STATIC window class and MFC's CStatic: labels, pictures, rectangles and etched lines.
//
//   - Text statics draw their text with DrawText in the control's font (WM_SETFONT): SS_LEFT, SS_CENTER and
//     SS_RIGHT wrap words, SS_LEFTNOWORDWRAP and SS_SIMPLE keep one line; '&' underlines the next character
//     unless SS_NOPREFIX; SS_CENTERIMAGE centres a single line vertically.
//   - Before drawing, the control sends WM_CTLCOLORSTATIC to its parent with its paint DC: the parent sets the
//     DC's colours and answers the background brush (the defaults: COLOR_BTNTEXT on COLOR_BTNFACE). A disabled
//     static draws its text in COLOR_GRAYTEXT.
//   - SS_BITMAP statics show a bitmap: the one STM_SETIMAGE(IMAGE_BITMAP) gives (the caller keeps owning it), or
//     the bitmap resource the control's text names at creation ("#id" or a name, through the resource chain;
//     that one the control owns and deletes). Without SS_CENTERIMAGE the control takes the bitmap's size (its
//     top-left corner stays); with it the bitmap is centred and the rest filled with the colour of the bitmap's
//     top-left pixel.
//   - Without SS_NOTIFY a static is transparent to the mouse (WM_NCHITTEST answers HTTRANSPARENT: the click goes
//     to the window beneath); with SS_NOTIFY it takes the mouse and tells its parent, through WM_COMMAND,
//     STN_CLICKED on a press, STN_DBLCLK on a double click, and STN_ENABLE / STN_DISABLE when enabled or
//     disabled.
//   - WM_GETDLGCODE answers DLGC_STATIC.
//   - The class is registered for the whole process (CS_GLOBALCLASS) when the library loads. A static is used on
//     its window's thread.
#pragma once

#include "platform/win/cwnd.h"

// Static styles.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_USERITEM 0x0000000AL
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ENHMETAFILE 0x0000000FL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_RIGHTJUST 0x00000400L
#define SS_REALSIZEIMAGE 0x00000800L
#define SS_SUNKEN 0x00001000L
#define SS_ENDELLIPSIS 0x00004000L

// Static messages and notifications.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3

// Image kinds (STM_SETIMAGE, BM_SETIMAGE).
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define WC_STATIC "Static"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  CStatic() = default;
  ~CStatic() override;

  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // STM_SETIMAGE / STM_GETIMAGE with IMAGE_BITMAP: answers the bitmap shown before.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
};
