/*
 * Implements a strip of tabs along an edge of its window, with icons, captions, tips and a
 * selection that is reported to a notify window. Methods that change the tabs or the style end in
 * RecalcLayout, which finds the strip, lets LayoutTabs give each tab its rectangle and repaints at
 * once. Painting and hit testing only read those stored rectangles, so they depend on a layout
 * having run. Mouse clicks pass through an optional callback that can veto them before SetCurtab
 * changes the selection. The program's own icons and backgrounds are registered during static
 * initialisation.
 */
#include "controls/tabs/GuiTabWnd.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "controls/ProgramPictures.h"
#include "controls/menu/NewMenu.h"
#include "controls/tabs/GuiDrawLayer.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/SystemInfo.h"

#ifndef OUT_STRING_PRECIS
#define OUT_STRING_PRECIS 1
#endif
#ifndef CLIP_STROKE_PRECIS
#define CLIP_STROKE_PRECIS 2
#endif

namespace {

// The tab icons, drawn by the program: eight 16 x 16 glyphs (page, chart, list, clock, star, flag, bell,
// folder) on the red mask colour.
void PaintTabIcons(QImage* out)
{
  // Glyph i fills the columns from 16 * i to 16 * i + 15, hence the offsets 16, 32, 48 and so on
  // below; the star, glyph 4, starts at 64.
  QImage image(16 * 8, 16, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));
  QPainter p(&image);
  const QColor ink(0x20, 0x30, 0x60);
  const QColor light(0xF0, 0xF0, 0xE8);
  const QColor gold(0xE8, 0xC0, 0x30);
  auto box = [&](int i) { return QRect(i * 16, 0, 16, 16); };
  // page
  p.fillRect(box(0).adjusted(3, 1, -3, -1), light);
  p.setPen(ink);
  // Qt's drawRect covers one pixel more than the rectangle's width and height, so this one is a
  // pixel smaller than the filled area and both end on the same edge.
  p.drawRect(box(0).adjusted(3, 1, -4, -2));
  for (int y = 4; y < 13; y += 3) p.drawLine(16 * 0 + 5, y, 16 * 0 + 10, y);
  // chart: three bars
  p.fillRect(QRect(16 + 2, 9, 3, 6), QColor(0xD0, 0x30, 0x30));
  p.fillRect(QRect(16 + 7, 4, 3, 11), QColor(0x30, 0xA0, 0x30));
  p.fillRect(QRect(16 + 12, 7, 3, 8), QColor(0x30, 0x60, 0xD0));
  // list
  for (int y = 3; y < 15; y += 4) {
    p.fillRect(QRect(32 + 2, y, 2, 2), ink);
    p.fillRect(QRect(32 + 6, y, 8, 2), light);
  }
  // clock
  p.setBrush(light);
  p.drawEllipse(QRect(48 + 2, 2, 11, 11));
  p.drawLine(48 + 7, 7, 48 + 7, 4);
  p.drawLine(48 + 7, 7, 48 + 10, 7);
  // star
  p.setBrush(gold);
  const QPoint star[] = {{64 + 8, 1}, {64 + 10, 6}, {64 + 15, 6}, {64 + 11, 9}, {64 + 13, 14},
                         {64 + 8, 11}, {64 + 3, 14}, {64 + 5, 9}, {64 + 1, 6}, {64 + 6, 6}};
  p.drawPolygon(star, 10);
  // flag
  p.drawLine(80 + 3, 1, 80 + 3, 15);
  p.fillRect(QRect(80 + 4, 2, 9, 6), QColor(0xD0, 0x30, 0x30));
  // bell
  p.setBrush(gold);
  // Qt counts angles in sixteenths of a degree; 180 * 16 gives the upper half of the ellipse.
  p.drawPie(QRect(96 + 3, 2, 10, 16), 0, 180 * 16);
  p.fillRect(QRect(96 + 2, 10, 12, 2), gold);
  p.fillRect(QRect(96 + 7, 12, 2, 2), ink);
  // folder
  p.fillRect(QRect(112 + 1, 4, 6, 2), gold);
  p.fillRect(QRect(112 + 1, 6, 14, 8), gold);
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(112 + 1, 6, 13, 7));
  // Painting has to be finished before the image is copied out.
  p.end();
  *out = image;
}

