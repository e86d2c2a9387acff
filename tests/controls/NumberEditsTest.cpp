// The three number edits' filters (typed through the key pipeline) and the decimal spin control.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <memory>

#include "controls/FloatEdit.h"
#include "controls/NUM_EDIT.h"
#include "controls/NumSpinCtrl.h"
#include "controls/NumberEditEx.h"
#include "platform/gui/Beep.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// The NumberEx entries must stay together and in this order, because MakeEdit derives the edit's
// option from their distance to NumberEx0.
enum class Kind
{
  Float,
  Num,
  NumberEx0,  // signed integer
  NumberEx1,  // signed decimal
  NumberEx2,  // unsigned integer
  NumberEx3,  // unsigned decimal
};

std::unique_ptr<CEdit> MakeEdit(Kind kind)
{
  switch (kind) {
    case Kind::Float: return std::make_unique<CFloatEdit>();
    case Kind::Num: return std::make_unique<CNUM_EDIT>();
    default: {
      auto edit = std::make_unique<CNumberEditEx>();
      // NumberEx0 to NumberEx3 become options 0 to 3: NumberEx2 has the value 4, and 4 - 2 gives
      // 2.
      edit->SetOption1((int)kind - (int)Kind::NumberEx0);
      return edit;
    }
  }
}

// A key as the user types it: a character, or Backspace, or Ctrl+V, or Ctrl+A.
enum : int
{
  // Negative, so these codes can't collide with the characters that share the key field of a case.
  kBackspace = -1,
  kPaste = -2,
  kSelectAll = -3,
};

// The special codes have to be tested first, since whatever remains is cast to char and clicked as
// a plain character.
void Type(QWidget* widget, int key)
{
  if (key == kBackspace)
    QTest::keyClick(widget, Qt::Key_Backspace);
  else if (key == kPaste)
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
  else if (key == kSelectAll)
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  else
    QTest::keyClick(widget, (char)key);
}

// Gives the tests a top-level host window and records beeps and message boxes instead of relying
// on the user to notice them. The hooks capture the fixture, so TearDown clears them before its
// members go.
class NumberEditsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 400, 200)));
    platform::SetBeepHook([this](UINT kind) { m_beeps.push_back(kind); });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      m_boxes.push_back(r);
      // Answers in place of a user, so a refused key can be tested without anyone closing a box.
      return IDOK;
    });
    // What a paste would bring in if it got through.
    QApplication::clipboard()->setText(QStringLiteral("77"));
  }
  void TearDown() override
  {
    platform::SetBeepHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    guitest::Drain();
  }

  controlstest::Recorder m_host{{WM_NULL}};
  std::vector<UINT> m_beeps;
  std::vector<platform::MessageBoxRequest> m_boxes;
};

