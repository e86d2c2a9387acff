/*
 * Shows the F10 texts of one merchandise in a self-deleting window: header boxes for the name, the
 * neighbours and the categories, drawn above a read-only text area. Choosing a merchandise
 * requests its category list; the accepted list triggers a request for its first category, whose
 * text then fills the area. Requests and answers are tied together by the pending market and code,
 * the current category and a flag that holds back repeats while an answer is awaited. Each paint
 * stores the layout and category boxes, and clicks and the overflow menu work from that stored
 * geometry. The window is registered with the hub from construction until it unregisters on
 * closing.
 */
#include "ui/DlgF10.h"

#include <cwchar>

#include "chart/MemDCEx.h"
#include "common/HotKey.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/UtilTool.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "model/MmiNews.h"
#include "platform/core/Clock.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/WindowFrame.h"

namespace {

CString F10Text(const wchar_t* key, const wchar_t* defaultText) { return CLanguage::Instance()->GetText(key, defaultText); }

// Menu 458: one pop-up "更多..." whose only item is a placeholder with command 0.
void RegisterMoreMenu()
{
  // Loading the menu is the test for an existing registration, so opening the overflow menu again
  // does not register it twice. The probe's own menu is destroyed at once.
  CMenu probe;
  if (LoadMenuResource(L"458", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"458", [](CMenu& bar) {
    bar.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"更多...");
  });
}

// VK_PRIOR to VK_DOWN is one unbroken run of key codes: Page Up, Page Down, End, Home and the four
// arrows. Insert and Delete lie outside it and are tested separately.
bool IsUntypedKey(UINT key)
{
  return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_TAB ||
         key == VK_BACK || (key >= VK_F1 && key <= VK_F24);
}

// The text is inset by 2 pixels at the left and right so that it does not touch the outline.
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a name from turning into an underline.
void DrawBox(CMemDCEx& dc, const CRect& box, const CString& text, COLORREF textColor, UINT format)
{
  dc.DrawFrame(box.left, box.top, box.right, box.bottom, CDlgF10::KClrOutline);
  dc.SetTextColor(textColor);
  CRect inner = box;
  inner.DeflateRect(2, 0);
  dc.DrawText(text, &inner, format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

CDlgF10::CDlgF10(CIoViewBase* pView, CMerch* pMerch, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_pView(pView)
{
  // Without a view, or with a view that has no hub, the document's hub is used. It can still be
  // null, which is why later uses test it.
  m_pViewData = pView && pView->GetViewData() ? pView->GetViewData() : CIoViewBase::GetDocumentViewData();
  if (m_pViewData) {
    m_pViewData->RegisterF10Window(this);
    m_bRegistered = true;
  }
  SetInitialSize(690, 690);
  AddMessageHandler(WM_CLOSE, &CDlgF10::OnCloseMessage);
  AddMessageHandler(KMsgKeyboardWizard, &CDlgF10::OnKeyboardWizardResult);
  AddMessageHandler(WM_ACTIVATE, &CDlgF10::OnActivateMessage);
  AddMessageHandler(WM_GETMINMAXINFO, &CDlgF10::OnMinMaxInfo);
  // The message carries a heap CHotKey. OnKeyboardWizardResult frees the delivered ones; this
  // deleter is for a posted message that never reaches the handler.
  platform::SetPostedPayloadDeleter(KMsgKeyboardWizard, [](UINT, WPARAM wParam, LPARAM) {
    delete reinterpret_cast<CHotKey*>(wParam);
  });
}

CDlgF10::~CDlgF10()
{
  // Needed for an object whose window was never created: registration happens in the constructor,
  // so the hub would otherwise keep a pointer to a deleted dialog.
  Unregister();
  if (m_hWnd) DestroyWindow();
}

CDlgF10* CDlgF10::Open(CIoViewBase* pView, CMerch* pMerch, CWnd* pParent, BOOL bFit)
{
  auto* dialog = new CDlgF10(pView, pMerch, pParent);  // deletes itself in PostNcDestroy
  // Must be set before Create, because OnInitDialog reads it to decide between fitting over the
  // page area and centring.
  dialog->m_bFit = bFit;
  if (!dialog->Create(IDD, pParent)) {
    delete dialog;
    return nullptr;
  }
  dialog->ShowWindow(SW_SHOW);
  return dialog;
}

// May be called repeatedly: the flag is cleared on the first call, so closing, window destruction
// and the destructor can all go through here.
void CDlgF10::Unregister()
{
  if (m_bRegistered && m_pViewData) m_pViewData->UnregisterF10Window(this);
  m_bRegistered = false;
}

IHubView* CDlgF10::GetF10HubView() { return m_pView; }

void CDlgF10::OnF10ViewGone()
{
  // Cleared immediately, since the view is going away, while the window itself closes later
  // through the message queue. In between, GetNeighbourMerchs finds no view and reports no
  // neighbours.
  m_pView = nullptr;
  if (m_hWnd) PostMessage(WM_CLOSE, 0, 0);
}

BOOL CDlgF10::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  ModifyStyleEx(0, WS_EX_TOOLWINDOW);
  SetWindowText(L"F10 资料");
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CRect client(0, 0, 460, 424);
  MapDialogRect(&client);
  SetInitialSize(client.Width(), client.Height());
  MoveWindow(0, 0, client.Width(), client.Height());
  CRect text(0, 84, 460, 424);
  // The rectangles are in dialog units and become pixels here. This is only the starting position;
  // DrawPanel moves the text area below the header it has measured.
  MapDialogRect(&text);
  m_TextArea.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                        ES_NOHIDESEL | ES_READONLY | ES_WANTRETURN,
                    text, this, IDC_TEXT);
  LOGFONT lf{};
  lf.lfHeight = -14;
  lf.lfWeight = 400;
  lf.lfCharSet = 134;
  lf.lfOutPrecision = 1;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 1;
  // Copies at most LF_FACESIZE - 1 characters; the last element stays zero from the
  // initialisation, so a long translated face name is still terminated.
  wcsncpy(lf.lfFaceName, F10Text(L"dlgf10_119_0", L"宋体").GetString(), LF_FACESIZE - 1);
  m_TextFont.CreateFontIndirect(&lf);
  m_TextArea.SetFont(&m_TextFont, TRUE);
  m_TextArea.SetDefaultTextColor(KClrText);
  m_TextArea.SetBackgroundColor(FALSE, KClrBack);
  // The constructor has already stored this merchandise, so without the force argument SelectMerch
  // would see no change and request nothing.
  if (m_pView && m_pMerch) SelectMerch(m_pMerch, 1);
  FitToMainFrame();
  if (!m_bFit) CenterWindow();
  return TRUE;
}

void CDlgF10::FitToMainFrame()
{
  if (!m_bFit || !m_hWnd) return;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CRect area;
  if (!frame || !frame->GetPageAreaScreenRect(area) || area.IsRectEmpty()) return;
  // The whole window (caption and frame) covers the page area.
  const CRect margins = platform::GetFrameMargins(this);
  // MoveWindow is given the client rectangle, so the frame is subtracted first. For a page area of
  // 1000 x 700 with margins of 8 left, 30 top, 8 right and 8 bottom, the client becomes 984 x 662.
  const int cx = area.Width() - margins.left - margins.right;
  const int cy = area.Height() - margins.top - margins.bottom;
  if (cx <= 0 || cy <= 0) return;
  CRect client(area.left + margins.left, area.top + margins.top, area.left + margins.left + cx,
               area.top + margins.top + cy);
  MoveWindow(&client);
  // Its frame's corner at the page area's corner, wherever the frame put the client.
  platform::MoveOuterWindow(this, area.left, area.top);
}

// Returns true only when a request was handed to the hub. The category and the merchandise key are
// recorded first, because OnF10Answer compares each answer with them.
bool CDlgF10::RequestF10(CMerch* pMerch, int iCategory)
{
  if (!pMerch || !m_pViewData || m_bDisconnected) return false;
  // While an answer is awaited nothing more is asked for the merchandise shown; another merchandise may be.
  if (!m_iRequestReady && pMerch == m_pMerch) return false;
  m_iRequestReady = 0;
  m_iCurrentCategory = iCategory;
  m_iPendingMarket = pMerch->m_iMarketId;
  m_StrPendingCode = pMerch->m_StrCode;
  CMmiNewsReqF10 request;
  request.m_iMarketId = pMerch->m_iMarketId;
  request.m_StrCode = pMerch->m_StrCode;
  request.m_iInfoIndex = iCategory;
  request.m_iBeginPos = 0;
  request.m_iCount = iCategory == KCategoryList ? KListCount : KContentCount;
  m_pViewData->RequestNews(&request, -1);
  return true;
}

// Does nothing for the merchandise already shown unless iForce is set. The new merchandise is
// taken over and the hub told of it only once its list request has been accepted; a refused
// request leaves m_pMerch as it was.
void CDlgF10::SelectMerch(CMerch* pMerch, int iForce)
{
  if (!pMerch || (!iForce && pMerch == m_pMerch)) return;
  m_Content.Reset();
  if (!RequestF10(pMerch, KCategoryList)) return;
  m_pMerch = pMerch;
  if (m_pView && m_pViewData) m_pViewData->OnViewMerchChanged(m_pView, pMerch);
  if (m_hWnd) Invalidate(TRUE);
}

// Only an index found in the current category list is requested, so an unknown one is ignored, as
// is the category already showing.
void CDlgF10::SelectCategory(int iCategory)
{
  if (iCategory == m_iCurrentCategory) return;
  for (int i = 0; i < m_aCategories.GetSize(); ++i)
    if (m_aCategories[i].InfoIndex == iCategory) {
      RequestF10(m_pMerch, iCategory);
      return;
    }
}

void CDlgF10::OnF10Answer(const CMmiNewsBase* pAnswer)
{
  const auto* answer = dynamic_cast<const CMmiNewsTextAnswer*>(pAnswer);
  if (!answer) return;
  // Has to precede the follow-up request below: RequestF10 refuses the merchandise shown while
  // this flag is 0, so the first category's text would never be asked for.
  m_iRequestReady = 1;
  // Parsed aside first: only an answer to the request sent last is taken, else a late text of the merchandise
  // left behind would be read as the new one's category list (another merchandise's figures under this name).
  T_NewsHead head;
  CArray<T_NewsNode, T_NewsNode&> categories;
  // The parser works on a copy, so an answer that fails to parse or belongs to another request
  // leaves the displayed text untouched.
  T_NewsNode content = m_Content;
  CString error;
  const T_F10ParseTarget target{m_iCurrentCategory, &head, &categories, &content};
  const CString text = answer->m_StrContent;
  if (!m_Parser.ParseF10Text(text.GetString(), error, target)) return;
  if (head.Market != m_iPendingMarket || head.Code != m_StrPendingCode || head.InfoIndex != m_iCurrentCategory) return;
  m_Head = head;
  if (m_iCurrentCategory == KCategoryList) {
    m_aCategories.RemoveAll();
    for (int i = 0; i < categories.GetSize(); ++i) m_aCategories.Add(categories[i]);
    // This also moves m_iCurrentCategory from the list to the first category, so the next answer
    // is taken as content and DrawPanel highlights that category's box.
    if (m_aCategories.GetSize() > 0) RequestF10(m_pMerch, m_aCategories[0].InfoIndex);
  } else {
    m_Content = content;
  }
  DrawPanel();
}

void CDlgF10::OnNewsServerDisconnected(long)
{
  m_bDisconnected = TRUE;
  // Ends the wait for an answer, so that the flag does not block the request made on reconnecting.
  m_iRequestReady = 1;
  m_Content.Reset();
  DrawPanel();
}

void CDlgF10::OnNewsServerConnected(long)
{
  m_bDisconnected = FALSE;
  m_iRequestReady = 1;
  // Repeats the request for the category that was current. If that was still the list, its answer
  // leads on to the first category as usual.
  RequestF10(m_pMerch, m_iCurrentCategory);
}

// Places N category boxes of W x H in two rows between the name and neighbour columns. With space
// 430 and W 100, n is 4 per row. N = 7 fits: boxes 0-3 go on top and 4-6 below, starting (430 -
// 400) / 2 = 15 pixels in, plus the margin. N = 10 does not: 0-6 are placed, the eighth slot
// becomes the overflow box and m_iFirstHidden is 7.
T_F10HeaderLayout CDlgF10::LayoutHeader(const CRect& rc, int W, int H, int N)
{
  T_F10HeaderLayout out;
  const int m = KMargin;
  out.m_rcName = CRect(rc.left + m, rc.top + m, rc.left + m + W, rc.top + m + H);
  out.m_rcCode = CRect(rc.left + m, rc.top + H + 2 * m, rc.left + m + W, rc.top + 2 * H + 2 * m);
  out.m_rcPrev = CRect(rc.right - m - W, rc.top + m, rc.right - m, rc.top + m + H);
  out.m_rcNext = CRect(rc.right - m - W, rc.top + H + 2 * m, rc.right - m, rc.top + 2 * H + 2 * m);
  out.m_iTextTop = out.m_rcNext.bottom + m;
  // A left edge of -1 marks a category without a box; DrawPanel and ClickAt skip those. It remains
  // for every category when not even one box fits between the columns.
  out.m_aBoxes.assign((size_t)(N > 0 ? N : 0), CRect(-1, -1, -1, -1));
  const int space = rc.Width() - 4 * m - 2 * W;
  if (W <= 0 || space < W || N <= 0) return out;
  const int n = space / W;
  auto place = [&](int index, int slot, int x0, const CRect& row) {
    const CRect box(x0 + slot * W, row.top, x0 + (slot + 1) * W, row.bottom);
    if (index >= 0 && index < N) out.m_aBoxes[(size_t)index] = box;
    return box;
  };
  if (2 * n >= N) {
    const int first = (N + 1) / 2;
    const int x0 = out.m_rcName.right + (space - first * W) / 2 + m;
    for (int i = 0; i < N; ++i) place(i, i < first ? i : i - first, x0, i < first ? out.m_rcName : out.m_rcCode);
    return out;
  }
  const int x0 = out.m_rcName.right + (space - n * W) / 2 + m;
  for (int i = 0; i < 2 * n - 1; ++i) place(i, i < n ? i : i - n, x0, i < n ? out.m_rcName : out.m_rcCode);
  out.m_bMore = true;
  out.m_iFirstHidden = 2 * n - 1;
  out.m_rcMore = place(-1, n - 1, x0, out.m_rcCode);
  return out;
}

// Every header box gets the size of one sample text plus padding, so the result depends on the
// font selected into dc. DrawPanel selects the dialog font before calling this.
CSize CDlgF10::MeasureBox(CDC& dc) const
{
  const CSize text = dc.GetTextExtent(F10Text(L"dlgf10_421_0", L"一二三四↑"));
  return CSize(text.cx + 5, text.cy + 20);
}

void CDlgF10::GetNeighbourMerchs(CMerch*& pPrev, CMerch*& pNext) const
{
  pPrev = pNext = nullptr;
  if (!m_pMerch || !m_pView || !m_pViewData) return;
  m_pViewData->m_MerchManager.GetPrevMerch(m_pMerch, pPrev);
  m_pViewData->m_MerchManager.GetNextMerch(m_pMerch, pNext);
}

void CDlgF10::DrawPanel()
{
  // Size and paint messages can arrive before OnInitDialog has created the text area; there is
  // nothing to lay out until then.
  if (!m_TextArea.GetSafeHwnd()) return;
  if (!m_pMerch) {
    m_TextArea.SetWindowText(F10Text(L"dlgf10_380_0", L"请选择商品."));
    return;
  }
  // Each applying rule replaces the text of the one before.
  const CString* shown = nullptr;
  const CString none = F10Text(L"dlgf10_386_0", L"暂无资料.");
  const CString lost = F10Text(L"dlgf10_391_0", L"与资讯服务器连接中断, 重连中...");
  if (m_aCategories.GetSize() == 0) shown = &none;
  if (m_bDisconnected) shown = &lost;
  if (!m_Content.Content.IsEmpty()) shown = &m_Content.Content;
  // With a category list, a live connection and no content yet, no rule applies and the text area
  // keeps what it showed before.
  if (shown) m_TextArea.SetWindowText(*shown);

  CRect client;
  GetClientRect(&client);
  CClientDC target(this);
  CMemDCEx dc(&target, &client, FALSE);
  dc.FillSolid(client, KClrBack);
  dc.SetBkMode(TRANSPARENT);
  CFont* dialogFont = GetFont();
  CFont* oldFont = dialogFont ? dc.SelectObject(dialogFont) : nullptr;
  const CSize box = MeasureBox(dc);
  m_Layout = LayoutHeader(client, box.cx, box.cy, (int)m_aCategories.GetSize());
  const T_F10HeaderLayout& l = m_Layout;

  DrawBox(dc, l.m_rcName, CUtilTool::GetMerchName(m_pMerch, 0), KClrBoxText, DT_CENTER);
  DrawBox(dc, l.m_rcCode, m_pMerch->m_StrCode, KClrBoxText, DT_CENTER);
  CMerch* prev = nullptr;
  CMerch* next = nullptr;
  GetNeighbourMerchs(prev, next);
  DrawBox(dc, l.m_rcPrev, prev ? CUtilTool::GetMerchName(prev, 0) + L"↑" : CString(), KClrBoxText, DT_RIGHT);
  DrawBox(dc, l.m_rcNext, next ? CUtilTool::GetMerchName(next, 0) + L"↓" : CString(), KClrBoxText, DT_RIGHT);

  bool currentShown = false;
  for (int i = 0; i < m_aCategories.GetSize(); ++i) {
    T_NewsNode& node = m_aCategories[i];
    // The box is kept in the node for ClickAt, so hit testing matches what was last drawn.
    node.m_rcBox = i < (int)l.m_aBoxes.size() ? l.m_aBoxes[(size_t)i] : CRect(-1, -1, -1, -1);
    if (node.m_rcBox.left < 0) continue;
    const bool current = node.InfoIndex == m_iCurrentCategory;
    currentShown = currentShown || current;
    DrawBox(dc, node.m_rcBox, node.Content, current ? KClrCurrent : KClrBoxText, DT_CENTER);
  }
  m_MoreRecord.Reset();
  if (l.m_bMore) {
    // When the current category has no box of its own, the overflow box takes the highlight colour
    // instead.
    DrawBox(dc, l.m_rcMore, F10Text(L"dlgf10_639_0", L"更多..."), currentShown ? KClrBoxText : KClrCurrent, DT_CENTER);
    if (l.m_iFirstHidden >= 0 && l.m_iFirstHidden < m_aCategories.GetSize()) m_MoreRecord = m_aCategories[l.m_iFirstHidden];
  }

  m_TextArea.MoveWindow(client.left, l.m_iTextTop, client.Width(), client.bottom - l.m_iTextTop);
  // Only the strip above the text area is copied to the window, so the child control is not
  // painted over.
  dc.Flush(CRect(client.left, client.top, client.right, l.m_iTextTop));
  if (oldFont) dc.SelectObject(oldFont);
}

// DrawPanel opens its own client DC, because it is also called outside painting, on resizing and
// when an answer or a connection notice arrives.
void CDlgF10::OnPaint(CDC* pDC)
{
  (void)pDC;
  DrawPanel();
}

void CDlgF10::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  DrawPanel();
}

// Lists the categories from the first hidden one to the end. The command is KCmdCategoryFirst plus
// the index in m_aCategories, which OnCommand reverses: index 7 becomes KCmdCategoryFirst + 7.
// Entries that would pass KCmdCategoryLast are left out.
std::vector<CDlgF10::T_MoreItem> CDlgF10::BuildMoreItems() const
{
  std::vector<T_MoreItem> items;
  if (!m_Layout.m_bMore) return items;
  int first = -1;
  for (int i = 0; i < m_aCategories.GetSize(); ++i)
    if (m_aCategories[i] == m_MoreRecord) {
      first = i;
      break;
    }
  if (first < 0) return items;
  for (int i = first; i < m_aCategories.GetSize() && KCmdCategoryFirst + i <= KCmdCategoryLast; ++i)
    items.push_back({(UINT)(KCmdCategoryFirst + i), m_aCategories[i].Content,
                     m_aCategories[i].InfoIndex == m_iCurrentCategory});
  return items;
}

void CDlgF10::ShowMoreMenu()
{
  const std::vector<T_MoreItem> items = BuildMoreItems();
  if (items.empty()) return;
  RegisterMoreMenu();
  CNewMenu menu;
  if (!menu.LoadMenu(IDR_MORE_MENU)) return;
  menu.LoadToolBar(kMenuIconTable);
  auto* popup = dynamic_cast<CNewMenu*>(menu.GetSubMenu(0));
  if (popup) {
    for (const T_MoreItem& item : items)
      popup->AppendODMenu(item.m_StrText, MF_STRING | (item.m_bChecked ? MF_CHECKED : 0), item.m_nCmd);
    // Removes the placeholder registered with command 0. Removing it by command works wherever the
    // appended items ended up.
    popup->RemoveMenu(0, MF_BYCOMMAND);
    CPoint pt;
    GetCursorPos(&pt);
    popup->TrackPopupMenu(0x40, pt.x, pt.y, this);
  }
  menu.DestroyMenu();
}

// Takes client coordinates. A click on a neighbour box is used up even when there is no such
// neighbour and the box is empty.
void CDlgF10::ClickAt(CPoint pt)
{
  if (m_Layout.m_bMore && m_Layout.m_rcMore.PtInRect(pt)) {
    ShowMoreMenu();
    return;
  }
  CMerch* prev = nullptr;
  CMerch* next = nullptr;
  GetNeighbourMerchs(prev, next);
  if (m_Layout.m_rcPrev.PtInRect(pt)) {
    if (prev) SelectMerch(prev, 0);
    return;
  }
  if (m_Layout.m_rcNext.PtInRect(pt)) {
    if (next) SelectMerch(next, 0);
    return;
  }
  for (int i = 0; i < m_aCategories.GetSize(); ++i)
    if (m_aCategories[i].m_rcBox.left >= 0 && m_aCategories[i].m_rcBox.PtInRect(pt)) {
      SelectCategory(m_aCategories[i].InfoIndex);
      return;
    }
}

BOOL CDlgF10::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (id >= KCmdCategoryFirst && id <= KCmdCategoryLast) {
    const int index = (int)(id - KCmdCategoryFirst);
    // The list may have been replaced since the menu was built, so an index past its end is
    // ignored, though the command still counts as handled.
    if (index < m_aCategories.GetSize()) SelectCategory(m_aCategories[index].InfoIndex);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CDlgF10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_LBUTTONUP: ClickAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_NCLBUTTONDBLCLK:
      // The caption or the frame: the window fits over the page area from now on.
      if (wParam != HTCLIENT) {
        m_bFit = TRUE;
        FitToMainFrame();
        // Returning here keeps the default handling of a caption double-click, which would
        // maximise or restore the window, from running.
        return 0;
      }
      break;
    default: break;
  }
  return CDialogEx::WindowProc(message, wParam, lParam);
}

