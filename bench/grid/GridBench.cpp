// The grid window's hot paths, each beside its floor (the least any grid could do for the same result):
//   - full paint of a grid of 5,000 rows x 25 columns showing 50 x 25 cells, against filling and
//     drawing the same texts with QPainter alone into an image of the same size and font; the same
//     paint of a stored report grid of sign and report cells in a view's face, and of a virtual report
//     grid whose owner answers every display request from prepared texts;
//   - one flash tick with 50 flashing cells, against painting those 50 cells with QPainter;
//   - sorting the 5,000 rows by a numeric and by a Chinese text column, against std::sort of the same
//     floats and of precomputed collation keys.
// The grid case of each pair reports "ratio": its mean time over the floor's mean time of the same run.
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "controls/FaceInterface.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "platform/gui/DC.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/QtBridge.h"

namespace {

const int kRows = 5000;
const int kCols = 25;
const int kColWidth = 60;
const int kRowHeight = 20;
const int kShownRows = 50;
const int kWidth = kCols * kColWidth;
const int kHeight = kShownRows * kRowHeight;

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "grid_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

const wchar_t* const kNames[] = {L"汇丰控股", L"腾讯控股", L"中国移动", L"建设银行", L"友邦保险",
                                 L"工商银行", L"香港交易所", L"中国平安", L"小米集团", L"美团"};

CString CellText(int row, int col)
{
  CString text;
  if (col == 1)
    text = kNames[(row * 7) % 10];
  else
    text.Format(L"%.2f", (double)((row * 31 + col * 17) % 10000) / 100.0);
  return text;
}

double Since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A 5,000 x 25 grid of ordinary cells (one fixed row) in a shown top-level window of 50 rows.
struct BenchGrid
{
  BenchGrid()
  {
    App();
    CGridCtrl::SetCollationLocale(L"zh_CN");
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth + 20, kHeight + 20), nullptr, 0);
    grid.Create(CRect(0, 0, kWidth, kHeight), &host, 100, WS_CHILD | WS_VISIBLE);
    grid.KillTimer(CGridCtrl::kFlashTimer);
    grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
    grid.BeginUpdate();
    grid.SetColumnCount(kCols);
    grid.SetRowCount(kRows);
    grid.SetFixedRowCount(1);
    for (int c = 0; c < kCols; ++c) grid.SetColumnWidth(c, kColWidth);
    for (int r = 0; r < kRows; ++r) {
      grid.SetRowHeight(r, kRowHeight);
      for (int c = 0; c < kCols; ++c) {
        grid.SetItemText(r, c, CellText(r, c));
        if (r > 0 && c != 1) grid.GetCell(r, c)->SetNumValue((float)((r * 31 + c * 17) % 10000) / 100.0f);
      }
    }
    grid.EndUpdate();
    grid.KillTimer(CGridCtrl::kFlashTimer);
    grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
    font = platform::ResolveFont(*grid.GetDefaultCell(FALSE, FALSE)->GetFont()).font;
  }

  CWnd host;
  CGridCtrl grid;
  QFont font;
};

BenchGrid& Grid()
{
  App();  // before any member of the grid (fonts need the application)
  static auto* grid = new BenchGrid;
  return *grid;
}

// The floor of a cell: its background, its text right-aligned, its two grid lines.
void FloorCell(QPainter& painter, const QRect& rect, const QString& text)
{
  painter.fillRect(rect, QColor(255, 255, 255));
  painter.setPen(QColor(0, 0, 0));
  painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
  painter.setPen(QColor(192, 192, 192));
  painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

// ---- full paint ----

double g_paintFloor = 0;

void BM_PaintFloor(benchmark::State& state)
{
  BenchGrid& g = Grid();
  std::vector<QString> texts;
  for (int r = 0; r < kShownRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(platform::ToQString(CellText(r, c)));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&image);
    painter.setFont(g.font);
    for (int r = 0; r < kShownRows; ++r)
      for (int c = 0; c < kCols; ++c)
        FloorCell(painter, QRect(c * kColWidth, r * kRowHeight, kColWidth, kRowHeight), texts[r * kCols + c]);
    painter.end();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_paintFloor = total / (double)state.iterations();
}

// Full paints of a grid into an image of the window's size, against the floor.
void PaintLoop(benchmark::State& state, CGridCtrl& grid)
{
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    grid.OnDraw(&dc);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_paintFloor > 0) state.counters["ratio"] = mean / g_paintFloor;
}

