/*
 * Keeps the one drawing tool chosen for all chart views, paints the chart cursors and carries out
 * a tool choice. SelectSelfDrawTool first clears the pending click, then takes one of three ways:
 * drop the tool, recolour the selected line, or store the new tool and show its cursor. The state
 * sits in a single CSelfDrawState instance, which the tool bar reaches through a release callback.
 * Cursors are painted into bit masks and registered on the first load, so LoadChartCursor has to
 * run before their ids can be found.
 */
#include "chart/SelfDrawTool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

#include "common/AppCaption.h"
#include "chart/ChartViewHost.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawData.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "platform/gui/Wnd.h"

CSelfDrawState::CSelfDrawState() : m_iTool(SDT_None) {}
CSelfDrawState::~CSelfDrawState() = default;

CSelfDrawState& CSelfDrawState::Instance()
{
  static CSelfDrawState state;
  return state;
}

void CSelfDrawState::FibonacciReset()
{
  m_iFibPrev = 0;
  m_iFibCur = 0;
  m_iFibStep = 0;
}

// The first four values are the step number itself, because sums started from two zeros would stay
// at 0. After step 3 the stored pair is 2 and 3, so the next calls give 5, 8 and 13.
int CSelfDrawState::FibonacciNext()
{
  // 0, 1, 2, 3, then each number the sum of the two before it.
  int value;
  if (m_iFibStep < 4) {
    value = m_iFibStep;
  } else {
    value = m_iFibPrev + m_iFibCur;
  }
  m_iFibPrev = m_iFibCur;
  m_iFibCur = value;
  m_iFibStep++;
  return value;
}

CImageList* CSelfDrawState::GetMarkImages()
{
  // The list is stored only after Create has succeeded, so a failed load returns null and is tried
  // again at the next call. The state keeps ownership; callers must not delete the pointer.
  if (!m_pMarkImages) {
    auto images = std::make_unique<CImageList>();
    if (!images->Create(IDB_SELFDRAW_MARKS, 16, 0, 0xFFFFFF)) return nullptr;
    m_pMarkImages = std::move(images);
  }
  return m_pMarkImages.get();
}

// Cursors ---------------------------------------------------------------------------------------------------------

namespace {

// A 32 x 32 cursor from a drawing: white strokes three pixels wide under black one-pixel strokes, the rest clear.
HCURSOR MakeCursor(int hotX, int hotY, const std::function<void(QPainter&)>& strokes)
{
  QImage white(32, 32, QImage::Format_ARGB32);
  white.fill(Qt::transparent);
  QImage black = white;
  {
    QPainter p(&white);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
    strokes(p);
  }
  {
    QPainter p(&black);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    strokes(p);
  }
  // One bit per pixel, four bytes per row. AND 1 with XOR 0 leaves the screen as it is, AND 0 with
  // XOR 0 gives black, AND 0 with XOR 1 gives white.
  std::vector<BYTE> andPlane(4 * 32, 0xFF);
  std::vector<BYTE> xorPlane(4 * 32, 0x00);
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 32; x++) {
      // The leftmost pixel is the highest bit: x = 10, y = 2 is byte 9, bit 0x20.
      const int byte = y * 4 + x / 8;
      const BYTE bit = (BYTE)(0x80 >> (x % 8));
      // Black is tested first because the wider white stroke covers the same pixels and would hide
      // it.
      if (qAlpha(black.pixel(x, y)) > 0) {
        andPlane[byte] &= (BYTE)~bit;  // black
      } else if (qAlpha(white.pixel(x, y)) > 0) {
        andPlane[byte] &= (BYTE)~bit;  // white
        xorPlane[byte] |= bit;
      }
    }
  }
  return ::CreateCursor(nullptr, hotX, hotY, 32, 32, andPlane.data(), xorPlane.data());
}

// Four arrow heads around (cx, cy), reach r.
void CrossArrows(QPainter& p, int cx, int cy, int r)
{
  p.drawLine(cx - r, cy, cx + r, cy);
  p.drawLine(cx, cy - r, cx, cy + r);
  // Each pass draws two heads, left and top for -1, right and bottom for 1. With centre 15 and
  // reach 12 the right tip is at x = 27 and its barbs end at x = 24.
  for (int s : {-1, 1}) {
    p.drawLine(cx + s * r, cy, cx + s * (r - 3), cy - 3);
    p.drawLine(cx + s * r, cy, cx + s * (r - 3), cy + 3);
    p.drawLine(cx, cy + s * r, cx - 3, cy + s * (r - 3));
    p.drawLine(cx, cy + s * r, cx + 3, cy + s * (r - 3));
  }
}

