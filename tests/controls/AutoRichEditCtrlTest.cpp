#include "controls/AutoRichEditCtrl.h"
#include "controls/FormulaHelpTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QTest>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "tests/controls/ControlsTestSupport.h"

namespace {

// The parent: keeps the codes of the WM_NOTIFY messages its rich edit sends.
class NotifyHost : public CWnd
{
public:
  ~NotifyHost() override
  {
    if (m_hWnd) DestroyWindow();
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    notifications.push_back({(UINT)wParam, header->code, header->idFrom});
    return TRUE;
  }
  struct Notification
  {
    UINT wParam;
    UINT code;
    UINT_PTR idFrom;
  };
  std::vector<Notification> notifications;
};

std::wstring W(const CString& s) { return std::wstring(s.GetString()); }

template <class Edit>
class RichEditFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 520, 360), nullptr, 0));
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, CRect(10, 10, 410, 250), &m_host, 1060));
    guitest::Drain();
  }
  void TearDown() override
  {
    m_edit.DestroyWindow();
    m_host.DestroyWindow();
    guitest::Drain();
  }
  QWidget* Viewport() { return qobject_cast<QTextEdit*>(m_edit.GetWidget())->viewport(); }

  NotifyHost m_host;
  Edit m_edit;
};

using AutoRichEditTest = RichEditFixture<CAutoRichEditCtrl>;
using FormularTest = RichEditFixture<CRichEditFormular>;

TEST_F(AutoRichEditTest, LinksAreShownPlacedAndClicked)
{
  m_edit.SetTextWithLinks(L"公司 <%$概况$#12#%> 资料 <%$F10$#3#%> 与 <%$F10$#3#%>");
  EXPECT_EQ(W(m_edit.GetShownText()), L"公司 概况 资料 F10 与 F10");
  ASSERT_EQ(m_edit.GetLinks().size(), 2u);  // identical tokens: one link
  const CRect first = m_edit.GetLinks()[0].rect;
  ASSERT_FALSE(first.IsRectEmpty());
  // Only the first "F10" carries the link format.
  auto colourAt = [&](int index) {
    m_edit.SetSelection(index, index + 1);
    CHARFORMAT cf;
    m_edit.GetSelectionCharFormat(cf);
    return cf.crTextColor;
  };
  for (int i = 9; i < 12; ++i) EXPECT_EQ(colourAt(i), 0x00FF0000u) << i;
  for (int i = 15; i < 18; ++i) EXPECT_NE(colourAt(i), 0x00FF0000u) << i;
  EXPECT_EQ(colourAt(3), 0x00FF0000u);  // 概
  m_edit.SetSelection(0, 0);

  // A click on the link text sends its id to the parent.
  const QPoint at(first.CenterPoint().x, first.CenterPoint().y);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(m_host.notifications.size(), 1u);
  EXPECT_EQ(m_host.notifications[0].code, 12u);
  EXPECT_EQ(m_host.notifications[0].wParam, 1060u);
  EXPECT_EQ(m_host.notifications[0].idFrom, 1060u);
  // The hand over a link.
  QTest::mouseMove(Viewport(), at);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));

  QImage picture = m_host.GetWidget()->grab().toImage();
  picture.save(controlstest::RenderPath("autorichedit_links.png"));

  // An empty text leaves everything as it was.
  m_edit.SetTextWithLinks(L"");
  EXPECT_EQ(W(m_edit.GetShownText()), L"公司 概况 资料 F10 与 F10");
  EXPECT_EQ(m_edit.GetLinks().size(), 2u);
}