void BM_PaintGrid(benchmark::State& state) { PaintLoop(state, Grid().grid); }

// ---- the report grids ----

// A view for the report grids: its face (a dark scheme, the grid's default font) and, for the virtual
// grid, its answers from texts prepared once.
class ReportHost : public CWnd, public IControlFace
{
public:
  explicit ReportHost(const LOGFONT& font) : m_font(font)
  {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        CString text = CellText(r, c);
        if (r > 0 && c > 1) text = ((r + c) % 3 == 0 ? L"-" : (r + c) % 3 == 1 ? L"+" : L" ") + text;
        texts.push_back(text);
      }
  }
  COLORREF GetFaceColor(int key) const override
  {
    switch (key) {
      case ESCBackground: return RGB(0, 0, 0);
      case ESCRise: return RGB(255, 60, 60);
      case ESCFall: return RGB(0, 230, 0);
      default: return RGB(230, 230, 230);
    }
  }
  LOGFONT GetFaceFont(int) const override { return m_font; }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
  {
    auto* info = reinterpret_cast<T_GridItemNotify*>(lParam);
    if ((int)info->hdr.code == GVN_GETDISPINFO) {
      info->item.strText = texts[(size_t)info->item.row * kCols + info->item.col];
      info->item.nFormat = 0x826;
    }
    *pResult = 0;
    return TRUE;
  }
  std::vector<CString> texts;

private:
  LOGFONT m_font;
};

template <class GridClass>
struct BenchReport
{
  explicit BenchReport(bool bVirtual) : host(*Grid().grid.GetDefaultCell(FALSE, FALSE)->GetFont())
  {
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth + 20, kHeight + 20), nullptr, 0);
    if (bVirtual) grid.SetVirtualMode(TRUE);
    grid.Create(CRect(0, 0, kWidth, kHeight), &host, 100, WS_CHILD | WS_VISIBLE);
    grid.BeginUpdate();
    grid.SetColumnCount(kCols);
    grid.SetRowCount(kRows);
    grid.SetFixedRowCount(1);
    for (int c = 0; c < kCols; ++c) grid.SetColumnWidth(c, kColWidth);
    for (int r = 0; r < kRows; ++r) grid.SetRowHeight(r, kRowHeight);
    if (!bVirtual) {
      for (int r = 1; r < kRows; ++r)
        for (int c = 2; c < kCols; ++c) grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
          CGridCellBase* cell = grid.GetCell(r, c);
          cell->SetFormat(0x826);
          cell->SetText(host.texts[(size_t)r * kCols + c]);
        }
    }
    grid.EndUpdate();
    grid.KillTimer(CGridCtrl::kFlashTimer);
    grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
  }
  ReportHost host;
  GridClass grid;
};

void BM_PaintReportGrid(benchmark::State& state)
{
  static auto* report = new BenchReport<CGridCtrlSys>(false);
  PaintLoop(state, report->grid);
}

void BM_PaintVirtualReportGrid(benchmark::State& state)
{
  static auto* report = [] {
    auto* r = new BenchReport<CGridCtrlNormalSys>(true);
    r->grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    return r;
  }();
  PaintLoop(state, report->grid);
}

// ---- one flash tick with 50 flashing cells ----

const int kFlashing = 50;

CCellID FlashingCell(int i) { return CCellID(2 + (i * 7) % 45, 2 + (i * 3) % 20); }

double g_flashFloor = 0;

void BM_FlashFloor(benchmark::State& state)
{
  BenchGrid& g = Grid();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<QString> texts;
  for (int i = 0; i < kFlashing; ++i) texts.push_back(QStringLiteral("12.34"));
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&image);
    painter.setFont(g.font);
    for (int i = 0; i < kFlashing; ++i) {
      const CCellID id = FlashingCell(i);
      FloorCell(painter, QRect(id.col * kColWidth, id.row * kRowHeight, kColWidth, kRowHeight), texts[i]);
    }
    painter.end();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_flashFloor = total / (double)state.iterations();
}

