/*
 * Shows a self-owned popup that turns mouse and key input into one final message to its parent.
 * The mouse handlers rely on HitTest, which uses the same rectangles as OnPaint, so drawing and
 * clicking agree. Mouse moves update m_iHot and preview cells; a click, a key or deactivation
 * leads to EndSelection. That call destroys the window, and PostNcDestroy then deletes the object,
 * so no member may be touched after it.
 */
#include "controls/ColourPopup.h"

#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Eight columns of five rows: greys, then reds to magentas in darker and lighter shades.
const COLORREF kColours[] = {
    RGB(0, 0, 0),       RGB(128, 64, 0),    RGB(0, 64, 64),    RGB(0, 0, 128),    RGB(0, 0, 64),
    RGB(64, 0, 64),     RGB(64, 64, 64),    RGB(128, 128, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(128, 128, 0),  RGB(0, 128, 0),    RGB(0, 128, 128),
    RGB(0, 0, 255),     RGB(128, 0, 128),   RGB(160, 160, 160),
    RGB(255, 0, 0),     RGB(255, 192, 0),   RGB(192, 255, 0),  RGB(0, 255, 0),    RGB(0, 255, 255),
    RGB(0, 128, 255),   RGB(255, 0, 255),   RGB(192, 192, 192),
    RGB(255, 128, 128), RGB(255, 224, 128), RGB(255, 255, 0),  RGB(128, 255, 128), RGB(128, 255, 255),
    RGB(128, 192, 255), RGB(255, 128, 255), RGB(224, 224, 224),
    RGB(255, 192, 192), RGB(255, 240, 192), RGB(255, 255, 192), RGB(192, 255, 192), RGB(192, 255, 255),
    RGB(192, 224, 255), RGB(255, 192, 255), RGB(255, 255, 255),
};
constexpr int kCount = (int)(sizeof(kColours) / sizeof(kColours[0]));
// Whole rows only: 40 colours in 8 columns make 5. A count that is no multiple of KColumns would
// leave the last cells without room in the layout.
constexpr int kRows = kCount / CColourPopup::KColumns;

}  // namespace

int CColourPopup::GetColourCount() { return kCount; }

// An index out of range gives 0, the same value as the black cell 0.
COLORREF CColourPopup::GetColour(int index) { return index >= 0 && index < kCount ? kColours[index] : 0; }

CColourPopup::CColourPopup(CPoint pt, COLORREF crColour, CWnd* pParentWnd, const CString& StrDefaultText,
                           const CString& StrCustomText)
    : m_pParent(pParentWnd), m_crInitial(crColour), m_StrDefaultText(StrDefaultText), m_StrCustomText(StrCustomText)
{
  // With the present constants the popup is 152 wide and 150 high. The height has four margins:
  // above, below and on both sides of the grid.
  const int width = 2 * KMargin + KColumns * KCellSize;
  const int height = 4 * KMargin + 2 * KButtonHeight + kRows * KCellSize;
  CreateEx(0, nullptr, L"ColourPopup", WS_POPUP | WS_BORDER, CRect(pt.x, pt.y, pt.x + width, pt.y + height),
           pParentWnd, 0);
  ShowWindow(SW_SHOWNA);
  // Capture brings in mouse events from outside the popup too; without it an outside click could
  // not cancel.
  SetCapture();
}

CRect CColourPopup::GetDefaultButtonRect() const
{
  return CRect(KMargin, KMargin, KMargin + KColumns * KCellSize, KMargin + KButtonHeight);
}

CRect CColourPopup::GetCellRect(int index) const
{
  // Must match the grid's place in the constructor's height sum. The grid starts at y 30, so cell
  // 10, in column 2 of row 1, has its corner at (40, 48).
  const int top = 2 * KMargin + KButtonHeight;
  const int x = KMargin + (index % KColumns) * KCellSize;
  const int y = top + (index / KColumns) * KCellSize;
  return CRect(x, y, x + KCellSize, y + KCellSize);
}

CRect CColourPopup::GetCustomButtonRect() const
{
  const int top = 3 * KMargin + KButtonHeight + kRows * KCellSize;
  return CRect(KMargin, top, KMargin + KColumns * KCellSize, top + KButtonHeight);
}

