#include "controls/toolbar/TBWndBase.h"

#include <algorithm>

#include "controls/custom/WindowlessButtonRules.h"
#include "controls/toolbar/DlgTBWndColor.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "platform/gui/DC.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/TrackMouseEvent.h"
#include "platform/gui/WinApp.h"

// Buttons and pointers ---------------------------------------------------------------------------

CTBWndButton* CTBWndBase::FindButton(CTBWndButton* pButton)
{
  if (!pButton) return nullptr;
  return WithButtons([pButton](const CTBButtonArray& arr) -> CTBWndButton* {
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
      if (arr[i] == pButton) return pButton;
    return nullptr;
  });
}

CTBWndButton* CTBWndBase::GetHoverButton()
{
  if (m_pHoverButton && !FindButton(m_pHoverButton)) m_pHoverButton = nullptr;
  return m_pHoverButton;
}

CTBWndButton* CTBWndBase::GetCaptureButton()
{
  if (m_pCaptureButton && !FindButton(m_pCaptureButton)) {
    m_pCaptureButton = nullptr;
    if (m_hWnd && GetCapture() == this) ::ReleaseCapture();
  }
  return m_pCaptureButton;
}

void CTBWndBase::CaptureButton(CTBWndButton* pButton)
{
  if (!FindButton(pButton)) return;
  m_pCaptureButton = pButton;
  if (m_hWnd) SetCapture();
}

void CTBWndBase::ReleaseButtonCapture(CTBWndButton* pButton)
{
  if (!FindButton(pButton)) return;
  if (m_pCaptureButton != pButton && m_pCaptureButton) return;
  // Cleared first: the release sends WM_CAPTURECHANGED back here at once.
  m_pCaptureButton = nullptr;
  if (m_hWnd && GetCapture() == this) ::ReleaseCapture();
}

void CTBWndBase::GetGroupButtons(int nGroupId, CTBButtonArray& arr)
{
  arr.RemoveAll();
  CTBButtonArray all;
  GetButtons(all);
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (GetButtonGroup(all[i]) == nGroupId) arr.Add(all[i]);
}

void CTBWndBase::OnButtonCreated(CTBWndButton* pButton)
{
  if (!pButton) return;
  RegisterButtonColors(pButton);
  LoadButtonColors(pButton, FALSE);
}

void CTBWndBase::OnButtonDestroyed(CTBWndButton* pButton)
{
  if (!pButton) return;
  if (m_pHoverButton == pButton) m_pHoverButton = nullptr;
  if (m_pCaptureButton == pButton) {
    m_pCaptureButton = nullptr;
    if (m_hWnd && GetCapture() == this) ::ReleaseCapture();
  }
}

CTBWndButton* CTBWndBase::HitEnabledButton(CPoint point)
{
  return WithButtons([point](const CTBButtonArray& arr) { return buttonrules::FirstEnabledAt<CTBWndButton>(arr, point); });
}

// Colours ----------------------------------------------------------------------------------------

void CTBWndBase::GetBackgroundColors(COLORREF& edge, COLORREF& centre) const
{
  edge = RGB(255, 255, 255);
  centre = RGB(200, 200, 200);
  GetBarColor(0, 0, edge);
  GetBarColor(0, 1, centre);
}

BOOL CTBWndBase::GetBarColor(int nPart, int nIndex, COLORREF& clr) const
{
  auto it = m_mapBarColor.find(MakeBarColorKey(nPart, nIndex));
  if (it == m_mapBarColor.end() && nIndex != 0) it = m_mapBarColor.find(MakeBarColorKey(nPart, 0));
  if (it == m_mapBarColor.end()) return FALSE;
  clr = it->second.clrColor;
  return TRUE;
}

void CTBWndBase::SetBarColor(int nPart, int nIndex, COLORREF clr, const CString& strDesc, BOOL bRedraw)
{
  const int key = MakeBarColorKey(nPart, nIndex);
  auto it = m_mapBarColor.find(key);
  if (it != m_mapBarColor.end()) {
    if (it->second.clrColor == clr) return;
    it->second.clrColor = clr;
    if (bRedraw && m_hWnd) Invalidate(TRUE);
    return;
  }
  CString desc = strDesc;
  if (desc.IsEmpty()) desc.Format(L"颜色%x", key);
  m_mapBarColor[key] = T_TBColorItem{nullptr, desc, clr};
}

int CTBWndBase::MakeColorSetKey(int nLevel, int nId)
{
  const unsigned key = (static_cast<unsigned>(GetColorSetId() & 0xF) << 28) |
                       (static_cast<unsigned>(nLevel & 0xF) << 24) | (static_cast<unsigned>(nId) & 0xFFFFFF);
  return static_cast<int>(key);
}

