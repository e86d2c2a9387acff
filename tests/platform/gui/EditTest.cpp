/*
 * Feeds text to edit controls as key presses, input-method commits, window messages and direct
 * calls, then compares the resulting text and the notifications the parent recorded. Positions and
 * lengths are expected in whole characters, although Qt stores a supplementary-plane character as
 * two units. One-line and multi-line edits differ in whether SetWindowText notifies, and a
 * subclass shows that an overridden OnChar sees the input whichever way it arrives.
 */
#include "platform/gui/Edit.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {

constexpr UINT kId = 1601;

// Sends one key press per UTF-16 unit with key code 0, so the control has only the event's text to
// go by. A supplementary-plane character would be split over two events; such text goes through
// Commit instead.
void Type(QWidget* widget, const QString& text)
{
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

}  // namespace

TEST(EditTest, PositionsCountCharactersAlsoOutsideTheBasicPlane)
{
  ControlParent parent;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 34), &parent, kId));
  edit.SetWindowText(L"𠀋港x");  // a supplementary-plane character, then two more
  EXPECT_EQ(edit.GetWindowTextLength(), 3);
  // Characters 1 to 3 are the last two, which ReplaceSel then swaps for one. Counted in UTF-16
  // units, position 1 would fall inside the first character's surrogate pair.
  edit.SetSel(1, 3);
  int a = -1, b = -1;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  edit.ReplaceSel(L"岛");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, L"𠀋岛");
  // An end of -1 selects up to the end of the text, which GetSel reports as the real position, 2.
  edit.SetSel(0, -1);
  edit.GetSel(a, b);
  EXPECT_EQ(b, 2);
}

TEST(EditTest, StylesShapeWhatIsTypedAndNotificationsFollow)
{
  ControlParent parent;
  CEdit upper, digits;
  ASSERT_TRUE(upper.Create(WS_CHILD | WS_VISIBLE | ES_UPPERCASE, CRect(10, 10, 200, 34), &parent, kId));
  ASSERT_TRUE(digits.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(10, 40, 200, 64), &parent, kId + 1));
  Type(upper.GetWidget(), QStringLiteral("ab1"));
  Type(digits.GetWidget(), QStringLiteral("4x2"));
  CString text;
  upper.GetWindowText(text);
  EXPECT_EQ(text, L"AB1");
  digits.GetWindowText(text);
  EXPECT_EQ(text, L"42");
  // Each accepted key: EN_UPDATE then EN_CHANGE.
  EXPECT_EQ(parent.Codes(kId).size(), 6u);
  EXPECT_EQ(parent.Codes(kId)[0], (UINT)EN_UPDATE);
  EXPECT_EQ(parent.Codes(kId)[1], (UINT)EN_CHANGE);
  // The refused x notifies nothing: two accepted digits at two notices each make 4.
  EXPECT_EQ(parent.Codes(kId + 1).size(), 4u);

  parent.notices.clear();
  upper.SetWindowText(L"SET");
  EXPECT_EQ(parent.Codes(kId), (std::vector<UINT>{EN_UPDATE, EN_CHANGE})) << "a one-line edit notifies WM_SETTEXT";

  upper.LimitText(3);
  parent.notices.clear();
  // With the caret at the end and nothing selected, the key would have to add a fourth character,
  // which the limit of 3 forbids.
  upper.SetSel(3, 3);
  Type(upper.GetWidget(), QStringLiteral("Z"));
  upper.GetWindowText(text);
  EXPECT_EQ(text, L"SET");
  EXPECT_EQ(parent.Codes(kId), std::vector<UINT>{EN_MAXTEXT});

  CEdit secret;
  ASSERT_TRUE(secret.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(10, 70, 200, 94), &parent, kId + 2));
  EXPECT_EQ(secret.GetPasswordChar(), L'*');
  EXPECT_EQ(qobject_cast<QLineEdit*>(secret.GetWidget())->echoMode(), QLineEdit::Password);
  secret.SetPasswordChar(0);
  EXPECT_EQ(qobject_cast<QLineEdit*>(secret.GetWidget())->echoMode(), QLineEdit::Normal);
}

