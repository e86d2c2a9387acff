/*
 * Shows ranking boards in a grid of three columns and three rows under a title, all for one block,
 * in a single modeless window. ShowReportRank creates the window or reuses the one in s_pInstance,
 * and SetBlock passes a new block to every board. Layout and OnPaint compute the same cell sizes
 * separately, one to place the boards and the other to draw lines in the gaps, so both must change
 * together. PreTranslateMessage uses WalkBoards to carry arrow keys from one board to the next.
 * The window owns its boards and deletes itself in PostNcDestroy, so it must be created with new.
 */
#include "features/statistics/DlgReportRank.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/IoViewReportRank.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Pen.h"

// Maps a board's place to its rank. Places count along the rows while ranks run down the columns:
// place 1 (top middle) shows rank 3 and place 3 (middle left) shows rank 1.
const int CDlgReportRank::KRankOfBoard[KBoardCount] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
// The open window, or null. It is set only after Create has succeeded and cleared when the window
// or the object goes.
CDlgReportRank* CDlgReportRank::s_pInstance = nullptr;

namespace {

CString RankWindowText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// The rank blocks: the valid blocks of the collections that hold a classification block.
void ReportRankBlocks(CArray<CBlockLikeMarket*>& aOut)
{
  aOut.RemoveAll();
  CBlockConfig* config = CBlockConfig::Peek();
  if (!config) return;
  CArray<CBlockLikeMarket*> blocks;
  config->GetClassificationBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    if (blocks[i] && blocks[i]->IsValid()) aOut.Add(blocks[i]);
}

}  // namespace

CDlgReportRank::CDlgReportRank(CWnd* pParent) : CDialogEx(IDD, pParent), m_iBlockId(CBlockConfig::GetDefaultBlockId())
{
  SetDialogFont(L"宋体", 9);
  CRect rc(0, 0, 282, 198);
  MapDialogRect(&rc);
  // The mapped size is raised to the minimum tracking size, so the window does not open smaller
  // than the user could drag it.
  SetInitialSize(std::max((int)rc.Width(), KMinTrackWidth), std::max((int)rc.Height(), KMinTrackHeight));
  int id = 0;
  if (CBlockConfig* config = CBlockConfig::Peek())
    if (config->LookupDefaultBlockId(id)) m_iBlockId = id;
  AddMessageHandler(WM_GETMINMAXINFO, &CDlgReportRank::OnGetMinMaxInfo);
}

CDlgReportRank::~CDlgReportRank()
{
  if (s_pInstance == this) s_pInstance = nullptr;
  // After PostNcDestroy the array is already empty and this loop does nothing, so no board is
  // deleted twice.
  for (INT_PTR i = 0; i < m_aBoards.GetSize(); ++i) delete m_aBoards[i];
  m_aBoards.RemoveAll();
}

BOOL CDlgReportRank::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(RankWindowText(L"DlgReportRank_42_0", L"综合排名"));
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  for (int i = 0; i < KBoardCount; ++i) {
    auto* board = new CIoViewReportRank();
    board->SetViewData(hub);
    board->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_FIRST_BOARD + i);
    board->SetShowBlockName(FALSE);
    board->SelectRankByIndex(KRankOfBoard[i]);
    // Applies the block that ShowReportRank stored before Create, when there were no boards yet to
    // receive it.
    board->SetBlock(m_iBlockId);
    m_aBoards.Add(board);
  }
  if (m_aBoards.GetSize() > 0 && m_aBoards[0]->GetSafeHwnd()) m_aBoards[0]->OnIoViewActive();
  Layout();
  // FALSE tells the dialog manager not to set the default focus itself.
  return FALSE;
}

