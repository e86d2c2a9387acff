/*
 * Runs one user-defined tool bar: it turns the scheme's button list for m_StrName into buttons,
 * lays them out in rows, carries out their clicks and refreshes their states. The button ids are
 * the tool commands, so OnButtonClick, OnUpdateCmdUI and OnLanguageChanged depend on the same
 * numbers. Clicks go to the active view or, through the callbacks of one shared FrameLink, to the
 * frame; callbacks may be empty and are tested before use. The input tool is a disabled button
 * with a combo box placed over it. After a change of the scheme the buttons are destroyed, made
 * again and laid out, in that order.
 */
#include "common/CommandIds.h"
#include "controls/toolbar/TBCustomToolsBar.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/toolbar/ChartBarView.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/ToolBarFrame.h"
#include "controls/toolbar/ToolBarView.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Resources.h"
#include "platform/gui/WinApp.h"

namespace {

// Pixel sizes for RecalcLayout. CountRows measures with kButtonCell and kInputCell instead, so a
// change here does not reach the row count.
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 24;
constexpr int kInputWidth = 152;
constexpr int kGap = 5;

// Used twice for button 274: as the command its click posts and as the id under which its state is
// asked for.
constexpr UINT kTradeCommand = 47029;

// The view tools and their view commands.
constexpr std::pair<int, int> kViewTools[] = {
    {277, 33374}, {278, 33376}, {279, 33384}, {280, 33357}, {281, 33351},
    {282, 33352}, {283, 33354}, {284, 33367}, {285, 33355},
};

// Short captions of the tools, shown where a tool's picture is missing (by catalogue index).
const wchar_t* const kShortCaptions[CCustomToolScheme::kToolCount] = {
    L"盈", L"连", L"断", L"刷", L"栏", L"风", L"横", L"竖", L"删", L"大", L"锁", L"",
    L"前", L"后", L"寻", L"A+", L"A-", L"B", L"交", L"个", L"券", L"基", L"报", L"K",
    L"闪", L"价", L"量", L"新", L"格", L"标", L"大", L"小", L"左", L"右", L"画", L"1",
    L"5", L"10", L"15", L"30", L"60", L"多", L"日", L"周", L"月", L"DD", L"WK", L"MT",
};

// Both ends belong to the range.
bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// The buttons whose state the idle refresh sets from the two lists.
bool IsListedButton(UINT id)
{
  // UpdateKLineButtons overwrites the state of every id accepted here, so a button whose state is
  // set elsewhere must stay out of these ranges.
  return InRange(id, 291, 297) || InRange(id, 32790, 32802) || InRange(id, 287, 289);
}

// Null stands for id 0 as well as for a failed load. InitButtons then leaves the button with its
// caption, or uses the normal picture where the grey one is lacking.
Gdiplus::Image* LoadPng(int id)
{
  Gdiplus::Image* image = nullptr;
  if (id != 0 && LoadImageFromResource((UINT)id, RT_PNG, &image)) return image;
  return nullptr;
}

}  // namespace

// ---- frame link ----

T_CustomBarFrameLink& CTBCustomToolsBar::FrameLink()
{
  // One link serves all bars. As a local static it is made on first use, whatever the order in
  // which other globals are built.
  static T_CustomBarFrameLink link;
  return link;
}

void CTBCustomToolsBar::SetFrameLink(T_CustomBarFrameLink link) { FrameLink() = std::move(link); }

// The posted way: without a callback the main window handles the command after the current message
// is done. With neither a callback nor a main window the command is dropped.
void CTBCustomToolsBar::PostFrameCommand(UINT command)
{
  if (FrameLink().PostCommand)
    FrameLink().PostCommand(command);
  else if (CWnd* main = AfxGetMainWnd())
    main->PostMessage(WM_COMMAND, command, 0);
}

// The sent way: without a callback the main window has handled the command by the time this
// returns, which the bold button relies on.
void CTBCustomToolsBar::RunFrameCommand(UINT command)
{
  if (FrameLink().RunCommand)
    FrameLink().RunCommand(command);
  else if (CWnd* main = AfxGetMainWnd())
    main->SendMessage(WM_COMMAND, command, 0);
}

// ---- construction ----

