#pragma once
// The painting of windowless buttons, shared by the rectangle buttons (controls/custom) and the tool bar
// buttons (controls/toolbar): a button hands over what it shows in one paint (T_ButtonFace) and these
// routines draw it in one of the two looks.
//
// Style 0, rounded: a 3 x 3 rounded frame in the border colour, a background of pixel rows running from the
// middle colour to the edge colour and back (a pressed look is all middle colour), the caption centred; an
// image is drawn at its own size, centred, with a light or dark 3-D frame for the raised and pressed looks.
// Style 1, edged: a raised or sunken 3-D edge, the rows over half the height, an image narrowed and centred,
// drawn grey (the grey colour matrix, applied to a QImage) or moved by (1, 1) when the state has no image of
// its own. A separator is two halves: the middle colour lightened, the edge colour darkened.
//
// UI thread only.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Messages.h"

class CDC;
class CFont;
namespace Gdiplus {
class Image;
}

struct T_ButtonFace
{
  CRect rect;                        // in the host's client coordinates
  int nDrawStyle = 0;                // 0 rounded, 1 edged
  BOOL bSeparator = FALSE;
  BOOL bPressedLook = FALSE;         // held down, or a checked radio or check button that is enabled
  BOOL bRaisedLook = FALSE;          // the mouse is over it and it is not checked
  COLORREF clrEdge = 0;              // background, index 0
  COLORREF clrMiddle = 0;            // background, index 1
  COLORREF clrBorder = 0;
  COLORREF clrText = 0;
  Gdiplus::Image* pImage = nullptr;  // the image of the state; with one no text is drawn
  BOOL bGreyImage = FALSE;           // style 1: disabled and without a disabled image
  BOOL bShiftImage = FALSE;          // style 1: pressed and without a pressed image
  CString strText;
  BOOL bGlyph = FALSE;               // the first character is a caption symbol filling the button
  CFont* pFont = nullptr;            // selected for the text
};

// FALSE for a rectangle no button is drawn in: empty, or wider than 2000 or higher than 200 pixels.
BOOL IsPaintableButtonRect(const CRect& rc);
void PaintButtonFace(CDC* pDC, const T_ButtonFace& face);
// The drop-down button: the rounded look with an arrow part of nArrowWidth pixels at the right, a triangle
// in clrArrow, and in the focus look a frame of its own around the arrow part. An image covers the button.
void PaintMenuButtonFace(CDC* pDC, const T_ButtonFace& face, COLORREF clrArrow, int nArrowWidth, BOOL bFocus);

// Fills every pixel row of rc with the mirrored gradient from clrFrom to clrTo in nSteps steps.
void FillGradientRows(CDC* pDC, const CRect& rc, COLORREF clrFrom, COLORREF clrTo, int nSteps);
// A colour with delta added to each channel, folded back at 0 and 255.
COLORREF ShadeButtonColor(COLORREF clr, int delta);
// A new image in grey: every colour channel 0.299 R + 0.587 G + 0.114 B + 0.37, alpha kept; none for an
// image without pixels. The caller owns it.
Gdiplus::Image* MakeGreyImage(Gdiplus::Image* pSource);
// Copies a tool tip into a TTN_NEEDTEXTW / TTN_NEEDTEXTA notification's 80-character buffer: at most 79
// characters (the narrow form in the system code page, never half a double-byte character).
void FillToolTipText(NMHDR* pHeader, const CString& strTip);

// The names of a button colour table: "颜色%x" of the key for an entry made without a name, and the state
// suffixes "(Normal)", "(Focus)", "(Press/Selected)", "(Disable)" of the entries made for all four states.
CString ButtonColorDefaultName(DWORD dwKey);
const wchar_t* ButtonStateName(int nState);
