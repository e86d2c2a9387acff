/*
 * Lists the hot keys that match the text given to SetInputText and carries out the chosen one. The
 * matches, their shortcut flags and the list rows are built in the same order, so one row number
 * indexes all three. Enter tries the text as a shortcut code and as a seat number, then falls back
 * to the selected row; shortcuts run here, other records are posted to the owner window.
 * Destroying the window normally deletes the object in PostNcDestroy, so code that may have closed
 * the wizard checks the window handle before it touches a member again.
 */
#include "app/KeyBoardDlg.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "hub/BrokerTable.h"
#include "hub/ViewData.h"
#include "ioview/info/IoViewCodeIndex.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/SystemInfo.h"

namespace {

const COLORREF KLineBk = 0xC8C8C8;

}  // namespace

const std::vector<CKeyBoardDlg::T_Shortcut>& CKeyBoardDlg::GetShortcutTable()
{
  static const std::vector<T_Shortcut> table = [] {
    std::vector<T_Shortcut> t;
    // The code-index pages: the exchange's index under the code typed, the two world pages by their names.
    for (const wchar_t* key : {L"FX01", L"FX02", L"FX03", L"780", L"782", L"783", L"788", L"5100", L"5150", L"5500",
                               L"5550", L"8788"})
    {
      const CString code(key);
      const wchar_t* name = code == L"FX01" ? L"世界经济指标" : code == L"FX03" ? L"国际休假表" : L"联交所索引";
      t.push_back({key, 33386, EskCodeIndex, name});
    }
    // The reports' names as the 排行表 menu gives them.
    static const wchar_t* const ranking[][2] = {
        {L"99122", L"香港廿大升幅股票报表"},       {L"99123", L"香港廿大跌幅股票报表"},
        {L"99124", L"香港廿大升幅认股证报表"},     {L"99125", L"香港廿大跌幅认股证报表"},
        {L"99126", L"香港廿大最低溢价认股证报表"}, {L"99127", L"香港廿大最高杠杆比率认股证报表"},
        {L"99128", L"香港廿大成交量股票报表"},     {L"99129", L"香港廿大成交量认股证报表"},
        {L"99130", L"香港五十大成交额股票报表"},   {L"99131", L"香港五十大成交额认股证报表"},
        {L"99132", L"香港五十大升幅牛熊证报表"},   {L"99133", L"香港五十大跌幅牛熊证报表"},
        {L"99134", L"香港五十大成交量牛熊证报表"}, {L"99135", L"香港五十大成交额牛熊证报表"}};
    // The command numbers follow the row order: row 0 (99122) gets 46989 and row 13 (99135) gets
    // 47002. Moving a row changes the command it sends.
    for (int i = 0; i < 14; ++i) t.push_back({ranking[i][0], 46989 + i, EskRanking, ranking[i][1]});
    t.push_back({L"99117", 33379, EskCommand, L"新上市股票"});
    t.push_back({L"99990", 46977, EskCommand, L"ADR 美国预托证券"});
    t.push_back({L"99991", 33381, EskCommand, L"世界主要指数"});
    t.push_back({L"AH", 33390, EskCommand, L"AH 股对照"});
    t.push_back({L"99994", 33383, EskCommand, L"联交所咨询索引"});
    return t;
  }();
  return table;
}

// Keeps only a pointer to the source list, which therefore has to outlive the wizard. The fixed
// shortcuts go into a list of the wizard's own, searched together with the source.
CKeyBoardDlg::CKeyBoardDlg(const CHotKeyList* pSource, CWnd* pParent, CViewData* pHub)
    : CDialog(IDD, pParent), m_pSource(pSource), m_pParentWnd0(pParent)
{
  for (const T_Shortcut& entry : GetShortcutTable())
  {
    CHotKey hotKey;
    hotKey.m_eHotKeyType = CHotKey::EHKTShortCut;
    hotKey.m_StrKey = entry.pszKey;
    hotKey.m_StrParam1 = entry.pszKey;
    hotKey.m_StrSummary = entry.pszName;
    m_ShortcutList.AddHotKey(hotKey);
  }
  FillShortcutsAndSeats(pHub);
  AddMessageHandler(UM_CHOOSE, &CKeyBoardDlg::OnChoose);
  AddMessageHandler(WM_KEYDOWN, &CKeyBoardDlg::OnKeyDownMessage);
}