CTBCustomToolsBar::CTBCustomToolsBar(CWnd* pNotifyWnd, int nBarId, const CString& name)
    : CTBWndCustom(pNotifyWnd, nBarId), m_StrName(name)
{
  // Language notices are heard for the whole life of the object, scheme notices only from OnCreate
  // on.
  CUiNotifyCenter::Instance()->AddListener(this);
}

CTBCustomToolsBar::~CTBCustomToolsBar()
{
  CUiNotifyCenter::Instance()->RemoveListener(this);
  // Repeats the clean-up of OnDestroy for a bar that is deleted without having had a window.
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) scheme->RemoveNotify(this);
  // The box goes before the font: it was given m_pFont to draw with and does not own it.
  DestroyInputBox();
  delete m_pFont;
}

int CTBCustomToolsBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) {
    // Removed before it is added, so that a bar already on the list does not get there twice.
    scheme->RemoveNotify(this);
    scheme->AddNotify(this);
  }
  // The base makes the buttons (InitButtons).
  const int result = CTBWndCustom::OnCreate(lpCreateStruct);
  if (result == -1) return -1;
  // Only now do the window and the buttons exist. A layout run during the base's OnCreate may
  // already have made the box, hence the second test.
  if (m_pInputButton && !m_pInputBox) CreateInputBox();
  return result;
}

void CTBCustomToolsBar::OnDestroy()
{
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) scheme->RemoveNotify(this);
  // The box is taken down before the base handles the destruction, so that its window and its
  // object go together.
  DestroyInputBox();
  CTBWndCustom::OnDestroy();
}

// Works from the scheme's data alone, without a window or buttons. The division rounds down and
// the added 1 covers the remainder: 600 pixels of cells in a width of 250 give 600 / 250 + 1 = 3
// rows. An empty bar gives 1.
int CTBCustomToolsBar::CountRows(const T_CustomToolBar& bar, int width)
{
  if (width <= 0) return 1;
  int total = 0;
  bool input = false;
  for (const T_ToolBtnInfo& button : bar.m_aButtons) {
    int command = 0;
    CCustomToolScheme::GetToolCommand(button.m_StrName, command);
    if (command == kInputCommand) {
      // The bar has one input box, so further input tools add no width.
      if (!input) total += kInputCell;
      input = true;
    } else {
      total += kButtonCell;
    }
  }
  return total / width + 1;
}

// 0 means that the id is not a view tool; OnButtonClick uses the result directly as its condition.
// 277 gives 33374.
int CTBCustomToolsBar::ToolToViewCommand(int tool)
{
  for (const auto& [t, view] : kViewTools)
    if (t == tool) return view;
  return 0;
}

// The reverse look-up: 33374 gives 277. The -1 for an unknown view equals no button id, so
// OnUpdateCmdUI then unchecks all the view tools.
int CTBCustomToolsBar::ViewTypeToTool(int viewCommand)
{
  for (const auto& [tool, view] : kViewTools)
    if (view == viewCommand) return tool;
  return -1;
}

// ---- buttons ----

void CTBCustomToolsBar::DestroyButtons()
{
  // Hover and capture may point at a button that is about to be deleted, so they are dropped
  // first.
  SetHoverButton(nullptr);
  SetCaptureButton(nullptr);
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    OnButtonDestroyed(m_arrButtons[i]);
    delete m_arrButtons[i];
  }
  m_arrButtons.RemoveAll();
  // The combo box stays alive here. RecalcLayout places it again, or removes it if the new set has
  // no input tool.
  m_pInputButton = nullptr;
}