// A link whose text is not in the control keeps an empty rectangle and ends the hit test's walk: a link behind
// it is placed and formatted, but a click does not find it.
TEST_F(AutoRichEditTest, ALinkNotFoundEndsTheWalkForTheLinksBehindIt)
{
  m_edit.SetWindowText(L"行情 概况");
  m_edit.AddLink(L"概况", CRect(), 12);
  EXPECT_FALSE(m_edit.AddLink(L"", CRect(), 7));
  EXPECT_FALSE(m_edit.AddLink(L"x", CRect(), 0));
  m_edit.DrawLinks();
  ASSERT_EQ(m_edit.GetLinks().size(), 1u);
  const CRect placed = m_edit.GetLinks()[0].rect;
  ASSERT_FALSE(placed.IsRectEmpty());
  const QPoint at(placed.CenterPoint().x, placed.CenterPoint().y);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(m_host.notifications.size(), 1u);
  EXPECT_EQ(m_host.notifications[0].code, 12u);

  // The same link behind one that is not found.
  m_edit.ClearLinks();
  m_edit.AddLink(L"不存在", CRect(), 5);
  m_edit.AddLink(L"概况", CRect(), 12);
  m_edit.DrawLinks();
  ASSERT_EQ(m_edit.GetLinks().size(), 2u);
  EXPECT_TRUE(m_edit.GetLinks()[0].rect.IsRectEmpty());
  EXPECT_EQ(m_edit.GetLinks()[1].rect, placed);
  CAutoRichEditCtrl::_HYPERLINKINFO hit;
  EXPECT_FALSE(m_edit.HitTestLink(placed.CenterPoint(), hit));
  m_host.notifications.clear();
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(m_host.notifications.empty());
  m_edit.ClearLinks();
  EXPECT_FALSE(m_edit.HitTestLink(placed.CenterPoint(), hit));
}

// Placing the links selects each of them, which scrolls a pane too small to show it; the view must stay
// where the user has it, and the links' rectangles must be those of that view. A pane of no size at all is
// how a restored page first makes its views.
TEST_F(AutoRichEditTest, PlacingLinksLeavesTheViewWhereItIs)
{
  std::wstring text = L"索引 (点击链接打开页面)\r\n";
  for (int i = 1; i <= 40; ++i) text += L"  <%$" + std::to_wstring(780 + i) + L" 页面$#" + std::to_wstring(780 + i) + L"#%>\r\n";
  QTextEdit* edit = qobject_cast<QTextEdit*>(m_edit.GetWidget());
  for (const int height : {0, 1, 60, 240}) {
    SCOPED_TRACE(height);
    m_edit.MoveWindow(10, 10, height ? 400 : 0, height);
    m_edit.SetTextWithLinks(text.c_str());
    guitest::Drain();
    ASSERT_EQ(m_edit.GetLinks().size(), 40u);
    if (height < 60) continue;
    QScrollBar* bar = edit->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    ASSERT_GT(bar->maximum(), 0);
    const CRect top = m_edit.GetLinks()[20].rect;
    // The user scrolls down: the view stays there and every link moved up with the text.
    const int bottom = bar->maximum();
    bar->setValue(bottom);
    guitest::Drain();
    EXPECT_EQ(bar->value(), bottom);
    const CRect scrolled = m_edit.GetLinks()[20].rect;
    EXPECT_LT(scrolled.top, top.top);
    EXPECT_EQ(scrolled.Height(), top.Height());
    // A click on the lowest link wholly in the scrolled view opens that link.
    const int viewHeight = Viewport()->height();
    int shown = -1;
    for (int i = 0; i < (int)m_edit.GetLinks().size(); ++i) {
      const CRect& r = m_edit.GetLinks()[(size_t)i].rect;
      if (r.top >= 0 && r.bottom <= viewHeight) shown = i;
    }
    ASSERT_GE(shown, 0);
    const CRect link = m_edit.GetLinks()[(size_t)shown].rect;
    m_host.notifications.clear();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(link.CenterPoint().x, link.CenterPoint().y));
    ASSERT_EQ(m_host.notifications.size(), 1u);
    EXPECT_EQ(m_host.notifications[0].code, (UINT)(781 + shown));
    EXPECT_EQ(bar->value(), bottom);
    bar->setValue(0);
    guitest::Drain();
  }
}

