#include "controls/toolbar/TBIoviewTBar.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/toolbar/TBMenuButton.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "platform/gui/DC.h"
#include "platform/gui/WinApp.h"

namespace {

struct T_ViewButton
{
  int id;
  const wchar_t* captionKey;  // null: the caption is fixed
  const wchar_t* caption;
  const wchar_t* tipKey;
  const wchar_t* tip;
  int viewCommand;
};

const T_ViewButton kButtons[] = {
    {257, L"TBWnd2_383_0", L"个", L"TBWnd2_383_1", L"个股报价", 33374},
    {258, L"TBWnd2_390_0", L"券", L"TBWnd2_390_1", L"券商进出", 33376},
    {259, L"TBWnd2_397_0", L"基", L"TBWnd2_397_1", L"基本数据", 33384},
    {260, L"TBWnd2_404_0", L"报", L"TBWnd2_404_1", L"商品报价", 33357},
    {261, nullptr, L"K", L"TBWnd2_411_1", L"K 线图", 33351},
    {262, L"TBWnd2_418_0", L"闪", L"TBWnd2_418_1", L"闪电图", 33352},
    {263, L"TBWnd2_425_0", L"价", L"TBWnd2_425_1", L"分时查价图", 33354},
    {264, L"TBWnd2_432_0", L"量", L"TBWnd2_432_1", L"量价图", 33367},
    {265, L"TBWnd2_439_0", L"新", L"TBWnd2_439_1", L"新闻", 33355},
};

}  // namespace

CTBIoviewTBar::CTBIoviewTBar(CWnd* pNotifyWnd, int nBarId) : CTBWnd2(pNotifyWnd, nBarId) {}

CTBIoviewTBar::~CTBIoviewTBar() { CUiNotifyCenter::Instance()->RemoveListener(this); }

int CTBIoviewTBar::ButtonToViewCommand(int nButtonId)
{
  for (const T_ViewButton& b : kButtons)
    if (b.id == nButtonId) return b.viewCommand;
  return 0;
}

void CTBIoviewTBar::InitButtons()
{
  int width = 4;
  for (const T_ViewButton& b : kButtons) {
    const CString caption = b.captionKey ? GetLanguageText(b.captionKey, b.caption) : CString(b.caption);
    auto* button = new CTBIoViewButton(this, m_pNotifyWnd, (WORD)b.id, caption, GetLanguageText(b.tipKey, b.tip));
    button->SetStyle(ETBT_Check);
    m_arrButtons.Add(button);
    width += 24 + 5;
  }
  g_TBarStautsIoView.m_size = CSize(width, 0);
  CUiNotifyCenter::Instance()->AddListener(this);
  RecalcLayout(FALSE);
}

IIoViewMainFrame* CTBIoviewTBar::ViewFrame() const
{
  if (m_pViewFrame) return m_pViewFrame;
  return dynamic_cast<IIoViewMainFrame*>(AfxGetMainWnd());
}

LRESULT CTBIoviewTBar::OnButtonClick(NMHDR* pHeader)
{
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !notify->pButton) return 0;
  CTBWndButton* button = FindButtonById(notify->wButtonID);
  if (!button || !button->IsEnabled()) return 0;
  const int command = ButtonToViewCommand(notify->wButtonID);
  IIoViewMainFrame* frame = ViewFrame();
  if (command == 0 || !frame) return 0;
  frame->CreateIoView(command, TRUE, nullptr);
  return 1;
}

void CTBIoviewTBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  if (!pTarget || GetCaptureButton()) return;
  IIoViewMainFrame* frame = ViewFrame();
  if (!frame) return;
  int checked = -1;
  if (CIoViewBase* view = frame->GetActiveIoView())
    if (T_IoViewObject* record = CIoViewManager::GetIoViewObject(view)) checked = GetViewButtonId((UINT)record->m_iCmdId);
  for (int id = kFirstButton; id <= kLastButton; ++id)
    if (CTBWndButton* button = FindButtonById(id)) button->SetCheck(id == checked);
}

bool CTBIoviewTBar::OnLanguageChanged()
{
  for (const T_ViewButton& b : kButtons)
    if (CTBWndButton* button = FindButtonById(b.id)) button->SetTip(GetLanguageText(b.tipKey, b.tip));
  return true;
}

int CTBIoviewTBar::GetPaintedWidth() const
{
  CRect rc;
  GetClientRect(&rc);
  if (g_TBarStautsKLineCycle.m_bShow || g_TBarStautsKLineTool.m_bShow)
    return std::min<int>(rc.Width(), g_TBarStautsIoView.m_size.cx);
  return rc.Width();
}

BOOL CTBIoviewTBar::OnEraseBkgnd(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  rc.right = rc.left + GetPaintedWidth();
  FillBackground(pDC, rc);
  return TRUE;
}