// Only appends to m_arrButtons, so a rebuild has to call DestroyButtons first. A bar the scheme
// does not know gets no buttons.
void CTBCustomToolsBar::InitButtons()
{
  m_pInputButton = nullptr;
  CCustomToolScheme* scheme = CCustomToolScheme::Instance();
  if (!scheme) return;
  CCustomToolBarMap bars;
  scheme->GetToolBars(bars, 1);
  const auto found = bars.find(m_StrName);
  if (found == bars.end()) return;
  for (const T_ToolBtnInfo& info : found->second.m_aButtons) {
    int command = 0;
    CCustomToolScheme::GetToolCommand(info.m_StrName, command);
    CTBWndButton* button = nullptr;
    if (command == kInputCommand) {
      button = new CTBIoViewButton(this, m_pNotifyWnd, (WORD)kInputButtonId, L"", L"");
      // This button only keeps the place of the combo box; m_pInputButton lets the layout
      // recognise it.
      button->EnableButton(FALSE);
      m_pInputButton = button;
    } else {
      const int index = CCustomToolScheme::GetToolIndex(info.m_StrName);
      const CString text = GetLanguageText(info.m_StrName, info.m_StrName);
      // The index is checked before it is used, so a tool outside the caption table gets an empty
      // caption.
      const CString caption = index >= 0 && index < CCustomToolScheme::kToolCount ? kShortCaptions[index] : L"";
      button = new CTBIoViewButton(this, m_pNotifyWnd, (WORD)command, caption, text);
      button->SetStyle(ETBT_Check);
    }
    int image = 0, disabled = 0;
    CCustomToolScheme::GetToolImages(info.m_StrName, image, disabled);
    if (Gdiplus::Image* normal = LoadPng(image)) {
      Gdiplus::Image* grey = LoadPng(disabled);
      button->SetImages(normal, normal, normal, grey ? grey : normal);
    }
    m_arrButtons.Add(button);  // the button registered its colours when it was made
  }
}

// ---- layout ----

void CTBCustomToolsBar::RecalcLayout(BOOL bRedraw)
{
  // Everything is emptied first, so that an early return or a client area without width leaves no
  // button at an old position.
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) m_arrButtons[i]->SetRect(CRect(0, 0, 0, 0), FALSE);
  m_rcInputBox.SetRectEmpty();
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // A height of 60 gives 60 / 24 = 2 rows. A bar lower than one row still lays out one.
  const int rows = std::max<int>(1, client.Height() / kRowHeight);
  client.OffsetRect(4, 0);
  if (client.Width() > 0) {
    int row = 0;
    int top = client.top;
    int bottom = top + kRowHeight;
    int x = client.left;
    const auto newRow = [&] {
      x = client.left;
      ++row;
      if (row < rows) {
        top = bottom;
        bottom = top + kRowHeight;
      } else {
        // bottom is not moved on here, so each further row has no height either.
        top = bottom;  // past the rows the re-bar gave: no height
      }
    };
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
      CTBWndButton* button = m_arrButtons[i];
      int width = kButtonWidth;
      if (button->IsSeparator()) {
        width = 1;
      } else if (button == m_pInputButton) {
        width = kInputWidth;
        // An input cell that does not fit moves to the next row as a whole. At the start of a row
        // it stays, since a new row would be no wider.
        if (x + width > client.right - kGap && x != client.left) newRow();
      }
      const CRect cell(x, top, x + width, bottom);
      if (button == m_pInputButton) {
        // Past the last row the cell has no height, and neither have the button and the box.
        CRect rc = cell;
        CRect box = cell;
        // Shrinking a cell without height would turn its rectangle upside down. A full cell of 24
        // gives a button 18 high and a box 20 high.
        if (cell.Height() > 0) {
          rc.DeflateRect(1, 3);
          box.DeflateRect(0, 2);
        }
        button->SetRect(rc, FALSE);
        m_rcInputBox = box;
      } else {
        button->SetRect(cell, FALSE);
      }
      x = cell.right + kGap;
      // Wraps as soon as another button and its gap would not fit. With left 4 and right 104 the
      // limit is 104 - 29 = 75; x goes 33, 62, 91, so the row breaks after the third button. The
      // last button opens no new row.
      if (x > client.right - (kButtonWidth + kGap) && i + 1 < m_arrButtons.GetSize()) newRow();
    }
  }
  // Runs after the cells are set because CreateInputBox takes its position from m_rcInputBox.
  if (m_pInputButton && !m_pInputBox) CreateInputBox();
  if (m_pInputBox && m_pInputButton && m_rcInputBox.Width() > 0)
    m_pInputBox->MoveWindow(m_rcInputBox.left, m_rcInputBox.top, m_rcInputBox.Width(), m_rcInputBox.Height(), TRUE);
  // The case after a scheme change that took the input tool off this bar.
  if (m_pInputBox && !m_pInputButton) DestroyInputBox();
  if (bRedraw) Invalidate(TRUE);
}

// ---- input box ----