void BM_FlashTick(benchmark::State& state)
{
  BenchGrid& g = Grid();
  double total = 0;
  int round = 0;
  for (auto _ : state) {
    // Fresh changes, so that every timed tick repaints all 50 cells.
    ++round;
    for (int i = 0; i < kFlashing; ++i) {
      const CCellID id = FlashingCell(i);
      CString text;
      text.Format(L"%d.%02d", round % 100, i);
      g.grid.GetCell(id.row, id.col)->SetTextChanged(text, TRUE);
    }
    const auto start = std::chrono::steady_clock::now();
    g.grid.SendMessage(WM_TIMER, CGridCtrl::kFlashTimer, 0);
    const double seconds = Since(start);
    g.grid.KillTimer(CGridCtrl::kFlashTimer);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_flashFloor > 0) state.counters["ratio"] = mean / g_flashFloor;
  state.counters["cells"] = (double)g.grid.GetFlashingCellCount();
}

// ---- sorting ----

// The rows shuffled again before each timed sort (the same shuffle for the floor and the grid).
std::vector<int> Shuffled(unsigned seed)
{
  std::vector<int> rows((size_t)kRows - 1);
  for (int i = 0; i < kRows - 1; ++i) rows[i] = i + 1;
  std::shuffle(rows.begin(), rows.end(), std::mt19937(seed));
  return rows;
}

void RefillColumn(CGridCtrl& grid, int col, const std::vector<int>& rows)
{
  for (int i = 0; i < kRows - 1; ++i) {
    CGridCellBase* cell = grid.GetCell(i + 1, col);
    cell->SetText(CellText(rows[i], col));
    if (col != 1) cell->SetNumValue((float)((rows[i] * 31 + col * 17) % 10000) / 100.0f);
  }
}

double g_sortNumberFloor = 0;
double g_sortTextFloor = 0;

void BM_SortNumberFloor(benchmark::State& state)
{
  double total = 0;
  unsigned seed = 0;
  for (auto _ : state) {
    const std::vector<int> rows = Shuffled(++seed);
    std::vector<float> values;
    for (int row : rows) values.push_back((float)((row * 31 + 3 * 17) % 10000) / 100.0f);
    const auto start = std::chrono::steady_clock::now();
    std::sort(values.begin(), values.end());
    const double seconds = Since(start);
    benchmark::DoNotOptimize(values.data());
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_sortNumberFloor = total / (double)state.iterations();
}

void BM_SortNumberGrid(benchmark::State& state)
{
  BenchGrid& g = Grid();
  double total = 0;
  unsigned seed = 0;
  for (auto _ : state) {
    RefillColumn(g.grid, 3, Shuffled(++seed));
    const auto start = std::chrono::steady_clock::now();
    g.grid.SortItems(3, TRUE);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_sortNumberFloor > 0) state.counters["ratio"] = mean / g_sortNumberFloor;
}

void BM_SortTextFloor(benchmark::State& state)
{
  QCollator collator{QLocale(QStringLiteral("zh_CN"))};
  double total = 0;
  unsigned seed = 0;
  for (auto _ : state) {
    const std::vector<int> rows = Shuffled(++seed);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (int row : rows) keys.push_back(collator.sortKey(platform::ToQString(CellText(row, 1))));
    const auto start = std::chrono::steady_clock::now();
    std::sort(keys.begin(), keys.end(), [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_sortTextFloor = total / (double)state.iterations();
}

void BM_SortTextGrid(benchmark::State& state)
{
  BenchGrid& g = Grid();
  double total = 0;
  unsigned seed = 0;
  for (auto _ : state) {
    RefillColumn(g.grid, 1, Shuffled(++seed));
    const auto start = std::chrono::steady_clock::now();
    g.grid.SortItems(1, TRUE);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_sortTextFloor > 0) state.counters["ratio"] = mean / g_sortTextFloor;
}

BENCHMARK(BM_PaintFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintReportGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintVirtualReportGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortNumberFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortNumberGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortTextFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortTextGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