TEST_F(NumberEditsTest, FiltersAsTyped)
{
  struct Case
  {
    Kind kind;
    const wchar_t* text;
    int selStart, selEnd;
    int key;
    const wchar_t* expected;
    int expectStart, expectEnd;  // the selection afterwards; -1: not checked
    int beeps;
    int boxes;
  };
  // Rows worth tracing: for Num, '9' at 3 in "1.234" would give four decimals, so text and caret
  // stay, whereas '5' over the selection 1 to 5 replaces ".234" and gives "15". A leading point is
  // refused, and so is a 21st digit. For NumberEx1, '5' at the end of "1.234" brings up the one
  // message box of the table, but at the start it is accepted, as the decimals remain three.
  const Case cases[] = {
      // The floating-point edit: a minus sign keeps only the first place; refusals beep, the minus sign's not.
      {Kind::Float, L"12", 2, 2, '-', L"12", -1, -1, 0, 0},
      {Kind::Float, L"12", 0, 0, '-', L"-12", -1, -1, 0, 0},
      {Kind::Float, L"-1", 2, 2, '-', L"-1", -1, -1, 0, 0},
      {Kind::Float, L"1", 1, 1, '5', L"15", 2, 2, 0, 0},
      {Kind::Float, L"1", 1, 1, '.', L"1.", -1, -1, 0, 0},
      {Kind::Float, L"1.5", 3, 3, '.', L"1.5", -1, -1, 1, 0},
      {Kind::Float, L"1", 1, 1, '+', L"1", -1, -1, 1, 0},
      {Kind::Float, L"1", 1, 1, 'a', L"1", -1, -1, 1, 0},
      {Kind::Float, L"12", 2, 2, kBackspace, L"1", -1, -1, 0, 0},
      {Kind::Float, L"12", 2, 2, kPaste, L"12", -1, -1, 1, 0},
      // The profit-and-loss number edit: undo to the old text and selection.
      {Kind::Num, L"1.23", 4, 4, '4', L"1.234", 5, 5, 0, 0},
      {Kind::Num, L"1.234", 5, 5, '5', L"1.234", 5, 5, 0, 0},
      {Kind::Num, L"1.234", 3, 3, '9', L"1.234", 3, 3, 0, 0},
      {Kind::Num, L"5", 0, 0, '.', L"5", 0, 0, 0, 0},
      {Kind::Num, L"1.2", 1, 2, '.', L"1.2", 1, 2, 0, 0},
      {Kind::Num, L"12", 2, 2, '.', L"12.", 3, 3, 0, 0},
      {Kind::Num, L"1", 1, 1, '+', L"1+", -1, -1, 0, 0},
      {Kind::Num, L"1.234", 1, 5, '5', L"15", -1, -1, 0, 0},
      {Kind::Num, L"12345678901234567890", 20, 20, '1', L"12345678901234567890", 20, 20, 0, 0},
      {Kind::Num, L"12", 2, 2, 'x', L"12", -1, -1, 0, 0},
      {Kind::Num, L"12", 2, 2, kPaste, L"12", -1, -1, 0, 0},
      {Kind::Num, L"12", 2, 2, kBackspace, L"1", -1, -1, 0, 0},
      // Ctrl+A is a control key like the others: dropped, the text and the caret stay.
      {Kind::Num, L"9.15", 4, 4, kSelectAll, L"9.15", 4, 4, 0, 0},
      {Kind::Num, L"9.15", 1, 1, kSelectAll, L"9.15", 1, 1, 0, 0},
      // The custom stock-point edit by number type.
      {Kind::NumberEx2, L"12", 0, 0, '-', L"12", -1, -1, 0, 0},
      {Kind::NumberEx2, L"12", 2, 2, '.', L"12", -1, -1, 0, 0},
      {Kind::NumberEx1, L"12", 0, 0, '-', L"-12", -1, -1, 0, 0},
      {Kind::NumberEx1, L"12", 1, 1, '-', L"12", -1, -1, 0, 0},
      {Kind::NumberEx1, L"-12", 0, 0, '-', L"-12", -1, -1, 0, 0},
      {Kind::NumberEx0, L"12", 2, 2, '.', L"12", -1, -1, 0, 0},
      {Kind::NumberEx3, L"1", 1, 1, '.', L"1.", -1, -1, 0, 0},
      {Kind::NumberEx3, L"1.5", 3, 3, '.', L"1.5", -1, -1, 0, 0},
      {Kind::NumberEx1, L"1.23", 4, 4, '4', L"1.234", -1, -1, 0, 0},
      {Kind::NumberEx1, L"1.234", 5, 5, '5', L"1.234", -1, -1, 0, 1},
      {Kind::NumberEx1, L"1.234", 0, 0, '5', L"51.234", -1, -1, 0, 0},
      {Kind::NumberEx0, L"1234", 4, 4, '5', L"12345", -1, -1, 0, 0},  // no point: no decimals to count
      {Kind::NumberEx1, L"12", 2, 2, kPaste, L"12", -1, -1, 0, 0},
      {Kind::NumberEx1, L"12", 2, 2, 'a', L"12", -1, -1, 0, 0},
  };
  UINT id = 2000;
  for (const Case& c : cases) {
    // A new edit for each case, so that no remembered text or selection carries over from the one
    // before.
    std::unique_ptr<CEdit> edit = MakeEdit(c.kind);
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), &m_host, id++));
    edit->SetWindowText(c.text);
    edit->SetSel(c.selStart, c.selEnd);
    // Cleared after the text and selection are set, so that only the key's own beeps and boxes are
    // counted.
    m_beeps.clear();
    m_boxes.clear();
    Type(edit->GetWidget(), c.key);
    CString text;
    edit->GetWindowText(text);
    const std::string label = "kind " + std::to_string((int)c.kind) + " text " + QString::fromWCharArray(c.text).toStdString() +
                              " key " + std::to_string(c.key);
    EXPECT_EQ(text, CString(c.expected)) << label;
    if (c.expectStart >= 0) {
      int start = -1, end = -1;
      edit->GetSel(start, end);
      EXPECT_EQ(start, c.expectStart) << label;
      EXPECT_EQ(end, c.expectEnd) << label;
    }
    EXPECT_EQ((int)m_beeps.size(), c.beeps) << label;
    for (UINT kind : m_beeps) EXPECT_EQ(kind, (UINT)MB_ICONASTERISK);
    // An assertion that ends the test on a mismatch, because m_boxes[0] is read next.
    ASSERT_EQ((int)m_boxes.size(), c.boxes) << label;
    if (c.boxes) {
      EXPECT_EQ(m_boxes[0].text, CString(L"小数超过3位数!"));
      EXPECT_EQ(m_boxes[0].caption, CString(L"提示"));
    }
    edit->DestroyWindow();
  }
}

