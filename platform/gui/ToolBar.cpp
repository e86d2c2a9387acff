/*
 * Implements a toolbar that lays out, paints and tracks its own buttons. RegisterToolBarResource
 * stores command lists by id, and LoadToolBar combines such a list with a picture strip into
 * buttons. Relayout then computes the button rectangles that painting, hit testing, tips and the
 * bar's size all read, so it must run after a change that moves buttons. UpdateButtons lets the
 * owner set states through CToolBarCmdUI, and a completed click goes to the owner, or else the
 * parent, as WM_COMMAND. RepositionBars stacks a window's bars along its top and bottom.
 */
#include "platform/gui/ToolBar.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gui/Bitmap.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

struct T_ToolBarResource
{
  // In strip order; a 0 stands for a separator and has no picture in the strip.
  std::vector<UINT> commands;
  // The size of one picture in the strip, not of the button around it.
  int cx = 16;
  int cy = 16;
};

std::mutex g_toolBarResourcesLock;
// The map is built on first use, so a registration made during static initialization finds it
// ready. Callers hold g_toolBarResourcesLock while they use the reference.
std::map<UINT, T_ToolBarResource>& ToolBarResources()
{
  static std::map<UINT, T_ToolBarResource> s_resources;
  return s_resources;
}

void DrawToolBarImage(CDC* pDC, const QImage& image, int x, int y)
{
  CBitmap bitmap;
  // Alpha blending with AC_SRC_ALPHA expects colours already multiplied by their alpha.
  const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!bitmap.CreateFromImage(premultiplied)) return;
  CDC source;
  source.CreateCompatibleDC(nullptr);
  source.SelectObject(&bitmap);
  BLENDFUNCTION over;
  over.AlphaFormat = AC_SRC_ALPHA;
  pDC->AlphaBlend(x, y, image.width(), image.height(), &source, 0, 0, image.width(), image.height(), over);
  // The DC lets go of the bitmap before the bitmap is destroyed at the end of the scope.
  source.DeleteDC();
}

// A picture's disabled look: its grey levels lifted towards white, the alpha kept.
QImage DisabledLook(const QImage& image)
{
  // In this format the colours are not multiplied by alpha, so the new level can be written
  // without scaling it.
  QImage grey = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // Maps 0..255 to 128..255: black becomes 128, a grey of 100 becomes 178, and white stays
      // 255.
      const int level = 128 + qGray(row[x]) / 2;
      row[x] = qRgba(level, level, level, qAlpha(row[x]));
    }
  }
  return grey;
}

}  // namespace

namespace platform {

void RegisterToolBarResource(UINT nID, const std::vector<UINT>& commands, int cx, int cy)
{
  std::lock_guard<std::mutex> lock(g_toolBarResourcesLock);
  // Registering an id again replaces its earlier entry; bars already loaded keep the buttons they
  // have.
  ToolBarResources()[nID] = T_ToolBarResource{commands, cx, cy};
}

}  // namespace platform

// The CCmdUI of one button: what the update function sets goes into the button's state.
class CToolBarCmdUI : public CCmdUI
{
public:
  explicit CToolBarCmdUI(CToolBar* bar) : m_pBar(bar) { m_pOther = bar; }
  void Enable(BOOL bOn) override
  {
    CCmdUI::Enable(bOn);
    // m_nIndex is the button's position, which UpdateButtons fills in before it calls the update
    // function.
    const UINT state = m_pBar->GetButtonState((int)m_nIndex);
    const UINT next = bOn ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED);
    // An update that changes nothing paints nothing (the owners update often).
    if (next != state) m_pBar->SetButtonState((int)m_nIndex, next);
  }
  void SetCheck(int nCheck) override
  {
    CCmdUI::SetCheck(nCheck);
    const UINT state = m_pBar->GetButtonState((int)m_nIndex);
    // Both marks are cleared before one is set, so they exclude each other: 1 sets checked, 2 sets
    // indeterminate, and other values leave the button unmarked. The remaining state bits are
    // kept.
    const UINT next = (state & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE)) |
                      (nCheck == 1 ? TBSTATE_CHECKED : nCheck == 2 ? TBSTATE_INDETERMINATE : 0);
    if (next != state) m_pBar->SetButtonState((int)m_nIndex, next);
  }