BOOL CDlgReportRank::SetBlock(int iBlockId)
{
  CBlockConfig* config = CBlockConfig::Peek();
  // An unknown id changes nothing: the former block stays and the caller gets FALSE.
  if (!config || !config->FindBlock(iBlockId)) return FALSE;
  m_iBlockId = iBlockId;
  for (INT_PTR i = 0; i < m_aBoards.GetSize(); ++i) m_aBoards[i]->SetBlock(iBlockId);
  // Repaints the title, which carries the block's name. Before Create there is no window, and only
  // the id is kept.
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

void CDlgReportRank::GetMenuBlocks(CArray<CBlockLikeMarket*>& aOut) const
{
  CArray<CBlockLikeMarket*> all;
  ReportRankBlocks(all);
  CBlockConfig* config = CBlockConfig::Peek();
  const CBlockLikeMarket* shown = config ? config->FindBlock(m_iBlockId) : nullptr;
  // Lists the rank blocks without the one on show. The comparison by id still works when FindBlock
  // returns null for the current id.
  aOut.RemoveAll();
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (all[i] != shown && all[i]->m_blockInfo.m_iBlockId != m_iBlockId) aOut.Add(all[i]);
}

CString CDlgReportRank::GetTitleText() const
{
  CBlockConfig* config = CBlockConfig::Peek();
  const CBlockLikeMarket* block = config ? config->FindBlock(m_iBlockId) : nullptr;
  if (!block) return RankWindowText(L"DlgReportRank_195_0", L"综合排名");
  CString text;
  // The looked-up text serves as the format string, so each translation must keep exactly one %s
  // for the block's name.
  text.Format(RankWindowText(L"DlgReportRank_191_0", L"综合排名 - %s").GetString(),
              block->m_blockInfo.m_StrBlockName.GetString());
  return text;
}

// Cells are one pixel apart, and the last column and row take what the division leaves over. A
// client of 300 by 222 with a title of 20 gives w = 99 and h = 66: columns start at 0, 100 and
// 200, rows at 21, 88 and 155, and the last cell is 100 by 67.
void CDlgReportRank::LayoutBoards(const CRect& client, int iTitleHeight, int iBoards, std::vector<CRect>& aOut)
{
  aOut.clear();
  if (iBoards <= 0) return;
  CRect area = client;
  // The extra pixel keeps the row at the title's bottom edge free for the line that OnPaint draws
  // there.
  area.top = client.top + iTitleHeight + 1;
  const int w = (area.Width() - 2) / 3;
  const int h = (area.Height() - 2) / 3;
  for (int i = 0; i < iBoards; ++i) {
    const int r = i / 3, c = i % 3;
    const int x = (w + 1) * c + area.left;
    const int y = (h + 1) * r + area.top;
    const int cx = c == 2 ? area.Width() - 2 * (w + 1) : w;
    const int cy = r == 2 ? area.Height() - 2 * (h + 1) : h;
    aOut.emplace_back(x, y, x + cx, y + cy);
  }
}

int CDlgReportRank::TitleHeight()
{
  CClientDC dc(this);
  CFont font;
  CFont* old = nullptr;
  if (CFaceScheme* face = CFaceScheme::Instance())
    if (face->GetSysFontObject(0, font)) old = dc.SelectObject(&font);
  // Measured with the same face font 0 that OnPaint uses for the title, plus 6 pixels of room.
  const int height = dc.GetTextExtent(RankWindowText(L"DlgReportRank_110_0", L"测试高度")).cy + 6;
  // The font object is destroyed before the device context, since it was declared later, so it
  // must be deselected first.
  if (old) dc.SelectObject(old);
  return height;
}

void CDlgReportRank::Layout()
{
  CRect client;
  GetClientRect(&client);
  const int title = TitleHeight();
  m_RectTitle = client;
  m_RectTitle.bottom = client.top + title;
  // The rectangles match m_aBoards index by index. Before OnInitDialog has added boards the count
  // is 0 and the list comes out empty.
  LayoutBoards(client, title, (int)m_aBoards.GetSize(), m_aBoardRects);
  for (size_t i = 0; i < m_aBoardRects.size(); ++i)
    if (m_aBoards[(INT_PTR)i]->GetSafeHwnd()) m_aBoards[(INT_PTR)i]->MoveWindow(m_aBoardRects[i]);
}

void CDlgReportRank::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
  Invalidate();
}

void CDlgReportRank::OnPaint(CDC* pDC)
{
  if (!pDC) return;
  // RestoreDC at the end deselects the font and the pen while both objects still exist.
  const int saved = pDC->SaveDC();
  CFaceScheme* face = CFaceScheme::Instance();
  pDC->FillSolidRect(m_RectTitle, RGB(0, 0, 0));
  CFont font;
  if (face && face->GetSysFontObject(0, font)) pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(KTitleText);
  CRect title = m_RectTitle;
  pDC->DrawText(GetTitleText(), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CPen pen(PS_SOLID, 1, face ? face->GetSysColor(2) : RGB(128, 0, 0));
  pDC->SelectObject(&pen);
  pDC->MoveTo(m_RectTitle.left, m_RectTitle.bottom);
  pDC->LineTo(m_RectTitle.right, m_RectTitle.bottom);
  if (!m_aBoards.IsEmpty()) {
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    area.top = m_RectTitle.bottom + 1;
    const int w = (area.Width() - 2) / 3;
    const int h = (area.Height() - 2) / 3;
    for (int r = 0; r < 3; ++r) {
      // This is the gap pixel just above row r. With h = 66 and a top of 21 the lines lie at 20,
      // 87 and 154, while the boards start at 21, 88 and 155. For the columns below, c = 0 gives
      // the pixel left of the area.
      const int y = h * r + area.top + r - 1;
      pDC->MoveTo(area.left, y);
      pDC->LineTo(area.right, y);
    }
    for (int c = 0; c < 3; ++c) {
      const int x = w * c + area.left + c - 1;
      pDC->MoveTo(x, area.top);
      pDC->LineTo(x, area.bottom);
    }
  }
  pDC->RestoreDC(saved);
}

LRESULT CDlgReportRank::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
  // The default handling fills the structure first; only the minimum tracking size is then
  // replaced.
  Default();
  if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
    info->ptMinTrackSize.x = KMinTrackWidth;
    info->ptMinTrackSize.y = KMinTrackHeight;
  }
  return 0;
}