void CTBCustomToolsBar::CreateInputBox()
{
  if (m_pInputBox || !m_hWnd) return;
  // Made once and kept until the destructor; a box created later uses the same font.
  if (!m_pFont) {
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    m_pFont = new CFont;
    m_pFont->CreateFontIndirect(&metrics.lfMessageFont);
  }
  auto* box = new CComboBox;
  if (!box->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_UPPERCASE | CBS_DROPDOWN, CRect(0, 0, 152, 45), this,
                   kInputBoxId)) {
    // m_pInputBox is still null after a failure, so the next layout tries again.
    delete box;
    return;
  }
  box->SetFont(m_pFont);
  m_pInputBox = box;
  if (m_rcInputBox.Width() > 0)
    box->MoveWindow(m_rcInputBox.left, m_rcInputBox.top, m_rcInputBox.Width(), m_rcInputBox.Height(), TRUE);
}

void CTBCustomToolsBar::DestroyInputBox()
{
  if (!m_pInputBox) return;
  CComboBox* box = m_pInputBox;
  // Cleared before the window is destroyed: a notification the box sends while it closes then
  // finds no box, and OnCommand passes it to the base.
  m_pInputBox = nullptr;
  if (box->GetSafeHwnd()) box->DestroyWindow();
  delete box;
}

// Keeps the history of entered texts, newest first. A text already in the list is selected where
// it stands and not moved. An empty text leaves the list alone but still ends the typing.
void CTBCustomToolsBar::CommitInputText()
{
  if (!m_pInputBox) return;
  CString text;
  m_pInputBox->GetWindowText(text);
  const int existing = text.IsEmpty() ? CB_ERR : m_pInputBox->FindStringExact(-1, text);
  if (!text.IsEmpty() && existing == CB_ERR) {
    // A full list loses its last entry, index kHistorySize - 1, before the new one goes in at 0,
    // so it never grows through here beyond kHistorySize entries.
    if (m_pInputBox->GetCount() > kHistorySize - 1) m_pInputBox->DeleteString(kHistorySize - 1);
    m_pInputBox->InsertString(0, text);
    m_pInputBox->SetCurSel(0);
  } else if (existing != CB_ERR) {
    m_pInputBox->SetCurSel(existing);
  }
  if (FrameLink().SetTyping) FrameLink().SetTyping(FALSE);
}

BOOL CTBCustomToolsBar::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && m_pInputBox && m_pInputBox->GetSafeHwnd()) {
    // The history reacts to the Enter key going down only.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
      // Enter is not swallowed; the base still gets the message below.
      CommitInputText();
    } else if (pMsg->message == WM_CHAR) {
      if (FrameLink().SetTyping) FrameLink().SetTyping(TRUE);
      // Swallowed only if the character was moved into the box; otherwise it would be handled a
      // second time.
      if (TakeTypedChar(pMsg)) return TRUE;
    }
  }
  return CTBWndCustom::PreTranslateMessage(pMsg);
}

BOOL CTBCustomToolsBar::TakeTypedChar(const MSG* pMsg)
{
  if (!pMsg || !m_pInputBox || !m_pInputBox->GetSafeHwnd()) return FALSE;
  CWnd* focus = CWnd::GetFocus();
  // With the focus already in the box or in its edit field, the character takes its normal way.
  if (focus && (focus == m_pInputBox || m_pInputBox->IsChild(focus))) return FALSE;
  // Both flags must be set before SetFocus, whose focus notice can reach OnCommand before the call
  // returns. One keeps that notice from selecting the text, the other lets OnInputTextChanged skip
  // an empty text.
  m_iEditFollowsTyping = 1;
  m_iFocusFollowsTyping = 1;
  m_pInputBox->SetFocus();
  // A character typed from outside starts a new entry: with ABC in the box, a typed 6 leaves just
  // 6.
  if (m_pInputBox->GetWindowTextLength() > 0) m_pInputBox->SetWindowText(L"");
  m_pInputBox->SendMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
  return TRUE;
}

