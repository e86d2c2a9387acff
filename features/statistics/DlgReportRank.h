#pragma once
// CDlgReportRank "综合排名" (dialog 476): nine ranking boards of one block, three by three, under a title
// strip naming the block. A right click (or the menu key) offers the other rank blocks; the arrow keys walk
// from board to board when the selection leaves a board's visible rows, Enter opens the selected row's
// merchandise. At least 640 × 480.
//
// Modeless, one at most (ShowReportRank keeps it); the window deletes itself and its boards when it is gone.
//
// Runs on the UI thread.

#include <vector>

#include "controls/DialogEx.h"
#include "platform/core/Array.h"

class CBlockLikeMarket;
class CIoViewReportRank;

// The visible cells of one board, as the key walk sees them.
struct T_RankBoardSpan
{
  int m_iRows = 0;
  int m_iCols = 0;
};

class CDlgReportRank : public CDialogEx
{
public:
  enum
  {
    IDD = 476,
    IDC_FIRST_BOARD = 1000,
    KBoardCount = 9,
    KFirstBlockCommand = 10,
  };
  static constexpr int KMinTrackWidth = 640;
  static constexpr int KMinTrackHeight = 480;
  static constexpr COLORREF KTitleText = 0x00FFFF;
  // Ranking index of the board at each position, row by row.
  static const int KRankOfBoard[KBoardCount];

  explicit CDlgReportRank(CWnd* pParent);
  ~CDlgReportRank() override;

  // FALSE when the block does not exist; else every board shows it.
  BOOL SetBlock(int iBlockId);
  int GetBlockId() const { return m_iBlockId; }
  const CArray<CIoViewReportRank*>& GetBoards() const { return m_aBoards; }
  const CRect& GetTitleRect() const { return m_RectTitle; }
  // The rank blocks the block menu offers: all of them but the one shown.
  void GetMenuBlocks(CArray<CBlockLikeMarket*>& aOut) const;
  CString GetTitleText() const;

  // The boards' rectangles for a client rectangle and a title height (title bottom = top + height).
  static void LayoutBoards(const CRect& client, int iTitleHeight, int iBoards, std::vector<CRect>& aOut);
  // The key walk: from board iBoard with its focus cell (iRow, iCol), the board and row a key moves the
  // selection to; FALSE when it stays (the key is then left to the board's grid).
  static BOOL WalkBoards(const std::vector<T_RankBoardSpan>& aSpans, int iBoard, int iRow, int iCol, UINT nKey,
                         int& iToBoard, int& iToRow);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnContextMenu(CWnd* pWnd, CPoint pos) override;
  void PostNcDestroy() override;

  static CDlgReportRank* GetInstance() { return s_pInstance; }

private:
  friend int ShowReportRank(int iBlockId);

  void Layout();
  int TitleHeight();
  int CurrentBoard() const;
  LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);

  int m_iBlockId;
  CArray<CIoViewReportRank*> m_aBoards;
  CRect m_RectTitle;
  std::vector<CRect> m_aBoardRects;

  static CDlgReportRank* s_pInstance;
};

// Shows the one window for a block, making it on first use with the main window as parent. The block the
// window shows, or the default block id when there is no window.
int ShowReportRank(int iBlockId);
// ShowReportRank with the first block of that name, or the default block when there is none.
int ShowReportRankByName(const CString& StrBlockName);
