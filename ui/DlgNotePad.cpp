/*
 * Shows, for the merch of the active view, either its diary entries (mode 1) or its information
 * mines (mode 0), as a list that a text pane can replace. FollowActiveView notices a change of
 * view or merch during idle time and posts a message; Refresh or SetMode then rebuilds the list.
 * Diary lines carry the entry's id, whereas mine lines are tied to m_aMineTitles by position, so
 * list and array must change together. Mines come from the hub: requests go out, and answers lead
 * to OnMinesChanged through a posted message. The object outlives its window, so OnInitDialog
 * resets the state for each new one.
 */
#include "ui/DlgNotePad.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewTrend.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/MmiNews.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgNewNote.h"

// The order is the one on screen and matches the indexes of m_Buttons: 0 switches, 1 writes, 2
// modifies, 3 deletes and 4 clears.
const int CDlgNotePad::KButtonIds[5] = {IDC_SWITCH, IDC_WRITE, IDC_MODIFY, IDC_DELETE, IDC_CLEAR};

namespace {

// The texts the window reads once per process: the weekday names and the empty-content placeholder.
struct CNotePadTexts
{
  CString weekdays[7];
  CString emptyContent;

  static const CNotePadTexts& Get()
  {
    // Built at the first use and constant afterwards, so a later change of language does not reach
    // these texts.
    static const CNotePadTexts texts;
    return texts;
  }

private:
  CNotePadTexts()
  {
    static const wchar_t* const KNames[7] = {L"星期日", L"星期一", L"星期二", L"星期三",
                                             L"星期四", L"星期五", L"星期六"};
    // Sunday is index 0 and has the key DlgNotePad_538_0; Saturday ends the row with 544.
    for (int i = 0; i < 7; ++i)
      weekdays[i] = GetLanguageText(CString::Formatted(L"DlgNotePad_%d_0", 538 + i), KNames[i]);
    emptyContent = GetLanguageText(L"DlgNotePad_25_0", L"[无内容]");
  }
};

// Returns the slot by reference so that SetNotePadDiary can assign to it. It is null until then,
// which is why each use of Diary() is tested. The diary is not owned here.
CUserNoteMap*& NotePadDiarySlot()
{
  static CUserNoteMap* diary = nullptr;
  return diary;
}

// The one object, made at the first show and kept (still reachable) until the process ends: it is a window
// object, which must not be destroyed after the GUI is gone.
CDlgNotePad*& NotePadHolder()
{
  static CDlgNotePad* holder = nullptr;
  return holder;
}

// Asks the main frame first and takes the general active view only when the frame is absent or has
// none. The result may be null.
CIoViewBase* NotePadActiveView()
{
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (CIoViewBase* view = frame->GetActiveIoView()) return view;
  return CIoViewBase::GetIoViewActive();
}

bool NotePadIsTrend(CIoViewBase* view) { return dynamic_cast<CIoViewTrend*>(view) != nullptr; }

// Up to six leading decimal fields of "YYYY-MM-DD hh:mm:ss", as the C library's scan would take them; the
// count read.
int ScanMineTimeFields(const CString& text, int f[6])
{
  // The scan needs narrow text. "2024-03-05 09:30:00" gives 6 and a bare date gives 3; fields that
  // were not read keep the caller's values.
  const std::string utf8 = platform::WideToUtf8(text.GetString());
  return std::sscanf(utf8.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
}

// Compares the title and the content record inside it, so it also notices that only the text has
// arrived. Strings are compared without regard to case.
bool MineTitlesEqual(const T_LandMineTitle& a, const T_LandMineTitle& b)
{
  return a.m_iInfoIndex == b.m_iInfoIndex && a.m_iConLen == b.m_iConLen &&
         a.m_StrContent.CompareNoCase(b.m_StrContent) == 0 && a.m_StrCrc32.CompareNoCase(b.m_StrCrc32) == 0 &&
         a.m_StrUpdateTime.CompareNoCase(b.m_StrUpdateTime) == 0 &&
         a.m_Content.m_iInfoIndex == b.m_Content.m_iInfoIndex && a.m_Content.m_iConLen == b.m_Content.m_iConLen &&
         a.m_Content.m_StrContent.CompareNoCase(b.m_Content.m_StrContent) == 0 &&
         a.m_Content.m_StrCrc32.CompareNoCase(b.m_Content.m_StrCrc32) == 0 &&
         a.m_Content.m_StrUpdateTime.CompareNoCase(b.m_Content.m_StrUpdateTime) == 0;
}

}  // namespace

// ---- the line texts ---------------------------------------------------------------------------------------------------

CString CDlgNotePad::NoteLineText(const T_UserNoteInfo& note)
{
  // Entries are stamped in UTC and shown on the market's clock, whatever the machine's zone.
  const CGmtTime local = MarketTimeOfUtc(note.m_Time.GetTime());
  // GetDayOfWeek counts from 1 for Sunday, the table from 0. The range test below falls back to
  // index 0.
  const int weekday = local.GetDayOfWeek() - 1;
  const CString& name = CNotePadTexts::Get().weekdays[(weekday >= 0 && weekday < 7) ? weekday : 0];
  return CString::Formatted(L"%04d.%02d.%02d %02d:%02d:%02d [%s %s]  %s", local.GetYear(), local.GetMonth(),
                            local.GetDay(), local.GetHour(), local.GetMinute(), local.GetSecond(), name.GetString(),
                            GetNoteWeatherText(note.m_iWeather).GetString(), note.m_StrTitle.GetString());
}

// Begins the line with the date or with the time of day, never both. SetMode searches for exactly
// these prefixes, so a change of format here has to be made there too.
CString CDlgNotePad::MineLineText(const T_LandMineTitle& title, bool bDated)
{
  const CString& update = title.m_StrUpdateTime;
  CString time;
  // Zeros stand in for fields the scan does not reach: a bare date shown as a time gives 00:00:00.
  int f[6] = {0, 0, 0, 0, 0, 0};
  if (ScanMineTimeFields(update, f) >= 3) {
    // The fields are the exchange clock's: shown as they are.
    time = bDated ? CString::Formatted(L"%04d-%02d-%02d", f[0], f[1], f[2])
                  : CString::Formatted(L"%02d:%02d:%02d", f[3], f[4], f[5]);
  } else {
    // Text that does not scan as a date is split at its first blank, the left part serving as the
    // date and the rest as the time. Without a blank, or with nothing after it when the time is
    // wanted, the whole text is shown.
    const int blank = update.Find(L' ');
    if (blank < 0)
      time = update;
    else if (bDated)
      time = update.Left(blank);
    else
      time = blank + 1 < update.GetLength() ? update.Mid(blank + 1) : update;
  }
  return CString::Formatted(L"%s  %s (%dB)", time.GetString(), title.m_StrContent.GetString(), title.m_iConLen);
}

// ---- life -------------------------------------------------------------------------------------------------------------

CDlgNotePad::CDlgNotePad() : CDialogEx(IDD, nullptr)
{
  // Set before MapDialogRect, which measures dialog units by the font.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 406, 233);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
  for (int id : KButtonIds) m_aButtonIds.Add(id);
}

CDlgNotePad::~CDlgNotePad()
{
  // Destroying the window sends WM_DESTROY, whose handler already leaves the hub. The test below
  // serves the case where the flag is still set after that.
  if (m_hWnd) DestroyWindow();
  if (m_bListening)
    if (CViewData* hub = Hub()) hub->RemoveViewDataListner(this);
}

CViewData* CDlgNotePad::Hub() const { return CIoViewBase::GetDocumentViewData(); }

CUserNoteMap* CDlgNotePad::Diary() const { return NotePadDiarySlot(); }

BOOL CDlgNotePad::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  // A thick frame makes the window resizable; WM_GETMINMAXINFO then sets the lower limit.
  ModifyStyle(0, WS_THICKFRAME);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  auto du = [this](int l, int t, int r, int b) {
    CRect rc(l, t, r, b);
    MapDialogRect(&rc);
    return rc;
  };
  // Created without WS_VISIBLE and used as a marker: Layout reads its top edge to learn how high
  // the button band is.
  m_BandLine.Create(L"", WS_CHILD | SS_ETCHEDHORZ, du(0, 16, 406, 17), this, IDC_BAND_LINE);
  m_List.Create(child | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, du(0, 17, 406, 233),
                this, IDC_LIST);
  static const wchar_t* const KTexts[5] = {L"切换", L"撰写", L"修改", L"删除", L"清空"};
  // These places only give the buttons their size; Layout moves them to the right edge.
  for (int i = 0; i < 5; ++i)
    m_Buttons[i].Create(KTexts[i], child | WS_TABSTOP | BS_PUSHBUTTON, du(200 + i * 28, 2, 224 + i * 28, 14), this,
                        KButtonIds[i]);
  m_Header.Create(L"", WS_CHILD | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, du(4, 2, 190, 14), this, IDC_HEADER);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  // The same object may have had a window before, so mode, notes and code start afresh here.
  m_iMode = 1;
  m_BandRect.SetRectEmpty();
  m_aNotes.clear();
  // The text font: the header's, at least 15 pixels high.
  LOGFONT lf{};
  if (CFont* font = m_Header.GetFont()) font->GetLogFont(&lf);
  // A negative lfHeight is a character height, hence the absolute value: -12 becomes -15, while
  // -18 stays.
  if (std::abs(lf.lfHeight) < 15) lf.lfHeight = -15;
  // Frees the font of an earlier window before a new one is made in the same object.
  m_TextFont.DeleteObject();
  m_TextFont.CreateFontIndirect(&lf);
  // An empty code differs from that of a real merch, so FollowActiveView takes the active one
  // over; until then Refresh does nothing.
  m_StrCode.Empty();
  m_Text.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL, CRect(0, 0, 0, 0),
                this, (UINT)-1);
  m_Text.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  m_Text.SetFont(&m_TextFont);
  m_List.SetFont(&m_TextFont);
  m_Header.ModifyStyle(0, SS_WORDELLIPSIS);
  Layout();
  if (CViewData* hub = Hub()) {
    // Paired with RemoveViewDataListner through m_bListening, so the window is taken off the hub's
    // list once.
    hub->AddViewDataListner(this);
    m_bListening = true;
  }
  return TRUE;
}

