#pragma once
// CDC: a device context with GDI semantics, drawing into a 32-bit picture (a window's client picture, a
// bitmap selected into a memory DC, or a caller's QImage).
//
// The rules are those of GDI, not of Qt: integer pixel coordinates, no anti-aliasing of shapes;
// rectangles exclude their right and bottom edges (Rectangle(0,0,10,10) covers x 0..9); LineTo and
// Polyline do not draw their last point; styled one-pixel lines fill their gaps with the background
// colour in OPAQUE mode; SetROP2 applies to lines and shape interiors (R2_NOTXORPEN twice restores the
// picture); text ignores ROP2; FillSolidRect and Draw3dRect set the background colour as a side effect,
// as the class library's versions do. Colours are COLORREF 0x00BBGGRR. Only the MM_TEXT mapping mode
// exists; viewport and window origins shift all coordinates; clipping is in device coordinates.
//
// Mapping: MM_TEXT, and MM_ISOTROPIC / MM_ANISOTROPIC with window and viewport extents (printing).
//
// High density: GDI units are logical pixels. A window's picture has the screen's device pixel ratio (2
// on a doubled screen), and one GDI pixel covers ratio x ratio pixels of it: a one-pixel line is one
// logical pixel wide, text is drawn at the full density, GetPixel reads the top-left pixel of the GDI
// pixel, GetDeviceCaps(LOGPIXELSX) is the screen's logical resolution (96 at 100 %). A memory DC and the
// bitmaps made compatible with it take the ratio of the DC it was made compatible with; bitmaps made
// from bits (CreateBitmap, DIB sections, loaded images) have ratio 1. BitBlt copies GDI pixels between
// pictures of any ratio.
//
// Several DCs may draw into the same picture at the same time (a CClientDC made during OnPaint): they
// share one painter and each re-applies its own state before it draws.
//
// Threads: a DC is used by one thread at a time, and so is a bitmap. Memory DCs with their bitmaps,
// fonts, pens and brushes may draw on worker threads (fonts are resolved and text is shaped in caches of
// each thread; the stock objects never change) once the GUI application object exists; there a DC made
// compatible with none has ratio 1 and 96 dots per inch. Window, screen and printer DCs are used on the
// UI thread only.

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/SystemInfo.h"

class QImage;
class QRegion;
typedef void* HICON;

struct HDC__;
typedef HDC__* HDC;
typedef int* LPINT;
typedef SIZE* LPSIZE;

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Binary raster operations of pens and shape interiors (SetROP2).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations of BitBlt, StretchBlt and PatBlt.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000

// Text alignment (SetTextAlign).
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Prefix handling of DrawText: only the underlines of the "&" prefixes are drawn.
#define DT_PREFIXONLY 0x00200000

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// Mapping modes.
#define MM_TEXT 1
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Stretching modes (kept and returned; blits always copy the nearest pixels).
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// Device capabilities.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define TECHNOLOGY 2
#define RASTERCAPS 38
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 0x0001
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// AlphaBlend.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
struct BLENDFUNCTION
{
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

// GradientFill: vertices with 16-bit colour channels, and rectangles or triangles of vertex indexes.
typedef unsigned short COLOR16;
struct TRIVERTEX
{
  LONG x = 0;
  LONG y = 0;
  COLOR16 Red = 0;
  COLOR16 Green = 0;
  COLOR16 Blue = 0;
  COLOR16 Alpha = 0;
};
struct GRADIENT_RECT
{
  ULONG UpperLeft = 0;
  ULONG LowerRight = 0;
};
struct GRADIENT_TRIANGLE
{
  ULONG Vertex1 = 0;
  ULONG Vertex2 = 0;
  ULONG Vertex3 = 0;
};
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002

// DrawFrameControl: kinds and states. The controls are drawn by the program itself, pixel for pixel the
// same on every machine.
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_MENUARROW 0x0000
#define DFCS_MENUCHECK 0x0001
#define DFCS_MENUBULLET 0x0002
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// Printing.
struct DOCINFO
{
  int cbSize = sizeof(DOCINFO);
  LPCTSTR lpszDocName = nullptr;
  LPCTSTR lpszOutput = nullptr;  // a file to print to (PDF), or the printer's own output
  LPCTSTR lpszDatatype = nullptr;
  DWORD fwType = 0;
};
typedef DOCINFO* LPDOCINFO;
#define SP_ERROR (-1)

// Edges of DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_ADJUST 0x2000

struct TEXTMETRIC
{
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  WCHAR tmFirstChar = 0x20;
  WCHAR tmLastChar = 0xFFFF;
  WCHAR tmDefaultChar = 0x20;
  WCHAR tmBreakChar = 0x20;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
typedef TEXTMETRIC TEXTMETRICW;

class CDC
{
public:
  CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();