// Works on its own copy of the hub's hot keys: a mode from 0 to 5 keeps the records of that type,
// another value keeps them all. The shortcut list stays empty here, yet Enter on a full shortcut
// code still runs it, because RunShortcut reads the static table.
CKeyBoardDlg::CKeyBoardDlg(int iMode, CWnd* pParent, CViewData* pHub)
    : CDialog(IDD, pParent), m_pSource(&m_OwnList), m_pParentWnd0(pParent)
{
  if (pHub)
  {
    const CArray<CHotKey>& all = pHub->m_HotKeyList.GetHotKeys();
    for (int i = 0; i < (int)all.GetSize(); ++i)
      if (iMode < 0 || iMode > 5 || all[i].m_eHotKeyType == iMode) m_OwnList.AddHotKey(all[i]);
  }
  AddMessageHandler(UM_CHOOSE, &CKeyBoardDlg::OnChoose);
  AddMessageHandler(WM_KEYDOWN, &CKeyBoardDlg::OnKeyDownMessage);
}

CKeyBoardDlg::~CKeyBoardDlg()
{
  // Set before DestroyWindow, because PostNcDestroy would otherwise delete an object already in
  // its destructor.
  m_bGone = TRUE;
  if (m_hWnd) DestroyWindow();
}

void CKeyBoardDlg::FillShortcutsAndSeats(CViewData* pHub)
{
  // The shortcut table is shared and fixed; only the seat numbers are per wizard.
  if (!pHub || !IsParentMainFrame()) return;
  // Seat 88 becomes ".88". RunSeat compares the whole text, so ".088" finds no seat.
  for (const auto& seat : pHub->GetBrokerTable().GetSeatIndex())
  {
    CString key;
    key.Format(L".%d", seat.first);
    m_aSeatKeys.push_back(key);
  }
}

BOOL CKeyBoardDlg::IsParentMainFrame() const
{
  // True only when the parent is the registered main frame's own window. RunSeat relies on this
  // when it uses the frame without a null check.
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame && m_pParentWnd0 && frame->GetMainFrameWnd() == m_pParentWnd0;
}

CWnd* CKeyBoardDlg::GetOwnerWnd() const
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetKeyboardWizardOwner() : nullptr;
  return owner ? owner : m_pParentWnd0;
}

BOOL CKeyBoardDlg::CreateWizard()
{
  const CRect rc(0, 0, 109, 147);
  CRect px = rc;
  MapDialogRect(&px);
  SetInitialSize(px.Width(), px.Height());
  return Create(IDD, m_pParentWnd0);
}

BOOL CKeyBoardDlg::OnInitDialog()
{
  CDialog::OnInitDialog();
  // A frameless pop-up that is never activated and never takes the focus (the window type of the
  // program's other quiet pop-ups: no window manager activates it).
  ModifyStyle(WS_CAPTION | WS_SYSMENU, 0);
  if (QWidget* widget = GetWidget())
  {
    widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setFocusPolicy(Qt::NoFocus);
    // Losing activation closes the wizard; it never has it, so the application's counts.
    const HWND self = m_hWnd;
    // The handler keeps the window handle instead of the object, and it posts the close, so the
    // wizard is not destroyed while the signal is still being delivered.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, widget, [self](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive && ::IsWindow(self)) ::PostMessage(self, WM_CLOSE, 0, 0);
    });
  }

  CRect client;
  GetClientRect(&client);
  CRect frameClient, screen;
  int statusHeight = 0, frameBottom = 0;
  IIoViewMainFrame* frameIf = GetIoViewMainFrame();
  CWnd* frame = frameIf ? frameIf->GetMainFrameWnd() : nullptr;
  if (frame && frame->m_hWnd)
  {
    frame->GetClientRect(&frameClient);
    frame->ClientToScreen(&frameClient);
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    frameBottom = frameRect.bottom;
    if (CWnd* status = frame->GetDlgItem(59393))
    {
      CRect rcStatus;
      status->GetWindowRect(&rcStatus);
      // A hidden status bar takes no room, so the height stays 0 and the wizard stands lower.
      if (status->IsWindowVisible()) statusHeight = rcStatus.Height();
    }
  }
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
  const CRect place =
      ComputePlacement(m_rcPlacement, client.Size(), frameClient, statusHeight, frameBottom, screen);
  MoveWindow(&place, FALSE);
  m_rcPlaced = place;

  // Read again, because the move may have changed the size. The list reaches one pixel beyond the
  // client area on each side; FitToLines keeps the same overlap.
  GetClientRect(&client);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                CRect(client.left - 1, client.top - 1, client.right + 1, client.bottom + 1), this, IDC_LIST);
  if (QWidget* list = m_list.GetWidget())
  {
    list->setFocusPolicy(Qt::NoFocus);
    // The rows below the last line show the list's own grey too.
    QPalette palette = list->palette();
    const COLORREF bk = m_list.GetBkColor();
    palette.setColor(QPalette::Base, QColor(GetRValue(bk), GetGValue(bk), GetBValue(bk)));
    list->setPalette(palette);
  }
  m_list.SetItemHeight(0, 16);
  return FALSE;  // the focus stays where the user types
}