// Ends the window only. The object stays, and ShowNotePadDialog gives it a new window the next
// time.
void CDlgNotePad::CloseNotePad()
{
  m_aNotes.clear();
  DestroyWindow();
}

bool CDlgNotePad::IsTextShown() const
{
  // Read from the list's own style instead of a separate flag: the pane counts as shown when the
  // list is hidden inside a visible dialog. While the dialog itself is hidden the answer is false.
  return m_hWnd && IsWindowVisible() && m_List.GetSafeHwnd() && !(m_List.GetStyle() & WS_VISIBLE);
}

// ---- messages ---------------------------------------------------------------------------------------------------------

LRESULT CDlgNotePad::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_GETMINMAXINFO:
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        info->ptMinTrackSize.x = KMinTrackWidth;
        info->ptMinTrackSize.y = KMinTrackHeight;
      }
      return 0;
    case WM_SIZE:
    {
      // The base class handles the new size first, then the controls are placed in it.
      const LRESULT result = CDialogEx::WindowProc(message, wParam, lParam);
      Layout();
      return result;
    }
    case WM_CONTEXTMENU:
      // The coordinates are signed. Without the cast to short, 0xFFFF would read as 65535 and not
      // as -1, and OnContextMenu could not recognise the keyboard.
      OnContextMenu(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      return 0;
    case WM_CLOSE:
      CloseNotePad();
      return 0;
    case WM_DESTROY:
      // Leaves the hub while the window still exists, so no later answer is meant for a closed
      // window. The message then goes on to the base class.
      if (m_bListening) {
        if (CViewData* hub = Hub()) hub->RemoveViewDataListner(this);
        m_bListening = false;
      }
      break;
    case WM_IDLEUPDATECMDUI:
      // Passing true makes a change arrive as a posted message, so the list is not rebuilt within
      // the idle handling.
      FollowActiveView(true);
      UpdateButtons();
      return 0;
    case UM_REFRESH:
      Refresh();
      return 0;
    case UM_REALIGN:
      OnRealign();
      return 0;
    case UM_LANDMINE:
      OnMinesChanged();
      return 0;
    case UM_IGNORED:
      return 0;
    default:
      break;
  }
  return CDialogEx::WindowProc(message, wParam, lParam);
}