  // Non-null while the DC has something to draw into.
  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC hDC) { return reinterpret_cast<CDC*>(hDC); }

  // A memory DC, drawing into a 1x1 picture until a bitmap is selected.
  BOOL CreateCompatibleDC(CDC* pDC);
  // Ends drawing and forgets the target; the DC can be created again.
  BOOL DeleteDC();

  // A DC for the device "DISPLAY": the screen. It draws nowhere; as a source of BitBlt it reads what
  // the screen shows (grabbed when it is first read).
  BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);

  // Layer additions: draw into a caller's picture (which must outlive the DC or DeleteDC), optionally
  // limited to a region of it (the paint region of a window).
  BOOL AttachImage(QImage* image);
  void SetBaseClip(const QRegion* region);
  QImage* GetImage() const;
  // Pixels of the picture per GDI unit (the device pixel ratio; 1 for printers).
  double GetPixelRatio() const;
  BOOL IsPrinting() const;

  // Printing (printer DCs from CPrintDialog). StartDoc returns a positive job id or SP_ERROR; each page
  // is drawn between StartPage and EndPage; EndDoc completes the document, AbortDoc discards it.
  int StartDoc(LPDOCINFO lpDocInfo);
  int StartDoc(LPCTSTR lpszDocName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

  // Objects. Each SelectObject returns the object that was selected before (the stock object at first).
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  CGdiObject* SelectObject(CGdiObject* pObject);
  // Returns the simple region kind for a region (the clip becomes a copy of it; nullptr removes it).
  int SelectClipRgn(CRgn* pRgn);
  CGdiObject* SelectStockObject(int nIndex);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // Attributes. Each setter returns the previous value.
  COLORREF SetTextColor(COLORREF crColor);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF crColor);
  COLORREF GetBkColor() const;
  int SetBkMode(int nBkMode);
  int GetBkMode() const;
  int SetROP2(int nDrawMode);
  int GetROP2() const;
  UINT SetTextAlign(UINT nFlags);
  UINT GetTextAlign() const;
  int SetPolyFillMode(int nPolyFillMode);
  int GetPolyFillMode() const;
  // MM_TEXT, MM_ISOTROPIC or MM_ANISOTROPIC; 0 for any other mode (which is not taken).
  int SetMapMode(int nMapMode);
  int GetMapMode() const;
  // Extents apply in the scaling modes only; device = (logical - window origin) * viewport extent /
  // window extent + viewport origin.
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  CSize GetWindowExt() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CSize GetViewportExt() const;
  int SetStretchBltMode(int nStretchMode);
  int GetStretchBltMode() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CPoint GetViewportOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint OffsetWindowOrg(int nWidth, int nHeight);
  CPoint GetWindowOrg() const;
  // Screens and pictures: LOGPIXELSX/Y the screen's logical resolution; HORZRES/VERTRES the bitmap's
  // size for memory DCs, else the screen's (in logical pixels). Printers: their page in device pixels
  // and their resolution.
  int GetDeviceCaps(int nIndex) const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
  void LPtoDP(LPRECT lpRect) const;
  void DPtoLP(LPRECT lpRect) const;
  void LPtoDP(LPSIZE lpSize) const;
  void DPtoLP(LPSIZE lpSize) const;

  // State: SaveDC returns a positive id; RestoreDC(id) or RestoreDC(-1) (the last saved) brings back
  // objects, attributes, origins, position and clip.
  int SaveDC();
  BOOL RestoreDC(int nSavedDC);