CRect CKeyBoardDlg::ComputePlacement(const CRect& rcPlacement, CSize size, const CRect& rcFrameClient,
                                     int iStatusBarHeight, int iFrameBottom, const CRect& rcScreen)
{
  CRect rc = rcPlacement;
  if (rc.IsRectEmpty())
  {
    // Without a saved placement the wizard goes to the lower right corner of the frame. For a size
    // of 160 x 220, a client corner at (1000, 700) and a status bar of 20, left is 838, top 442,
    // right 998 and bottom 677.
    const int left = rcFrameClient.right - size.cx - 2;
    const int top = rcFrameClient.bottom - size.cy - iStatusBarHeight - 18;
    rc.SetRect(left, top, left + size.cx, top + size.cy + 15);
  }
  else if (rc.bottom > rcScreen.bottom)
  {
    // Moves a saved placement as a whole until its bottom edge meets the frame's.
    rc.OffsetRect(0, iFrameBottom - rc.bottom);
  }
  // Kept on the screen, in this order: a top above it goes to its edge (the height shrinks), a left edge
  // before it goes to its edge with the width kept, a right edge past it brings the wizard back inside with
  // its right edge 2 pixels in, and a bottom past it brings the top up by the wizard's height with the
  // bottom 20 pixels beyond the edge.
  if (rc.top < rcScreen.top) rc.top = rcScreen.top;
  if (rc.left < rcScreen.left) rc.SetRect(rcScreen.left, rc.top, rcScreen.left + rc.Width(), rc.bottom);
  if (rc.right > rcScreen.right) rc.SetRect(rcScreen.right - rc.Width(), rc.top, rcScreen.right - 2, rc.bottom);
  if (rc.bottom > rcScreen.bottom) rc.SetRect(rc.left, rcScreen.bottom - rc.Height(), rc.right, rcScreen.bottom + 20);
  return rc;
}

COLORREF CKeyBoardDlg::TypeColor(int iType)
{
  // A COLORREF holds blue in the high byte and red in the low one: 0xFF0000 is blue, 0x0000FF red.
  switch (iType)
  {
    case CHotKey::EHKTMerch: return 0xFF0000;
    case CHotKey::EHKTShortCut: return 0x400080;
    case CHotKey::EHKTBlock: return 0x0000FF;
    case CHotKey::EHKTIndex: return 0x0C4BDE;
    case CHotKey::EHKTLogicBlock: return 0xD2178C;
    default: return 0;
  }
}

CString CKeyBoardDlg::LineText(const CHotKey& HotKey)
{
  if (HotKey.m_eHotKeyType == CHotKey::EHKTLogicBlock) return HotKey.m_StrSummary;
  // The key is filled up to six characters and two blanks follow, so "AH" has six blanks before
  // its summary. A longer key is not cut and pushes the summary right.
  CString line = HotKey.m_StrKey;
  while (line.GetLength() < 6) line += L' ';
  return line + L"  " + HotKey.m_StrSummary;
}

void CKeyBoardDlg::SetInputText(const CString& StrText)
{
  m_StrInput = StrText;
  m_aMatches.clear();
  m_aMatchIsShortcut.clear();
  CString trimmed = StrText;
  trimmed.Trim();
  // An empty text closes a one-shot wizard; blanks alone only empty its list.
  if (m_bOneShot && StrText.IsEmpty() && m_hWnd) PostMessage(WM_CLOSE, 0, 0);
  if (m_list.m_hWnd) m_list.ResetContent();
  if (trimmed.IsEmpty()) return;

  // The command shortcuts first: a merchandise of the same code lists once, as the shortcut Enter runs.
  std::vector<CHotKeyList::T_WizardMatch> found;
  // The list order matters: iList 0 in a match means the shortcut list, another value the source,
  // and iIndex counts within that list.
  CHotKeyList::MatchWizard({&m_ShortcutList, m_pSource}, trimmed, found, MATCH_CAP);
  for (const CHotKeyList::T_WizardMatch& match : found)
  {
    const CHotKeyList* list = match.iList == 0 ? &m_ShortcutList : m_pSource;
    // The record is copied, so a later change in the source list does not affect the rows already
    // offered.
    m_aMatches.push_back(list->GetHotKeys()[match.iIndex]);
    m_aMatchIsShortcut.push_back(match.iList == 0);
  }
  // The matches are complete even without a window; just the display is skipped.
  if (!m_list.m_hWnd) return;
  for (const CHotKey& hotKey : m_aMatches)
  {
    const int item = m_list.AddString(LineText(hotKey));
    m_list.SetItemWithKind(item, TypeColor(hotKey.m_eHotKeyType), KLineBk, hotKey.m_eHotKeyType);
  }
  if (!m_aMatches.empty()) m_list.SetCurSel(0);
  FitToLines();
}

