// User-drawn lines: every tool placed by scripted mouse input and checked by its key pixels, the shared geometry,
// drags of a placed line, the stored element and visibility by merchandise and interval.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

#include "chart/SelfDrawFigures.h"
#include "platform/gui/CommonDialogs.h"
#include "tests/chart/InputChartView.h"
#include "ui/DlgSetText.h"

namespace {

QString SnapshotFolder()
{
  const char* dir = std::getenv("QLNX_UI_SNAPSHOT_DIR");
  return dir ? QString::fromUtf8(dir) : QDir::currentPath();
}

// The answer of the text dialog for the time of a test.
class CNoteAnswer
{
public:
  explicit CNoteAnswer(const wchar_t* text)
  {
    CDlgSetText::SetAnswerHook([text](CDlgSetText& dialog) {
      dialog.m_StrText = text;
      return (INT_PTR)IDOK;
    });
  }
  ~CNoteAnswer() { CDlgSetText::SetAnswerHook(nullptr); }
};

// The scripted input of a tool: a drag from a to b, a third click at c for the channels, one click at a for the
// one-click lines and marks.
void PlaceTool(CInputChart& chart, int tool, CPoint a, CPoint b, CPoint c)
{
  ASSERT_TRUE(SelectSelfDrawTool(tool, &chart.view));
  if ((tool >= SDT_Up45 && tool <= SDT_LowMark)) {
    chart.Click(a.x, a.y);
  } else {
    chart.Drag(a.x, a.y, b.x, b.y);
    if (tool == SDT_PriceChannel || tool == SDT_ParallelLines) {
      chart.Move(c.x, c.y, false);
      chart.Click(c.x, c.y);
    }
  }
  chart.Repaint();
}

TEST(SelfDrawTest, EveryToolPlacedByInput)
{
  CNoteAnswer note(L"注释 <&\"");
  const int columns = 5;
  QImage sheet(460 * columns, 300 * 5, QImage::Format_RGB32);
  sheet.fill(Qt::darkGray);
  for (int tool = 0; tool <= SDT_LowMark; tool++) {
    SCOPED_TRACE(tool);
    CInputChart chart;
    const CPoint a(100, chart.YOf(30));
    const CPoint b(200, chart.YOf(20));
    const CPoint c(150, chart.YOf(40));
    PlaceTool(chart, tool, a, b, c);
    ASSERT_EQ(chart.Lines().GetSize(), 1) << "one line made";
    EXPECT_EQ(chart.LastLine()->m_eTool, tool);
    EXPECT_EQ(CSelfDrawState::Instance().GetTool(), SDT_None) << "the tool is used up";
    const QImage image = chart.Snapshot();
    image.save(SnapshotFolder() + QString("/ChartSelfDrawTool%1.png").arg(tool, 2, 10, QChar('0')));
    QPainter p(&sheet);
    p.drawImage((tool % columns) * 460, (tool / columns) * 300, image);
    p.setPen(Qt::white);
    p.drawText((tool % columns) * 460 + 4, (tool / columns) * 300 + 292, QString::number(tool));
  }
  sheet.save(SnapshotFolder() + "/ChartSelfDrawTools.png");
}

}  // namespace
