// CTBWnd: page buttons, the page menu, the buttons' clicks, the state rules, the context menu and the
// trading program.
#include <sys/stat.h>

#include <algorithm>

#include "common/EtcConfig.h"
#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWnd2.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "controls/toolbar/ToolBarView.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MessageBox.h"

namespace {

// TrackPopupMenu returns 0 when nothing is chosen, so the page commands must start above 0.
constexpr int kPageMenuFirstCommand = 10;
constexpr UINT kTradeWindowCommand = 47029;

// One built-in page. The lookups chain through it: a name gives the kind, the kind the button id,
// and the id the view type, for example kind 2 to 290 to 33350.
struct T_SpecialPage
{
  int buttonId;
  int pageKind;  // the page manager's index of the built-in page name
  int viewType;
};

const T_SpecialPage kSpecialPages[] = {
    {288, 0, 33357},  // "报价列表"
    {289, 1, 33351},  // "K线分析"
    {290, 2, 33350},  // "分时走势"
    {291, 3, 33355},  // "汇澜资讯"
};

// The kind of a name that is none of the built-in pages.
constexpr int kNoPageKind = 8;

// A function-local static exists from its first use, so the source can be set at any point of
// start-up. Until then it is empty and every name counts as kNoPageKind.
CTBWnd::PageKindSource& PageKinds()
{
  static CTBWnd::PageKindSource source;
  return source;
}

}  // namespace

// ---- page buttons ----

void CTBWnd::RemovePageButtons()
{
  for (INT_PTR i = 0; i < m_arrPageButtons.GetSize(); ++i) {
    CTBWndButton* button = m_arrPageButtons[i];
    // Ids follow the position in the array, so the next rebuild may give this one to another page.
    // The user colours held in memory under the id therefore go with the button.
    g_TBWndColorSetting.RemoveUser(MakeColorSetKey(ETBCL_Button, button->GetID()));
    // The bar is told while the pointer is still valid; the delete has to come after.
    OnButtonDestroyed(button);
    delete button;
  }
  m_arrPageButtons.RemoveAll();
}

// Deletes all page buttons and makes new ones from the host's system pages, so no pointer to a
// page button may be kept across this call. Without a host the bar ends up with none.
void CTBWnd::RebuildPageButtons(BOOL bRecalc)
{
  RemovePageButtons();
  std::vector<T_CfmFileInfo> kept;
  if (m_pHost)
    for (const T_CfmFileInfo& page : m_pHost->GetSystemPages()) {
      // Zero means no button; the others are sorted by falling value. Pages with 1, 3, 0, 3 give
      // the first 3, the second 3, then the 1.
      if (page.m_iSystem == 0) continue;
      // Before the first with a smaller value: equal values keep the list's (name) order.
      auto at = std::find_if(kept.begin(), kept.end(), [&](const T_CfmFileInfo& k) { return k.m_iSystem < page.m_iSystem; });
      kept.insert(at, page);
    }
  for (const T_CfmFileInfo& page : kept) {
    // The limit is applied after sorting, so the pages with the smallest values are the ones left
    // out.
    if (m_arrPageButtons.GetSize() >= kMaxPageButtons) break;
    T_TBWndWSP wsp;
    wsp.strName = page.m_strName;
    // The size is read before Add, so it equals the new button's index, and the ids run without
    // gaps from kFirstPageButtonId.
    auto* button = new CTBWspButton(this, m_pNotifyWnd, (WORD)(kFirstPageButtonId + m_arrPageButtons.GetSize()), wsp);
    button->SetStyle(ETBT_Check);
    button->SetGroupId(5);
    m_arrPageButtons.Add(button);
  }
  // The constructors registered each button once; this loads the colours stored for the finished ones.
  for (INT_PTR i = 0; i < m_arrPageButtons.GetSize(); ++i) OnButtonCreated(m_arrPageButtons[i]);
  if (bRecalc) RecalcLayout(TRUE);
}

// On FALSE wsp is left untouched; the callers then use an empty name for "no active page".
BOOL CTBWnd::GetActivePageInfo(T_TBWndWSP& wsp)
{
  if (!m_pHost) return FALSE;
  const CString name = m_pHost->GetActivePageName();
  T_CfmFileInfo info;
  if (name.IsEmpty() || !m_pHost->GetPageInfo(name, info)) return FALSE;
  wsp.strTarget = info.m_strPath;
  wsp.strName = info.m_strName;
  return TRUE;
}

