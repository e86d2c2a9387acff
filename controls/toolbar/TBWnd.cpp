// CTBWnd: the window, its buttons, layout, background and the code box. Pages, clicks and states are in
// TBWndPages.cpp.
#include "controls/toolbar/TBWnd.h"

#include "common/Language.h"
#include "controls/ColorGradient.h"
#include "controls/KeyboardWizardHost.h"
#include "controls/toolbar/MainToolBarPictures.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"

namespace {

struct T_FeatureButton
{
  WORD id;
  const wchar_t* text;
  const wchar_t* captionKey;  // null: the text as it stands
  const wchar_t* tipKey;
  UINT picture;               // 0: none
  UINT disabledPicture;       // 0: the picture
  bool check;
};

const T_FeatureButton kFeatureButtons[] = {
    {269, L"盈亏计算表", L"TBWnd_731_0", L"TBWnd_731_1", 574, 0, false},
    {270, L"连线", L"TBWnd_740_0", L"TBWnd_740_1", 566, 606, false},
    {271, L"结束连线", L"TBWnd_750_0", L"TBWnd_750_1", 565, 607, false},
    {272, L"更新屏幕", L"TBWnd_760_0", L"TBWnd_760_1", 572, 0, false},
    {273, L"栏目设置", L"TBWnd_769_0", L"TBWnd_769_1", 570, 0, false},
    {274, L"风格设置", L"TBWnd_778_0", L"TBWnd_778_1", 571, 0, false},
    {275, L"水平切割", L"TBWnd_787_0", L"TBWnd_787_1", 568, 0, false},
    {276, L"垂直切割", L"TBWnd_796_0", L"TBWnd_796_1", 579, 0, false},
    {277, L"删除", L"TBWnd_805_0", L"TBWnd_805_1", 567, 0, false},
    {278, L"放大/还原", L"TBWnd_814_0", L"TBWnd_814_1", 573, 0, true},
    {279, L"锁定", L"TBWnd_823_0", L"TBWnd_823_1", 580, 0, true},
    {CTBWnd::kCodeBoxSlotId, nullptr, nullptr, nullptr, 0, 0, false},
    {280, L"前一页", L"TBWnd_833_0", L"TBWnd_833_1", 578, 626, false},
    {281, L"后一页", L"TBWnd_843_0", L"TBWnd_843_1", 575, 627, false},
    {282, L"寻找", L"TBWnd_853_0", L"TBWnd_853_1", 563, 0, false},
    {283, L"放大字型", L"TBWnd_862_0", L"TBWnd_862_1", 577, 0, false},
    {284, L"缩小字型", L"TBWnd_870_0", L"TBWnd_870_1", 576, 0, false},
    {285, L"粗体", L"TBWnd_870_5", L"TBWnd_870_5", 748, 0, true},
    {286, L"交易", nullptr, nullptr, 687, 0, true},
};

Gdiplus::Image* LoadPicture(UINT id)
{
  if (id == 0) return nullptr;
  Gdiplus::Image* image = nullptr;
  if (!LoadImageFromResource(id, L"PNG", &image)) return nullptr;
  return image;
}

// The code box: an editable combo whose edit field, like a system combo's, reports a text set by a message
// as a change of the field (CBN_EDITCHANGE), so a program typing into it is heard as a user is.
class CCodeComboBox : public CComboBox
{
public:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    const LRESULT result = CComboBox::DefWindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT && m_hWnd) {
      const HWND self = m_hWnd;
      NotifyCommand(CBN_EDITUPDATE);
      if (::IsWindow(self)) NotifyCommand(CBN_EDITCHANGE);
    }
    return result;
  }
};

}  // namespace

CTBWnd::CTBWnd(CWnd* pNotifyWnd, UINT nNotifyMsg) : m_pNotifyWnd(pNotifyWnd), m_nNotifyMsg(nNotifyMsg)
{
  SetBarColor(0, 0, RGB(255, 255, 255), GetLanguageText(L"TBWnd_130_0", L"背景边缘"), FALSE);
  SetBarColor(0, 1, RGB(200, 200, 200), GetLanguageText(L"TBWnd_131_0", L"背景中心"), FALSE);
  RegisterDefaultColors(ETBCL_Bar, 0, &m_mapBarColor);
  g_TBWndColorSetting.Load(GetColorSetId());
  GetStoredColors(ETBCL_Bar, 0, &m_mapBarColor, FALSE);
}

