#pragma once
// Helpers of the report-grid tests: an owning view with a face of its own (73 colours, four fonts) that
// hears check changes and answers display requests through a function, a plain owner without a face, a
// face-scheme store face installed for the test's life, and a fixture that puts a report grid of any
// class into one of them.

#include <functional>
#include <vector>

#include "controls/grid/GridCellCheck.h"
#include "controls/grid/GridCtrlSys.h"
#include "tests/grid/GridTestSupport.h"

namespace reporttest {

// The view's face: the colours a report shows (dark background, red rise, green fall) and distinct
// values for every other key.
inline COLORREF ViewColour(int key)
{
  switch (key) {
    case ESCBackground: return RGB(0, 0, 0);
    case ESCText: return RGB(230, 230, 230);
    case ESCChartAxisLine: return RGB(0, 120, 200);
    case ESCRise: return RGB(255, 60, 60);
    case ESCKeep: return RGB(250, 250, 250);
    case ESCFall: return RGB(0, 230, 0);
    case ESCAmount: return RGB(0, 200, 200);
    case ESCGridLine: return RGB(90, 0, 0);
    case ESCGridSelected: return RGB(40, 40, 140);
    case ESCRealtimeUpdates: return RGB(255, 255, 0);
    default: return RGB(100 + key, 50 + key, 30 + key);
  }
}

// The store's face: a light scheme, every key different from the view's.
inline COLORREF StoreColour(int key)
{
  switch (key) {
    case ESCBackground: return RGB(250, 250, 240);
    case ESCText: return RGB(20, 20, 120);
    case ESCGridSelected: return RGB(180, 210, 250);
    default: return RGB(10 + key, 200 - key, 90 + key);
  }
}

inline LOGFONT FaceFont(int index, int baseHeight)
{
  LOGFONT lf = GetMessageLogFont();
  lf.lfHeight = -(baseHeight + 2 * std::clamp(index, 0, 3));
  return lf;
}

// A top-level owner with the view's face.
class ViewOwner : public CWnd, public IControlFace, public IGridCheckListener
{
public:
  ~ViewOwner() override
  {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateTop(const CRect& rc) { return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, rc, nullptr, 0); }
  COLORREF GetFaceColor(int key) const override { return ViewColour(key); }
  LOGFONT GetFaceFont(int index) const override { return FaceFont(index, 12); }
  void OnGridCheckChanged(BOOL bCheck, int nRow, int nCol) override { checks.push_back({bCheck, nRow, nCol}); }

  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
  {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if ((int)header->code == GVN_GETDISPINFO && answer) answer(reinterpret_cast<T_GridItemNotify*>(lParam)->item);
    *pResult = 0;
    return TRUE;
  }

  struct T_Check
  {
    BOOL bCheck;
    int row;
    int col;
    bool operator==(const T_Check& o) const { return bCheck == o.bCheck && row == o.row && col == o.col; }
  };
  std::vector<T_Check> checks;
  std::function<void(T_GridItem&)> answer;
};

// A top-level owner without a face: its grids draw with the store's.
class PlainOwner : public CWnd
{
public:
  ~PlainOwner() override
  {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateTop(const CRect& rc) { return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, rc, nullptr, 0); }
};

// The face-scheme store's face for the life of the object.
class StoreFace : public IControlFace
{
public:
  StoreFace() : m_previous(GetStoreFace()) { SetStoreFace(this); }
  ~StoreFace() override { SetStoreFace(m_previous); }
  COLORREF GetFaceColor(int key) const override { return StoreColour(key); }
  LOGFONT GetFaceFont(int index) const override { return FaceFont(index, 13); }

private:
  IControlFace* m_previous;
};

// A report grid of class Grid in a view owner (or a plain one), cells of colWidth x rowHeight.
template <class Grid, class Owner = ViewOwner>
struct Fixture
{
  StoreFace store;
  Owner owner;
  Grid grid;

  void Make(int width, int height, int rows, int cols, int fixedRows, int fixedCols, int colWidth = 60, int rowHeight = 20)
  {
    owner.CreateTop(CRect(40, 40, 40 + width + 40, 40 + height + 40));
    grid.Create(CRect(0, 0, width, height), &owner, 100, WS_CHILD | WS_VISIBLE);
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(fixedRows);
    grid.SetFixedColumnCount(fixedCols);
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, colWidth);
    for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, rowHeight);
    StopTimers();
    guitest::Drain();
  }
  void StopTimers()
  {
    grid.KillTimer(CGridCtrl::kFlashTimer);
    grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
  }
  void Tick()
  {
    grid.SendMessage(WM_TIMER, CGridCtrl::kFlashTimer, 0);
    StopTimers();
  }
  QImage Render()
  {
    guitest::Drain();
    return grid.GetWidget()->grab().toImage();
  }
  CRect Cell(int row, int col)
  {
    CRect rc;
    grid.GetCellRect(row, col, &rc);
    return rc;
  }
};

// The part of an image a cell covers (its inclusive rectangle).
inline QImage CellImage(const QImage& image, const CRect& rc)
{
  return image.copy(rc.left, rc.top, rc.Width() + 1, rc.Height() + 1);
}

}  // namespace reporttest