void RegisterChartCursors()
{
  static bool done = false;
  // The flag is set only after the application test, so a call made too early does not use up the
  // registration.
  if (done || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  done = true;
  // Moving a whole line: arrows in the four directions.
  platform::RegisterCursor(IDC_CHART_MOVE_LINE, MakeCursor(15, 15, [](QPainter& p) { CrossArrows(p, 15, 15, 12); }));
  // Moving one anchor: the anchor's square inside shorter arrows.
  platform::RegisterCursor(IDC_CHART_MOVE_ANCHOR, MakeCursor(15, 15, [](QPainter& p) {
                             CrossArrows(p, 15, 15, 10);
                             p.drawRect(12, 12, 6, 6);
                           }));
  // A curve over an axis region: the pointer with a small axis beside it.
  platform::RegisterCursor(IDC_CHART_DROP_AXIS, MakeCursor(1, 1, [](QPainter& p) {
                             p.drawLine(1, 1, 1, 16);
                             p.drawLine(1, 1, 12, 12);
                             p.drawLine(1, 16, 5, 12);
                             p.drawLine(5, 12, 12, 12);
                             p.drawLine(18, 14, 18, 28);
                             p.drawLine(18, 28, 30, 28);
                             for (int t = 17; t <= 27; t += 5) p.drawLine(16, t, 18, t);
                           }));
  // Drawing: a fine cross at the hot spot and a pencil below it to the right.
  platform::RegisterCursor(IDC_CHART_SELF_DRAW, MakeCursor(7, 7, [](QPainter& p) {
                             p.drawLine(7, 1, 7, 13);
                             p.drawLine(1, 7, 13, 7);
                             p.drawLine(12, 12, 26, 26);
                             p.drawLine(14, 11, 28, 25);
                             p.drawLine(11, 14, 25, 28);
                             p.drawLine(25, 28, 28, 25);
                           }));
}

}  // namespace

void* LoadChartCursor(UINT nID)
{
  RegisterChartCursors();
  return ::LoadCursor(nullptr, MAKEINTRESOURCE(nID));
}

void ReleaseSelfDrawBarButtons()
{
  // Calling an empty std::function would throw, hence the test.
  if (CSelfDrawState::Instance().m_releaseBarButtons) CSelfDrawState::Instance().m_releaseBarButtons();
}

namespace {

void Warn(const wchar_t* text)
{
  CWnd* main = AfxGetMainWnd();
  ::MessageBox(main ? main->GetSafeHwnd() : nullptr, text, AppMessageCaption(), MB_OK | MB_ICONWARNING);
}

}  // namespace

BOOL SelectSelfDrawTool(int nTool, CWnd* pView)
{
  CSelfDrawState& state = CSelfDrawState::Instance();
  state.SetClickPending(0);
  // The cast turns -1 into 4294967295, so negative numbers also mean no tool. HasTool compares in
  // the same way, so the number can be stored as it came.
  if ((unsigned)nTool > 25u) {
    ReleaseSelfDrawBarButtons();
    state.SetTool(nTool);
    return TRUE;
  }
  if (nTool >= SDT_UpMark && nTool <= SDT_LowMark) state.SetClickPending(1);
  // This branch returns before SetTool, which keeps the current tool. Cancelling the dialog also
  // returns TRUE.
  if (nTool == SDT_SetColor) {
    if (!pView) {
      Warn(L"没有激活视图可以设置");
      return FALSE;
    }
    IChartViewHost* host = ChartViewHostOf(pView);
    // A view without a chart host, no selected line and a line without data all end in the same
    // warning.
    CSelfDrawCurve* line = host ? host->GetSelectedSelfDraw() : nullptr;
    T_SelfDrawData* data = line ? line->GetDrawData() : nullptr;
    if (!data) {
      Warn(L"请选中需要设置的自画线");
      return FALSE;
    }
    CColorDialog dialog(data->m_clrLine, CC_FULLOPEN | CC_RGBINIT, pView);
    if (dialog.DoModal() == IDOK) {
      ReleaseSelfDrawBarButtons();
      // Posted, not sent: the view recolours the line only after this function has returned.
      pView->PostMessage(KMsgSelfDrawColor, (WPARAM)(dialog.GetColor() & 0xFFFFFFu), 0);
    }
    return TRUE;
  }
  state.SetTool(nTool);
  ::SetCursor(LoadChartCursor(IDC_CHART_SELF_DRAW));
  return TRUE;
}
