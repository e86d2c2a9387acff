#pragma once
// Helpers of the grid input tests: a grid that records the scroll messages it handles and opens its
// sizing options, an owner whose answers to the edit notifications can be set, and QTest input on the
// grid's widget.

#include <QTest>

#include <map>
#include <vector>

#include "controls/KeyRoutingHook.h"
#include "controls/XScrollBar.h"
#include "controls/grid/InPlaceEdit.h"
#include "tests/grid/GridTestSupport.h"

namespace gridtest {

class InputGrid : public TestGrid
{
public:
  using TestGrid::TestGrid;
  using CGridCtrl::m_bAllowColumnHide;
  using CGridCtrl::m_bSizeHiddenColumns;
  using CGridCtrl::m_nWheelScrollLines;
  using CGridCtrl::m_PrevSelectedCellMap;
  std::vector<UINT> vscrolls;  // WM_VSCROLL codes handled

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_VSCROLL) vscrolls.push_back(LOWORD((DWORD)wParam));
    return TestGrid::WindowProc(message, wParam, lParam);
  }
};

// An owner that answers chosen notification codes with chosen values and can run a step on one.
class AnsweringOwner : public Owner
{
public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    Owner::OnNotify(wParam, lParam, pResult);
    const int code = (int)reinterpret_cast<const NMHDR*>(lParam)->code;
    if (auto it = answers.find(code); it != answers.end() && pResult) *pResult = it->second;
    if (auto it = onCode.find(code); it != onCode.end()) it->second();
    return TRUE;
  }
  int OnEndEdit(int, int, CString, CString) override { return endEditAnswer; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
  {
    commands.push_back(wParam);
    return Owner::OnCommand(wParam, lParam);
  }
  int Count(int code) const { return (int)std::count(codes.begin(), codes.end(), code); }

  std::map<int, LRESULT> answers;
  std::map<int, std::function<void()>> onCode;
  int endEditAnswer = 1;
  std::vector<WPARAM> commands;  // WM_COMMAND wParams received
};

// The application's key-routing switch as the tests set it (off: typed characters start editing).
struct TestRoutingSwitch : IKeyRoutingSwitch
{
  BOOL on = FALSE;
  BOOL IsKeyRoutingOn() const override { return on; }
  void SetKeyRoutingOn(BOOL b) override { on = b; }
};

// A grid of rows x cols cells of 50 x 20 with one fixed row and column in a visible owner, every cell
// editable and holding "r<row>c<col>"; scroll bars attached without windows, so that none is on.
struct InputFixture
{
  TestRoutingSwitch routing;
  IKeyRoutingSwitch* previousRouting = SetKeyRoutingSwitch(&routing);
  AnsweringOwner owner;
  CXScrollBar noHorz, noVert;  // before the grid: the grid still resets them while it is destroyed
  InputGrid grid;

  ~InputFixture() { SetKeyRoutingSwitch(previousRouting); }

  void Make(int width, int height, int rows, int cols, int fixedRows = 1, int fixedCols = 1)
  {
    owner.CreateTop(CRect(50, 50, 50 + width + 40, 50 + height + 40));
    grid.Create(CRect(0, 0, width, height), &owner, 100, WS_CHILD | WS_VISIBLE);
    grid.SetCallBack(&owner);
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(fixedRows);
    grid.SetFixedColumnCount(fixedCols);
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 50);
    for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, 20);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        CString text;
        text.Format(L"r%dc%d", r, c);
        grid.SetItemText(r, c, text);
        grid.SetItemState(r, c, grid.GetItemState(r, c) & ~GVIS_READONLY);
      }
    grid.SetScrollBars(&noHorz, &noVert);
    grid.KillTimer(CGridCtrl::kFlashTimer);
    grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
    owner.GetWidget()->activateWindow();
    grid.SetFocus();
    guitest::Drain();
  }

  QWidget* Widget() { return grid.GetWidget(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Widget(), key, mods);
    guitest::Drain();
  }
  void KeyToGrid(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::keyClick(Widget(), key, mods);
    guitest::Drain();
  }
  void Type(const QString& text, QWidget* target = nullptr)
  {
    QTest::keyClicks(target ? target : Widget(), text);
    guitest::Drain();
  }
  // The open in-place edit of a cell, or null.
  CInPlaceEdit* EditOf(int row, int col)
  {
    CGridCellBase* cell = grid.GetCell(row, col);
    return cell ? dynamic_cast<CInPlaceEdit*>(cell->GetEditWnd()) : nullptr;
  }
  CString EditText(int row, int col)
  {
    CString text;
    if (CInPlaceEdit* edit = EditOf(row, col)) edit->GetWindowText(text);
    return text;
  }
  void Click(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mouseClick(Widget(), Qt::LeftButton, mods, p);
    guitest::Drain();
  }
  void Move(const QPoint& p)
  {
    QTest::mouseMove(Widget(), p);
    guitest::Drain();
  }
};

}  // namespace gridtest