void CKeyBoardDlg::SetAboveEdit(BOOL bAbove)
{
  m_bAboveEdit = bAbove;
  FitToLines();
}

CRect CKeyBoardDlg::FitAboveEdit(const CRect& rcPlaced, int iLines, int iLineHeight)
{
  if (iLines <= 0 || rcPlaced.IsRectEmpty()) return CRect();
  // The list stands one pixel out of the window on each side: the lines fill the window's height.
  const int height = std::min((int)rcPlaced.Height(), iLines * iLineHeight);
  return CRect(rcPlaced.left, rcPlaced.bottom - height, rcPlaced.right, rcPlaced.bottom);
}

void CKeyBoardDlg::FitToLines()
{
  if (!m_bAboveEdit || !m_hWnd || !m_list.m_hWnd) return;
  const CRect rc = FitAboveEdit(m_rcPlaced, m_list.GetCount(), m_list.GetItemHeight(0));
  // No lines hide the window without closing it; the next text with matches shows it again,
  // without activating it.
  if (rc.IsRectEmpty()) {
    ShowWindow(SW_HIDE);
    return;
  }
  MoveWindow(&rc, TRUE);
  m_list.MoveWindow(-1, -1, rc.Width() + 2, rc.Height() + 2, TRUE);
  if (!IsWindowVisible()) ShowWindow(SW_SHOWNOACTIVATE);
}

void CKeyBoardDlg::MoveSelection(BOOL bUp)
{
  if (!m_list.m_hWnd) return;
  // The selection stops at both ends. With nothing selected the index is -1, so down picks the
  // first row and up does nothing.
  const int sel = m_list.GetCurSel();
  if (bUp)
  {
    if (sel > 0) m_list.SetCurSel(sel - 1);
  }
  else if (sel + 1 < m_list.GetCount())
  {
    m_list.SetCurSel(sel + 1);
  }
}

BOOL CKeyBoardDlg::RunShortcut(const CString& StrInput)
{
  if (StrInput.IsEmpty()) return FALSE;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  for (const T_Shortcut& entry : GetShortcutTable())
  {
    if (StrInput.CompareNoCase(entry.pszKey) != 0) continue;
    // The code is known even if no frame can run it. TRUE keeps OnEnterKey from choosing the
    // selected row instead.
    if (!frame) return TRUE;
    if (entry.iKind == EskCodeIndex)
    {
      if (auto* view = dynamic_cast<CIoViewCodeIndex*>(frame->CreateIoView(entry.iCommand, TRUE, nullptr)))
        view->OpenCode(entry.pszKey);
    }
    else if (CWnd* main = frame->GetMainFrameWnd())
      main->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)entry.iCommand, 0), 0);
    return TRUE;
  }
  return FALSE;
}

BOOL CKeyBoardDlg::RunSeat(const CString& StrInput)
{
  if (StrInput.IsEmpty() || StrInput[0] != L'.' || !IsParentMainFrame()) return FALSE;
  for (const CString& key : m_aSeatKeys)
  {
    if (StrInput.CompareNoCase(key) != 0) continue;
    const int seat = CBrokerTable::SeatFromText(StrInput.Mid(1));
    if (CWnd* main = GetIoViewMainFrame()->GetMainFrameWnd()) main->PostMessage(UM_BROKER_SEAT, (WPARAM)seat, 0);
    return TRUE;
  }
  return FALSE;
}

void CKeyBoardDlg::OnEnterKey()
{
  // Copied now, because after a shortcut has run the object may be deleted, and then only this
  // local may be read.
  const HWND self = m_hWnd;
  if (m_bOneShot && self) ShowWindow(SW_HIDE);
  CString input = m_StrInput;
  input.Trim();
  // Both are always tried.
  const BOOL shortcut = RunShortcut(input);
  const BOOL seat = RunSeat(input);
  if (self && !::IsWindow(self)) return;
  if (!shortcut && !seat)
  {
    ChooseSelected();
    return;
  }
  // A lasting wizard stays open and forgets the text it has carried out; a one-shot wizard closes
  // even under the mouse pointer.
  m_StrInput.Empty();
  if (m_bOneShot) CloseWizard(TRUE);
}