// The backgrounds of tabs on a light strip: a vertical shading, 4 x 24, for the normal and the current tab.
QImage TabBackground(QColor top, QColor bottom)
{
  QImage image(4, 24, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    // t runs from 0 in row 0 to 1 in row 23, so both end colours appear exactly. The image must be
    // at least two rows high for this division.
    const double t = double(y) / (image.height() - 1);
    const QColor c = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                      top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                      top.blueF() + (bottom.blueF() - top.blueF()) * t);
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, c.rgb());
  }
  return image;
}

// The initialiser runs once and matters only for its side effect, the registration of the three
// pictures under their resource ids; the value itself carries no information.
const bool g_iconsRegistered = [] {
  QImage icons;
  PaintTabIcons(&icons);
  controls::RegisterProgramPicture(IDB_GUITAB_ICONS, RT_BITMAP, icons);
  controls::RegisterProgramPicture(IDB_GUITAB_BACK_NORMAL, RT_BITMAP,
                                   TabBackground(QColor(0xD8, 0xDC, 0xE4), QColor(0xB4, 0xBA, 0xC6)));
  controls::RegisterProgramPicture(IDB_GUITAB_BACK_CURRENT, RT_BITMAP,
                                   TabBackground(QColor(0xFF, 0xFF, 0xFF), QColor(0xE4, 0xEC, 0xF8)));
  return true;
}();

// The length of a tab along the strip, in floating point: the current tab's and the others'.
struct TabShares
{
  double current;
  double other;
};

// Divides the strip evenly unless that gives less than the minimum; then the current tab gets the
// minimum and the others share the rest. A length of 100 with 10 tabs and a minimum of 18 gives 18
// and about 9.1. If the strip is shorter than the minimum, the current tab takes all of it and the
// others get 0. The count must not be 0, which LayoutTabs checks first.
TabShares ShareStrip(int length, int count, int minimum)
{
  const double share = double(length) / count;
  TabShares s{share, share};
  if (minimum > share) {
    s.current = std::min<double>(minimum, length);
    s.other = count >= 2 ? (length - s.current) / (count - 1) : 0;
  }
  return s;
}

}  // namespace

CGuiTabWnd::CGuiTabWnd()
{
  (void)g_iconsRegistered;
  // A negative height asks for the character height without internal leading, here 13 units.
  m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_STRING_PRECIS,
                    CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS | VARIABLE_PITCH, L"MS Sans Serif");
}

CGuiTabWnd::~CGuiTabWnd()
{
  // The window is destroyed while the members still exist, because OnDestroy uses m_tip.
  if (m_hWnd) DestroyWindow();
}

BOOL CGuiTabWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  // The parent also becomes the receiver of the selection messages sent by SetCurtab.
  m_pNotifyWnd = pParentWnd;
  return CWnd::Create(nullptr, L"", dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

int CGuiTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_tip.Create(this);
  return 0;
}

void CGuiTabWnd::OnDestroy()
{
  KillTimer(GUITAB_TIP_TIMER);
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CWnd::OnDestroy();
}

// Changes only the settings of the chosen mode and does not repaint. A picture id of 0 leaves that
// bitmap empty, and DrawTab then fills the tab with colours even in bitmap mode.
void CGuiTabWnd::SetBackground(BOOL bBitmap, COLORREF crBack, UINT nBitmap1, UINT nBitmap2)
{
  m_bBitmapBack = bBitmap;
  if (!bBitmap) {
    m_crBack = crBack;
  } else {
    m_nBitmap1 = nBitmap1;
    m_nBitmap2 = nBitmap2;
    m_bmpNormal.DeleteObject();
    m_bmpCurrent.DeleteObject();
    if (nBitmap1) m_bmpNormal.LoadBitmap(nBitmap1);
    if (nBitmap2) m_bmpCurrent.LoadBitmap(nBitmap2);
  }
}

void CGuiTabWnd::SetStyle(int nStyle)
{
  m_nStyle = nStyle;
  RecalcLayout();
}

void CGuiTabWnd::SetColorScheme(int nScheme)
{
  m_nColorScheme = nScheme;
  if (!m_hWnd) return;
  // Invalidate covers only the client area, so the frame gets its own paint message.
  SendMessage(WM_NCPAINT, 0, 0);
  Invalidate(TRUE);
  UpdateWindow();
}

void CGuiTabWnd::SetImageList(UINT nBitmapID, int nImageWidth, int nGrow, COLORREF crMask)
{
  m_imageList.DeleteImageList();
  m_imageList.Create(nBitmapID, nImageWidth, nGrow, crMask);
  int cx = 0, cy = 0;
  // The icon size feeds the strip thickness and the caption layout. It keeps its former value if
  // the list could not be created, and the thickness changes only at the next RecalcLayout.
  if (m_imageList.GetSafeHandle() && m_imageList.GetIconSize(&cx, &cy)) m_sizeImage = CSize(nImageWidth, cy);
}