void CTBWndBase::RegisterDefaultColors(int nLevel, int nId, const CTBColorMap* pMap)
{
  if (pMap) g_TBWndColorSetting.RegisterDefault(MakeColorSetKey(nLevel, nId), *pMap);
}

void CTBWndBase::SetUserColors(int nLevel, int nId, const CTBColorMap* pMap)
{
  SetUserColors(MakeColorSetKey(nLevel, nId), pMap);
}

void CTBWndBase::SetUserColors(int nKey, const CTBColorMap* pMap)
{
  if (pMap) g_TBWndColorSetting.SetUser(nKey, *pMap);
}

BOOL CTBWndBase::GetStoredColors(int nLevel, int nId, CTBColorMap* pMap, BOOL bUseDefault)
{
  return GetStoredColors(MakeColorSetKey(nLevel, nId), pMap, bUseDefault);
}

BOOL CTBWndBase::GetStoredColors(int nKey, CTBColorMap* pMap, BOOL bUseDefault)
{
  return pMap ? g_TBWndColorSetting.Get(nKey, *pMap, bUseDefault) : FALSE;
}

void CTBWndBase::RegisterButtonColors(CTBWndButton* pButton)
{
  if (pButton) RegisterDefaultColors(ETBCL_Button, pButton->GetID(), pButton->GetColorMapPtr());
}

BOOL CTBWndBase::LoadButtonColors(CTBWndButton* pButton, BOOL bUseDefault)
{
  if (!pButton) return FALSE;
  CTBColorMap* map = pButton->GetColorMapPtr();
  if (GetStoredColors(ETBCL_Button, pButton->GetID() & 0xFFFF, map, bUseDefault)) return TRUE;
  if (GetStoredColors(ETBCL_Group, GetButtonGroup(pButton), map, FALSE)) return TRUE;
  return GetStoredColors(ETBCL_AllButtons, 0, map, FALSE);
}

void CTBWndBase::SaveButtonColors(CTBWndButton* pButton)
{
  if (pButton) SetUserColors(ETBCL_Button, pButton->GetID() & 0xFFFF, pButton->GetColorMapPtr());
}

CTBColorMap CTBWndBase::UnionColorMap(CTBButtonArray& arr)
{
  CTBColorMap map;
  for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    if (arr[i])
      for (const auto& [key, item] : *arr[i]->GetColorMapPtr()) map.emplace(key, item);
  return map;
}

BOOL CTBWndBase::RunColorDialog(CTBColorMap& map, const CString& strTitle)
{
  if (map.empty()) return FALSE;
  CDlgTBWndColor dlg(this);
  return dlg.EditColors(map, &map, strTitle.IsEmpty() ? nullptr : strTitle.GetString()) == IDOK;
}

int CTBWndBase::EditAllButtonsColor()
{
  CTBButtonArray arr;
  GetButtons(arr);
  if (arr.IsEmpty()) return 0;
  CTBColorMap map = UnionColorMap(arr);
  if (!RunColorDialog(map, L"所有按钮")) return 0;
  SetUserColors(ETBCL_AllButtons, 0, &map);
  CArray<int, int> groups;
  GetGroupIds(groups);
  for (INT_PTR i = 0; i < groups.GetSize(); ++i) g_TBWndColorSetting.RemoveUser(MakeColorSetKey(ETBCL_Group, groups[i]));
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
    arr[i]->ApplyColors(map, TRUE);
    g_TBWndColorSetting.RemoveUser(MakeColorSetKey(ETBCL_Button, arr[i]->GetID() & 0xFFFF));
  }
  return 0;
}

int CTBWndBase::EditGroupColor(CTBButtonArray& arr, int nGroupId, const CString& strTitle)
{
  if (arr.IsEmpty()) return 0;
  CTBColorMap map = UnionColorMap(arr);
  if (!RunColorDialog(map, strTitle.IsEmpty() ? GetGroupName(nGroupId) : strTitle)) return 0;
  SetUserColors(ETBCL_Group, nGroupId, &map);
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
    if (!FindButton(arr[i])) continue;
    arr[i]->ApplyColors(map, TRUE);
    g_TBWndColorSetting.RemoveUser(MakeColorSetKey(ETBCL_Button, arr[i]->GetID() & 0xFFFF));
  }
  return 0;
}