void CTBCustomToolsBar::OnInputTextChanged()
{
  if (!m_pInputBox) return;
  CString text;
  m_pInputBox->GetWindowText(text);
  IToolBarFrame* frame = ViewFrame();
  if (!frame) return;
  // The wizard is opened on the first change of text and placed directly under the box, as wide as
  // the box.
  if (!frame->GetKeyboardWizard()) {
    CRect rc;
    m_pInputBox->GetWindowRect(&rc);
    const RECT placement{rc.left, rc.bottom, rc.right, rc.bottom + KEYBOARD_WIZARD_HEIGHT};
    frame->ShowKeyboardWizard(placement, nullptr, nullptr, 0);
    // Asked for again, since showing the wizard may have left none.
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetEditBound(TRUE);
      wizard->SetClosing(FALSE);
    }
  }
  // After a character taken from outside, the first empty text is not passed on and only clears
  // the flag. Later empty texts reach the wizard, so the user can delete the entry.
  if (!m_iEditFollowsTyping || !text.IsEmpty()) {
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->SetInputText(text);
  } else {
    m_iEditFollowsTyping = 0;
  }
}

BOOL CTBCustomToolsBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // The low word carries the control's id and the high word the notice. Anything not from the
  // input box belongs to the base.
  if (LOWORD(wParam) != (WORD)kInputBoxId || !m_pInputBox) return CTBWndCustom::OnCommand(wParam, lParam);
  IToolBarFrame* frame = ViewFrame();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  switch (HIWORD(wParam)) {
    case CBN_EDITCHANGE:
      OnInputTextChanged();
      break;
    case CBN_SELENDOK: {
      const int sel = m_pInputBox->GetCurSel();
      if (sel >= 0) {
        CString text;
        m_pInputBox->GetLBText(sel, text);
        // OnInputTextChanged reads the text of the box, so the chosen entry is written there
        // first.
        m_pInputBox->SetWindowText(text);
      }
      OnInputTextChanged();
      break;
    }
    case CBN_SETFOCUS:
      // Focus taken by TakeTypedChar uses up the flag and selects nothing. Any other focus selects
      // the whole text, so that typing replaces it.
      if (m_iFocusFollowsTyping)
        m_iFocusFollowsTyping = 0;
      else
        m_pInputBox->SetEditSel(0, -1);
      break;
    case CBN_KILLFOCUS:
      if (wizard)
        if (CWnd* w = wizard->GetWizardWnd()) w->PostMessage(WM_CLOSE, 0, 0);
      // The typing ends with the focus, wizard or not: a flag left set would keep every later character
      // from the code boxes.
      if (FrameLink().SetTyping) FrameLink().SetTyping(FALSE);
      break;
    case CBN_DROPDOWN:
      // The list opens where the wizard stands, under the box, so the wizard is closed. The
      // message is posted and therefore handled after this notice.
      if (wizard)
        if (CWnd* w = wizard->GetWizardWnd()) w->PostMessage(WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
  return TRUE;
}

// ---- clicks ----

LRESULT CTBCustomToolsBar::OnButtonClick(NMHDR* pHeader)
{
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !notify->pButton) return 0;
  const int id = notify->wButtonID;
  // From 276 up a click counts only if the button is still on the bar and enabled; the lower ids
  // go on without this test.
  if (id >= 276) {
    CTBWndButton* button = FindButtonById(id);
    if (!button || !button->IsEnabled()) return 0;
  }
  IToolBarView* view = ActiveView();
  const int viewCommand = ActiveViewCommand();
  // Null without a view and for a view that is not a chart; the chart cases below test it.
  auto* chart = dynamic_cast<IChartBarView*>(view);
  // True only with a view, so code under this condition can use view without testing it again.
  const bool kline = view && viewCommand == kKLineView;

  switch (id) {
    case 257: PostFrameCommand(46959); return 0;
    case 258: RunFrameCommand(46965); return 0;
    case 259: RunFrameCommand(46966); return 0;
    case 260:
      if (view) view->ForceRequestViewData();
      return 0;
    case 261: RunFrameCommand(32881); return 0;
    case 262: RunFrameCommand(32780); return 0;
    case 263: RunFrameCommand(33568); return 0;
    case 264: RunFrameCommand(33569); return 0;
    case 265: RunFrameCommand(34012); return 0;
    case 266:
      if (IToolBarFrame* frame = ViewFrame()) frame->ToggleMaximizeView(nullptr);
      return 0;
    case 267: RunFrameCommand(46804); return 0;
    case 268: PostFrameCommand(46985); return 0;
    case 269: PostFrameCommand(46986); return 0;
    case 270: PostFrameCommand(34015); return 0;
    case 271: PostFrameCommand(34006); return 0;
    case 272: PostFrameCommand(34007); return 0;
    case 273:
      m_iBold = m_iBold ? 0 : 1;
      // Sent, not posted: the idle update copies the container's state into the flag, and one that ran before
      // a posted command would undo the press (a plainly wrong result: the view keeps its weight).
      RunFrameCommand(34017);
      return 0;
    case 274: PostFrameCommand(kTradeCommand); return 0;
    case 291:
      // The report view gets a posted command; the other four kinds of view are switched directly
      // through their grid line interface.
      if (view && viewCommand == kReportView)
        view->PostViewCommand(ID_REPORT_GRID_LINES);
      else if (auto* lines = dynamic_cast<IGridLineBarView*>(view);
               lines && (viewCommand == kKLineView || viewCommand == kTickView || viewCommand == kMerchListView ||
                         viewCommand == kSort20View))
        lines->SetGridLines(!lines->IsGridLines());
      return 1;
    case 292:
      if (chart) chart->SetActiveCross(!chart->IsActiveCross());
      return 1;
    case 293:
    case 294:
      // Zooming works in the K-line and the tick view, moving left and right below only in the
      // K-line view.
      if (chart && (kline || viewCommand == kTickView)) {
        if (id == 293)
          chart->ZoomIn();
        else
          chart->ZoomOut();
      }
      return 1;
    case 295:
    case 296:
      if (chart && kline) {
        if (id == 295)
          chart->MoveLeft();
        else
          chart->MoveRight();
      }
      return 0;
    case 297:
      if (view) PostFrameCommand(ID_DRAW_TOOLBAR);
      return 1;
    case 287:
    case 288:
    case 289:
      if (!kline || !chart) return 0;
      chart->ShowContinuousContract(id == 287 ? 1 : id == 288 ? 9 : 10);
      return 1;
    default:
      break;
  }
  // Reached by ids for which the switch has no case. 277, for example, becomes 33374, and the
  // frame is asked for that view.
  if (const int target = ToolToViewCommand(id)) {
    if (IToolBarFrame* frame = ViewFrame()) frame->CreateIoView(target, TRUE, nullptr);
    return 1;
  }
  if (InRange((UINT)id, 32790, 32802)) {
    // These ids are themselves view commands and go on unchanged; outside the K-line view the
    // click does nothing.
    if (kline) view->PostViewCommand((UINT)id);
    return 0;
  }
  return 0;
}

