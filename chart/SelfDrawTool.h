#pragma once
// The program-wide state of user-line drawing: the current tool (one for all chart views; SDT_None when none),
// the pending click of one-click marks and third points, the counter of the Fibonacci lines and the image list of
// the up and down marks; and SelectSelfDrawTool, through which the self-draw tool bar, the chart views' menus
// and the regions choose a tool. UI thread only.

#include <functional>
#include <memory>

#include "platform/core/WinTypes.h"

class CImageList;
class CWnd;

// The program's cursors of chart input (drawn by the program, registered with the other cursor resources).
constexpr UINT IDC_CHART_MOVE_LINE = 304;    // a line follows the mouse
constexpr UINT IDC_CHART_MOVE_ANCHOR = 305;  // one anchor follows the mouse
constexpr UINT IDC_CHART_DROP_AXIS = 306;    // a curve dragged over an axis region
constexpr UINT IDC_CHART_SELF_DRAW = 447;    // a drawing tool is chosen
// The strip of the up and down marks: six 16 x 16 images (blank, red arrow up, blank, green arrow down, red "B",
// green "S") on white, the mask colour.
constexpr UINT IDB_SELFDRAW_MARKS = 147;
// Registers the four cursors above with the program's cursors (once, when a GUI application exists) and loads
// one; LoadCursor finds them by id afterwards as well.
void* LoadChartCursor(UINT nID);  // an HCURSOR

// Posted to a chart view with the chosen colour in wParam: recolour the selected line.
constexpr UINT KMsgSelfDrawColor = 1287;

class CSelfDrawState
{
public:
  static CSelfDrawState& Instance();

  int GetTool() const { return m_iTool; }
  void SetTool(int nTool) { m_iTool = nTool; }
  BOOL HasTool() const { return (unsigned)m_iTool <= 25u; }
  int IsClickPending() const { return m_bPendingClick; }
  void SetClickPending(int bPending) { m_bPendingClick = bPending; }

  // 0, 1, 2, 3, 5, 8, 13, … after each reset.
  void FibonacciReset();
  int FibonacciNext();

  // The mark images (bitmap 147, mask white), made on first use; null when the picture is missing.
  CImageList* GetMarkImages();

  // What unchecks the buttons of the self-draw tool bar; nothing while there is no such bar.
  std::function<void()> m_releaseBarButtons;

private:
  CSelfDrawState();
  ~CSelfDrawState();

  int m_iTool;
  int m_bPendingClick = 0;
  int m_iFibPrev = 0;
  int m_iFibCur = 0;
  int m_iFibStep = 0;
  std::unique_ptr<CImageList> m_pMarkImages;
};

// Chooses the tool for the next input in the chart views. Above 25 (compared unsigned): no tool, and the tool bar
// buttons are released. 25 recolours the view's selected line through the colour dialog (false with a warning
// when there is no view or no selected line) and keeps the current tool. Returns true otherwise.
BOOL SelectSelfDrawTool(int nTool, CWnd* pView);
void ReleaseSelfDrawBarButtons();