CTBWnd::~CTBWnd()
{
  CUiNotifyCenter::Instance()->RemoveListener(this);
  RemovePageButtons();
  if (m_pPageMenuButton) {
    OnButtonDestroyed(m_pPageMenuButton);
    delete m_pPageMenuButton;
    m_pPageMenuButton = nullptr;
  }
  for (INT_PTR i = 0; i < m_arrFeatureButtons.GetSize(); ++i) {
    OnButtonDestroyed(m_arrFeatureButtons[i]);
    delete m_arrFeatureButtons[i];
  }
  m_arrFeatureButtons.RemoveAll();
  m_pCodeBoxSlot = nullptr;
}

int CTBWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CTBWndBase::OnCreate(lpCreateStruct);
  if (result == -1) return -1;
  EnableToolTips(TRUE);
  controls::RegisterMainToolBarPictures();
  // Only the arrow part of the page menu button reacts; it notifies this bar itself.
  m_pPageMenuButton = new CTBWspMenuButton(this, (WORD)-1, FALSE);
  m_pPageMenuButton->SetGroupId(3);
  OnButtonCreated(m_pPageMenuButton);
  RebuildPageButtons(FALSE);
  CreateFeatureButtons();
  if (!m_pCodeBox) {
    auto box = std::make_unique<CCodeComboBox>();
    if (box->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_UPPERCASE | CBS_DROPDOWN, CRect(0, 0, kCodeBoxWidth, 45),
                    this, kCodeBoxId)) {
      m_fontCode.CreateFontIndirect(&m_lfCodeFont);
      box->SetFont(&m_fontCode, TRUE);
      m_pCodeBox = std::move(box);
    }
  }
  CUiNotifyCenter::Instance()->AddListener(this);
  return result;
}

void CTBWnd::CreateFeatureButtons()
{
  for (const T_FeatureButton& row : kFeatureButtons) {
    if (row.id == kCodeBoxSlotId) {
      // The slot only keeps the code box's place in the row.
      auto* slot = new CTBWndButton(this, m_pNotifyWnd, row.id, L"ddgggg", L"ddggg");
      slot->EnableButton(FALSE);
      m_arrFeatureButtons.Add(slot);
      OnButtonCreated(slot);
      m_pCodeBoxSlot = slot;
      continue;
    }
    const CString caption = row.captionKey ? GetLanguageText(row.captionKey, row.text) : CString(row.text);
    const CString tip = row.tipKey ? GetLanguageText(row.tipKey, row.text) : CString(row.text);
    auto* button = new CTBWndButton(this, m_pNotifyWnd, row.id, caption, tip);
    button->SetGroupId(4);
    // Each button owns its images: one shared by the normal, pressed and hover slots, and its disabled one.
    Gdiplus::Image* picture = LoadPicture(row.picture);
    Gdiplus::Image* disabled = row.disabledPicture ? LoadPicture(row.disabledPicture) : nullptr;
    button->SetImages(picture, picture, picture, disabled ? disabled : picture);
    if (row.check) button->SetStyle(ETBT_Check);
    m_arrFeatureButtons.Add(button);
    OnButtonCreated(button);
  }
}

CTBWndButton* CTBWnd::FindFeatureButton(int nId) const
{
  for (INT_PTR i = 0; i < m_arrFeatureButtons.GetSize(); ++i)
    if (m_arrFeatureButtons[i]->GetID() == nId) return m_arrFeatureButtons[i];
  return nullptr;
}

void CTBWnd::GetButtons(CTBButtonArray& arr)
{
  arr.RemoveAll();
  if (m_pPageMenuButton) arr.Add(m_pPageMenuButton);
  arr.Append(m_arrFeatureButtons);
  arr.Append(m_arrPageButtons);
}