void CGuiTabWnd::AddTab(const CString& caption, const CString& shortCaption, const CString& tip)
{
  auto item = std::make_unique<T_GuiTabItem>();
  item->m_strCaption = caption;
  item->m_strShortCaption = shortCaption;
  item->m_strTip = tip;
  m_tabs.push_back(std::move(item));
  // With the bottom style the newest tab becomes current, with the other styles the first one
  // does. The style therefore has to be set before the tabs are added. No selection message is
  // sent.
  m_nCurtab = m_nStyle == GUITAB_STYLE_BOTTOM ? (int)m_tabs.size() - 1 : 0;
  m_nTabCount = (int)m_tabs.size();
  RecalcLayout();
}

void CGuiTabWnd::DeleteTab(int nIndex)
{
  if (nIndex < 0 || nIndex >= m_nTabCount) return;
  m_tabs.erase(m_tabs.begin() + nIndex);
  m_nTabCount = (int)m_tabs.size();
  if (m_nTabCount == 0) return;
  // The selection stays on the same tab where possible: with tab 3 current, deleting tab 1 makes
  // it 2. Deleting the current tab selects its left neighbour, or tab 0 if there is none.
  if (nIndex == m_nCurtab)
    m_nCurtab = std::max(0, nIndex - 1);
  else if (nIndex < m_nCurtab)
    --m_nCurtab;
  RecalcLayout();
}

void CGuiTabWnd::DeleteAllTabs()
{
  m_tabs.clear();
  m_nTabCount = 0;
  RecalcLayout();
}

// An index out of range or equal to the current one is ignored, so callers may pass the -1 of
// TabFromPoint.
void CGuiTabWnd::SetCurtab(int nIndex, BOOL bSilent)
{
  if (nIndex < 0 || nIndex >= m_nTabCount || nIndex == m_nCurtab) return;
  m_nCurtab = nIndex;
  RecalcLayout();
  if (bSilent || !m_pNotifyWnd || !m_hWnd) return;
  NMHDR nm;
  nm.hwndFrom = m_hWnd;
  nm.idFrom = GetDlgCtrlID();
  nm.code = TCN_SELCHANGE;
  // Sent after the index and layout have changed, so the receiver already sees the new selection.
  // SendMessage returns only after handling, which lets the header live on the stack.
  m_pNotifyWnd->SendMessage(WM_NOTIFY, (WPARAM)GetDlgCtrlID(), reinterpret_cast<LPARAM>(&nm));
}

void CGuiTabWnd::SetTabText(int nIndex, const CString& text)
{
  if (nIndex < 0 || nIndex >= m_nTabCount) return;
  T_GuiTabItem& item = *m_tabs[nIndex];
  item.m_strCaption = text;
  // The short caption and the tip given to AddTab are replaced too; the short one becomes the
  // first four characters.
  item.m_strShortCaption = text.Left(4);
  item.m_strTip = text;
  RecalcLayout();
}

CString CGuiTabWnd::GetTabText(int nIndex) const
{
  // Owners ask with GetCurtab(), which outlives DeleteAllTabs: such an index answers an empty caption
  // instead of reading past the tabs (a crash).
  if (nIndex < 0 || nIndex >= m_nTabCount) return CString();
  return m_tabs[nIndex]->m_strCaption;
}

void CGuiTabWnd::SetTabImage(int nIndex, int nImage)
{
  if (nIndex < 0 || nIndex >= m_nTabCount) return;
  // Only stored; the icon appears at the next paint.
  m_tabs[nIndex]->m_iImage = nImage;
}

BOOL CGuiTabWnd::GetTabRect(CRect* pRect, int nIndex) const
{
  if (!pRect || nIndex < 0 || nIndex >= m_nTabCount) return FALSE;
  *pRect = m_tabs[nIndex]->m_rect;
  return TRUE;
}

// The tab list keeps ownership. The pointer stays valid when other tabs are added, since each item
// has its own allocation, but not after its own tab is deleted.
const T_GuiTabItem* CGuiTabWnd::GetTabItem(int nIndex) const
{
  if (nIndex < 0 || nIndex >= m_nTabCount) return nullptr;
  return m_tabs[nIndex].get();
}