// Matches buttons to the active page by caption, ignoring case. With no active page every page
// button is unchecked.
BOOL CTBWnd::UpdateCurrentPage()
{
  T_TBWndWSP active;
  const CString current = GetActivePageInfo(active) ? active.strName : CString();
  for (INT_PTR i = 0; i < m_arrPageButtons.GetSize(); ++i)
    m_arrPageButtons[i]->SetCheck(!current.IsEmpty() && m_arrPageButtons[i]->GetCaption().CompareNoCase(current) == 0);
  if (m_pPageMenuButton) {
    const CString before = m_pPageMenuButton->GetCaption();
    T_TBWndWSP shown;
    // With no active page the menu button shows the application's name, or nothing when there is
    // no host either.
    shown.strName = current.IsEmpty() && m_pHost ? m_pHost->GetAppName() : current;
    m_pPageMenuButton->SetWorkspace(shown);
    // This runs at every command update, so the button is repainted only when its caption really
    // changed.
    if (m_pPageMenuButton->GetCaption() != before) m_pPageMenuButton->Redraw();
  }
  return TRUE;
}

// ---- clicks ----

BOOL CTBWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // The page menu button notifies the bar itself.
  if (HandleButtonNotify(reinterpret_cast<NMHDR*>(lParam), pResult)) return TRUE;
  return CTBWndBase::OnNotify(wParam, lParam, pResult);
}

BOOL CTBWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // The frame reflects the other buttons' notifications back to the bar named in the header.
  if (message == WM_NOTIFY && HandleButtonNotify(reinterpret_cast<NMHDR*>(lParam), pResult)) return TRUE;
  return CTBWndBase::OnChildNotify(message, wParam, lParam, pResult);
}

// Takes only clicks whose header names this bar's own window; for the rest FALSE lets the base
// class handle the message.
BOOL CTBWnd::HandleButtonNotify(NMHDR* pHeader, LRESULT* pResult)
{
  if (!pHeader || !m_hWnd || pHeader->hwndFrom != m_hWnd) return FALSE;
  if (pHeader->code == (UINT)NM_CLICK) {
    OnNotifyClick(pHeader, pResult);
    return TRUE;
  }
  if (pHeader->code == (UINT)NM_RCLICK) {
    OnNotifyRClick(pHeader, pResult);
    return TRUE;
  }
  return FALSE;
}

void CTBWnd::OnNotifyClick(NMHDR* pHeader, LRESULT* pResult)
{
  if (!pHeader || !pResult) return;
  // The cast works because hdr is the first member of T_TBWndNotify, and HandleButtonNotify has
  // already matched the sender to this bar.
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  const BOOL answer = notify->pButton && notify->pButton == m_pPageMenuButton ? ShowPageMenu(notify)
                                                                               : DoButtonCommand(notify);
  *pResult = answer;
  // A click that opened or closed a page shows the new states at once; the button applies the answer after.
  if (answer)
    if (CFrameWnd* frame = GetParentFrame()) OnUpdateCmdUI(frame, FALSE);
}

void CTBWnd::OnNotifyRClick(NMHDR* pHeader, LRESULT* pResult)
{
  if (!pHeader || !pResult || !g_TBWndColorSetting.IsUserConfigEnabled()) return;
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  CTBWndButton* button = FindButton(notify->pButton);
  if (!button) return;
  // The dialog edits a copy, so cancelling it leaves the button's colours as they were.
  CTBColorMap map = button->GetColorMap();
  if (!RunColorDialog(map, button->GetCaption())) return;
  // Painting is held back here, so the button is redrawn once, after the colours are saved.
  button->ApplyColors(map, FALSE);
  SaveButtonColors(button);
  button->Redraw();
}