// ---- states ----

void CTBCustomToolsBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  // While a button holds the capture its state is left alone, so the refresh cannot change it in
  // the middle of a press.
  if (!pTarget || GetCaptureButton()) return;
  IToolBarView* view = ActiveView();
  const T_CustomBarFrameLink& link = FrameLink();
  // Without the callback both count as disconnected, which enables 258 and disables 259.
  BOOL quote = FALSE, news = FALSE;
  if (link.GetConnections) link.GetConnections(quote, news);
  BOOL maximised = FALSE, locked = FALSE;
  const BOOL page = link.GetActivePage ? link.GetActivePage(maximised, locked) : FALSE;

  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    CTBWndButton* button = m_arrButtons[i];
    switch (button->GetID()) {
      case 268:
      case 269:
        // Enabled when the step it posts (46985 back, 46986 forward through the container's views) can move.
        if (!view) {
          button->EnableButton(FALSE);
        } else if (T_ToolBarContainer tabs; view->GetContainerState(tabs)) {
          // If the view cannot report its container, the button keeps its last state.
          button->EnableButton(button->GetID() == 268 ? tabs.bCanBack : tabs.bCanForward);
        }
        break;
      case 266:
        // Without an active page the check mark stays as it was; the same holds for 267.
        if (page) button->SetCheck(maximised);
        break;
      case 267:
        if (page) {
          if (link.SetLockMode) link.SetLockMode(locked);
          button->SetCheck(locked);
        }
        break;
      // One missing connection is enough to enable 258. 259 needs both, so exactly one of the two
      // is enabled.
      case 258: button->EnableButton(!(quote && news)); break;
      case 259: button->EnableButton(quote && news); break;
      case 274: {
        CTBWndButtonCmdUI state(button);
        // The target is asked about the command that the click posts, not about the button's own
        // id 274.
        state.m_nID = kTradeCommand;
        state.DoUpdate(pTarget, FALSE);
        break;
      }
      case 273:
        // The active container's state: the style dialog or another page may have changed it since the last
        // press, and the next press flips from what the button shows.
        if (T_ToolBarContainer container; view && view->GetContainerState(container)) {
          m_iBold = container.bBoldFont ? 1 : 0;
          button->SetCheck(m_iBold ? TRUE : FALSE);
        } else {
          button->SetCheck(FALSE);
          m_iBold = 0;
        }
        break;
      default:
        break;
    }
  }

  const int viewCommand = ActiveViewCommand();
  const int viewTool = view && viewCommand != 0 ? ViewTypeToTool(viewCommand) : -1;
  // Comes before the return below, so that the view tools lose their check mark when there is no
  // view.
  for (int tool = 277; tool <= 285; ++tool)
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
      if (m_arrButtons[i]->GetID() == tool) m_arrButtons[i]->SetCheck(tool == viewTool);
  if (!view || viewCommand == 0) return;

  // Both lists are completed before any button is touched. If one of the helpers returns false,
  // the listed buttons keep their states.
  std::vector<UINT> enabled{297}, checked;
  if (link.IsDrawingBarShown && link.IsDrawingBarShown()) checked.push_back(297);
  if (!AddChartToolStates(view, viewCommand, 291, {291, 292, 293, 294, 295, 296, 297}, enabled, checked)) return;
  if (viewCommand == kKLineView && !AddPeriodStates(view, viewCommand, 287, enabled, checked)) return;
  UpdateKLineButtons(enabled, checked);
}

