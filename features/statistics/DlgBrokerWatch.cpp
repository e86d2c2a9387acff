/*
 * Builds a modeless window in code: a row of input controls, a line of dashes, and two grids that
 * share the rectangle of one group box. OnInitDialog depends on its order, since the grids are
 * placed from the group box's mapped position and SetTitleCells colours captions over cells
 * already greyed. Closing goes from WM_CLOSE to DestroyWindow, then OnDestroy passes the object to
 * the release callback and PostNcDestroy frees it. The object must therefore come from new, and
 * its creator must drop the pointer when the callback runs.
 */
#include "features/statistics/DlgBrokerWatch.h"

#include "common/Language.h"
#include "ioview/FaceScheme.h"
#include "ioview/SysFace.h"
#include "platform/gui/Keys.h"

namespace {

CString BrokerWatchText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

// The font is set before MapDialogRect because dialog units scale with the dialog font. 346 by 286
// are such units; SetInitialSize gets the mapped pixels.
CDlgBrokerWatch::CDlgBrokerWatch(std::function<void(const CDlgBrokerWatch*)> release)
    : CDialogEx(IDD, nullptr), m_Release(std::move(release))
{
  SetDialogFont(L"宋体", 9);
  CRect rc(0, 0, 346, 286);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgBrokerWatch::~CDlgBrokerWatch()
{
  if (m_hWnd) DestroyWindow();
}

CRect CDlgBrokerWatch::GetGridFrameRect() const
{
  CRect rc;
  if (!m_GridFrame.GetSafeHwnd()) return rc;
  m_GridFrame.GetWindowRect(&rc);
  ScreenToClient(&rc);
  return rc;
}

BOOL CDlgBrokerWatch::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(BrokerWatchText(L"DlgBrokerWatch_1_0", L"经济席位监察"));
  // Takes a corner and a size in dialog units and returns pixels: (4, 8, 40, 12) becomes the
  // corners (4, 8) and (44, 20) before mapping.
  auto dialogRect = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_LabelNumber.Create(BrokerWatchText(L"DlgBrokerWatch_2_0", L"经纪号码:"), child | SS_CENTERIMAGE,
                       dialogRect(4, 8, 40, 12), this, IDC_BROKER_NUMBER_LABEL);
  m_EditNumber.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, dialogRect(46, 8, 56, 12), this, IDC_BROKER_NUMBER);
  m_ComboBroker.Create(child | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, dialogRect(108, 8, 120, 100), this, IDC_BROKER_LIST);
  m_ByName.Create(BrokerWatchText(L"DlgBrokerWatch_3_0", L"名称"), child | WS_TABSTOP | BS_PUSHBUTTON,
                  dialogRect(236, 7, 50, 14), this, IDC_BY_NAME);
  m_ByNumber.Create(BrokerWatchText(L"DlgBrokerWatch_4_0", L"号码"), child | WS_TABSTOP | BS_PUSHBUTTON,
                    dialogRect(290, 7, 50, 14), this, IDC_BY_NUMBER);
  m_Dashes.Create(CString(L'-', 90), child, dialogRect(0, 23, 346, 8), this);
  m_GridFrame.Create(L"", child | BS_GROUPBOX, dialogRect(0, 32, 346, 253), this, IDC_GRID_FRAME);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CenterWindow();