int CGuiTabWnd::GetStripThickness()
{
  // Without a window the DC is built with a null window, so measuring also works before Create.
  CClientDC dc(m_hWnd ? this : nullptr);
  CFont* old = dc.SelectObject(&m_font);
  int thickness;
  if (IsVertical())
    thickness = std::max<int>(m_rcStrip.Width(), GuiDrawLayer::MeasureTextWidth(&dc, L"123", FALSE));
  else
    thickness = std::max<int>(m_rcStrip.Height(), GuiDrawLayer::MeasureTextHeight(&dc, L"123", TRUE));
  dc.SelectObject(old);
  return thickness;
}

// The size a tab needs for its whole caption: 16 is added to the measured length and the result is
// at least 45. A caption of 40 gives 56, one of 20 gives 45.
CSize CGuiTabWnd::GetTabExtent(int nIndex)
{
  if (nIndex < 0 || nIndex >= m_nTabCount) return CSize(0, 0);
  const int thickness = GetStripThickness();
  CClientDC dc(m_hWnd ? this : nullptr);
  CFont* old = dc.SelectObject(&m_font);
  const CString& caption = m_tabs[nIndex]->m_strCaption;
  CSize extent;
  if (IsVertical())
    extent = CSize(thickness, std::max(45, GuiDrawLayer::MeasureTextHeight(&dc, caption, FALSE) + 16));
  else
    extent = CSize(std::max(45, GuiDrawLayer::MeasureTextWidth(&dc, caption, TRUE) + 16), thickness);
  dc.SelectObject(old);
  return extent;
}

// Because the strip is shared evenly, the longest tab decides for all. Tabs of 60, 90 and 45 need
// 3 * 90 = 270.
CSize CGuiTabWnd::CalcTabsExtent()
{
  int largest = 0;
  for (int i = 0; i < m_nTabCount; ++i) {
    const CSize e = GetTabExtent(i);
    largest = std::max<int>(largest, IsVertical() ? e.cy : e.cx);
  }
  const int thickness = GetStripThickness();
  if (IsVertical()) return CSize(thickness, largest * m_nTabCount);
  return CSize(largest * m_nTabCount, thickness);
}

CPoint CGuiTabWnd::GetTabScreenPoint(int nIndex)
{
  // An index equal to the count is allowed and gives the far end of the last tab.
  if (m_nTabCount == 0 || nIndex < 0 || nIndex > m_nTabCount) return CPoint(-1, -1);
  // Divides the client width evenly, without regard to a wider current tab. Multiplying first
  // keeps the rounding small: index 2 of 3 tabs on 100 pixels gives 66.
  CPoint pt(m_rcClient.left + nIndex * m_rcClient.Width() / m_nTabCount, m_rcClient.top);
  if (m_hWnd) ClientToScreen(&pt);
  return pt;
}

BOOL CGuiTabWnd::SetTabFont(const LOGFONT* pLogFont)
{
  // The font is first created in a probe, so a description that fails leaves the present font in
  // use. The layout is not recomputed here.
  CFont probe;
  if (!pLogFont || !probe.CreateFontIndirect(pLogFont)) return FALSE;
  m_font.DeleteObject();
  return m_font.CreateFontIndirect(pLogFont);
}

BOOL CGuiTabWnd::SetTabFontHeight(int nHeight)
{
  if (nHeight == 0) return FALSE;
  LOGFONT lf;
  m_font.GetLogFont(&lf);
  lf.lfHeight = nHeight;
  return SetTabFont(&lf);
}

BOOL CGuiTabWnd::SetTabFontFace(const CString& face, BYTE nCharSet)
{
  LOGFONT lf;
  m_font.GetLogFont(&lf);
  // lfFaceName holds 32 characters including the terminator. Cutting at 31 and clearing the array
  // first leaves a zero at the end.
  const CString name = face.Left(31);
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), 0);
  for (int i = 0; i < name.GetLength(); ++i) lf.lfFaceName[i] = name[i];
  lf.lfCharSet = nCharSet;
  return SetTabFont(&lf);
}

// Returns the previous margin, so a caller can put it back. The new one takes effect at the next
// RecalcLayout.
int CGuiTabWnd::SetStripMargin(int nMargin)
{
  const int previous = m_nStripMargin;
  m_nStripMargin = nMargin;
  return previous;
}

// GUITAB_DEFAULT_COLOR brings back the built-in colour for that state. The window is not repainted
// here.
void CGuiTabWnd::SetTabBkColors(COLORREF crNormal, COLORREF crCurrent)
{
  m_crNormalFill = crNormal == GUITAB_DEFAULT_COLOR ? kNormalFill : crNormal;
  m_crCurrentFill = crCurrent == GUITAB_DEFAULT_COLOR ? kCurrentFill : crCurrent;
}