void CDlgReportRank::OnContextMenu(CWnd*, CPoint pos)
{
  CRect window;
  GetWindowRect(&window);
  // A context menu opened from the keyboard arrives with (-1, -1) instead of a pointer position,
  // so the menu then opens at the window's corner.
  if (!window.PtInRect(pos)) pos = window.TopLeft();
  CArray<CBlockLikeMarket*> blocks;
  GetMenuBlocks(blocks);
  CNewMenu menu;
  menu.CreatePopupMenu();
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    menu.AppendODMenu(blocks[i]->m_blockInfo.m_StrBlockName, MF_STRING, (UINT_PTR)(KFirstBlockCommand + i));
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame && frame->GetMainFrameWnd() ? frame->GetMainFrameWnd() : this;
  // TPM_RETURNCMD makes the call return the chosen command, or 0 if the menu is dismissed, and
  // TPM_NONOTIFY keeps it from being sent to the owner. Subtracting KFirstBlockCommand gives the
  // index in the same array that filled the menu.
  const int chosen = (int)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pos.x, pos.y, owner);
  menu.DestroyMenu();
  if (chosen > 0 && chosen < 1000 && chosen - KFirstBlockCommand >= 0 && chosen - KFirstBlockCommand < blocks.GetSize())
    SetBlock(blocks[chosen - KFirstBlockCommand]->m_blockInfo.m_iBlockId);
}

BOOL CDlgReportRank::WalkBoards(const std::vector<T_RankBoardSpan>& aSpans, int iBoard, int iRow, int iCol, UINT nKey,
                                int& iToBoard, int& iToRow)
{
  const int count = (int)aSpans.size();
  // Finds the board and row that an arrow key leads to. FALSE means that the key stays with the
  // current board, and the two outputs are then untouched.
  if (iBoard < 0 || iBoard >= count) return FALSE;
  const int span = aSpans[(size_t)iBoard].m_iRows;
  // While there is another row in the key's direction, the move belongs to the board's own grid.
  if (nKey == VK_DOWN && iRow + 1 < span) return FALSE;
  if (nKey == VK_UP && iRow - 1 >= 0) return FALSE;
  if (nKey != VK_DOWN && nKey != VK_UP && nKey != VK_LEFT && nKey != VK_RIGHT) return FALSE;
  // Rounds up, so seven boards still make three rows; places past the last board are skipped in
  // the loop.
  const int boardRows = (count + 2) / 3;
  int b = iBoard % 3, n = iBoard / 3;
  // Down and Up run through a column and then on to the next or previous one: with nine boards,
  // Down from 6 leads to 1, Down from 8 to 0 and Up from 0 to 8. Left and Right stay in their row
  // of boards and wrap around. Adding 2 modulo 3 is a step back without a negative number.
  for (int step = 0; step < KBoardCount * 3; ++step) {
    if (nKey == VK_DOWN) {
      if (++n >= boardRows) {
        b = (b + 1) % 3;
        n = 0;
      }
    } else if (nKey == VK_UP) {
      if (--n < 0) {
        b = (b + 2) % 3;
        n = boardRows - 1;
      }
    } else {
      b = nKey == VK_LEFT ? (b + 2) % 3 : (b + 1) % 3;
    }
    const int candidate = 3 * n + b;
    // Back at the start: no other board on the path could take the cell.
    if (candidate == iBoard) return FALSE;
    if (candidate >= count) continue;
    const T_RankBoardSpan& to = aSpans[(size_t)candidate];
    int row = 0;
    // Up enters at the last row and Down at the first. Left and Right keep the row if they can:
    // from row 7 into a board of five rows, the target is row 4.
    if (nKey == VK_UP)
      row = to.m_iRows - 1;
    else if (nKey != VK_DOWN)
      row = iRow < to.m_iRows ? iRow : to.m_iRows - 1;
    // Rejects boards that are empty or lack the column, and the walk goes on. For Up, an empty
    // board gives row -1.
    if (to.m_iRows > 0 && row >= 0 && row < to.m_iRows && iCol >= 0 && iCol < to.m_iCols) {
      iToBoard = candidate;
      iToRow = row;
      return TRUE;
    }
  }
  return FALSE;
}