void CTBWnd::GetGroupIds(CArray<int, int>& arr)
{
  arr.RemoveAll();
  for (int id = 1; id <= 5; ++id) arr.Add(id);
}

CString CTBWnd::GetGroupName(int nGroupId)
{
  switch (nGroupId) {
    case 1: return GetLanguageText(L"TBWnd_1131_0", L"子窗口");
    case 2: return GetLanguageText(L"TBWnd_1133_0", L"业务视图");
    case 3: return GetLanguageText(L"TBWnd_1135_0", L"工作区选择");
    case 4: return GetLanguageText(L"TBWnd_1137_0", L"特色功能");
    case 5: return GetLanguageText(L"TBWnd_1139_0", L"工作区");
    default: return CString();
  }
}

int CTBWnd::GetButtonGroup(CTBWndButton* pButton)
{
  if (!pButton) return 0;
  const int id = pButton->GetID();
  if (id >= 264 && id <= 266) return 1;
  if ((id >= 257 && id <= 261) || (id >= 33350 && id <= 33468)) return 2;
  if (id == 65535) return 3;
  if (id >= 269 && id <= 286) return 4;
  if (id >= 1 && id <= 241) return 5;
  return 0;
}

void CTBWnd::RecalcLayout(BOOL bRedraw)
{
  CTBButtonArray all;
  GetButtons(all);
  for (INT_PTR i = all.GetSize() - 1; i >= 0; --i) all[i]->SetRect(CRect(0, 0, 0, 0), FALSE);
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // The whole row sits 4 pixels to the right, so the rightmost page button overhangs the right edge by 4.
  rc.OffsetRect(kLeftMargin, 0);
  if (rc.Height() > kRowHeight) rc.top += (rc.Height() - kRowHeight) / 2;
  rc.bottom = rc.top + kRowHeight;
  if (rc.Width() < 1 || rc.Height() < 1) return;
  CRect row = rc;
  row.DeflateRect(0, 1);

  for (INT_PTR i = 0; i < m_arrFeatureButtons.GetSize() && row.Width() >= kFeatureWidth; ++i) {
    CTBWndButton* button = m_arrFeatureButtons[i];
    const bool slot = button == m_pCodeBoxSlot;
    const int width = slot ? kCodeBoxWidth : kFeatureWidth;
    CRect cell(row.left, row.top, row.left + width, row.bottom);
    if (slot) {
      m_rcCodeBox = cell;
      m_rcCodeBox.DeflateRect(0, 2);
      // The box covers its slot.
      cell.DeflateRect(1, 3);
    }
    button->SetRect(cell, FALSE);
    row.left += width + kFeatureGap;
  }
  // A layout that stopped before the slot leaves the box where the last one put it.
  if (m_rcCodeBox.Width() > 0 && GetCodeBox()) m_pCodeBox->MoveWindow(&m_rcCodeBox, TRUE);

  for (INT_PTR i = 0; i < m_arrPageButtons.GetSize() && row.Width() >= kPageWidth; ++i) {
    m_arrPageButtons[i]->SetRect(CRect(row.right - kPageWidth, row.top, row.right, row.bottom), FALSE);
    row.right -= kPageWidth + kPageGap;
  }
  if (row.Width() >= kPageMenuWidth && m_pPageMenuButton) {
    m_pPageMenuButton->SetRect(CRect(row.right - kPageMenuWidth, row.top, row.right, row.bottom), TRUE);
    row.right -= kPageMenuWidth + kPageMenuGap;
  }
  if (bRedraw) Invalidate(TRUE);
}

BOOL CTBWnd::OnEraseBkgnd(CDC* pDC)
{
  COLORREF edge = 0;
  COLORREF centre = 0;
  GetBackgroundColors(edge, centre);
  CRect rc;
  GetClientRect(&rc);
  const int h = rc.Height();
  const int middle = rc.top + h / 2;
  // Both halves include the middle row: the lower one paints over it with its first (centre) colour.
  CColorGradient down(edge, centre, h / 2 + 1, TRUE);
  for (int y = rc.top; y <= middle; ++y) pDC->FillSolidRect(rc.left, y, rc.Width(), 1, down.Next());
  CColorGradient up(centre, edge, h / 2 + 1, TRUE);
  for (int y = middle; y <= rc.bottom; ++y) pDC->FillSolidRect(rc.left, y, rc.Width(), 1, up.Next());
  return TRUE;
}