void CGuiTabWnd::GetTabBkColors(COLORREF* pNormal, COLORREF* pCurrent) const
{
  if (pNormal) *pNormal = m_crNormalFill;
  if (pCurrent) *pCurrent = m_crCurrentFill;
}

void CGuiTabWnd::SetTabTextColors(COLORREF crNormal, COLORREF crCurrent)
{
  m_crNormalText = crNormal == GUITAB_DEFAULT_COLOR ? kNormalText : crNormal;
  m_crCurrentText = crCurrent == GUITAB_DEFAULT_COLOR ? kCurrentText : crCurrent;
}

void CGuiTabWnd::GetTabTextColors(COLORREF* pNormal, COLORREF* pCurrent) const
{
  if (pNormal) *pNormal = m_crNormalText;
  if (pCurrent) *pCurrent = m_crCurrentText;
}

void CGuiTabWnd::RecalcLayout()
{
  // Before the window exists there is nothing to measure, so tabs and styles can be set early; a
  // later layout picks them up.
  if (!m_hWnd) return;
  GetClientRect(&m_rcClient);
  m_rcStrip = m_rcClient;
  {
    // The inner block releases the DC before the repaint below.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    if (IsVertical()) {
      const int w = GuiDrawLayer::MeasureTextWidth(&dc, L"123", FALSE);
      const int thickness = std::max<int>(m_sizeImage.cx, w) + m_nStripMargin;
      if (m_nStyle == GUITAB_STYLE_RIGHT)
        m_rcStrip.left = m_rcStrip.right - thickness;
      else
        m_rcStrip.right = m_rcStrip.left + thickness;
    } else {
      const int h = GuiDrawLayer::MeasureTextHeight(&dc, L"123", TRUE);
      // The strip is as thick as the larger of icon and text, plus the margin. An icon of 16, text
      // of 15 and a margin of 4 give 20, so a bottom strip in a client area 100 high starts at 80.
      const int thickness = std::max<int>(m_sizeImage.cy, h) + m_nStripMargin;
      if (m_nStyle == GUITAB_STYLE_BOTTOM)
        m_rcStrip.top = m_rcStrip.bottom - thickness;
      else
        m_rcStrip.bottom = m_rcStrip.top + thickness;
    }
    dc.SelectObject(old);
  }
  // The tip may belong to a tab that is about to move or vanish. The rectangles must be set before
  // UpdateWindow, which paints immediately.
  HideTip();
  LayoutTabs(m_rcStrip);
  Invalidate(TRUE);
  UpdateWindow();
}

void CGuiTabWnd::LayoutTabs(CRect rcStrip)
{
  if (m_nTabCount == 0) return;
  int minimum;
  {
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    minimum = tm.tmHeight + 2;
    dc.SelectObject(old);
  }
  const bool vertical = IsVertical();
  const int length = vertical ? rcStrip.Height() : rcStrip.Width();
  const TabShares shares = ShareStrip(length, m_nTabCount, minimum);
  // The position continues from the rounded edge of the previous tab, so neighbours leave no gap.
  // On 100 pixels, three equal tabs become 0 to 33, 33 to 66 and 66 to 100; the last one takes the
  // rounding remainder.
  double p = 0;
  for (int i = 0; i < m_nTabCount; ++i) {
    const double len = i == m_nCurtab ? shares.current : shares.other;
    const bool last = i == m_nTabCount - 1;
    CRect& r = m_tabs[i]->m_rect;
    if (!vertical) {
      r.left = std::max<int>((int)p, rcStrip.left);
      r.right = last ? rcStrip.right : std::min<int>((int)(p + len), rcStrip.right);
      r.top = rcStrip.top;
      r.bottom = rcStrip.bottom;
      p = r.right;
    } else {
      r.top = std::max<int>((int)p, rcStrip.top);
      r.bottom = last ? rcStrip.bottom : std::min<int>((int)(p + len), rcStrip.bottom);
      r.left = rcStrip.left;
      r.right = rcStrip.right;
      p = r.bottom;
    }
  }
}

// PtInRect leaves out the right and bottom edges, so a point on a shared edge belongs to the
// following tab. Outside all tabs the result is -1.
int CGuiTabWnd::TabFromPoint(CPoint pt) const
{
  for (int i = 0; i < m_nTabCount; ++i)
    if (m_tabs[i]->m_rect.PtInRect(pt)) return i;
  return -1;
}