int CTBWndBase::EditGroupColor(int nGroupId, const CString& strTitle)
{
  CTBButtonArray arr;
  GetGroupButtons(nGroupId, arr);
  return EditGroupColor(arr, nGroupId, strTitle);
}

BOOL CTBWndBase::EditButtonColor(CTBWndButton* pButton)
{
  if (!FindButton(pButton)) return FALSE;
  CTBColorMap map = pButton->GetColorMap();
  if (!RunColorDialog(map, pButton->GetCaption())) return FALSE;
  pButton->ApplyColors(map, TRUE);
  return TRUE;
}

// Window -----------------------------------------------------------------------------------------

int CTBWndBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CWnd::OnCreate(lpCreateStruct);
  EnableToolTips(TRUE);
  return result;
}

void CTBWndBase::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout(FALSE);
}

void CTBWndBase::OnPaint(CDC* pDC)
{
  if (pDC) OnDraw(pDC);
}

void CTBWndBase::OnDraw(CDC* pDC)
{
  WithButtons([pDC](const CTBButtonArray& arr) {
    for (INT_PTR i = arr.GetSize() - 1; i >= 0; --i)
      if (arr[i] && arr[i]->GetRect().Width() > 0) arr[i]->Draw(pDC);
  });
}

void CTBWndBase::OnMouseMove(UINT nFlags, CPoint point)
{
  CWnd::OnMouseMove(nFlags, point);
  if (CTBWndButton* captured = GetCaptureButton()) {
    captured->OnMouseMove(nFlags, point);
    return;
  }
  CTBWndButton* hit = HitEnabledButton(point);
  if (hit) hit->OnMouseMove(nFlags, point);
  GetHoverButton();  // forgets a hover button the bar no longer lists
  buttonrules::TrackHover(m_hWnd, hit, m_pHoverButton, nFlags,
                          [](CTBWndButton* b, UINT flags, CPoint pt) { b->OnMouseMove(flags, pt); });
}

void CTBWndBase::OnLButtonDown(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonDown(nFlags, point);
  if (CTBWndButton* captured = GetCaptureButton())
    captured->OnLButtonDown(nFlags, point);
  else if (CTBWndButton* hit = HitEnabledButton(point))
    hit->OnLButtonDown(nFlags, point);
}

void CTBWndBase::RouteLButtonUp(UINT nFlags, CPoint point)
{
  if (CTBWndButton* captured = GetCaptureButton())
    captured->OnLButtonUp(nFlags, point);
  else if (CTBWndButton* hit = HitEnabledButton(point))
    hit->OnLButtonUp(nFlags, point);
}

void CTBWndBase::OnLButtonUp(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonUp(nFlags, point);
  RouteLButtonUp(nFlags, point);
}

void CTBWndBase::OnRButtonUp(UINT nFlags, CPoint point)
{
  CWnd::OnRButtonUp(nFlags, point);
  if (CTBWndButton* hit = HitEnabledButton(point))
    hit->OnRButtonUp(nFlags, point);
  else if (g_TBWndColorSetting.IsUserConfigEnabled())
    OnColorMenu();
}

void CTBWndBase::OnCaptureChanged(CWnd* pWnd)
{
  // Taken away (or given up): the captured button is released and returns to its normal look.
  RouteLButtonUp(0, CPoint(-1, -1));
  if (CTBWndButton* captured = GetCaptureButton()) ReleaseButtonCapture(captured);
  CWnd::OnCaptureChanged(pWnd);
}

LRESULT CTBWndBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_MOUSELEAVE) {
    if (CTBWndButton* hover = GetHoverButton())
      if (hover->IsEnabled()) hover->OnMouseMove(0, CPoint(-1, -1));
    m_pHoverButton = nullptr;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  if (message == WM_IDLEUPDATECMDUI) {
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner ? dynamic_cast<CFrameWnd*>(owner) : nullptr;
    if (!target) target = GetParentFrame();
    if (target) OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

INT_PTR CTBWndBase::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
  const INT_PTR base = CWnd::OnToolHitTest(point, pTI);
  if (base != -1 || !pTI) return base;
  return const_cast<CTBWndBase*>(this)->WithButtons([&](const CTBButtonArray& arr) {
    return buttonrules::HitButtonTool(arr, point, m_hWnd, pTI, [](CTBWndButton* b) { return b->GetTip(); });
  });
}

BOOL CTBWndBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const BOOL tip = WithButtons([lParam](const CTBButtonArray& arr) {
    return buttonrules::AnswerButtonTip(arr, reinterpret_cast<NMHDR*>(lParam), [](CTBWndButton* b) { return b->GetTip(); });
  });
  if (tip) {
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}