private:
  CToolBar* m_pBar;
};

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, CRect rcBorders, UINT nID)
{
  m_rcBorders = rcBorders;
  // A bar of fixed size: its rows decide its size.
  m_dwStyle = ((dwStyle & CBRS_ALL) & ~CBRS_SIZE_DYNAMIC) | CBRS_SIZE_FIXED;
  // The bar starts with an empty rectangle; Relayout gives it its size once there are buttons.
  if (!CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | (dwStyle & WS_VISIBLE), CRect(0, 0, 0, 0),
                      pParentWnd, nID))
    return FALSE;
  // Moves without a button reach OnMouseMove (the owners' tips follow them).
  if (QWidget* w = GetWidget()) w->setMouseTracking(true);
  if (m_dwStyle & CBRS_TOOLTIPS) {
    m_pToolTip = std::make_unique<CToolTipCtrl>();
    // A tip window that cannot be created is dropped and the bar works without tips, which is why
    // later uses test m_pToolTip.
    if (!m_pToolTip->Create(this)) m_pToolTip.reset();
  }
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
  T_ToolBarResource resource;
  {
    // The entry is copied out under the lock, so the lock is not held while the picture is loaded.
    std::lock_guard<std::mutex> lock(g_toolBarResourcesLock);
    auto it = ToolBarResources().find(nIDResource);
    if (it == ToolBarResources().end()) return FALSE;
    resource = it->second;
  }
  const QImage strip = platform::LoadResourceImage(nIDResource, RT_PNG);
  // Both failure returns come before the lists are cleared, so a failed load leaves the present
  // buttons as they were.
  if (strip.isNull()) return FALSE;
  m_aButtons.clear();
  m_aImages.clear();
  m_aDisabledImages.clear();
  // The margins leave room around the picture: 16 by 16 asks for 23 by 22, unless the minimum
  // sizes are larger.
  m_sizeButton = CSize(std::max(KButtonWidth, resource.cx + 7), std::max(KButtonHeight, resource.cy + 6));
  for (UINT command : resource.commands) {
    T_Button button;
    button.nID = command;
    if (command == 0) {
      button.nStyle = TBBS_SEPARATOR;
    } else {
      // Pictures are numbered without the separators. For the commands 5, 0, 7 the buttons get
      // picture 0, none and picture 1, and with cx = 16 the last is cut from x = 16.
      button.iImage = (int)m_aImages.size();
      m_aImages.push_back(
          std::make_shared<QImage>(strip.copy(button.iImage * resource.cx, 0, resource.cx, resource.cy)));
      // The grey version is made once here and shares its index with the normal one, so painting
      // just picks between two lists.
      m_aDisabledImages.push_back(std::make_shared<QImage>(DisabledLook(*m_aImages.back())));
    }
    m_aButtons.push_back(button);
  }
  Relayout();
  return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const
{
  // An index out of range gives 0, the same as a loaded separator.
  return nIndex >= 0 && nIndex < GetCount() ? m_aButtons[(size_t)nIndex].nID : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
  for (int i = 0; i < GetCount(); i++)
    if (m_aButtons[(size_t)i].nID == nIDFind) return i;
  return -1;
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = 0;
    nStyle = 0;
    iImage = -1;
    return;
  }
  const T_Button& b = m_aButtons[(size_t)nIndex];
  nID = b.nID;
  // Style and state share one number, style in the low 16 bits and state in the high ones: style 1
  // with state 4 gives 0x00040001.
  nStyle = (b.nStyle & 0xFFFF) | (b.nState << 16);
  iImage = b.iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
  if (nIndex < 0 || nIndex >= GetCount()) return;
  T_Button& b = m_aButtons[(size_t)nIndex];
  b.nID = nID;
  b.nStyle = nStyle & 0xFFFF;
  // A high half of 0 means that no state was given and keeps the present one; SetButtonState can
  // set a state of 0.
  if (nStyle >> 16) b.nState = nStyle >> 16;
  b.iImage = iImage;
  Relayout();
}

UINT CToolBar::GetButtonState(int nIndex) const
{
  return nIndex >= 0 && nIndex < GetCount() ? m_aButtons[(size_t)nIndex].nState : 0;
}

void CToolBar::SetButtonState(int nIndex, UINT nState)
{
  if (nIndex < 0 || nIndex >= GetCount()) return;
  // XOR leaves the bits that differ, so this is true just when the wrap bit flips. That moves the
  // buttons after it and needs a new layout.
  const bool wrapChanged = ((m_aButtons[(size_t)nIndex].nState ^ nState) & TBSTATE_WRAP) != 0;
  m_aButtons[(size_t)nIndex].nState = nState;
  if (wrapChanged)
    Relayout();
  else if (GetSafeHwnd())
    Invalidate();
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
  *lpRect = nIndex >= 0 && nIndex < GetCount() ? m_aButtons[(size_t)nIndex].rc : CRect();
}