TEST_F(NumberEditsTest, NumberEditValuesAndQuietSetting)
{
  CNumberEditEx edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), &m_host, 1824));
  // Taken once the first edit exists. The rest of the test works on a child of another window, so
  // the host's log must not grow from here on.
  const size_t before = m_host.log.size();
  // The notification codes that reach the parent's own handlers (after the edit's reflection).
  struct Parent : public controlstest::Recorder
  {
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
      // A command the base class reports as handled is not recorded. That is how a change the edit
      // keeps to itself stays out of codes.
      if (CWnd::OnCommand(wParam, lParam)) return TRUE;
      // The high word of WM_COMMAND's wParam carries the notification code, here compared with
      // EN_CHANGE.
      codes.push_back(HIWORD(wParam));
      return FALSE;
    }
    std::vector<UINT> codes;
  } parent;
  ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 300, 100)));
  CNumberEditEx child;
  ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1825));
  struct Case
  {
    double value;
    bool asFloat;
    const wchar_t* text;
  };
  // Floats are shown with at most three decimals, rounded and without trailing zeros: 1.23456
  // gives "1.235" and 2.0 gives "2".
  const Case cases[] = {{1.5, true, L"1.5"}, {2.0, true, L"2"}, {0.0, true, L"0"}, {-0.125, true, L"-0.125"},
                        {1.23456, true, L"1.235"}, {120, false, L"120"}, {-7, false, L"-7"}};
  for (const Case& c : cases) {
    if (c.asFloat) child.SetFloatValue(c.value); else child.SetIntValue((int)c.value);
    CString text;
    child.GetWindowText(text);
    EXPECT_EQ(text, CString(c.text)) << c.value;
  }
  // The setters' changes do not reach the parent; other changes do.
  EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), (UINT)EN_CHANGE), 0);
  // The counterpart of the check above: a plain text change must be reported exactly once, which
  // also shows that the parent does receive notifications.
  child.SetWindowText(L"3.25");
  EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), (UINT)EN_CHANGE), 1);
  EXPECT_DOUBLE_EQ(child.GetFloatValue(), 3.25);
  // The integer value of "3.25" drops the fraction.
  EXPECT_EQ(child.GetIntValue(), 3);
  EXPECT_EQ(m_host.log.size(), before);

  struct Trim
  {
    const wchar_t* in;
    const wchar_t* out;
  };
  // Only zeros after a decimal point go, and the point goes with the last of them: "10.0" gives
  // "10", while "100" has no point and stays. ".000" gives "0", not an empty text.
  for (const Trim& t : {Trim{L"1.500", L"1.5"}, Trim{L"2.000", L"2"}, Trim{L".000", L"0"}, Trim{L"100", L"100"}, Trim{L"10.0", L"10"}})
    EXPECT_EQ(CNumberEditEx::RemoveTrailingZeros(t.in), CString(t.out)) << QString::fromWCharArray(t.in).toStdString();
}