int CDlgReportRank::CurrentBoard() const
{
  if (m_aBoards.IsEmpty()) return -1;
  CWnd* focus = CWnd::GetFocus();
  for (INT_PTR i = 0; focus && i < m_aBoards.GetSize(); ++i) {
    CWnd* board = m_aBoards[i];
    if (board->GetSafeHwnd() && (focus == board || board->IsChild(focus))) return (int)i;
  }
  // With the focus outside the boards, the first board receives the keys.
  return 0;
}

BOOL CDlgReportRank::PreTranslateMessage(MSG* pMsg)
{
  // Escape closes the window also from a board's grid, which takes every key it is given.
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;
  }
  if (pMsg && pMsg->message == WM_KEYDOWN) {
    const int current = CurrentBoard();
    if (current >= 0) {
      CIoViewReportRank* board = m_aBoards[current];
      const UINT key = (UINT)pMsg->wParam;
      if (key == VK_RETURN) {
        board->OpenSelectedMerch();
        // Raises this window again after the board has been told to open the selected merchandise.
        BringWindowToTop();
        return TRUE;
      }
      int rows = 0, cols = 0;
      if (board->GetVisibleCellSpan(rows, cols)) {
        int row = 0, col = 0;
        // Without a focus cell the walk starts from the first cell of the board.
        if (!board->GetFocusCellPos(row, col)) row = col = 0;
        std::vector<T_RankBoardSpan> spans((size_t)m_aBoards.GetSize());
        for (INT_PTR i = 0; i < m_aBoards.GetSize(); ++i)
          m_aBoards[i]->GetVisibleCellSpan(spans[(size_t)i].m_iRows, spans[(size_t)i].m_iCols);
        int toBoard = -1, toRow = 0;
        // The key is consumed only if a target was found and the board accepted the selection;
        // otherwise it goes on to the base class and the board.
        if (WalkBoards(spans, current, row, col, key, toBoard, toRow) &&
            m_aBoards[toBoard]->SelectRowInView(toRow, col, TRUE))
          return TRUE;
      }
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// A modeless dialog has to be ended with DestroyWindow; the usual EndDialog is meant for modal
// ones.
void CDlgReportRank::OnCancel() { DestroyWindow(); }

void CDlgReportRank::OnClose() { DestroyWindow(); }

void CDlgReportRank::PostNcDestroy()
{
  // Cleared before the object goes, so that the next ShowReportRank builds a new window instead of
  // using a dead pointer.
  if (s_pInstance == this) s_pInstance = nullptr;
  for (INT_PTR i = 0; i < m_aBoards.GetSize(); ++i) delete m_aBoards[i];
  m_aBoards.RemoveAll();
  CDialogEx::PostNcDestroy();
  delete this;
}

int ShowReportRank(int iBlockId)
{
  if (!CDlgReportRank::s_pInstance) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    CWnd* parent = frame ? frame->GetMainFrameWnd() : nullptr;
    auto* dialog = new CDlgReportRank(parent);
    // Called before Create so that OnInitDialog builds the boards with this block. An unknown id
    // leaves the constructor's default in place.
    dialog->SetBlock(iBlockId);
    if (!dialog->Create(CDlgReportRank::IDD, parent)) {
      delete dialog;
      return CBlockConfig::GetDefaultBlockId();
    }
    CDlgReportRank::s_pInstance = dialog;
    dialog->CenterWindow(parent);
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
    return dialog->GetBlockId();
  }
  CDlgReportRank* dialog = CDlgReportRank::s_pInstance;
  dialog->ShowWindow(SW_SHOW);
  dialog->SetBlock(iBlockId);
  // Returns the block really on show, which differs from the requested one if SetBlock refused it.
  return dialog->GetBlockId();
}

int ShowReportRankByName(const CString& StrBlockName)
{
  CBlockConfig* config = CBlockConfig::Peek();
  const CBlockLikeMarket* block = config ? config->FindBlockByName(StrBlockName) : nullptr;
  // An unknown name, or no block configuration, falls back to the default block.
  return ShowReportRank(block ? block->m_blockInfo.m_iBlockId : CBlockConfig::GetDefaultBlockId());
}