int CToolBar::HitTest(CPoint point) const
{
  for (int i = 0; i < GetCount(); i++) {
    const T_Button& b = m_aButtons[(size_t)i];
    // Hidden buttons and separators cannot be hit, so the mouse handlers get either a real
    // button's index or -1.
    if (!(b.nState & TBSTATE_HIDDEN) && !(b.nStyle & TBBS_SEPARATOR) && b.rc.PtInRect(point)) return i;
  }
  return -1;
}

void CToolBar::UpdateButtons(const std::function<BOOL(CCmdUI*)>& update, BOOL bDisableIfNoHndler)
{
  for (int i = 0; i < GetCount(); i++) {
    if (m_aButtons[(size_t)i].nStyle & TBBS_SEPARATOR) continue;
    CToolBarCmdUI ui(this);
    ui.m_nID = m_aButtons[(size_t)i].nID;
    ui.m_nIndex = (UINT)i;
    ui.m_nIndexMax = (UINT)GetCount();
    // The update function starts from the button's present enabled state.
    ui.m_bEnabled = (m_aButtons[(size_t)i].nState & TBSTATE_ENABLED) ? TRUE : FALSE;
    // A command that no function handled, or an update with no function at all, disables the
    // button if the caller asked for that.
    if (!(update && update(&ui)) && bDisableIfNoHndler) ui.Enable(FALSE);
  }
}

void CToolBar::Relayout()
{
  const int left = m_rcBorders.left + ((m_dwStyle & CBRS_GRIPPER) ? KGripperWidth : 0);
  int x = left, y = m_rcBorders.top;
  for (T_Button& b : m_aButtons) {
    if (b.nState & TBSTATE_HIDDEN) {
      // An empty rectangle marks the button as absent: painting and tips skip it, and it adds
      // nothing to the bar's size.
      b.rc = CRect();
      continue;
    }
    const int width = (b.nStyle & TBBS_SEPARATOR) ? KSeparatorWidth : (int)m_sizeButton.cx;
    b.rc = CRect(x, y, x + width, y + m_sizeButton.cy);
    x += width;
    // The wrap bit marks the last button of a row. With buttons 23 by 22, no borders or gripper
    // and the bit on the second, they start at (0, 0), (23, 0) and (0, 22).
    if (b.nState & TBSTATE_WRAP) {
      x = left;
      y += m_sizeButton.cy;
    }
  }
  if (GetSafeHwnd()) {
    CRect rc;
    GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, while MoveWindow takes the parent's for a child
    // window. The bar keeps its corner and changes only its size.
    if (GetParent()) GetParent()->ScreenToClient(&rc);
    const CSize size = CalcFixedLayout(FALSE, TRUE);
    MoveWindow(rc.left, rc.top, size.cx, size.cy);
    Invalidate();
  }
  // Comes last because the tips take over the rectangles computed above.
  RegisterTips();
}

void CToolBar::RegisterTips()
{
  if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
  // The ids come from the recorded list, because m_aButtons may already hold other commands than
  // those the tips were made for.
  for (UINT id : m_aTipIds) m_pToolTip->DelTool(this, id);
  m_aTipIds.clear();
  for (const T_Button& b : m_aButtons)
    if (!(b.nStyle & TBBS_SEPARATOR) && !b.rc.IsRectEmpty() && b.nID != 0) {
      m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &b.rc, b.nID);
      m_aTipIds.push_back(b.nID);
    }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
        message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_MOUSELEAVE) {
      MSG msg{m_hWnd, message, wParam, lParam};
      // The tip window sees the mouse message first; the message then still goes on to the bar's
      // own handling below.
      m_pToolTip->RelayEvent(&msg);
    } else if (message == WM_NOTIFY && lParam) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->hwndFrom == m_pToolTip->m_hWnd && (hdr->code == TTN_NEEDTEXTW || hdr->code == TTN_NEEDTEXTA)) {
        CWnd* target = GetOwner() ? GetOwner() : GetParent();
        // The owner supplies the tip's text by filling in the notification, so its answer is
        // returned directly.
        return target ? target->SendMessage(WM_NOTIFY, wParam, lParam) : 0;
      }
    }
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

CSize CToolBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
  // The size comes from the rectangles that Relayout stored, which already contain the left and
  // top borders; just the right and bottom ones are added. Without buttons only those borders
  // remain.
  int right = 0, bottom = 0;
  for (const T_Button& b : m_aButtons) {
    right = std::max(right, (int)b.rc.right);
    bottom = std::max(bottom, (int)b.rc.bottom);
  }
  return CSize(right + m_rcBorders.right, bottom + m_rcBorders.bottom);
}