TEST_F(AutoRichEditTest, PositionsAreWindowTextIndexes)
{
  m_edit.SetWindowText(L"中a");
  m_edit.SetSelection(1, 2);
  long start = -1, end = -1;
  m_edit.GetSel(start, end);
  EXPECT_EQ(start, 2);  // the Chinese character takes two control positions
  EXPECT_EQ(end, 3);
  m_edit.SetWindowText(L"中文ab");
  CPoint pt(-5, -5);
  m_edit.GetCharPosition(4, pt);  // the control position of "a"
  EXPECT_EQ(m_edit.CharIndexFromPoint(pt + CPoint(1, 2)), 2);
  CPoint untouched(-5, -5);
  m_edit.GetCharPosition(99, untouched);
  EXPECT_EQ(untouched, CPoint(-5, -5));
}

TEST_F(AutoRichEditTest, SelectionFormatting)
{
  m_edit.SetWindowText(L"plain bold");
  m_edit.SetSelection(6, 10);
  m_edit.SetSelectionBold();
  EXPECT_TRUE(m_edit.IsSelectionBold());
  m_edit.SetSelectionBold();
  EXPECT_FALSE(m_edit.IsSelectionBold());
  // A mixed selection becomes all bold.
  m_edit.SetSelection(6, 10);
  m_edit.SetSelectionBold();
  m_edit.SetSelection(0, 10);
  m_edit.SetSelectionBold();
  EXPECT_TRUE(m_edit.IsSelectionBold());

  m_edit.SetSelectionItalic();
  EXPECT_TRUE(m_edit.IsSelectionItalic());
  m_edit.SetSelectionUnderline();
  EXPECT_TRUE(m_edit.IsSelectionUnderline());
  m_edit.SetSelectionFontSize(14);
  EXPECT_EQ(m_edit.GetSelectionFontSize(), 14);
  m_edit.SetSelectionFontName(L"Arial");
  EXPECT_EQ(W(m_edit.GetSelectionFontName()), L"Arial");
  m_edit.SetSelectionColor(RGB(200, 0, 0));
  CHARFORMAT cf;
  m_edit.GetSelectionCharFormat(cf);
  EXPECT_EQ(cf.crTextColor, RGB(200, 0, 0));

  // The colour dialog opens on the selection's colour; OK gives the chosen one, Cancel keeps it.
  auto answerColourDialog = [](std::function<void(QColorDialog*)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
      if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
        timer->stop();
        timer->deleteLater();
        answer(dialog);
      }
    });
    timer->start(10);
  };
  answerColourDialog([](QColorDialog* d) {
    EXPECT_EQ(d->currentColor(), QColor(200, 0, 0));
    d->setCurrentColor(QColor(0, 0, 160));
    d->accept();
  });
  EXPECT_TRUE(m_edit.SelectSelectionColor());
  m_edit.GetSelectionCharFormat(cf);
  EXPECT_EQ(cf.crTextColor, RGB(0, 0, 160));
  answerColourDialog([](QColorDialog* d) { d->reject(); });
  EXPECT_FALSE(m_edit.SelectSelectionColor());
  m_edit.GetSelectionCharFormat(cf);
  EXPECT_EQ(cf.crTextColor, RGB(0, 0, 160));

  m_edit.SetParagraphCenter();
  EXPECT_TRUE(m_edit.IsParagraphCenter());
  EXPECT_FALSE(m_edit.IsParagraphLeft());
  m_edit.SetParagraphRight();
  EXPECT_TRUE(m_edit.IsParagraphRight());
  m_edit.SetParagraphLeft();
  EXPECT_TRUE(m_edit.IsParagraphLeft());
  m_edit.SetParagraphBulleted();
  EXPECT_TRUE(m_edit.IsParagraphBulleted());
  m_edit.SetParagraphBulleted();
  EXPECT_FALSE(m_edit.IsParagraphBulleted());

  std::vector<CString> fonts;
  CAutoRichEditCtrl::GetSystemFonts(fonts);
  EXPECT_FALSE(fonts.empty());
}