BOOL CDlgF10::PreTranslateMessage(MSG* pMsg)
{
  if (!pMsg) return FALSE;
  const UINT key = (UINT)pMsg->wParam;
  // Tested before the general key filter below. F10 needs its own test because Windows delivers it
  // as WM_SYSKEYDOWN, not WM_KEYDOWN.
  if (pMsg->message == WM_KEYDOWN && (key == VK_ESCAPE || key == VK_RETURN)) {
    PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  if (pMsg->message == WM_SYSKEYDOWN && key == VK_F10) {
    PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  // The keys that type nothing (arrows, pages, Home and End, function keys, Tab) stop here: the text area takes no
  // key presses. Typed characters belong to the frame's code box (the application routes them there while this
  // window holds its key-routing scope); what is left is not typed into the read-only text.
  if (pMsg->message == WM_KEYDOWN && IsUntypedKey(key)) return TRUE;
  if (pMsg->message == WM_CHAR) return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}

// While active, the window holds a key-routing scope and is the target of keyboard wizard results.
// On deactivation it gives up ownership only if it still has it, so a window that claimed it in
// the meantime is not cut off.
LRESULT CDlgF10::OnActivateMessage(WPARAM wParam, LPARAM)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (LOWORD(wParam) != WA_INACTIVE) {
    if (!m_pKeyRouting) m_pKeyRouting = std::make_unique<CKeyRoutingScope>();
    if (frame) frame->SetKeyboardWizardOwner(this, KKeyboardWizardModeView);
  } else {
    m_pKeyRouting.reset();
    if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
  }
  return Default();
}

LRESULT CDlgF10::OnKeyboardWizardResult(WPARAM wParam, LPARAM)
{
  // Takes ownership of the posted object, so it is freed on each return path, including results
  // that are not a merchandise.
  std::unique_ptr<CHotKey> hotKey(reinterpret_cast<CHotKey*>(wParam));
  if (!hotKey || hotKey->m_eHotKeyType != CHotKey::EHKTMerch || !m_pViewData) return 0;
  CMerch* merch = nullptr;
  if (m_pViewData->m_MerchManager.FindMerch(hotKey->m_StrParam1, hotKey->m_iParam1, merch) && merch)
    SelectMerch(merch, 0);
  return 0;
}

LRESULT CDlgF10::OnMinMaxInfo(WPARAM, LPARAM lParam)
{
  // The default handling runs first so that its values cannot overwrite the minimum size set
  // afterwards.
  Default();
  if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
    info->ptMinTrackSize.x = KMinTrackSize;
    info->ptMinTrackSize.y = KMinTrackSize;
  }
  return 0;
}

LRESULT CDlgF10::OnCloseMessage(WPARAM, LPARAM)
{
  Unregister();
  // Leads to PostNcDestroy, which deletes this object, so no member may be used after this call.
  DestroyWindow();
  return 0;
}

void CDlgF10::OnCancel() { PostMessage(WM_CLOSE, 0, 0); }

// Releases what the window still holds, however it was destroyed: hub registration, key routing
// and wizard ownership. The deletion has to stay last, and this is why the dialog must live on the
// heap, as Open creates it.
void CDlgF10::PostNcDestroy()
{
  Unregister();
  m_pKeyRouting.reset();
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
  CDialogEx::PostNcDestroy();
  delete this;
}