bool CTBWnd::OnLanguageChanged()
{
  for (const T_FeatureButton& row : kFeatureButtons) {
    if (row.id < 269 || row.id > 284) continue;
    if (CTBWndButton* button = FindFeatureButton(row.id)) button->SetTip(GetLanguageText(row.tipKey, row.text));
  }
  return true;
}

// ---- the code box ----

void CTBWnd::SetCodeText(LPCTSTR lpszText)
{
  CComboBox* box = GetCodeBox();
  if (!box) return;
  // Showing a code is not typing one: no wizard.
  m_bSettingCode = TRUE;
  box->SetWindowText(lpszText ? lpszText : L"");
  m_bSettingCode = FALSE;
}

BOOL CTBWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == (kCodeBoxId & 0xFFFF) && GetCodeBox()) {
    switch (HIWORD(wParam)) {
      case CBN_EDITCHANGE: OnCodeEditChange(); return TRUE;
      case CBN_KILLFOCUS:
      case CBN_DROPDOWN: CloseWizard(); return TRUE;
      case CBN_SETFOCUS: OnCodeSetFocus(); return TRUE;
      case CBN_SELENDOK: OnCodeSelEndOk(); return TRUE;
      default: break;
    }
  }
  return CTBWndBase::OnCommand(wParam, lParam);
}

void CTBWnd::OnCodeEditChange()
{
  if (m_bSettingCode) return;
  CComboBox* box = GetCodeBox();
  IKeyboardWizardHost* frame = GetKeyboardWizardHost();
  if (!box || !frame) return;
  CString text;
  box->GetWindowText(text);
  if (!frame->GetKeyboardWizard()) {
    // An emptied box opens nothing. The frame empties the box before it hands it a typed character, and a
    // wizard opened on that empty text closes at once, taking the character with it: typing a code would
    // show no wizard at all.
    if (text.IsEmpty()) return;
    CRect rc;
    box->GetWindowRect(&rc);
    frame->ShowKeyboardWizard(CRect(rc.left, rc.bottom, rc.right, rc.bottom + 180), nullptr, nullptr, 0);
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetClosing(FALSE);
      wizard->SetEditBound(TRUE);
    }
  }
  if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->SetInputText(text);
}

void CTBWnd::CloseWizard()
{
  IKeyboardWizardHost* frame = GetKeyboardWizardHost();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  if (CWnd* window = wizard ? wizard->GetWizardWnd() : nullptr) window->PostMessage(WM_CLOSE, 0, 0);
}

void CTBWnd::OnCodeSetFocus()
{
  CComboBox* box = GetCodeBox();
  if (!box) return;
  box->SetEditSel(0, -1);
  box->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
  box->PostMessage(WM_LBUTTONUP, 0, 0);
}

void CTBWnd::OnCodeSelEndOk()
{
  CComboBox* box = GetCodeBox();
  if (!box) return;
  const int index = box->GetCurSel();
  if (index < 0) return;
  box->SetCurSel(index);
  OnCodeEditChange();
}

void CTBWnd::AddCodeToHistory()
{
  CComboBox* box = GetCodeBox();
  if (!box) return;
  CString text;
  box->GetWindowText(text);
  int index = box->FindStringExact(-1, text);
  if (index < 0 && !text.IsEmpty()) {
    if (box->GetCount() > kCodeHistory - 1) box->DeleteString(kCodeHistory - 1);
    box->InsertString(0, text);
    index = 0;
  }
  box->SetCurSel(index);
}

BOOL CTBWnd::PreTranslateMessage(MSG* pMsg)
{
  // The Enter key's code (13) in any message, or a double click, enters the box's text.
  if (pMsg && (pMsg->wParam == VK_RETURN || pMsg->message == WM_LBUTTONDBLCLK)) AddCodeToHistory();
  return CTBWndBase::PreTranslateMessage(pMsg);
}