TEST_F(AutoRichEditTest, CopyCutAndPasteCommands)
{
  m_edit.SetWindowText(L"abc def");
  m_edit.SetSelection(0, 3);
  m_edit.SendMessage(WM_COMMAND, ID_TEXT_COPY, 0);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
  m_edit.SetSelection(4, 7);
  m_edit.SendMessage(WM_COMMAND, ID_TEXT_CUT, 0);
  EXPECT_EQ(W(m_edit.GetShownText()), L"abc ");
  m_edit.SetSelection(4, 4);
  m_edit.SendMessage(WM_COMMAND, ID_TEXT_PASTE, 0);
  EXPECT_EQ(W(m_edit.GetShownText()), L"abc def");
}

TEST_F(AutoRichEditTest, RtfRoundTripOfFormattedText)
{
  m_edit.SetWindowText(L"标题\r\nbold and red");
  m_edit.SetSelection(0, 2);
  m_edit.SetParagraphCenter();
  m_edit.SetSelectionFontSize(16);
  m_edit.SetSelection(4, 8);
  m_edit.SetSelectionBold();
  m_edit.SetSelection(13, 16);
  m_edit.SetSelectionColor(RGB(255, 0, 0));
  const CString rtfText = m_edit.GetRtfText();
  EXPECT_EQ(rtfText.Left(6), CString(L"{\\rtf1"));

  CAutoRichEditCtrl copy;
  ASSERT_TRUE(copy.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 260, 410, 300), &m_host, 1061));
  ASSERT_TRUE(copy.SetRtfText(rtfText));
  EXPECT_EQ(W(m_edit.GetShownText()), W(copy.GetShownText()));
  EXPECT_EQ(W(copy.GetRtfText()), W(rtfText));
  copy.SetSelection(0, 1);
  EXPECT_TRUE(copy.IsParagraphCenter());
  copy.SetSelection(4, 8);
  EXPECT_TRUE(copy.IsSelectionBold());
  EXPECT_FALSE(copy.SetRtfText(L"not rtf"));
}

TEST_F(FormularTest, FunctionTipUnderTheMouse)
{
  m_host.GetWidget()->activateWindow();
  m_edit.SetFocus();
  ASSERT_TRUE(guitest::ProcessUntil([] { return ::GetFocus() != nullptr; }));
  // The tips read the help table; the program's function catalogue fills it at start-up, so this test gives
  // it rows of its own.
  CFormulaHelpTable& table = CFormulaHelpTable::Instance();
  const std::vector<CFormulaHelpTable::Entry> kept = table.Entries();
  table.SetEntries({{CString(L"MA(X,N)---求X的N日简单移动平均"), CString(L"引用函数"), CString()},
                    {CString(L"FINANCE(7)---取得财务数据的第7项"), CString(L"财务函数"), CString()}});
  struct Restore
  {
    CFormulaHelpTable& table;
    std::vector<CFormulaHelpTable::Entry> entries;
    ~Restore() { table.SetEntries(entries); }
  } restore{table, kept};
  struct Case
  {
    const wchar_t* text;
    int index;  // the character under the mouse
    std::vector<std::wstring> lines;
  };
  const std::vector<Case> cases = {
      {L"MA(CLOSE,5)", 0, {L"MA(X,N)", L"求X的N日简单移动平均"}},
      {L"X:=FINANCE(7)+1;", 3, {L"FINANCE(7)", L"取得财务数据的第7项"}},
      {L"X:=NOSUCH(1);", 4, {}},
      {L"A + B", 1, {}},  // a blank: no word
  };
  for (const Case& c : cases) {
    m_edit.SetWindowText(c.text);
    CPoint pt;
    m_edit.GetCharPosition((int)c.index, pt);  // ASCII text: positions are indexes
    QTest::mouseMove(Viewport(), QPoint(pt.x + 2, pt.y + 4));
    CXTipWnd& tip = m_edit.GetTip();
    if (c.lines.empty()) {
      EXPECT_FALSE(tip.IsWindowVisible()) << std::string(c.text, c.text + wcslen(c.text));
      continue;
    }
    ASSERT_TRUE(tip.IsWindowVisible()) << std::string(c.text, c.text + wcslen(c.text));
    std::vector<std::wstring> lines;
    for (const CString& l : tip.GetLines()) lines.push_back(W(l));
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(tip.IsTitleShown());
    tip.HideTip();
  }
}

}  // namespace
