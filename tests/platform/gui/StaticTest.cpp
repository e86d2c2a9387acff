/*
 * Checks what static controls show, report and draw. Labels are compared both with the text of the
 * Qt label and with the window text, which may differ by the prefix marks. Clicks are looked up in
 * the notices the parent records, and drawn styles are judged by single pixels of a grabbed image.
 * One test counts the drawings of an owner-drawn label to see that each new text is painted.
 */
#include "platform/gui/Static.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::Click;
using guitest::ControlParent;
using guitest::SelfPaintedStatic;

namespace {
constexpr UINT kStaticId = 1301;
}

TEST(StaticTest, PrefixMarksAreHiddenButKeptInTheWindowText)
{
  struct Case
  {
    const wchar_t* text;
    DWORD style;
    const char* shown;
  };
  // A single mark disappears, a doubled one shows as one, and a mark at the very end has no
  // character to underline and is dropped too. SS_NOPREFIX leaves the text as it is.
  const Case cases[] = {
      {L"&Name:", SS_LEFT, "Name:"},
      {L"R&&D", SS_LEFT, "R&D"},
      {L"&Name:", SS_LEFT | SS_NOPREFIX, "&Name:"},
      {L"end&", SS_CENTER, "end"},
  };
  ControlParent parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    CStatic label;
    ASSERT_TRUE(label.Create(c.text, WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 200, 30), &parent, kStaticId));
    EXPECT_EQ(qobject_cast<QLabel*>(label.GetWidget())->text(), QString::fromUtf8(c.shown));
    wchar_t buffer[32];
    // WM_GETTEXT returns the length without the terminator, here of the text with its marks: 6 for
    // "&Name:" although 5 characters show.
    EXPECT_EQ(label.SendMessage(WM_GETTEXT, 32, reinterpret_cast<LPARAM>(buffer)), (LRESULT)wcslen(c.text));
    EXPECT_EQ(CString(buffer), CString(c.text));
  }
}

TEST(StaticTest, OnlyNotifyingStaticsReportClicks)
{
  ControlParent parent;
  CStatic quiet, notifying;
  ASSERT_TRUE(quiet.Create(L"quiet", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &parent, kStaticId));
  // The two ids differ so that the notices of each static can be looked up apart.
  ASSERT_TRUE(notifying.Create(L"loud", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 40, 100, 60), &parent, kStaticId + 1));
  Click(quiet.GetWidget());
  Click(notifying.GetWidget());
  // Sent without a press before it, so it adds STN_DBLCLK and no second STN_CLICKED.
  guitest::SendMouse(notifying.GetWidget(), QEvent::MouseButtonDblClick, QPoint(3, 3));
  EXPECT_TRUE(parent.Codes(kStaticId).empty());
  EXPECT_EQ(parent.Codes(kStaticId + 1), (std::vector<UINT>{STN_CLICKED, STN_DBLCLK}));
}

namespace {

class PaintedStatic : public CStatic
{
public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override
  {
    // Runs while the test grabs the widget, so a wrong control type fails that test.
    EXPECT_EQ(dis->CtlType, (UINT)ODT_STATIC);
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(10, 20, 30));
  }
};

}  // namespace

namespace {

// An owner-drawn label of a status line: draws its window text and counts its drawings.
class TextStatic : public CStatic
{
public:
  // Fills the whole item before drawing the text. Otherwise an empty text would leave the former
  // one standing.
  void DrawItem(LPDRAWITEMSTRUCT dis) override
  {
    ++draws;
    CString text;
    GetWindowText(text);
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, RGB(255, 255, 255));
    dc->DrawText(text, &dis->rcItem, DT_LEFT | DT_SINGLELINE);
  }
  int draws = 0;
};

}  // namespace

TEST(StaticTest, AnOwnerDrawnStaticDrawsAgainWhenItsTextChanges)
{
  ControlParent parent;
  TextStatic status;
  ASSERT_TRUE(status.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(10, 10, 200, 30), &parent, kStaticId));
  // The first paint must be over before the loop starts, or it could be taken for the answer to
  // the first text.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return status.draws > 0; }));
  // Cleared to empty was the case that stayed on the screen: the label widget holds "" throughout.
  for (const wchar_t* text : {L"提示：认证中...", L"", L"连接行情服务器...", L""}) {
    SCOPED_TRACE(platform::WideToUtf8(text));
    // Read before the text is set, so that a drawing made at once counts as well.
    const int before = status.draws;
    status.SetWindowText(text);
    EXPECT_TRUE(guitest::ProcessUntil([&] { return status.draws > before; }, 2000));
  }
}

TEST(StaticTest, OwnerDrawnFramesAndSelfPaintedStaticsDrawThemselves)
{
  ControlParent parent;
  PaintedStatic owner;
  CStatic black, etched;
  SelfPaintedStatic self;
  // The four statics can share one id because this test looks at no notices. Grabbing a widget
  // renders it directly, so there is no wait for a paint.
  ASSERT_TRUE(owner.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(10, 10, 60, 30), &parent, kStaticId));
  ASSERT_TRUE(black.Create(L"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, CRect(70, 10, 120, 30), &parent, kStaticId));
  ASSERT_TRUE(etched.Create(L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, CRect(10, 40, 200, 42), &parent, kStaticId));
  ASSERT_TRUE(self.Create(L"text", WS_CHILD | WS_VISIBLE, CRect(130, 10, 180, 30), &parent, kStaticId));
  EXPECT_EQ(owner.GetWidget()->grab().toImage().pixelColor(4, 4), QColor(10, 20, 30));
  EXPECT_EQ(black.GetWidget()->grab().toImage().pixelColor(4, 4), platform::ToQColor(GetSysColor(COLOR_WINDOWFRAME)));
  // The line is just 2 pixels high, hence row 0: its upper row has the shadow colour.
  EXPECT_EQ(etched.GetWidget()->grab().toImage().pixelColor(50, 0), platform::ToQColor(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(self.GetWidget()->grab().toImage().pixelColor(4, 4), QColor(250, 200, 0));
}