void CKeyBoardDlg::ChooseSelected()
{
  const int sel = m_list.m_hWnd ? m_list.GetCurSel() : -1;
  // Covers a missing list, an empty one and no selection.
  if (sel < 0 || sel >= (int)m_aMatches.size()) return;
  if (m_bOneShot) ShowWindow(SW_HIDE);
  const HWND self = m_hWnd;
  if (IsShortcutMatch(sel))
  {
    // A command shortcut is carried out here, as Enter on its code does.
    RunShortcut(m_aMatches[(size_t)sel].m_StrKey);
    if (self && !::IsWindow(self)) return;
  }
  else if (CWnd* owner = GetOwnerWnd())
  {
    // The owner deletes the record.
    auto* chosen = new CHotKey(m_aMatches[(size_t)sel]);
    // The record belongs to the receiver once the post succeeds. If it fails nobody will receive
    // it, so it is freed here.
    if (!owner->PostMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(chosen), 0)) delete chosen;
  }
  m_StrInput.Empty();
  if (m_bOneShot) CloseWizard(TRUE);
}

LRESULT CKeyBoardDlg::OnChoose(WPARAM, LPARAM)
{
  ChooseSelected();
  return 0;
}

LRESULT CKeyBoardDlg::OnKeyDownMessage(WPARAM wParam, LPARAM)
{
  // Every key that reaches the wizard is consumed.
  switch (wParam)
  {
    case VK_UP: MoveSelection(TRUE); break;
    case VK_DOWN: MoveSelection(FALSE); break;
    // Posted, because choosing may delete the wizard, which must not happen while this key is
    // still being handled. This path chooses the selected row and does not try the typed text as
    // OnEnterKey does.
    case VK_RETURN: PostMessage(UM_CHOOSE, 0, 0); break;
    default: break;
  }
  return 0;
}

BOOL CKeyBoardDlg::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN)
  {
    // Handled before the base class sees the key, so the dialog's own Enter and Escape handling
    // does not run.
    OnKeyDownMessage(pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CKeyBoardDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_LIST && HIWORD(wParam) == LBN_DBLCLK)
  {
    // A double-click with no row selected closes the wizard. Both outcomes are posted, so the list
    // finishes its notification first.
    if (m_list.GetCurSel() >= 0)
      PostMessage(UM_CHOOSE, 0, 0);
    else
      PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CKeyBoardDlg::OnMouseWheel(UINT, short zDelta, CPoint)
{
  // One row per wheel message, however large the delta.
  MoveSelection(zDelta < 0 ? FALSE : TRUE);
  return TRUE;
}

BOOL CKeyBoardDlg::IsMouseOver() const
{
  if (!m_hWnd) return FALSE;
  CPoint pt;
  // A cursor function, when set, replaces the system's pointer position.
  if (m_fnCursorPos)
    pt = m_fnCursorPos();
  else if (!::GetCursorPos(&pt))
    return FALSE;
  CRect rc;
  GetWindowRect(&rc);
  return IsWindowVisible() && rc.PtInRect(pt);
}

void CKeyBoardDlg::OnClose()
{
  // An unforced close, such as the one posted when the application loses activation, is ignored
  // while the pointer is over the wizard.
  CloseWizard(m_bForceClose);
}

void CKeyBoardDlg::RequestClose()
{
  // WM_CLOSE is posted without arguments, so the flag tells OnClose that this close is forced.
  m_bForceClose = TRUE;
  if (m_hWnd) PostMessage(WM_CLOSE, 0, 0);
}

void CKeyBoardDlg::CloseWizard(BOOL bForce)
{
  if (!m_hWnd || (!bForce && IsMouseOver())) return;
  // The callback and the parent's message come before DestroyWindow, which can delete this object;
  // no member may be used after it.
  NotifyGone();
  if (m_pParentWnd0 && m_pParentWnd0->m_hWnd) m_pParentWnd0->PostMessage(UM_KEYBOARD_WIZARD_CLOSED, 0, 0);
  DestroyWindow();
}

void CKeyBoardDlg::NotifyGone()
{
  if (!m_fnGone) return;
  // Moved out and cleared before the call, so the callback runs once although CloseWizard and
  // PostNcDestroy both come here, and it may replace m_fnGone while it runs.
  auto gone = std::move(m_fnGone);
  m_fnGone = nullptr;
  gone(this);
}

void CKeyBoardDlg::PostNcDestroy()
{
  // Reaches the callback also when the window was destroyed without CloseWizard.
  NotifyGone();
  // Deleted by the owner's destructor path when it is being destroyed already.
  if (!m_bGone) delete this;
}