// An id missing from a list is switched off, not skipped. With 293 and 297 enabled, 294 becomes
// disabled even if it was enabled before.
void CTBCustomToolsBar::UpdateKLineButtons(const std::vector<UINT>& enabled, const std::vector<UINT>& checked)
{
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    CTBWndButton* button = m_arrButtons[i];
    const UINT id = button->GetID();
    if (!IsListedButton(id)) continue;
    button->EnableButton(std::find(enabled.begin(), enabled.end(), id) != enabled.end());
    button->SetCheck(std::find(checked.begin(), checked.end(), id) != checked.end());
  }
}

// Renews only the tips; the captions come from a fixed table and the buttons are kept.
bool CTBCustomToolsBar::OnLanguageChanged()
{
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    CTBWndButton* button = m_arrButtons[i];
    const UINT id = button->GetID();
    // These three take their text from keys of their own and do not search the catalogue.
    if (id == 287 || id == 288 || id == 289) {
      const wchar_t* key = id == 287 ? L"DD" : id == 288 ? L"WK" : L"MT";
      button->SetTip(GetLanguageText(key, key));
      continue;
    }
    if (!(InRange(id, 257, 272) || InRange(id, 277, 285) || InRange(id, 291, 297) || InRange(id, 32790, 32800)))
      continue;
    const T_ToolCatalogItem* catalog = CCustomToolScheme::GetCatalog();
    // A button knows only its command number, so its name is searched for by that number; the
    // first match counts.
    for (int t = 0; t < CCustomToolScheme::kToolCount; ++t)
      if ((UINT)catalog[t].m_iCommand == id) {
        button->SetTip(GetLanguageText(catalog[t].m_pszName, catalog[t].m_pszName));
        break;
      }
  }
  return true;
}

// ---- scheme notices ----

void CTBCustomToolsBar::OnToolBarChanged(const CString& name)
{
  // The notice carries the name of the bar concerned; the others ignore it.
  if (name != m_StrName) return;
  // The old buttons must go before InitButtons appends new ones, and the layout must follow
  // because new buttons have no place yet.
  DestroyButtons();
  InitButtons();
  RecalcLayout(TRUE);
}

void CTBCustomToolsBar::OnToolBarRemoved(const CString& name)
{
  if (name != m_StrName) return;
  // Signed off first, so that no further scheme notice reaches a bar that is going away.
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) scheme->RemoveNotify(this);
  // Told while the object and its name still exist. After the lines below no member may be used,
  // since the bar may be deleted.
  if (FrameLink().OnBarRemoved) FrameLink().OnBarRemoved(m_StrName);
  if (m_hWnd)
    DestroyWindow();  // the object goes with its window
  else
    delete this;
}