  const CRect frame = GetGridFrameRect();
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, CRect(0, 0, 0, 0), IDC_BROKER_VERT);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBVert.ShowWindow(SW_SHOW);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_QUEUE_BAR);
  m_XSBHorz.SetScrollRange(0, 0, TRUE);
  m_XSBHorz.ShowWindow(SW_SHOW);

  const DWORD gridStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  for (auto [grid, id] : {std::pair{&m_GridBroker, (UINT)IDC_BROKER_GRID}, std::pair{&m_GridQueue, (UINT)IDC_QUEUE_GRID}}) {
    if (!grid->GetSafeHwnd() && !grid->Create(CRect(0, 0, 0, 0), this, id, gridStyle)) return FALSE;
    // The window's own black, not the face's background.
    grid->SetUseOwnColors(TRUE);
    grid->SetGridBkColor(KCellBack);
    CGridCellBase* cell = grid->GetDefaultCell(FALSE, FALSE);
    cell->SetBackClr(KCellBack);
    cell->SetTextClr(KCellText);
    cell->SetFormat(KCellFormat);
  }
  if (!m_GridBroker.SetColumnCount(1) || !m_GridBroker.SetRowCount(100) || !m_GridQueue.SetColumnCount(2) ||
      !m_GridQueue.SetRowCount(100))
    return FALSE;
  // The report cells take their colours from the face unless they have their own: every cell gets the
  // default cell's black and grey.
  for (CGridCtrlSys* grid : {&m_GridBroker, &m_GridQueue})
    for (int row = 0; row < grid->GetRowCount(); ++row)
      for (int col = 0; col < grid->GetColumnCount(); ++col) {
        grid->SetItemBkColour(row, col, KCellBack);
        grid->SetItemFgColour(row, col, KCellText);
      }
  m_GridBroker.SetRowHeight(0, KTitleRowHeight);
  m_GridQueue.SetRowHeight(0, KTitleRowHeight);

  // Each grid scrolls with one bar, both as its vertical bar.
  m_XSBVert.SetOwner(&m_GridBroker);
  m_GridBroker.SetScrollBarCtrls(nullptr, &m_XSBVert);
  m_XSBHorz.SetOwner(&m_GridQueue);
  m_GridQueue.SetScrollBarCtrls(nullptr, &m_XSBHorz);

  // KGridSplitX counts client pixels, unlike the dialog units above. Right edges are exclusive, so
  // the broker grid ends with pixel column 99, the queue grid starts at 101 and column 100 stays
  // free. The columns are fitted after the move because the fit needs the grid's final width.
  m_GridBroker.MoveWindow(CRect(frame.left, frame.top, KGridSplitX, frame.bottom));
  m_GridBroker.Invalidate();
  m_GridBroker.ExpandColumnsToFit(TRUE);
  m_GridQueue.MoveWindow(CRect(KGridSplitX + 1, frame.top, frame.right, frame.bottom));
  m_GridQueue.Invalidate();
  m_GridQueue.ExpandColumnsToFit(TRUE);
  // Must follow the loop that greys every cell; run earlier, the yellow captions would be
  // overwritten.
  SetTitleCells();
  return TRUE;
}

void CDlgBrokerWatch::SetTitleCells()
{
  CFaceScheme* face = CFaceScheme::Instance();
  const LOGFONT* title = face ? face->GetSysFont(2) : nullptr;
  const LOGFONT* body = face ? face->GetSysFont(1) : nullptr;
  struct T_TitleCell
  {
    CGridCtrlSys* grid;
    int row, col;
    const LOGFONT* font;
    const wchar_t* key;
    const wchar_t* text;
    bool yellow;
  };
  const T_TitleCell cells[] = {
      {&m_GridBroker, 0, 0, title, L"dlgbrokerwatch_164_0", L"经纪", true},
      {&m_GridBroker, 1, 0, body, nullptr, L"01", false},
      {&m_GridQueue, 0, 0, title, L"dlgbrokerwatch_174_0", L"买盘信息(10)", true},
      {&m_GridQueue, 0, 1, title, L"dlgbrokerwatch_179_0", L"卖盘信息(20)", true},
  };
  // A null font, as when there is no face, leaves the cell's font alone. A null key means the text
  // is used as it stands, so "01" is not looked up.
  for (const T_TitleCell& c : cells) {
    if (c.yellow) c.grid->SetItemFgColour(c.row, c.col, KTitleText);
    if (c.font) c.grid->SetItemFont(c.row, c.col, c.font);
    c.grid->SetItemText(c.row, c.col, c.key ? BrokerWatchText(c.key, c.text) : CString(c.text));
  }
}

// The close is posted, not carried out here, so the key message finishes while the window still
// exists. The key also goes on to the base class, where the empty OnOK and OnCancel keep it from
// ending the dialog a second way.
BOOL CDlgBrokerWatch::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    PostMessage(WM_CLOSE, 0, 0);
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgBrokerWatch::OnClose()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgBrokerWatch::OnDestroy()
{
  // Every way the window goes (its own close, the frame's end) lets go of the frame's pointer.
  if (m_Release) {
    // The callback moves to a local and the member is emptied before the call, so a nested
    // OnDestroy finds nothing to call. The explicit nullptr is needed because a moved-from
    // std::function holds an unspecified value.
    auto release = std::move(m_Release);
    m_Release = nullptr;
    release(this);
  }
  CDialogEx::OnDestroy();
}

void CDlgBrokerWatch::PostNcDestroy()
{
  CDialogEx::PostNcDestroy();
  // Must stay the last statement, as no member may be touched afterwards.
  delete this;
}