// Only a notification with dwData 1 opens the menu; a plain click carries 0 and gets FALSE. The
// result is that of opening the chosen page, and FALSE when the menu is dismissed.
BOOL CTBWnd::ShowPageMenu(T_TBWndNotify* pNotify)
{
  if (!pNotify || pNotify->dwData != 1 || !m_pHost) return FALSE;
  CPoint anchor(0, 0);
  if (m_pPageMenuButton) {
    // Together with TPM_RIGHTALIGN this hangs the menu below the button with their right edges in
    // line. TrackPopupMenu expects screen coordinates, hence the conversion.
    anchor = m_pPageMenuButton->GetRect().BottomRight();
    ClientToScreen(&anchor);
  }
  CNewMenu menu;
  menu.CreatePopupMenu();
  // The separator goes in first as a fixed point: system pages are inserted in front of it and
  // user pages appended behind it.
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  T_TBWndWSP active;
  const CString current = GetActivePageInfo(active) ? active.strName : CString();
  UINT next = kPageMenuFirstCommand;
  std::vector<CString> names;  // by command id - first
  auto flags = [&](const CString& name) {
    return MF_STRING | (!current.IsEmpty() && name.CompareNoCase(current) == 0 ? MF_CHECKED : MF_UNCHECKED);
  };
  int systemCount = 0;
  for (const T_CfmFileInfo& page : m_pHost->GetSystemPages()) {
    // A secret page is skipped before it uses up an id or a name, which keeps names in step with
    // the command ids.
    if (page.m_bSecret) continue;
    // systemCount is the separator's present position, so each insert lands just before it and
    // pushes it down by one.
    menu.InsertMenu((UINT)systemCount, MF_BYPOSITION | flags(page.m_strName), next++, page.m_strName);
    names.push_back(page.m_strName);
    ++systemCount;
  }
  int userCount = 0;
  for (const T_CfmFileInfo& page : m_pHost->GetUserOnlyPages()) {
    if (page.m_bSecret) continue;
    menu.AppendMenu(flags(page.m_strName), next++, page.m_strName);
    names.push_back(page.m_strName);
    ++userCount;
  }
  // The separator sits at index systemCount. It is removed when either side is empty, as it would
  // then have nothing to divide.
  if (systemCount == 0 || userCount == 0) menu.RemoveMenu((UINT)systemCount, MF_BYPOSITION);
  if (systemCount + userCount == 0) return FALSE;
  const UINT chosen = m_fnTrackPageMenu
                          ? m_fnTrackPageMenu(menu, anchor)
                          : (UINT)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTALIGN, anchor.x,
                                                      anchor.y, this);
  menu.DestroyMenu();
  // Three pages get the ids 10 to 12 and leave next at 13, so a choice of 11 opens names[1]. The
  // range test also drops the 0 of a dismissed menu.
  if (chosen > 0 && chosen < next && chosen >= (UINT)kPageMenuFirstCommand)
    return OpenPage(names[chosen - kPageMenuFirstCommand]);
  return FALSE;
}

// The return value travels back through pResult as the answer to the button's notification, which
// decides whether a check button changes its mark.
BOOL CTBWnd::DoButtonCommand(T_TBWndNotify* pNotify)
{
  if (!pNotify || !pNotify->pButton) return FALSE;
  const int id = pNotify->wButtonID;
  if (id >= kFirstPageButtonId && id <= 192) {
    const CString name = pNotify->pButton->GetCaption();
    // A checked page button stands for the active page, so clicking it leaves that page, and
    // clicking an unchecked one opens its page.
    return pNotify->pButton->GetCheck() ? LeavePage(name) : OpenPage(name);
  }
  if (id < 268 || id > 287) return FALSE;
  // Feature buttons answer FALSE: their states follow at the next idle update.
  IToolBarView* view = m_pHost ? m_pHost->GetActiveIoView() : nullptr;
  switch (id) {
    case 269: PostCommand(46959); break;
    case 270: CallCommand(46965); break;
    case 271: CallCommand(46966); break;
    case 272:
      if (view) view->ForceRequestViewData();
      break;
    case 273: CallCommand(32881); break;
    case 274: CallCommand(32780); break;
    case 275: CallCommand(33568); break;
    case 276: CallCommand(33569); break;
    case 277: CallCommand(34012); break;
    case 278:
      if (m_pHost) m_pHost->ToggleMaximizeView(view);
      break;
    case 279:
      if (m_pHost) m_pHost->ToggleLockMode();
      break;
    case 280: PostCommand(46985); break;
    case 281: PostCommand(46986); break;
    case 282: PostCommand(34015); break;
    case 283: PostCommand(34006); break;
    case 284: PostCommand(34007); break;
    case 285:
      // Sent, not posted: the event loop runs its idle pass before the messages posted by a click, and that
      // pass copies the container's bold state back into the switch before the frame's handler could read it,
      // so a posted command would leave the view as it was (the click would do nothing).
      m_bBold = !m_bBold;
      CallCommand(34016);
      break;
    case 286: PostCommand(kTradeWindowCommand); break;
    default: break;
  }
  return FALSE;
}

// Returns the notify window only while its handle is live. On null, CallCommand and PostCommand do
// nothing.
CWnd* CTBWnd::CommandTarget() const
{
  if (m_pNotifyWnd && ::IsWindow(m_pNotifyWnd->GetSafeHwnd())) return m_pNotifyWnd;
  return nullptr;
}