void CToolBar::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  if (m_dwStyle & CBRS_GRIPPER) {
    // The grip: two raised lines down the strip before the buttons.
    const int top = m_rcBorders.top + 2, bottom = client.bottom - m_rcBorders.bottom - 2;
    for (int x : {m_rcBorders.left + 2, m_rcBorders.left + 5}) pDC->Draw3dRect(x, top, 3, bottom - top, light, dark);
  }
  for (int i = 0; i < GetCount(); i++) {
    const T_Button& b = m_aButtons[(size_t)i];
    if (b.rc.IsRectEmpty()) continue;
    if (b.nStyle & TBBS_SEPARATOR) {
      // An etched line down the middle of the gap.
      const int x = b.rc.left + b.rc.Width() / 2 - 1;
      pDC->Draw3dRect(x, b.rc.top + 2, 2, b.rc.Height() - 4, dark, light);
      continue;
    }
    const bool pushed = (b.nState & (TBSTATE_INDETERMINATE | TBSTATE_CHECKED)) != 0 || i == m_iPressed;
    if (pushed) {
      // The marked button: sunken, on a lighter face.
      CRect face = b.rc;
      face.DeflateRect(1, 1);
      pDC->FillSolidRect(&face, RGB(0xF4, 0xF4, 0xF4));
      pDC->Draw3dRect(&b.rc, dark, light);
    }
    // SetButtonInfo accepts any picture index, so it is checked here; a button without a valid one
    // shows no picture.
    if (b.iImage >= 0 && b.iImage < (int)m_aImages.size()) {
      // A disabled button shows its picture greyed.
      const bool enabled = (b.nState & TBSTATE_ENABLED) != 0;
      const QImage& image = enabled ? *m_aImages[(size_t)b.iImage] : *m_aDisabledImages[(size_t)b.iImage];
      // A pushed button's picture moves one pixel right and down, following the sunken edge.
      const int ox = pushed ? 1 : 0;
      DrawToolBarImage(pDC, image, b.rc.left + (b.rc.Width() - image.width()) / 2 + ox,
                       b.rc.top + (b.rc.Height() - image.height()) / 2 + ox);
    }
  }
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
  const int i = HitTest(point);
  // Disabled and indeterminate buttons take no press; it goes to the base class instead.
  if (i >= 0 && (m_aButtons[(size_t)i].nState & TBSTATE_ENABLED) &&
      !(m_aButtons[(size_t)i].nState & TBSTATE_INDETERMINATE)) {
    m_iPressed = i;
    // With the capture, the release arrives in OnLButtonUp even when the pointer has left the bar.
    SetCapture();
    Invalidate();
    return;
  }
  CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
  const int pressed = m_iPressed;
  if (pressed < 0) {
    CControlBar::OnLButtonUp(nFlags, point);
    return;
  }
  m_iPressed = -1;
  ReleaseCapture();
  Invalidate();
  // Releasing away from the pressed button cancels the click, and no command is sent.
  if (HitTest(point) != pressed) return;
  const UINT id = m_aButtons[(size_t)pressed].nID;
  CWnd* target = GetOwner() ? GetOwner() : GetParent();
  // The id and the handle are read before the call and no member is used after it, since the
  // command may reload the bar.
  if (target) target->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)m_hWnd);
}

void RepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast)
{
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  CRect client;
  pWnd->GetClientRect(&client);
  int top = client.top, bottom = client.bottom;
  // The order of the ids decides the stacking: lower ids lie nearer the window's edge. In a client
  // area 300 high, top bars of 28 and 30 go to y = 0 and 28, and a bottom bar of 20 goes to y =
  // 280.
  for (UINT id = nIDFirst; id <= nIDLast; id++) {
    CWnd* child = pWnd->GetDlgItem((int)id);
    auto* bar = dynamic_cast<CControlBar*>(child);
    // Ids in the range without a child, or whose child is not a control bar, are passed over.
    if (!bar) continue;
    const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    // A bar fills the window's width, but one that needs more keeps its own width.
    const int width = std::max((int)size.cx, (int)client.Width());
    if (bar->GetBarStyle() & CBRS_ALIGN_BOTTOM) {
      bottom -= size.cy;
      bar->MoveWindow(client.left, bottom, width, size.cy);
    } else {
      bar->MoveWindow(client.left, top, width, size.cy);
      top += size.cy;
    }
  }
}
