// The rich text label on a 20,000-character article (Chinese text with Latin words and punctuation, three
// fonts, two rules), side by side with Qt in the same run:
//   (1) the whole layout (Recalc forced from the first paragraph) at a usable width of 600 pixels against QTextLayout laying out the same paragraphs at 600;
//   (2) PlaceText of one 800 x 600 screen against QPainter::drawText of the same rows (the label's own
//       rows, run by run of one font).
// The "ratio" counter of each label case is its time over the Qt case's time of the same run.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "controls/richtext/NewTextLable.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/QtBridge.h"

namespace {

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "richtext_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

const int kUsableWidth = 600;

// One paragraph of the article and the font it is set in (0 body, 1 title, 2 small print).
struct BenchParagraph
{
  std::wstring text;
  int font = 0;
  bool ruleAfter = false;
};

std::vector<BenchParagraph> Article()
{
  static const wchar_t* const kSentences[] = {
      L"恒生指数今日高开，盘中一度上涨百分之一点五，科技股领涨。",
      L"分析人士认为，市场情绪（尤其是北向资金）明显回暖；",
      L"The index closed at 18,250 points, with turnover of HKD 98.6 billion. ",
      L"内地银行股表现平稳，保险板块小幅回落，地产股延续弱势。",
      L"《公告》显示，该公司上半年营业收入同比增长百分之十二。",
      L"Investors remain cautious ahead of the policy meeting, said one strategist. ",
      L"期货市场方面，主力合约成交活跃，持仓量较上一交易日增加。",
  };
  std::vector<BenchParagraph> article;
  article.push_back({L"港股收评：科技股领涨，恒指收复一万八千点", 1, true});
  size_t total = article.back().text.size() + 1;
  int k = 0;
  while (total < 20000) {
    BenchParagraph p;
    for (int s = 0; s < 6; ++s) p.text += kSentences[(k++) % 7];
    p.font = (article.size() % 9 == 8) ? 2 : 0;
    if (total + p.text.size() + 1 > 20000) p.text.resize(20000 - total - 1);
    total += p.text.size() + 1;
    p.ruleAfter = article.size() == 40;
    article.push_back(std::move(p));
  }
  return article;
}

CGraphTextFont BenchFont(int which)
{
  CGraphTextFont font;
  LOGFONT* lf = font.GetLogFont();
  if (which == 1) {
    lf->lfHeight = 24;
    lf->lfWeight = FW_BOLD;
  } else if (which == 2) {
    lf->lfHeight = 12;
  }
  return font;
}

QFont QtFont(const CGraphTextFont& font)
{
  const LOGFONT* lf = font.GetLogFont();
  QFont f(platform::ToQString(lf->lfFaceName));
  f.setPixelSize(lf->lfHeight < 0 ? -lf->lfHeight : lf->lfHeight);
  f.setWeight(lf->lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
  return f;
}

// The article in a label laid out once.
struct LaidArticle
{
  LaidArticle()
  {
    App();
    article = Article();
    for (int i = 0; i < 3; ++i) fonts.push_back(BenchFont(i));
    lable.SetLayoutRect(CRect(0, 0, kUsableWidth + 20, 600), CSize(10, 10), CSize(10, 10));
    // A new label holds one break at 0. Each later paragraph is a break appended after the last index, with
    // its text put before that break; a rule is appended after the last index the same way.
    int last = 0;
    bool first = true;
    for (const BenchParagraph& p : article) {
      const CGraphTextFont* font = &fonts[(size_t)p.font];
      const int align = p.font == 1 ? EGTACenter : EGTALeft;
      if (!first) {
        lable.AddText(L"\n", last, font, align);
        ++last;
      }
      first = false;
      lable.AddText(CString(p.text), last, font, align);
      last += (int)p.text.size();
      if (p.ruleAfter) {
        lable.InsertRule(last, &fonts[0], ELFPMiddle);
        ++last;
      }
    }
    lastIndex = last;
    lable.Recalc();
  }

  std::vector<BenchParagraph> article;
  std::vector<CGraphTextFont> fonts;
  CNewTextLable lable;
  int lastIndex = 0;
};

double g_qtLayoutSeconds = 0;
double g_qtDrawSeconds = 0;

void BM_QtTextLayout(benchmark::State& state)
{
  LaidArticle laid;
  std::vector<QString> texts;
  std::vector<QFont> fonts;
  for (const BenchParagraph& p : laid.article) {
    texts.push_back(QString::fromStdWString(p.text));
    fonts.push_back(QtFont(laid.fonts[(size_t)p.font]));
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    qreal y = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      QTextLayout layout(texts[i], fonts[i]);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kUsableWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
      }
      layout.endLayout();
    }
    benchmark::DoNotOptimize(y);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_qtLayoutSeconds = total / (double)state.iterations();
}

// Recalc stops at the first paragraph already in place; the whole article laid out again (what a new
// article costs, character widths measured afresh) is the forced relayout.
void BM_LableRecalc(benchmark::State& state)
{
  LaidArticle laid;
  CClientDC screen(nullptr);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    laid.lable.Relayout(&screen, 0, TRUE);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["chars"] = laid.lable.FindChar(laid.lastIndex) ? laid.lastIndex + 1 : 0;
  const double mean = total / (double)state.iterations();
  if (g_qtLayoutSeconds > 0) state.counters["ratio"] = mean / g_qtLayoutSeconds;
}

// The label's rows on the first screen, as runs of one font: text, font and the text's top-left.
struct BenchRun
{
  QString text;
  int font = 0;
  int row = 0;
  QPoint at;
};

std::vector<BenchRun> FirstScreenRuns(const LaidArticle& laid)
{
  std::vector<BenchRun> runs;
  const CGraphTextLineList& lines = laid.lable.GetLines();
  for (POSITION pos = lines.GetHeadPosition(); pos;) {
    const CGraphTextLine* line = lines.GetNext(pos);
    for (POSITION cp = line->GetChars().GetHeadPosition(); cp;) {
      const CGraphTextChar* c = line->GetChars().GetNext(cp);
      if (c->GetY() >= 600 || c->GetText() == CString(L"\n")) continue;
      if (runs.empty() || runs.back().row != c->GetRow() || runs.back().font != c->GetFontIndex())
        runs.push_back(BenchRun{QString(), c->GetFontIndex(), c->GetRow(), QPoint(c->GetX(), c->GetY())});
      runs.back().text += platform::ToQString(c->GetText());
    }
  }
  return runs;
}

void BM_QtDrawText(benchmark::State& state)
{
  LaidArticle laid;
  const std::vector<BenchRun> runs = FirstScreenRuns(laid);
  std::vector<QFont> fonts;
  const CGraphTextFontList& list = laid.lable.GetFonts();
  for (POSITION pos = list.GetHeadPosition(); pos;) fonts.push_back(QtFont(*list.GetNext(pos)));
  QImage image(800, 600, QImage::Format_RGB32);
  double total = 0;
  for (auto _ : state) {
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    QPainter p(&image);
    for (const BenchRun& run : runs) {
      if (run.font >= 0 && run.font < (int)fonts.size()) p.setFont(fonts[(size_t)run.font]);
      p.drawText(QRect(run.at, QSize(800, 100)), Qt::AlignLeft | Qt::AlignTop, run.text);
    }
    p.end();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["runs"] = (double)runs.size();
  g_qtDrawSeconds = total / (double)state.iterations();
}

void BM_LablePlaceText(benchmark::State& state)
{
  LaidArticle laid;
  QImage image(800, 600, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  T_PlaceTextParam param;
  param.pDC = &dc;
  param.iRight = 800;
  param.iBottom = 600;
  double total = 0;
  for (auto _ : state) {
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    laid.lable.PlaceText(param);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double mean = total / (double)state.iterations();
  if (g_qtDrawSeconds > 0) state.counters["ratio"] = mean / g_qtDrawSeconds;
}

BENCHMARK(BM_QtTextLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LableRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LablePlaceText)->Unit(benchmark::kMicrosecond);

}  // namespace