void CTBWnd::CallCommand(UINT nId)
{
  // A zero high word and a zero lParam give the command the form of a menu choice. SendMessage
  // returns only after the handler has run, whereas PostCommand returns at once.
  if (CWnd* target = CommandTarget()) target->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
}

void CTBWnd::PostCommand(UINT nId)
{
  if (CWnd* target = CommandTarget()) target->PostMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
}

// ---- pages ----

void CTBWnd::SetPageKindSource(PageKindSource source) { PageKinds() = std::move(source); }

// Returns 0 for an ordinary page: kNoPageKind matches no row of the table.
int CTBWnd::GetSpecialPageButtonId(const CString& strName)
{
  const int kind = PageKinds() ? PageKinds()(strName) : kNoPageKind;
  for (const T_SpecialPage& page : kSpecialPages)
    if (page.pageKind == kind) return page.buttonId;
  return 0;
}

int CTBWnd::GetSpecialPageViewType(int nButtonId)
{
  for (const T_SpecialPage& page : kSpecialPages)
    if (page.buttonId == nButtonId) return page.viewType;
  return 0;
}

// Built-in pages are tried first because they are shown by view type and need no entry from
// GetPageInfo. Any other name must be known to the host, or the error is shown and the answer is
// FALSE.
BOOL CTBWnd::OpenPage(const CString& strName)
{
  const int special = GetSpecialPageButtonId(strName);
  T_CfmFileInfo info;
  if (special != 0) return OpenSpecialPage(strName);
  if (m_pHost && m_pHost->GetPageInfo(strName, info)) return m_pHost->OpenCfm(strName);
  const CString text = GetLanguageText(L"TBWnd_1696_0", L"页面文件缺失，请确认是否已经安装!");
  const CString caption = GetLanguageText(L"TBWnd_1696_1", L"错误");
  // When set, this callback takes the place of the modal message box.
  if (m_fnShowError)
    m_fnShowError(text, caption);
  else
    MessageBox(text, caption, MB_ICONERROR | MB_OK);
  return FALSE;
}

BOOL CTBWnd::OpenSpecialPage(const CString& strName)
{
  const int id = GetSpecialPageButtonId(strName);
  return id != 0 && ShowSpecialPage(id);
}

BOOL CTBWnd::ShowSpecialPage(int nButtonId)
{
  // An id outside the table gives 0, which ends the call before the host is asked.
  const int viewType = GetSpecialPageViewType(nButtonId);
  if (viewType == 0 || !m_pHost) return FALSE;
  return m_pHost->ShowIoViewPage(viewType);
}

// A built-in page is not closed; the host just moves on to the next page. Other pages are closed,
// and a result above 0 counts as success.
BOOL CTBWnd::LeavePage(const CString& strName)
{
  if (!m_pHost) return FALSE;
  if (GetSpecialPageButtonId(strName) != 0) {
    m_pHost->ActivateNextPage();
    return TRUE;
  }
  return m_pHost->ClosePage(strName) > 0;
}

// ---- states ----

void CTBWnd::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  // While the bar holds the mouse capture no state is touched, so an update cannot change a button
  // in the middle of a press.
  if (!pTarget || (m_hWnd && CWnd::GetCapture() == this)) return;
  UpdateCurrentPage();
  ApplyFeatureStates();
  // The trading window's check mark comes from the frame's own update handler of its command.
  if (CTBWndButton* trade = FindFeatureButton(286)) {
    CTBWndButtonCmdUI ui(trade);
    // The frame's handler is looked up by command id, so the id here is the command's and not the
    // button's 286. FALSE in DoUpdate keeps the button from being disabled when no handler exists.
    ui.m_nID = kTradeWindowCommand;
    ui.m_pOther = this;
    ui.DoUpdate(pTarget, FALSE);
  }
}