BOOL CDlgNotePad::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_LIST) {
    // The other notifications of the list are swallowed, as the idle handler keeps the buttons in
    // step with the selection.
    if (code == LBN_DBLCLK) OnSwitch();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_SWITCH: OnSwitch(); return TRUE;
      case IDC_WRITE: OnWrite(); return TRUE;
      case IDC_MODIFY: OnModify(); return TRUE;
      case IDC_DELETE: OnDelete(); return TRUE;
      case IDC_CLEAR: OnClear(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgNotePad::PreTranslateMessage(MSG* pMsg)
{
  // A double click in the text pane goes back to the list, then takes its usual course.
  if (pMsg->message == WM_LBUTTONDBLCLK && m_Text.GetSafeHwnd() && pMsg->hwnd == m_Text.GetSafeHwnd()) OnSwitch();
  return CDialogEx::PreTranslateMessage(pMsg);
}

bool CDlgNotePad::OnLanguageChanged()
{
  if (m_hWnd) CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return true;
}

// ---- layout -----------------------------------------------------------------------------------------------------------

void CDlgNotePad::Layout()
{
  // A size message can arrive before OnInitDialog has made the list.
  if (!m_List.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  int bandBottom = 30;
  if (m_BandLine.GetSafeHwnd()) {
    CRect line;
    m_BandLine.GetWindowRect(&line);
    ScreenToClient(&line);
    // In client coordinates the line's top is the lower edge of the band. The 30 above holds when
    // there is no line.
    bandBottom = line.top;
  }
  m_BandRect = CRect(client.left, client.top, client.right, bandBottom);
  if (bandBottom == 0) return;
  const CRect body(client.left, bandBottom, client.right, client.bottom);
  // List and text pane share one rectangle, as only one of them is visible at a time.
  m_List.MoveWindow(&body);
  if (m_Text.GetSafeHwnd()) m_Text.MoveWindow(&body);

  CRect first;
  m_Buttons[0].GetWindowRect(&first);
  const int width = first.Width();
  const int height = first.Height();
  if (width > 0) {
    // Centres the buttons in the band: with a band of 30 and a height of 20 they start at 5.
    const int top = client.top + (bandBottom - client.top - height) / 2;
    // Works from right to left, leaving half a button free at the edge. For a client width of 600
    // and buttons of 40 the last one spans 540 to 580 and the one before it 496 to 536.
    int right = client.right - width / 2;
    int leftmost = right;
    for (int i = (int)m_aButtonIds.GetSize() - 1; i >= 0; --i) {
      CWnd* button = GetDlgItem(m_aButtonIds[i]);
      if (!button) continue;
      button->MoveWindow(right - width, top, width, height);
      leftmost = right - width;
      right -= width + 4;
    }
    CRect header;
    m_Header.GetWindowRect(&header);
    ScreenToClient(&header);
    // The header line ends 8 pixels before the leftmost button, whatever the window's width.
    header.right = leftmost - 8;
    m_Header.MoveWindow(&header);
  }
  Invalidate();
}

// ---- following and refreshing -------------------------------------------------------------------------------------

void CDlgNotePad::SetMode(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
  // Each nonzero mode counts as the diary and is stored as 1.
  if (iMode != 0) {
    // Writing stays off until SetCaption, called by Refresh, finds the merch.
    m_bWriteEnabled = 0;
    m_iMode = 1;
    ShowList();
    // Nothing is posted because Refresh follows directly. It needs the code that this call sets,
    // so the order matters.
    FollowActiveView(false);
    Refresh();
    if (pTime) {
      // The first entry of the day asked for: a chart's time, on the market's clock, against the day the
      // list shows for the entry.
      for (int i = 0; i < m_List.GetCount(); ++i) {
        // The line's data is the entry's id, which leads back to the entry and its stamp.
        const DWORD_PTR id = m_List.GetItemData(i);
        for (const T_UserNoteInfo& note : m_aNotes) {
          if (note.m_uiId != id) continue;
          if (IsSameDay(MarketTimeOfUtc(note.m_Time.GetTime()), *pTime)) {
            m_List.SetCurSel(i);
            // Scrolls the found entry to the top. When no entry matches the day, the selection
            // made by Refresh stays.
            m_List.SetTopIndex(i);
            UpdateButtons();
            return;
          }
        }
      }
    }
    UpdateButtons();
    return;
  }
  m_iMode = 0;
  m_iDated = 1;
  m_MineDay = CGmtTime();
  CIoViewBase* view = pView ? pView : NotePadActiveView();
  if (view) {
    auto* trend = dynamic_cast<CIoViewTrend*>(view);
    // A trend view covers one day, so its mines are limited to that day and show the time; in
    // other views all mines are listed with their dates.
    m_iDated = trend ? 0 : 1;
    if (trend) {
      // The day is that of the moment asked for, otherwise the view's main trading day. If neither
      // is known the list goes back to dated lines, for which no day is needed.
      if (pTime) {
        m_MineDay = *pTime;
      } else {
        CMarketIOCTimeInfo day;
        if (trend->GetMainTradingDay(day))
          m_MineDay = day.m_TimeOpen.m_Time;
        else
          m_iDated = 1;
      }
    }
  }
  ShowList();
  FollowActiveView(false);
  Refresh();
  if (pTime) {
    // The mine times are the exchange clock's: the moment's own fields.
    const CString clock =
        CString::Formatted(L"%02d:%02d:%02d", pTime->GetHour(), pTime->GetMinute(), pTime->GetSecond());
    const CString date = CString::Formatted(L"%04d-%02d-%02d", pTime->GetYear(), pTime->GetMonth(), pTime->GetDay());
    int found = -1;
    CString line;
    // Looks for the exact second first and for the day only after that. Undated lines can match
    // just the first search and dated ones the second, since a line begins with one or the other.
    for (int i = 0; i < m_List.GetCount() && found < 0; ++i) {
      m_List.GetText(i, line);
      if (line.Left(clock.GetLength()) == clock) found = i;
    }
    for (int i = 0; i < m_List.GetCount() && found < 0; ++i) {
      m_List.GetText(i, line);
      if (line.Left(date.GetLength()) == date) found = i;
    }
    if (found >= 0) m_List.SetCurSel(found);
  }
  UpdateButtons();
}

void CDlgNotePad::FollowActiveView(bool bPost)
{
  CIoViewBase* view = NotePadActiveView();
  CMerch* merch = view ? view->GetMerch() : nullptr;
  // Without an active merch the window keeps showing the last one.
  if (!merch) return;
  // Merches are told apart by market and code, the code without regard to case. The pointer is
  // taken over together with them.
  if (merch->m_iMarketId != m_iMarketId || merch->m_StrCode.CompareNoCase(m_StrCode) != 0) {
    m_iMarketId = merch->m_iMarketId;
    m_StrCode = merch->m_StrCode;
    m_pMerch = merch;
    if (bPost && m_hWnd) PostMessage(UM_REFRESH, 0, 0);
  }
  // Passing from a trend view to another kind, or back, changes which mines belong in the list
  // even when the merch is the same.
  if (m_iMode == 0 && bPost && m_hWnd && ActiveViewKindDiffers(view)) PostMessage(UM_REALIGN, 0, 0);
}

bool CDlgNotePad::ActiveViewKindDiffers(CIoViewBase* view) const
{
  const bool trend = NotePadIsTrend(view);
  // Dated lines belong to views other than trends and undated lines to trends; the answer is true
  // when list and view do not fit.
  return (m_iDated != 0 && trend) || (m_iDated == 0 && !trend);
}

void CDlgNotePad::OnRealign()
{
  if (m_iMode != 0) return;
  CIoViewBase* view = NotePadActiveView();
  // The state may have changed between posting and handling, so the condition is tested again. A
  // second message posted meanwhile finds nothing left to do.
  if (!view || !view->GetMerch() || !ActiveViewKindDiffers(view)) return;
  SetMode(0, nullptr, view);
}

void CDlgNotePad::Refresh()
{
  // No merch has been followed yet, or there is no window to fill.
  if (m_StrCode.IsEmpty() || !m_List.GetSafeHwnd()) return;
  // Returning to the list closes the text of the previous merch before the rows are replaced.
  ShowList();
  if (m_iMode == 0)
    RebuildMineList();
  else
    RebuildNoteList();
  SetCaption();
  // What the hub already holds is on screen by now; the request brings newer titles, which arrive
  // through OnLandMineAnswer.
  if (m_iMode == 0 && m_pMerch) RequestMineTitles();
}

void CDlgNotePad::SetCaption()
{
  CViewData* hub = Hub();
  CString caption;
  if (hub) {
    CMerch* merch = nullptr;
    // Looks the merch up by code and market, not by m_pMerch, so an unknown code still gets a
    // caption without a name.
    const bool known = hub->m_MerchManager.FindMerch(m_StrCode, m_iMarketId, merch) && merch;
    const CString name = known ? CUtilTool::GetMerchName(merch, 0) : CString();
    if (m_iMode != 0) {
      if (known)
        caption.Format(GetLanguageText(L"DlgNotePad_1204_0", L"投资日记 [%s-%s]").GetString(), name.GetString(),
                       m_StrCode.GetString());
      else
        caption.Format(GetLanguageText(L"DlgNotePad_1208_0", L"投资日记 [%s]").GetString(), m_StrCode.GetString());
      // The caption also decides whether entries may be written: only for a merch the manager
      // knows. UpdateButtons and OnWrite rely on this value.
      m_bWriteEnabled = known ? 1 : 0;
      m_Buttons[1].EnableWindow(m_bWriteEnabled);
    } else if (!known) {
      caption.Format(GetLanguageText(L"DlgNotePad_1233_0", L"信息地雷 [%s]").GetString(), m_StrCode.GetString());
    } else if (m_iDated) {
      caption.Format(GetLanguageText(L"DlgNotePad_1224_0", L"信息地雷 [%s-%s]").GetString(), name.GetString(),
                     m_StrCode.GetString());
    } else {
      caption.Format(GetLanguageText(L"DlgNotePad_1228_0", L"实时信息地雷 [%s-%s]").GetString(), name.GetString(),
                     m_StrCode.GetString());
    }
  }
  SetWindowText(caption);
}

void CDlgNotePad::UpdateButtons()
{
  if (!m_List.GetSafeHwnd()) return;
  const bool selected = m_List.GetCurSel() >= 0;
  m_Buttons[0].EnableWindow(selected);
  if (m_iMode != 0) {
    m_Buttons[1].EnableWindow(m_bWriteEnabled != 0);
    m_Buttons[2].EnableWindow(selected);
    m_Buttons[3].EnableWindow(selected);
    // Clearing needs entries but no selection, unlike modifying and deleting.
    m_Buttons[4].EnableWindow(m_List.GetCount() > 0);
  } else {
    // Mines can only be read, so just the switch button stays usable.
    for (int i = 1; i < 5; ++i) m_Buttons[i].EnableWindow(FALSE);
  }
}

// ---- the diary list ---------------------------------------------------------------------------------------------------

void CDlgNotePad::ReloadNotes()
{
  // Pointers obtained from SelectedNote end here, which is why callers copy an entry before they
  // reload.
  m_aNotes.clear();
  if (CUserNoteMap* diary = Diary()) diary->LoadNotes(CMerchKey(m_iMarketId, m_StrCode), m_aNotes);
}

void CDlgNotePad::RebuildNoteList()
{
  ReloadNotes();
  const int selected = m_List.GetCurSel();
  const bool hadSelection = selected >= 0;
  // The selection is remembered by id because an entry's line number can shift when others are
  // added or removed.
  const DWORD_PTR remembered = hadSelection ? m_List.GetItemData(selected) : 0;
  m_List.ResetContent();
  bool reselected = false;
  for (const T_UserNoteInfo& note : m_aNotes) {
    // The list has no sort style, so the lines keep the order of m_aNotes, on which OnWrite
    // depends.
    const int line = m_List.AddString(NoteLineText(note));
    m_List.SetItemData(line, note.m_uiId);
    if (hadSelection && note.m_uiId == remembered) {
      m_List.SetCurSel(line);
      reselected = true;
    }
  }
  // The remembered entry is gone or there was no selection: the first line takes its place.
  if (!reselected && m_List.GetCount() > 0) m_List.SetCurSel(0);
  m_List.Invalidate();
  // An open text pane has to follow the new selection; with nothing selected it gives way to the
  // list.
  if (IsTextShown()) {
    if (T_UserNoteInfo* note = SelectedNote())
      ShowNoteText(*note, true);
    else
      ShowList();
  }
  UpdateButtons();
}

// The result points into m_aNotes and lasts only until the next ReloadNotes. Null without a
// selection or when no entry has the line's id.
T_UserNoteInfo* CDlgNotePad::SelectedNote()
{
  const int line = m_List.GetCurSel();
  if (line < 0) return nullptr;
  const DWORD_PTR id = m_List.GetItemData(line);
  for (T_UserNoteInfo& note : m_aNotes)
    if (note.m_uiId == id) return &note;
  return nullptr;
}

void CDlgNotePad::ShowList()
{
  if (!m_List.GetSafeHwnd()) return;
  // Asked before the pane is hidden, so the keyboard focus can be handed to the control that takes
  // its place. ShowPane does the same in the other direction.
  const bool textHadFocus = m_Text.GetSafeHwnd() && CWnd::GetFocus() == &m_Text;
  if (m_Text.GetSafeHwnd()) m_Text.ShowWindow(SW_HIDE);
  m_Header.ShowWindow(SW_HIDE);
  m_List.ShowWindow(SW_SHOW);
  if (textHadFocus) m_List.SetFocus();
}

void CDlgNotePad::ShowPane()
{
  if (!m_Text.GetSafeHwnd()) return;
  const bool listHadFocus = CWnd::GetFocus() == &m_List;
  m_List.ShowWindow(SW_HIDE);
  m_Text.ShowWindow(SW_SHOW);
  m_Header.ShowWindow(SW_SHOW);
  if (listHadFocus) m_Text.SetFocus();
}

void CDlgNotePad::ShowNoteText(T_UserNoteInfo& note, bool bLoad)
{
  if (!m_Text.GetSafeHwnd()) return;
  ShowPane();
  // Lists may hold entries without their text. It is loaded into the caller's entry, so one that
  // belongs to m_aNotes keeps it for the next time. With bLoad false the entry is shown as it is.
  if (bLoad && note.m_StrContent.IsEmpty())
    if (CUserNoteMap* diary = Diary()) diary->LoadNoteContent(note);
  m_Header.SetWindowText(NoteLineText(note));
  m_Text.SetWindowText(note.m_StrContent.IsEmpty() ? CNotePadTexts::Get().emptyContent : note.m_StrContent);
}

void CDlgNotePad::OnSwitch()
{
  if (!m_List.GetSafeHwnd()) return;
  // Works as a toggle: from the pane it always goes back, from the list it opens the text only
  // when a line is selected.
  if (IsTextShown()) {
    ShowList();
    return;
  }
  if (m_iMode != 0) {
    if (T_UserNoteInfo* note = SelectedNote()) ShowNoteText(*note, true);
    return;
  }
  const int line = m_List.GetCurSel();
  // Line and array index are the same number here, hence the range test.
  if (line >= 0 && line < (int)m_aMineTitles.GetSize()) ShowMineText(m_aMineTitles[line]);
}

int CDlgNotePad::ReplaceLine(int index, const CString& text, DWORD_PTR data)
{
  // Replacing means deleting and inserting, which loses the line's data and selection, so both are
  // put back. The result is 1 when the line was the selected one, which tells callers to update
  // the text pane as well.
  const bool wasSelected = m_List.GetCurSel() == index;
  m_List.DeleteString(index);
  const int line = m_List.InsertString(index, text);
  m_List.SetItemData(line, data);
  if (wasSelected) m_List.SetCurSel(line);
  return wasSelected ? 1 : 0;
}

void CDlgNotePad::OnWrite()
{
  if (m_iMode == 0 || !m_bWriteEnabled) return;
  T_UserNoteInfo note;
  CViewData* hub = Hub();
  // A new entry is stamped with the server's time, or with a default time when there is no hub.
  ResetNoteInfo(note, hub ? hub->GetServerTime() : CGmtTime());
  note.m_MerchKey = CMerchKey(m_iMarketId, m_StrCode);
  if (!EditUserNote(note)) return;
  CUserNoteMap* diary = Diary();
  // A diary that is not set counts as a failed addition, and the user is told so below.
  const bool added = diary && diary->AddNote(note) != 0;
  if (added) {
    ReloadNotes();
    int at = -1;
    for (size_t i = 0; i < m_aNotes.size() && at < 0; ++i)
      if ((int)i >= m_List.GetCount() || m_List.GetItemData((int)i) != m_aNotes[i].m_uiId) at = (int)i;
    if (at >= 0) {
      const int line = m_List.InsertString(at, NoteLineText(m_aNotes[at]));
      m_List.SetItemData(line, m_aNotes[at].m_uiId);
    } else {
      // No difference was found, so the list is rebuilt from the notes.
      RebuildNoteList();
    }
    UpdateButtons();
  }
  MessageBox(added ? GetLanguageText(L"DlgNotePad_655_0", L"添加投资日记成功")
                   : GetLanguageText(L"DlgNotePad_659_0", L"添加投资日记失败！"),
             nullptr, MB_OK);
}

void CDlgNotePad::OnModify()
{
  if (m_iMode == 0) return;
  T_UserNoteInfo* selected = SelectedNote();
  if (!selected) return;
  // Works on copies: the edit dialog handles messages while it is open and ReloadNotes empties
  // m_aNotes, so the pointer must not be used later.
  T_UserNoteInfo work = *selected;
  const T_UserNoteInfo before = *selected;
  if (work.m_StrContent.IsEmpty())
    if (CUserNoteMap* diary = Diary()) diary->LoadNoteContent(work);
  // Opens the pane behind the edit dialog. It stays open when the user cancels.
  ShowNoteText(work, false);
  if (!EditUserNote(work)) return;
  CUserNoteMap* diary = Diary();
  if (!diary || !diary->ModifyNote(work)) return;
  ReloadNotes();
  // A new time can change the entry's place in the list, so all lines are rebuilt. With the same
  // time only the one line is replaced, which keeps the scroll position of the rest simple.
  if (work.m_Time.GetTime() != before.m_Time.GetTime()) {
    RebuildNoteList();
    if (IsTextShown()) ShowNoteText(work, false);
  } else {
    for (int i = 0; i < m_List.GetCount(); ++i) {
      if (m_List.GetItemData(i) != work.m_uiId) continue;
      const bool wasSelected = ReplaceLine(i, NoteLineText(work), work.m_uiId) != 0;
      if (wasSelected && IsTextShown()) ShowNoteText(work, false);
      break;
    }
  }
  UpdateButtons();
  MessageBox(GetLanguageText(L"DlgNotePad_726_0", L"修改投资日记成功"), nullptr, MB_OK);
}

void CDlgNotePad::OnDelete()
{
  if (m_iMode == 0) return;
  if (MessageBox(GetLanguageText(L"DlgNotePad_878_0", L"您确定删除该投资日记吗？"), nullptr,
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Asked for after the question, because messages are handled while the box is open and the
  // selection may have changed.
  T_UserNoteInfo* selected = SelectedNote();
  if (!selected) return;
  // A copy, since RebuildNoteList below reloads the array the pointer leads into.
  const T_UserNoteInfo note = *selected;
  m_List.DeleteString(m_List.GetCurSel());
  if (CUserNoteMap* diary = Diary()) diary->DeleteNote(note);
  RebuildNoteList();
  ShowList();
  UpdateButtons();
}

void CDlgNotePad::OnClear()
{
  if (m_iMode == 0) return;
  if (MessageBox(GetLanguageText(L"DlgNotePad_895_0", L"您确定清除该商品的所有投资日记吗？"), nullptr,
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  m_List.ResetContent();
  m_aNotes.clear();
  // The store escapes the code into its folder name and refuses a folder outside the note folder.
  if (CUserNoteMap* diary = Diary()) diary->DeleteMerchNotes(CMerchKey(m_iMarketId, m_StrCode));
  ShowList();
  UpdateButtons();
}

// ---- the context menu -------------------------------------------------------------------------------------------------

void CDlgNotePad::OnContextMenu(CPoint pt)
{
  if (!m_List.GetSafeHwnd()) return;
  CRect list;
  m_List.GetWindowRect(&list);
  // The keyboard gives no position and sends -1, so the menu opens at the list's corner. Mouse
  // clicks outside the list get no menu.
  if (pt.x < 0) {  // from the keyboard
    pt = list.TopLeft();
  } else if (!list.PtInRect(pt)) {
    return;
  }
  CMenu menu;
  menu.CreatePopupMenu();
  for (int i = 0; i < (int)m_aButtonIds.GetSize(); ++i) {
    CWnd* button = GetDlgItem(m_aButtonIds[i]);
    if (!button) continue;
    CString text;
    button->GetWindowText(text);
    // Text and state are taken from the buttons, so the menu needs no rules of its own and follows
    // UpdateButtons.
    menu.AppendMenu(MF_STRING | (button->IsWindowEnabled() ? 0u : (UINT)MF_GRAYED), m_aButtonIds[i], text);
    if (m_aButtonIds[i] == IDC_SWITCH) menu.AppendMenu(MF_SEPARATOR, 0, L"");
  }
  menu.SetDefaultItem(IDC_SWITCH);
  // TPM_RETURNCMD hands the choice back as the result instead of sending a command. A dismissed
  // menu gives 0 and falls to the default case.
  const UINT chosen = (UINT)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, pt.x, pt.y, this);
  switch (chosen) {
    case IDC_SWITCH: OnSwitch(); break;
    case IDC_WRITE: OnWrite(); break;
    case IDC_MODIFY: OnModify(); break;
    case IDC_DELETE: OnDelete(); break;
    case IDC_CLEAR: OnClear(); break;
    default: break;
  }
}

// ---- the information mines --------------------------------------------------------------------------------------------

void CDlgNotePad::RequestMineTitles()
{
  CViewData* hub = Hub();
  if (!hub || !m_hWnd || !m_pMerch) return;
  CMmiNewsReqLandMine request;
  request.m_iMarketId = m_pMerch->m_iMarketId;
  request.m_StrCode = m_pMerch->m_StrCode;
  request.m_iInfoIndex = 5;
  request.m_iCount = 200;
  request.m_iTimeType = 2;
  // Adds one day of 86400 seconds and keeps only the date: at 14:00 on 2024-03-05 the text is
  // "2024-03-06 00:00:00", the end of the server's current day.
  const CGmtTime next = hub->GetServerTime() + CGmtTimeSpan(86400);
  request.m_StrTime1.Format(L"%04d-%02d-%02d 00:00:00", next.GetYear(), next.GetMonth(), next.GetDay());
  hub->RequestNews(&request, -1);
}

void CDlgNotePad::RequestMineText(const T_LandMineTitle& title)
{
  CViewData* hub = Hub();
  if (!hub || !m_hWnd || !m_pMerch) return;
  CMmiNewsReqLandMine request;
  request.m_iMarketId = m_pMerch->m_iMarketId;
  request.m_StrCode = m_pMerch->m_StrCode;
  // Names the one mine whose text is wanted. The answer takes the same way as the titles and ends
  // in OnMinesChanged.
  request.m_iInfoIndex = title.m_iInfoIndex;
  request.m_iCount = 10000;
  request.m_iTimeType = 0;
  hub->RequestNews(&request, -1);
}

void CDlgNotePad::BuildMineTitles()
{
  m_aMineTitles.RemoveAll();
  // Dated lists take all mines in the order of the map.
  if (m_iDated) {
    for (const auto& entry : m_mapMines) m_aMineTitles.Add(entry.second);
    return;
  }
  CString start;
  CString end;
  CUtilTool::NewsDayRange(m_MineDay, start, end);
  for (const auto& entry : m_mapMines) {
    const CString& update = entry.second.m_StrUpdateTime;
    // The strings are compared as text, which agrees with time order for the fixed form
    // "YYYY-MM-DD hh:mm:ss". Both ends of the range are included and mines without a time are left
    // out.
    if (update.IsEmpty() || update < start || end < update) continue;
    m_aMineTitles.Add(entry.second);
  }
}

void CDlgNotePad::RebuildMineList()
{
  CString remembered;
  const bool hadSelection = m_List.GetCurSel() >= 0;
  // Mine lines carry no id, so the selection is remembered by its text.
  if (hadSelection) m_List.GetText(m_List.GetCurSel(), remembered);
  m_mapMines.clear();
  // A copy of the hub's map, which OnMinesChanged later compares with the hub's current one to see
  // what is new.
  if (CViewData* hub = Hub(); hub && m_pMerch)
    if (const CViewData::CLandMineMap* mines = hub->GetLandMines(m_pMerch)) m_mapMines = *mines;
  BuildMineTitles();
  m_List.ResetContent();
  // One line for each title in the same order; OnSwitch and the text pane use the line number as
  // the array index.
  for (INT_PTR i = 0; i < m_aMineTitles.GetSize(); ++i) m_List.AddString(MineLineText(m_aMineTitles[i], m_iDated != 0));
  int select = 0;
  if (hadSelection) {
    CString line;
    for (int i = 0; i < m_List.GetCount(); ++i) {
      m_List.GetText(i, line);
      if (line.Left(remembered.GetLength()).CompareNoCase(remembered) == 0) {
        select = i;
        break;
      }
    }
  }
  if (m_List.GetCount() > 0) m_List.SetCurSel(select);
  m_List.Invalidate();
  if (IsTextShown()) {
    const int line = m_List.GetCurSel();
    if (line >= 0 && line < (int)m_aMineTitles.GetSize())
      ShowMineText(m_aMineTitles[line]);
    else
      ShowList();
  }
}

void CDlgNotePad::ShowMineText(const T_LandMineTitle& title)
{
  if (!m_Text.GetSafeHwnd()) return;
  ShowPane();
  // A length of 0 means the text has not arrived. It is requested, and the pane shows what is
  // there until OnMinesChanged fills it in.
  if (title.m_Content.m_iConLen == 0) RequestMineText(title);
  m_Header.SetWindowText(MineLineText(title, m_iDated != 0));
  m_Text.SetWindowText(title.m_Content.m_StrContent);
}

void CDlgNotePad::OnLandMineAnswer(int, const CMmiNewsBase* answer, CMerch* merch)
{
  // Only answers for the merch on display count; one for a merch the user has already left is
  // dropped.
  if (!answer || answer->m_eNewsType != ENTRespLandMine || !merch || merch != m_pMerch) return;
  // Only posts: the lists are changed when the window handles the message, not inside the hub's
  // call.
  if (m_hWnd && m_iMode == 0) PostMessage(UM_LANDMINE, 0, 0);
}

void CDlgNotePad::OnMinesChanged()
{
  if (!m_pMerch || m_iMode != 0) return;
  CViewData* hub = Hub();
  static const CViewData::CLandMineMap none;
  const CViewData::CLandMineMap* held = hub ? hub->GetLandMines(m_pMerch) : nullptr;
  const CViewData::CLandMineMap& fresh = held ? *held : none;
  // Walks both maps in step and compares the title fields but not the contents, so an arriving
  // text alone does not rebuild the list.
  bool same = fresh.size() == m_mapMines.size();
  for (auto a = fresh.cbegin(), b = m_mapMines.cbegin(); same && a != fresh.end(); ++a, ++b)
    same = a->second.m_iInfoIndex == b->second.m_iInfoIndex &&
           a->second.m_StrUpdateTime == b->second.m_StrUpdateTime && a->second.m_StrCrc32 == b->second.m_StrCrc32 &&
           a->second.m_iConLen == b->second.m_iConLen;
  if (!same) {
    RebuildMineList();
    UpdateButtons();
    return;
  }
  const int selected = m_List.GetCurSel();
  T_LandMineTitle kept;
  const bool hadKept = selected >= 0 && selected < (int)m_aMineTitles.GetSize();
  // Copied before BuildMineTitles empties the array, so the old and the new state of the selected
  // mine can be compared.
  if (hadKept) kept = m_aMineTitles[selected];
  m_mapMines = fresh;
  BuildMineTitles();
  // Nothing on screen needs a change unless the pane is open and the selected mine itself differs
  // from before.
  if (!IsTextShown() || !hadKept || selected >= (int)m_aMineTitles.GetSize() ||
      MineTitlesEqual(m_aMineTitles[selected], kept))
    return;
  // A copy, because the loop writes into the same array.
  const T_LandMineTitle element = m_aMineTitles[selected];
  for (int i = 0; i < (int)m_aMineTitles.GetSize(); ++i) {
    const T_LandMineTitle& other = m_aMineTitles[i];
    if (other.m_StrUpdateTime != element.m_StrUpdateTime || other.m_iInfoIndex != element.m_iInfoIndex ||
        other.m_StrCrc32 != element.m_StrCrc32)
      continue;
    // The replaced line gets its selection back, and the pane is then shown again with the text
    // that arrived.
    const bool wasSelected = i < m_List.GetCount() && ReplaceLine(i, MineLineText(element, m_iDated != 0), 0) != 0;
    m_aMineTitles[i] = element;
    if (wasSelected && IsTextShown()) ShowMineText(element);
    break;
  }
}

// ---- the one window ---------------------------------------------------------------------------------------------------

void SetNotePadDiary(CUserNoteMap* diary) { NotePadDiarySlot() = diary; }

// Null until the window has been shown for the first time.
CDlgNotePad* GetNotePadDialog() { return NotePadHolder(); }

void CloseNotePadDialog()
{
  // Destroys the window but keeps the object, so a later show can use it again.
  if (CDlgNotePad* dialog = GetNotePadDialog(); dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
}

int ShowNotePadDialog(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
  CDlgNotePad*& holder = NotePadHolder();
  if (!holder) holder = new CDlgNotePad();
  CDlgNotePad& dialog = *holder;
  // Covers both the first show and one after the window was closed. If creation fails the object
  // is kept and the next call tries again.
  if (!dialog.GetSafeHwnd()) {
    CWnd* parent = AfxGetMainWnd();
    if (!dialog.Create(CDlgNotePad::IDD, parent)) return 0;
    dialog.CenterWindow(parent);
  }
  // Filled before it becomes visible. An existing window is reused and just changes mode.
  dialog.SetMode(iMode, pTime, pView);
  // The result is the earlier visibility, so 0 also comes back when a hidden window was shown
  // successfully.
  return dialog.ShowWindow(SW_SHOW);
}