  // Clipping (logical coordinates, kept in device coordinates). Each returns the region kind.
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT lpRect);
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  int ExcludeClipRect(LPCRECT lpRect);
  int GetClipBox(LPRECT lpRect) const;
  BOOL PtVisible(int x, int y) const;
  BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
  BOOL RectVisible(LPCRECT lpRect) const;

  // Lines.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* lpPoints, int nCount);
  BOOL PolylineTo(const POINT* lpPoints, int nCount);
  BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);

  // Shapes: outline with the pen, interior with the brush.
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(LPCRECT lpRect);
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL RoundRect(LPCRECT lpRect, POINT point);
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(LPCRECT lpRect);
  // The part of the ellipse bounded by the rectangle that runs counter-clockwise (as seen on the screen) from
  // the radial through the start point to the radial through the end point; coinciding radials draw the
  // whole ellipse. Drawn with the pen only.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
  // A line from the current position to the arc's start, then the arc as Arc draws it; the current position
  // moves to the arc's end. Inside a path bracket both become part of the path.
  BOOL ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL ArcTo(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
  BOOL Polygon(const POINT* lpPoints, int nCount);
  // The path bracket: polygons, lines and arcs drawn between BeginPath and EndPath form one path (logical
  // coordinates; MoveTo starts a new figure, CloseFigure closes the current one back to its start), which
  // FillPath fills with the brush (solid or hatched) by the fill mode, StrokePath outlines with the pen and
  // StrokeAndFillPath does both; SelectClipPath combines the area FillPath would fill with the clip (RGN_AND,
  // RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY). Each of the four discards the path; FALSE without a closed bracket.
  BOOL BeginPath();
  BOOL EndPath();
  BOOL CloseFigure();
  int SelectClipPath(int nMode);
  BOOL AbortPath();
  BOOL FillPath();
  BOOL StrokePath();
  BOOL StrokeAndFillPath();
  BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);

  // Fills and frames (not affected by ROP2).
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void FillRect(LPCRECT lpRect, CBrush* pBrush);
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
  void FrameRect(LPCRECT lpRect, CBrush* pBrush);
  void InvertRect(LPCRECT lpRect);
  void DrawFocusRect(LPCRECT lpRect);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);

  // Pixels. GetPixel returns CLR_INVALID outside the picture.
  COLORREF SetPixel(int x, int y, COLORREF crColor);
  COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
  BOOL SetPixelV(int x, int y, COLORREF crColor);
  // Each point's pixel, as SetPixelV sets it, in one drawing step (dotted lines set hundreds).
  BOOL SetPixels(const POINT* lpPoints, int nCount, COLORREF crColor);
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

  // Text. TextOut's point is the top-left of the text cell unless SetTextAlign says otherwise.
  BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
  BOOL TextOut(int x, int y, const CString& str);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                  const INT* lpDxWidths);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths);
  // Returns the height of the text; with DT_CALCRECT only measures, setting lpRect's right and bottom.
  // "&" underlines the next character ("&&" is one "&") unless DT_NOPREFIX; DT_HIDEPREFIX leaves the
  // underline out, DT_PREFIXONLY draws only it. DT_END_ELLIPSIS cuts at the end, DT_WORD_ELLIPSIS after
  // the last whole word that fits, DT_PATH_ELLIPSIS in front of the last path part ("\" or "/").
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
  CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const;
  CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
  BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const;
  // Fits as many characters as possible into nMaxExtent pixels; lpnFit receives the count. lpnDx, when
  // given, has room for nCount entries: entry i receives the extent of the first i + 1 characters.
  BOOL GetTextExtentExPoint(LPCTSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                            LPSIZE lpSize) const;

  // Block transfers between DCs (the source and destination may be the same DC).
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop);
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
  // Copies the source except its pixels of the transparent colour.
  BOOL TransparentBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                      int nSrcHeight, UINT clrTransparent);
  // Blends the source over the destination: with AC_SRC_ALPHA by the source's per-pixel (premultiplied)
  // alpha times SourceConstantAlpha, else by SourceConstantAlpha alone.
  BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
  // Rectangles (GRADIENT_FILL_RECT_H / _V, the right and bottom edges excluded) or triangles.
  BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode);
  // Check boxes, radio buttons, push buttons, scroll arrows, caption buttons and menu marks.
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState);
  // Icons (Icon.h): at their own size, or at cx x cy (0: the icon's size).
  BOOL DrawIcon(int x, int y, HICON hIcon);
  BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
  BOOL DrawIconEx(int x, int y, HICON hIcon, int cx, int cy);

  struct Impl;

protected:
  // Makes this a screen DC (see CreateDC).
  void AttachScreen();
  friend class CPrintDialog;

  std::unique_ptr<Impl> m_impl;
};

BOOL GradientFill(HDC hdc, TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, ULONG dwMode);
BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION blend);
BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                    int wSrc, int hSrc, UINT crTransparent);
BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
// Deletes a DC made by the layer on the heap (a printer DC from CPrintDialog).
BOOL DeleteDC(HDC hdc);

typedef void (*LINEDDAPROC)(int x, int y, LPARAM lpData);
// Calls lpLineFunc for every point of the line from (x1, y1) to (x2, y2), the last point excluded.
BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC lpLineFunc, LPARAM lpData);