TEST(EditTest, MultiLineEditsHaveCrLfLinesAndDoNotNotifyWmSetText)
{
  ControlParent parent;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, CRect(10, 10, 300, 150), &parent, kId));
  edit.SetWindowText(L"one\r\ntwo\r\n三");
  EXPECT_TRUE(parent.notices.empty());
  EXPECT_EQ(edit.GetLineCount(), 3);
  // A line break counts as two characters: 3 letters plus CR and LF put the second line at 5, and
  // the same again puts the third at 10.
  EXPECT_EQ(edit.LineIndex(1), 5);
  EXPECT_EQ(edit.LineIndex(2), 10);
  EXPECT_EQ(edit.LineFromChar(6), 1);
  // LineLength takes a character position, not a line number: 10 lies in the third line, which
  // holds one character.
  EXPECT_EQ(edit.LineLength(10), 1);
  wchar_t line[8] = {};
  line[0] = 8;
  EXPECT_EQ(edit.GetLine(1, line, 8), 3);
  EXPECT_EQ(std::wstring(line, 3), L"two");
  edit.SetSel(5, 8);
  edit.ReplaceSel(L"TWO");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, L"one\r\nTWO\r\n三");
  // SetWindowText sent nothing, so this one pair comes from ReplaceSel.
  EXPECT_EQ(parent.Codes(kId), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(edit.GetModify());
}

namespace {

// A number field's character filter: digits pass, a comma becomes the decimal point, anything else is
// kept back.
class NumberEdit : public CEdit
{
public:
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
  {
    if (nChar == L',') {
      // In MFC the base OnChar handles the message as it arrived, whatever arguments it is given,
      // so a changed character goes through DefWindowProc instead.
      DefWindowProc(WM_CHAR, L'.', MAKELPARAM(nRepCnt, nFlags));
      return;
    }
    // A character that fails this test is dropped because nothing passes it on. Backspace must be
    // let through too, or it could not delete.
    if ((nChar >= L'0' && nChar <= L'9') || nChar == L'.' || nChar == VK_BACK) CEdit::OnChar(nChar, nRepCnt, nFlags);
  }
};

// Delivers the whole text in a single input-method event, so the filter has to be applied to each
// character within it.
void Commit(QWidget* widget, const QString& text)
{
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(widget, &e);
}

}  // namespace

TEST(EditTest, CharacterHandlersDecideWhatTheControlTypes)
{
  struct Case
  {
    const char* name;
    std::function<void(CEdit&)> input;
    const wchar_t* expected;
  };
  const std::vector<Case> cases = {
      {"keys", [](CEdit& e) { Type(e.GetWidget(), QStringLiteral("1a2,5")); }, L"12.5"},
      {"input method", [](CEdit& e) { Commit(e.GetWidget(), QStringLiteral("3x,4港")); }, L"3.4"},
      {"WM_CHAR sent by the program", [](CEdit& e) {
         for (wchar_t c : std::wstring(L"7,b8")) e.SendMessage(WM_CHAR, c, 1);
       }, L"7.8"},
      {"backspace kept as a character", [](CEdit& e) {
         Type(e.GetWidget(), QStringLiteral("96"));
         QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
         QApplication::sendEvent(e.GetWidget(), &back);
       }, L"9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlParent parent;
    NumberEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), &parent, kId));
    c.input(edit);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, c.expected);
  }

  // A plain edit keeps the Qt control's own typing, one notification pair per key.
  ControlParent parent;
  CEdit plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &parent, kId));
  Type(plain.GetWidget(), QStringLiteral("a,b"));
  Commit(plain.GetWidget(), QStringLiteral("港𠀋"));
  CString text;
  plain.GetWindowText(text);
  EXPECT_EQ(text, L"a,b港𠀋");
  // Five characters, though the last one takes two units in a QString.
  EXPECT_EQ(plain.GetWindowTextLength(), 5);
}