// Copies the state of the host, the active page and the active view into the feature buttons. This
// is how a feature click, which itself answers FALSE, comes to show its effect.
void CTBWnd::ApplyFeatureStates()
{
  if (!m_pHost) return;
  IToolBarView* view = m_pHost->GetActiveIoView();
  T_ToolBarContainer tabs;
  const BOOL container = view ? view->GetContainerState(tabs) : FALSE;
  BOOL zoomed = FALSE, locked = FALSE;
  const BOOL page = m_pHost->GetActivePageFlags(zoomed, locked);
  BOOL quote = FALSE, news = FALSE;
  m_pHost->GetConnectionFlags(quote, news);
  // Both connections must be up. With only one of them, button 270 stays enabled and 271 disabled.
  const BOOL connected = quote && news;
  for (INT_PTR i = 0; i < m_arrFeatureButtons.GetSize(); ++i) {
    CTBWndButton* button = m_arrFeatureButtons[i];
    switch (button->GetID()) {
      case 280:
      case 281:
        // Without a view both step buttons are disabled. With a view that is no container, neither
        // branch runs and they keep their last state.
        if (!view) {
          button->EnableButton(FALSE);
        } else if (container) {
          // Enabled when the step it posts (46985 back, 46986 forward through the container's views) can move.
          button->EnableButton(button->GetID() == 280 ? tabs.bCanBack : tabs.bCanForward);
        }
        break;
      case 278:
        // With no active page the flag says nothing, so the mark stays as it was.
        if (page) button->SetCheck(zoomed);
        break;
      case 279:
        // The page's flag is passed to the host before the mode is read back, so the button shows
        // the mode the host really has. Without a page it shows the host's current mode.
        if (page) m_pHost->SetLockMode(locked);
        button->SetCheck(m_pHost->IsLockMode());
        break;
      case 270: button->EnableButton(!connected); break;
      case 271: button->EnableButton(connected); break;
      case 285:
        // Overwrites the switch that a click on 285 toggles, so the view's own state has the last
        // word. Any view that is no container resets it to FALSE.
        m_bBold = view && container ? tabs.bBoldFont : FALSE;
        button->SetCheck(m_bBold);
        break;
      default: break;
    }
  }
}

// ---- context menu ----

void CTBWnd::OnContextMenu(CWnd*, CPoint pos)
{
  CNewMenu menu;
  CTBWnd2::BuildContextMenu(menu);
  // The chosen command goes to the frame, which shows or hides the band.
  CWnd* owner = CommandTarget();
  // Without TPM_RETURNCMD the choice is sent as WM_COMMAND to the owner window; the bar itself
  // owns the menu when there is no command target.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, pos.x, pos.y, owner ? owner : this);
  menu.DestroyMenu();
}

// ---- trading program ----

BOOL CTBWnd::IsTradeProgramFile(const CString& strPath)
{
  if (strPath.IsEmpty()) return FALSE;
  struct stat st {};
  const std::string native = platform::WideToUtf8(strPath.GetString());
  // A directory or a device also exists for stat, so the mode check admits regular files only.
  return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? TRUE : FALSE;
}

BOOL CTBWnd::SetTradeProgram(LPCTSTR lpszPath)
{
  CEtcConfig* config = CEtcConfig::Instance();
  // A null path is stored as an empty string, which IsTradeProgramFile later rejects, so passing
  // null clears the setting.
  return config && config->SetValue(L"TBWnd", L"trade", lpszPath ? lpszPath : L"");
}

// Tries the stored path first and then, if allowed, asks the user. bForceChoose skips the stored
// path but does not itself permit the dialog: with bAllowChoose FALSE the call then fails. strPath
// is written only on success.
BOOL CTBWnd::GetTradeProgram(CString& strPath, BOOL bAllowChoose, BOOL bForceChoose)
{
  if (!bForceChoose) {
    CString stored;
    CEtcConfig* config = CEtcConfig::Instance();
    // A path that no longer names a file counts as not set.
    if (config && config->GetValue(L"TBWnd", L"trade", nullptr, stored) && IsTradeProgramFile(stored)) {
      strPath = stored;
      return TRUE;
    }
  }
  if (!bAllowChoose) return FALSE;
  CString chosen;
  BOOL ok = FALSE;
  if (m_fnChooseFile) {
    ok = m_fnChooseFile(chosen);
  } else {
    const CString title = GetLanguageText(L"TBWnd_1829_0", L"请选择要设定的交易程序");
    // OFN_NOCHANGEDIR keeps browsing from moving the working directory, where
    // CTBWndColorSetting::Load looks for its marker by a relative name.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                       GetLanguageText(L"TBWnd_1828_0", L"应用程序|*.exe|所有|*.*||"), this);
    // The dialog keeps only the pointer, so title must be a named variable that lives until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = title.GetString();
    ok = dialog.DoModal() == IDOK;
    if (ok) chosen = dialog.GetPathName();
  }
  if (!ok) return FALSE;
  strPath = chosen;
  SetTradeProgram(strPath);
  return TRUE;
}
