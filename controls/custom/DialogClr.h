#pragma once
// CDialogClr: the older skinned dialog base. It paints its own caption band (a grey gradient with the
// caption icon, the window text in bold "Arial" and a close cross), a 3-pixel frame in the gradient's
// colours and a beige client background. Enter and Escape never end it; unnamed static texts are green,
// the static 1339 blue in "隶书", and statics draw over the dialog's beige.
//
// The caption and frame are the window's non-client area, the layer's painted frame
// (platform/gui/WindowFrame.h) around the dialog's client; Hc = SM_CYSIZE + 4 is the caption height and
// the frame is 3 pixels wide. Window-level geometry and state (GetWindowRect, IsIconic, IsZoomed) must be
// called on the CDialogClr: the CWnd versions see the client area.
//
// The caption rectangles are kept in screen coordinates, as of the last caption paint.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/Icon.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/NonClient.h"

class CBitmap;
class CDC;

// The static text drawn blue in "隶书".
#define IDC_DIALOGCLR_CALLIGRAPHY 1339

class CDialogClr : public CDialog
{
public:
  explicit CDialogClr(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialogClr() override;

  // Drawing constants.
  static const int kFrameWidth = 3;
  static const COLORREF kClientColor = 0xD8E9EC;  // RGB(236, 233, 216)
  // The caption band's height: SM_CYSIZE + 4.
  static int CaptionHeight();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Paints the caption band, the frame, the icon, the close glyph and the caption text (window
  // coordinates). Nothing without a window or a DC.
  void DrawCaption(CDC* pDC);
  // The close cross in the rectangle: state 0 black, 1 dark red, else RGB(90, 90, 70).
  void DrawCaptionButton(CDC* pDC, CRect rc, int nState);

  // The image list's operations for derived dialogs.
  // The bitmap of image nIndex (owned by the list), or nullptr.
  CBitmap* GetImageBitmap(int nIndex);
  // SRCCOPY of the bitmap: stretched into the rectangle, else unscaled at (left, top).
  BOOL DrawBitmap(CDC* pDC, int left, int top, int right, int bottom, BOOL bStretch, CBitmap* pBitmap);
  // Image nIndex drawn transparently, centred in the rectangle by the image size.
  void DrawImage(CDC* pDC, CRect rc, int nIndex);

  // Whole-window geometry (screen coordinates) and state.
  void GetWindowRect(LPRECT lpRect) const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;

  const CRect& GetIconRect() const { return m_rcIcon; }
  const CRect& GetCloseRect() const { return m_rcClose; }
  BOOL IsActive() const { return m_bActive; }
  // The state the close glyph was last drawn in.
  int GetCloseState() const { return m_nCloseState; }
  HICON GetAppIcon() const { return m_hAppIcon; }
  CImageList& GetImageList() { return m_ImageList; }
  void SetImageSize(CSize size) { m_szImage = size; }

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

  virtual void OnNcPaint();
  virtual BOOL OnNcActivate(BOOL bActive);
  virtual LRESULT OnNcHitTest(CPoint point);
  virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
  virtual void OnNcMouseMove(UINT nHitTest, CPoint point);

  CRect m_rcIcon;
  CRect m_rcClose;
  BOOL m_bActive = FALSE;
  CSize m_szImage;
  HICON m_hAppIcon = nullptr;
  CImageList m_ImageList;

private:
  // The frame drawn again at once (WM_NCPAINT).
  void RepaintCaption();

  HICON m_hCaptionIcon = nullptr;
  CBrush m_brStatic;
  CFont m_fontCalligraphy;
  int m_nCloseState = 0;
};