void CGuiTabWnd::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  if (m_nTabCount > 0) RecalcLayout();
}

void CGuiTabWnd::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // Everything is drawn into a bitmap and copied in one step, which avoids flicker.
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(&rc, pDC->GetBkColor());
  if (m_nTabCount > 0) {
    if (!m_bBitmapBack) mem.FillSolidRect(&rc, m_crBack);
    DrawTabs(&mem);
  } else {
    mem.FillSolidRect(&rc, m_crBack);
  }
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must be deselected before it is destroyed, and both locals are destroyed on return.
  mem.SelectObject(oldBitmap);
}

void CGuiTabWnd::DrawTabs(CDC* pDC)
{
  CFont* old = pDC->SelectObject(&m_font);
  for (int i = 0; i < m_nTabCount; ++i)
    if (i != m_nCurtab) DrawTab(pDC, i);
  // The current tab comes last, so its border lies over those of its neighbours.
  DrawTab(pDC, m_nCurtab);
  pDC->SelectObject(old);
}

// Expects the tab font to be selected already, as DrawTabs does, and puts back the pen, brush,
// text colour and background mode it changes.
void CGuiTabWnd::DrawTab(CDC* pDC, int nIndex)
{
  if (!pDC || nIndex < 0 || nIndex >= m_nTabCount) return;
  const T_GuiTabItem& item = *m_tabs[nIndex];
  CRect r = item.m_rect;
  // Narrowed by one so that the right border falls inside the window. LayoutCaption makes the same
  // correction and must stay in step.
  if (nIndex == m_nTabCount - 1) r.right -= 1;
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  // The bevel is a quarter of the tab's height: a height of 20 cuts 5 pixels off each corner.
  const int q = r.Height() / 4;
  const bool current = nIndex == m_nCurtab;
  const bool gradient = !m_bSolidFill;

  CPen pen(PS_SOLID, 1, kBorderColor);
  CBrush brush(current ? m_crCurrentFill : m_crNormalFill);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);

  // The outline: bevelled upper corners for the bottom strip, bevelled lower corners for the others.
  std::vector<POINT> outline;
  if (m_nStyle == GUITAB_STYLE_BOTTOM)
    outline = {{R, B}, {R, T + q}, {R - q, T}, {L + q, T}, {L, T + q}, {L, B}, {R, B}};
  else
    outline = {{L, T}, {R, T}, {R, B - q}, {R - q, B}, {L + q, B}, {L, B - q}, {L, T}};

  CRgn area;
  area.CreatePolygonRgn(outline.data(), (int)outline.size(), ALTERNATE);
  CBitmap& picture = current ? m_bmpCurrent : m_bmpNormal;
  if (m_bBitmapBack && picture.GetSafeHandle()) {
    // The light background pictures stretched over the tab, inside its outline.
    BITMAP bm;
    picture.GetBitmap(&bm);
    CDC source;
    source.CreateCompatibleDC(pDC);
    CBitmap* old = source.SelectObject(&picture);
    // Saving and restoring the DC is what removes the clip region again; without it the border and
    // caption would be clipped too.
    pDC->SaveDC();
    pDC->SelectClipRgn(&area);
    pDC->StretchBlt(L, T, r.Width(), r.Height(), &source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    pDC->RestoreDC(-1);
    source.SelectObject(old);
  } else if (!gradient) {
    pDC->FillRgn(&area, &brush);
  } else {
    // Bottom strip: the current tab fades from its fill into the background, the others the other way;
    // the other strips mirror it.
    const COLORREF fill = current ? m_crCurrentFill : m_crNormalFill;
    const bool fillOnTop = (m_nStyle == GUITAB_STYLE_BOTTOM) == current;
    const COLORREF top = fillOnTop ? fill : m_crBack;
    const COLORREF bottom = fillOnTop ? m_crBack : fill;
    pDC->SaveDC();
    pDC->SelectClipRgn(&area);
    TRIVERTEX v[2];
    v[0].x = L;
    v[0].y = T;
    // TRIVERTEX colours have 16 bits per channel, so the 8-bit value moves to the high byte: 0xE4
    // becomes 0xE400.
    v[0].Red = COLOR16(GetRValue(top) << 8);
    v[0].Green = COLOR16(GetGValue(top) << 8);
    v[0].Blue = COLOR16(GetBValue(top) << 8);
    v[0].Alpha = 0;
    v[1].x = r.right;
    v[1].y = B;
    v[1].Red = COLOR16(GetRValue(bottom) << 8);
    v[1].Green = COLOR16(GetGValue(bottom) << 8);
    v[1].Blue = COLOR16(GetBValue(bottom) << 8);
    v[1].Alpha = 0;
    GRADIENT_RECT mesh{0, 1};
    pDC->GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    pDC->RestoreDC(-1);
  }

  // The border; a current tab with a gradient stays open towards its content.
  const bool open = current && gradient;
  if (m_nStyle == GUITAB_STYLE_BOTTOM) {
    pDC->MoveTo(R, B);
    pDC->LineTo(R, T + q);
    pDC->LineTo(R - q, T);
    pDC->LineTo(L + q, T);
    pDC->LineTo(L, T + q);
    if (!open) {
      // The rectangle's bottom row lies outside the tab, so the closing line is drawn one pixel
      // higher.
      pDC->LineTo(L, B - 1);
      pDC->LineTo(R, B - 1);
    } else {
      pDC->LineTo(L, B);
    }
  } else {
    pDC->MoveTo(L, T);
    if (!open)
      pDC->LineTo(R, T);
    else
      pDC->MoveTo(R, T);
    pDC->LineTo(R, B - q);
    pDC->LineTo(R - q, B);
    pDC->LineTo(L + q, B);
    pDC->LineTo(L, B - q);
    pDC->LineTo(L, T);
  }

  const T_TabCaptionLayout caption = LayoutCaption(pDC, nIndex);
  const bool showIcon = caption.showIcon;
  const CRect& iconBox = caption.iconBox;
  const CRect& textBox = caption.textBox;
  const CString& text = caption.text;
  const UINT align = caption.align;
  if (showIcon) {
    const CPoint at(iconBox.left + (iconBox.Width() - m_sizeImage.cx) / 2,
                    iconBox.top + (iconBox.Height() - m_sizeImage.cy) / 2);
    m_imageList.Draw(pDC, item.m_iImage, at, ILD_TRANSPARENT);
  }
  // Keeps the text background from covering the fill drawn above.
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF textColor;
  if (current)
    textColor = m_bBitmapBack ? RGB(0, 0, 120) : m_crCurrentText;
  else
    textColor = m_bBitmapBack ? RGB(0, 0, 0) : m_crNormalText;
  const COLORREF oldColor = pDC->SetTextColor(textColor);
  GuiDrawLayer::DrawAlignedText(pDC, text, textBox, align, !IsVertical());
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// Decides what fits into the tab, measuring with the font selected in the DC. The icon goes first,
// then the caption is shortened. With an icon 16 wide and a caption of 50, an inner width of 70
// shows both, as 68 are needed; 60 shows the whole caption alone, and 40 a cut caption. Vertical
// tabs use the short caption instead of cutting.
CGuiTabWnd::T_TabCaptionLayout CGuiTabWnd::LayoutCaption(CDC* pDC, int nIndex) const
{
  T_TabCaptionLayout out;
  const T_GuiTabItem* item = GetTabItem(nIndex);
  if (!item) return out;
  CRect r = item->m_rect;
  if (nIndex == m_nTabCount - 1) r.right -= 1;
  CRect inner = r;
  inner.DeflateRect(1, 1);
  out.iconBox = inner;
  out.textBox = inner;
  out.text = item->m_strCaption;
  out.align = ETA_HCENTER | ETA_VCENTER;
  // -1 compares as a huge unsigned index, so a tab without an image never shows one.
  const bool hasImage =
    m_imageList.GetSafeHandle() && (unsigned)item->m_iImage < (unsigned)m_imageList.GetImageCount();
  if (IsVertical()) {
    const int h = GuiDrawLayer::MeasureTextHeight(pDC, item->m_strCaption, FALSE);
    if (hasImage && m_sizeImage.cy + 2 + h <= inner.Height()) {
      out.showIcon = true;
      out.iconBox.bottom = inner.top + 2 + m_sizeImage.cy;
      out.textBox.top = out.iconBox.bottom;
      out.align = ETA_HCENTER;
    } else if (inner.Height() < h) {
      out.text = item->m_strShortCaption;
    }
  } else {
    const int w = GuiDrawLayer::MeasureTextWidth(pDC, item->m_strCaption, TRUE);
    if (hasImage && m_sizeImage.cx + 2 + w <= inner.Width()) {
      out.showIcon = true;
      // The text box begins exactly where the icon box ends, so the two never overlap.
      out.iconBox.right = inner.left + 2 + m_sizeImage.cx;
      out.textBox.left = out.iconBox.right;
      out.align = ETA_VCENTER | 0x01;
    } else if (inner.Width() < w) {
      out.text = FitCaption(pDC, inner, item->m_strCaption);
    }
  }
  return out;
}

// Finds the longest beginning of the caption that fits, but keeps at least one character even if
// that is too wide. At 8 pixels per character and a box of 30, the loop stops at four characters,
// 32 wide, and the last one is dropped again, leaving three.
CString CGuiTabWnd::FitCaption(CDC* pDC, const CRect& box, const CString& caption)
{
  CString out = caption.Left(1);
  for (int n = 1; n <= caption.GetLength(); ++n) {
    out = caption.Left(n);
    if (GuiDrawLayer::MeasureTextWidth(pDC, out, TRUE) > box.Width()) break;
  }
  if (out.GetLength() > 1 && GuiDrawLayer::MeasureTextWidth(pDC, out, TRUE) > box.Width())
    out = out.Left(out.GetLength() - 1);
  return out;
}

void CGuiTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonDown(nFlags, point);
  const int tab = TabFromPoint(point);
  BOOL vetoed = FALSE;
  // The callback is asked before anything changes, and tab is -1 for a click beside the tabs. A
  // nonzero answer keeps the selection, but the tip is hidden either way.
  if (m_pCallback) vetoed = m_pCallback->BeforeLeftClickTab(point.x, point.y, tab);
  HideTip();
  if (!vetoed) SetCurtab(tab, FALSE);
}

void CGuiTabWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
  const int tab = TabFromPoint(point);
  BOOL vetoed = FALSE;
  if (m_pCallback) vetoed = m_pCallback->BeforeRightClickTab(tab);
  // Unlike the left button, a veto here also skips the base class handler and the hiding of the
  // tip. OnRightClickTab follows in both cases, after the selection has changed.
  if (!vetoed) {
    CWnd::OnRButtonDown(nFlags, point);
    HideTip();
    SetCurtab(tab, FALSE);
  }
  if (m_pCallback) m_pCallback->OnRightClickTab(point.x, point.y, tab);
}

void CGuiTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
  // Windows can send mouse moves without a change of position; these must not hide the tip or
  // restart the delay. A real move sets the timer again under the same id, so the tip appears only
  // once the mouse rests.
  if (point != m_ptLastMouse) {
    m_ptLastMouse = point;
    HideTip();
    SetTimer(GUITAB_TIP_TIMER, GUITAB_TIP_DELAY);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CGuiTabWnd::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == GUITAB_TIP_TIMER) {
    // The timer repeats by nature, so it is stopped at once to act a single time per rest of the
    // mouse.
    KillTimer(GUITAB_TIP_TIMER);
    CPoint pt;
    // The position is read anew because the pointer may have left the window since the last move;
    // then no tip is shown.
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(pt)) return;
    const T_GuiTabItem* item = GetTabItem(TabFromPoint(pt));
    if (item && !item->m_strTip.IsEmpty() && m_tip.GetSafeHwnd()) {
      // A named local keeps the text alive until ShowTip has returned.
      const CString text = item->m_strTip + L"\n";
      T_TipInfo info;
      info.pt = pt;
      info.pszText = text;
      info.pszTitle = m_strTitle;
      info.iMode = 0;
      m_tip.ShowTip(info);
    } else {
      HideTip();
    }
  }
  CWnd::OnTimer(nIDEvent);
}

void CGuiTabWnd::HideTip()
{
  // The tip window exists only between OnCreate and OnDestroy, so the check lets the other methods
  // call this at any time.
  if (m_tip.GetSafeHwnd()) m_tip.HideTip();
}

BOOL CGuiTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  CWnd::OnNotify(wParam, lParam, pResult);
  // Passes notifications from child windows on to the parent unchanged, so the owner sees them as
  // if they were its own children's.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

void CGuiTabWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
  CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CNewMenu::PreparePopupMenu(this, pPopupMenu, nIndex, bSysMenu);
}

LRESULT CGuiTabWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
  // The cast also fails for a null menu, which then goes to the base class like a plain one.
  if (dynamic_cast<CNewMenu*>(pMenu)) return CNewMenu::FindMnemonicItem(nChar, nFlags, pMenu);
  return CWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CGuiTabWnd::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct)
{
  // The menu code gets the first chance; the base class sees the message only if it was not a menu
  // item handled there.
  if (CNewMenu::MeasureMenuItem(m_hWnd, WM_MEASUREITEM, (WPARAM)nIDCtl, reinterpret_cast<LPARAM>(lpMeasureItemStruct)))
    return;
  CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}