// Adds a buddy edit and a spin control to the number edits' fixture. Each test calls Make before
// it uses the spin, then reads the shown value back through Buddy.
class NumSpinTest : public NumberEditsTest
{
protected:
  void SetUp() override
  {
    // Must come first, because the buddy is created as a child of the host window made there.
    NumberEditsTest::SetUp();
    ASSERT_TRUE(m_buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &m_host, 1100));
  }
  // A spin of the style over the buddy.
  void Make(DWORD style)
  {
    // The same spin object serves all the cases, so its old window has to go before one with
    // another style is created.
    if (m_spin.m_hWnd) m_spin.DestroyWindow();
    ASSERT_TRUE(m_spin.Create(WS_CHILD | WS_VISIBLE | style, CRect(110, 10, 126, 34), &m_host, 1101));
    // Without the buddy, the text checks would have nothing to read.
    m_spin.SetBuddy(&m_buddy);
  }
  CString Buddy() const
  {
    CString text;
    m_buddy.GetWindowText(text);
    return text;
  }
  CEdit m_buddy;
  CNumSpinCtrl m_spin;
};

TEST_F(NumSpinTest, IntegerRangeIsCapped)
{
  Make(0);
  struct Case
  {
    double lo, hi, delta;
    int range;
  };
  // The range is the number of whole steps, capped at 32767: 0 to 10 by 0.5 gives 20, and 0 to
  // 1000 by 0.001 would give 1000000 and is capped. A step wider than the span, as in 0 to 1 by 3,
  // gives 0.
  for (const Case& c : {Case{0, 1000, 0.001, 32767}, Case{0, 100, 1, 100}, Case{0, 10, 0.5, 20}, Case{-5, 5, 0.1, 100},
                        Case{0, 1, 3, 0}})
  {
    m_spin.SetRangeAndDelta(c.lo, c.hi, c.delta);
    EXPECT_EQ(m_spin.GetIntRange(), c.range) << c.lo << ".." << c.hi << " by " << c.delta;
    // Starts at -1, so a GetRange that left the values alone would fail both checks.
    int lower = -1, upper = -1;
    m_spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, c.range);
  }
  // The underlying position follows the value.
  m_spin.SetRangeAndDelta(0, 1000, 0.001);
  // Half of the value range is half of 32767, that is 16383.5, which is rounded up to 16384.
  m_spin.SetPos(500.0);
  EXPECT_EQ(m_spin.GetPos32(), 16384);
  // A value above the top puts the position at the upper end of the range.
  m_spin.SetPos(2000.0);
  EXPECT_EQ(m_spin.GetPos32(), 32767);
}