int CColourPopup::HitTest(CPoint point) const
{
  if (GetDefaultButtonRect().PtInRect(point)) return -1;
  if (GetCustomButtonRect().PtInRect(point)) return -2;
  for (int i = 0; i < kCount; ++i)
    if (GetCellRect(i).PtInRect(point)) return i;
  return -3;
}

void CColourPopup::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  // The loop uses HitTest's codes for the two buttons, so they compare directly with m_iHot.
  for (int button : {-1, -2})
  {
    CRect r = button == -1 ? GetDefaultButtonRect() : GetCustomButtonRect();
    pDC->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if (m_iHot == button) pDC->FillSolidRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, GetSysColor(COLOR_HIGHLIGHT));
    const CString& text = button == -1 ? m_StrDefaultText : m_StrCustomText;
    pDC->DrawText(text, text.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  for (int i = 0; i < kCount; ++i)
  {
    CRect r = GetCellRect(i);
    // Cell colours have a zero top byte, so an initial colour of KColourPopupDefault marks no
    // cell.
    const bool current = kColours[i] == m_crInitial;
    if (m_iHot == i || current)
      pDC->Draw3dRect(&r, m_iHot == i ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0));
    // Leaves a ring of 3 pixels around the swatch, where the hot or current frame stays visible.
    r.DeflateRect(3, 3);
    pDC->FillSolidRect(&r, kColours[i]);
    pDC->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
  }
}

void CColourPopup::OnMouseMove(UINT, CPoint point)
{
  const int hot = HitTest(point);
  // Moving within one cell neither repaints nor sends the parent the same preview again.
  if (hot == m_iHot) return;
  m_iHot = hot;
  Invalidate();
  if (hot >= 0 && m_pParent && m_pParent->GetSafeHwnd())
    m_pParent->SendMessage(UM_ColourPopup_SelChange, (WPARAM)kColours[hot], 0);
}

void CColourPopup::OnLButtonUp(UINT, CPoint point)
{
  const int hit = HitTest(point);
  CRect client;
  GetClientRect(&client);
  if (hit >= 0)
    EndSelection(UM_ColourPopup_SelEndOk, kColours[hit]);
  else if (hit == -1)
    EndSelection(UM_ColourPopup_SelEndOk, KColourPopupDefault);
  else if (hit == -2)
  {
    // The colour dialog needs the mouse, which this popup would otherwise keep to itself.
    ReleaseCapture();
    CColorDialog dialog(m_crInitial, 0, m_pParent);
    if (dialog.DoModal() == IDOK)
      EndSelection(UM_ColourPopup_SelEndOk, dialog.GetColor());
    else
      EndSelection(UM_ColourPopup_SelEndCancel, m_crInitial);
  }
  else if (!client.PtInRect(point))
    EndSelection(UM_ColourPopup_SelEndCancel, m_crInitial);
}

void CColourPopup::OnKeyDown(UINT nChar, UINT, UINT)
{
  if (nChar == VK_ESCAPE) EndSelection(UM_ColourPopup_SelEndCancel, m_crInitial);
  // After Esc the object may be gone, but the test of nChar, a parameter, fails first and m_iHot
  // is not read. Enter over a button or nothing is ignored, as m_iHot is negative there.
  if (nChar == VK_RETURN && m_iHot >= 0) EndSelection(UM_ColourPopup_SelEndOk, kColours[m_iHot]);
}

void CColourPopup::OnActivateApp(BOOL bActive, DWORD)
{
  if (!bActive) EndSelection(UM_ColourPopup_SelEndCancel, m_crInitial);
}

void CColourPopup::EndSelection(UINT message, COLORREF colour)
{
  if (m_bEnded) return;
  // Set before the calls below, which can lead back here through other handlers; a nested call
  // then returns at once and the parent gets one final message.
  m_bEnded = true;
  ReleaseCapture();
  // SendMessage returns only when the parent has handled the colour, so the popup still exists
  // during that handler.
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->SendMessage(message, (WPARAM)colour, 0);
  DestroyWindow();
}

// Requires an object made with new; one on the stack or held as a member would be deleted wrongly.
void CColourPopup::PostNcDestroy() { delete this; }
