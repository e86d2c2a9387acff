// A report repaint: 40 rows x 30 columns of cells (background, right-aligned coloured text, grid lines),
// once through CDC as the report views draw, once with plain QPainter calls on the same cells. The two
// should stay within 1.3x of each other. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

#include "platform/gui/DC.h"
#include "platform/gui/GuiApplication.h"

namespace {

constexpr int kRows = 40;
constexpr int kCols = 30;
constexpr int kCellW = 64;
constexpr int kCellH = 20;

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "platform_gui_bench";
  static char* argv[] = {name, nullptr};
  static platform::GuiApplication app(argc, argv);
  return app;
}

// What a quote report shows: codes, names, prices, changes, volumes; the colour follows the sign.
struct Cell
{
  CString text;
  QString qtext;
  COLORREF color;
  COLORREF background;
};

std::vector<Cell> MakeCells(int seed)
{
  static const wchar_t* const names[] = {L"浦发银行", L"长和", L"腾讯控股", L"恒生指数", L"中国平安", L"汇丰控股"};
  std::vector<Cell> cells;
  cells.reserve(kRows * kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const int v = (r * 7919 + c * 104729 + seed * 31) % 20000;
      CString text;
      switch (c % 6) {
        case 0: text.Format(L"%06d", 600000 + r); break;
        case 1: text = names[(r + c) % 6]; break;
        case 2: text.Format(L"%.2f", v / 100.0); break;
        case 3: text.Format(L"%+.2f%%", (v - 10000) / 1000.0); break;
        case 4: text.Format(L"%d", v * 37); break;
        default: text.Format(L"%.3f", v / 1000.0); break;
      }
      const COLORREF color = c % 6 == 3 ? (v >= 10000 ? RGB(255, 60, 60) : RGB(0, 200, 0)) : RGB(230, 230, 230);
      const COLORREF background = r % 2 ? RGB(16, 16, 24) : RGB(0, 0, 0);
      cells.push_back({text, QString::fromWCharArray(text.GetString(), text.GetLength()), color, background});
    }
  return cells;
}

CFont& ReportFont()
{
  static CFont font;
  if (!font.GetSafeHandle()) {
    LOGFONT lf;
    lf.lfHeight = -14;
    font.CreateFontIndirect(&lf);
  }
  return font;
}

void PaintThroughCdc(QImage& image, const std::vector<Cell>& cells)
{
  CDC dc;
  dc.AttachImage(&image);
  CFont* oldFont = dc.SelectObject(&ReportFont());
  CPen grid(PS_SOLID, 1, RGB(60, 60, 60));
  CPen* oldPen = dc.SelectObject(&grid);
  dc.SetBkMode(TRANSPARENT);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = cells[(size_t)(r * kCols + c)];
      CRect rect(c * kCellW, r * kCellH, (c + 1) * kCellW, (r + 1) * kCellH);
      dc.FillSolidRect(&rect, cell.background);
      dc.SetTextColor(cell.color);
      CRect inner(rect.left + 2, rect.top, rect.right - 3, rect.bottom);
      dc.DrawText(cell.text, &inner, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  for (int r = 1; r <= kRows; ++r) {
    dc.MoveTo(0, r * kCellH - 1);
    dc.LineTo(kCols * kCellW, r * kCellH - 1);
  }
  for (int c = 1; c <= kCols; ++c) {
    dc.MoveTo(c * kCellW - 1, 0);
    dc.LineTo(c * kCellW - 1, kRows * kCellH);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
}

// atPoint: the text placed by its measured advance and drawn at its baseline, instead of laid out in
// the cell rectangle by QPainter.
void PaintThroughQPainter(QImage& image, const std::vector<Cell>& cells, const QFont& font, bool atPoint)
{
  QPainter p(&image);
  p.setFont(font);
  const QFontMetrics fm(font);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = cells[(size_t)(r * kCols + c)];
      const QRect rect(c * kCellW, r * kCellH, kCellW, kCellH);
      p.fillRect(rect, QColor(GetRValue(cell.background), GetGValue(cell.background), GetBValue(cell.background)));
      p.setPen(QColor(GetRValue(cell.color), GetGValue(cell.color), GetBValue(cell.color)));
      if (atPoint) {
        const int x = rect.right() - 2 - fm.horizontalAdvance(cell.qtext);
        p.drawText(QPoint(x, rect.top() + (kCellH - fm.height()) / 2 + fm.ascent()), cell.qtext);
      } else {
        p.drawText(rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, cell.qtext);
      }
    }
  p.setPen(QColor(60, 60, 60));
  for (int r = 1; r <= kRows; ++r) p.drawLine(0, r * kCellH - 1, kCols * kCellW - 1, r * kCellH - 1);
  for (int c = 1; c <= kCols; ++c) p.drawLine(c * kCellW - 1, 0, c * kCellW - 1, kRows * kCellH - 1);
}

// The cells of the next repaint: the still ones, or with live prices a tenth of them new each time.
const std::vector<Cell>& NextCells(benchmark::State& state, const std::vector<Cell>& still, int* frame,
                                   std::vector<Cell>* moving)
{
  if (!state.range(1)) return still;
  state.PauseTiming();
  *moving = still;
  const std::vector<Cell> fresh = MakeCells(++*frame);
  for (size_t i = (size_t)(*frame % 10); i < moving->size(); i += 10) (*moving)[i] = fresh[i];
  state.ResumeTiming();
  return *moving;
}

QImage Picture(double ratio)
{
  QImage image((int)(kCols * kCellW * ratio), (int)(kRows * kCellH * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  return image;
}

// state.range(0): the device pixel ratio; state.range(1): 1 when a tenth of the cells change between
// repaints (live prices), 0 for a repaint of the same texts; for QPainter state.range(2): 1 to draw the
// texts at their baseline points.
void BM_ReportThroughCdc(benchmark::State& state)
{
  App();
  QImage image = Picture((double)state.range(0));
  const std::vector<Cell> still = MakeCells(0);
  int frame = 0;
  std::vector<Cell> moving;
  for (auto _ : state) PaintThroughCdc(image, NextCells(state, still, &frame, &moving));
}

void BM_ReportThroughQPainter(benchmark::State& state)
{
  App();
  QImage image = Picture((double)state.range(0));
  const std::vector<Cell> still = MakeCells(0);
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(14);
  font.setKerning(false);
  int frame = 0;
  std::vector<Cell> moving;
  for (auto _ : state)
    PaintThroughQPainter(image, NextCells(state, still, &frame, &moving), font, state.range(2) != 0);
}

}  // namespace

BENCHMARK(BM_ReportThroughCdc)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportThroughQPainter)
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({2, 0, 1})
    ->Unit(benchmark::kMillisecond);
