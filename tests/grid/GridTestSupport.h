#pragma once
// Helpers of the grid tests: an owner window with a face of its own (grid-line colour 14) that records
// the grid's notifications and callbacks and answers display requests, a grid that opens its protected
// state to the tests, and rendering.

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <vector>

#include "controls/FaceInterface.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlCB.h"
#include "platform/core/Geometry.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/Wnd.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace gridtest {

const COLORREF kGridLineColour = RGB(0x12, 0x9A, 0x56);

// A top-level owner: offers its face, logs WM_NOTIFY codes, display requests (stored row and column),
// cache hints and callback calls. Display requests get the text "r<row>c<col>".
class Owner : public CWnd, public IControlFace, public CGridCtrlCB
{
public:
  ~Owner() override
  {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateTop(const CRect& rc) { return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, rc, nullptr, 0); }

  COLORREF GetFaceColor(int key) const override { return key == ESCGridLine ? kGridLineColour : RGB(0, 0, 0); }
  LOGFONT GetFaceFont(int) const override { return GetMessageLogFont(); }

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    codes.push_back((int)header->code);
    if ((int)header->code == GVN_GETDISPINFO) {
      auto* info = reinterpret_cast<T_GridItemNotify*>(lParam);
      requests.emplace_back(info->item.row, info->item.col);
      info->item.strText.Format(L"r%dc%d", info->item.row, info->item.col);
    } else if ((int)header->code == GVN_ODCACHEHINT) {
      hints.push_back(reinterpret_cast<const T_GridCacheHint*>(lParam)->range);
    }
    return TRUE;
  }

  void OnFixedRowClick(CCellID&) override { calls.push_back("fixedrow"); }
  void OnFixedColumnClick(CCellID&) override { calls.push_back("fixedcol"); }
  void OnHScrolled() override { calls.push_back("hscroll"); }
  void OnVScrolled() override { calls.push_back("vscroll"); }
  void OnGridMove(int, int) override { calls.push_back("move"); }
  int OnEndEdit(int, int, CString, CString) override { return 1; }
  void OnAutoSized() override { calls.push_back("autosized"); }

  std::vector<int> codes;
  std::vector<CCellID> requests;
  std::vector<CCellRange> hints;
  std::vector<const char*> calls;
};

// The grid with its protected state in reach of the tests.
class TestGrid : public CGridCtrl
{
public:
  using CGridCtrl::CGridCtrl;
  using CGridCtrl::m_arColOrder;
  using CGridCtrl::m_nBarState;
  using CGridCtrl::m_SelectedCellMap;
  std::vector<MSG> nonClient;  // WM_NCLBUTTONDOWN the grid was sent

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_NCLBUTTONDOWN) nonClient.push_back(MSG{m_hWnd, message, wParam, lParam});
    return CGridCtrl::WindowProc(message, wParam, lParam);
  }
};

// A grid inside a visible owner; the grid's own timers are stopped so that only the ticks a test sends
// count.
struct Fixture
{
  Owner owner;
  TestGrid grid;

  // Client size of the grid; rows x cols cells of colWidth x rowHeight.
  void Make(int width, int height, int rows, int cols, int fixedRows, int fixedCols, int colWidth = 50,
            int rowHeight = 20)
  {
    owner.CreateTop(CRect(50, 50, 50 + width + 40, 50 + height + 40));
    grid.Create(CRect(0, 0, width, height), &owner, 100, WS_CHILD | WS_VISIBLE);
    grid.SetCallBack(&owner);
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
  // One tick of a grid timer, delivered now.
  void Tick(UINT_PTR id)
  {
    grid.SendMessage(WM_TIMER, id, 0);
    StopTimers();
  }
  QImage Render()
  {
    guitest::Drain();
    return Grab();
  }
  // One full paint of the grid now, without first handling the paints already pending.
  QImage Grab() { return grid.GetWidget()->grab().toImage(); }
};

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Pixels of a rectangle close to a colour (text is antialiased; its stems carry the colour itself).
inline int CountNear(const QImage& image, const CRect& rc, COLORREF colour, int tolerance = 40)
{
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = PixelAt(image, x, y);
      if (std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance && std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
          std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance)
        ++n;
    }
  return n;
}

}  // namespace gridtest