TEST_F(NumSpinTest, StepsAndEnds)
{
  struct Case
  {
    DWORD style;
    double lo, hi, delta;
    double start;
    int direction;
    const wchar_t* shown;
  };
  // At an end, a further step stays there without UDS_WRAP and jumps to the other end with it:
  // from 0 down gives "0" or "1". Away from the ends the style makes no difference, as in 0.7 -
  // 0.3 = 0.4.
  const Case cases[] = {
      {0, 0, 1, 0.3, 0.0, -1, L"0"},        {UDS_WRAP, 0, 1, 0.3, 0.0, -1, L"1"},
      {0, 0, 1, 0.3, 1.0, +1, L"1"},        {UDS_WRAP, 0, 1, 0.3, 1.0, +1, L"0"},
      {0, 0, 1, 0.3, 0.5, +1, L"0.8"},      {0, 0, 1, 0.3, 0.5, -1, L"0.2"},
      {UDS_WRAP, 0, 1, 0.3, 0.7, -1, L"0.4"},
      // 0.7 + 0.3 and 0.2 + 0.1 end a rounding error past the top: not past the end.
      {UDS_WRAP, 0, 1, 0.3, 0.7, +1, L"1"}, {UDS_WRAP, 0, 0.3, 0.1, 0.2, +1, L"0.3"},
      {UDS_WRAP, -1, 0, 0.1, -0.9, -1, L"-1"},
  };
  for (const Case& c : cases) {
    // The style is given when the window is created, so each case needs a new one.
    Make(c.style);
    m_spin.SetRangeAndDelta(c.lo, c.hi, c.delta);
    m_spin.SetPos(c.start);
    m_spin.Step(c.direction);
    EXPECT_EQ(Buddy(), CString(c.shown)) << "style " << c.style << " from " << c.start << " by " << c.direction;
  }
}

TEST_F(NumSpinTest, BuddyTexts)
{
  Make(0);
  struct Case
  {
    int precision;
    bool trim;
    const wchar_t* format;
    double value;
    const wchar_t* text;
  };
  // A format string takes the place of the precision: 0.5 with "%.2f" gives "0.50" even at
  // precision 3, and trimming makes it "0.5". With an exponent, only the zeros before the "e" are
  // cut: "1.500e-07" becomes "1.5e-07". The "10" from "%.0f" has no point, so its zero stays.
  const Case cases[] = {
      {3, true, nullptr, 0.05, L"0.05"},   {3, false, nullptr, 0.05, L"0.050"}, {-1, true, nullptr, 0.05, L"0.05"},
      {3, true, nullptr, 2.0, L"2"},       {3, false, nullptr, 2.0, L"2.000"},  {-1, true, nullptr, 100.0, L"100"},
      {3, true, nullptr, 1.5e-7, L"1.5e-07"}, {3, false, nullptr, 1.5e-7, L"1.500e-07"},
      {3, true, nullptr, 2e20, L"2e+20"},  {-1, false, nullptr, 1e-7, L"1e-07"},
      {3, true, L"%.2f", 0.5, L"0.5"},     {3, false, L"%.2f", 0.5, L"0.50"},   {3, true, L"%.0f", 10.0, L"10"},
  };
  for (const Case& c : cases) {
    // The settings stay on the control between cases, so all three are set each time, before
    // SetPos writes the text.
    m_spin.SetDecimals(c.precision);
    m_spin.SetTrimTrailingZeros(c.trim);
    m_spin.SetFormatString(c.format);
    m_spin.SetPos(c.value);
    EXPECT_EQ(Buddy(), CString(c.text)) << c.value << " precision " << c.precision << " trim " << c.trim;
  }
  // Removes the last case's "%.0f", which would otherwise override the three decimals set next and
  // hide the fraction.
  m_spin.SetFormatString(nullptr);
  // The profit-and-loss entry's settings.
  m_spin.SetDecimals(3);
  m_spin.SetTrimTrailingZeros(FALSE);
  // This span is capped at 32767 positions, so one position covers about 0.03, far more than the
  // step.
  m_spin.SetRangeAndDelta(0, 1000, 0.001);
  m_spin.SetPos(0.05);
  // The step must therefore add 0.001 to the value itself: 0.05 becomes 0.051, not the value of
  // the next position.
  m_spin.Step(+1);
  EXPECT_EQ(Buddy(), CString(L"0.051"));
  EXPECT_DOUBLE_EQ(m_spin.GetPos(), 0.051);
}

}  // namespace
