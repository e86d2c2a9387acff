/*
 * Exercises a rich edit control through a fixture that gives each test a fresh parent and edit.
 * The tests set a text, select ranges by position and read back text, formats, links or streamed
 * bytes, and the parent records the notifications. Positions count bytes of the ANSI code page and
 * not wide characters, so the numbers in the tests are worked out from the text before them.
 */
#include "platform/gui/RichEditCtrl.h"

#include <gtest/gtest.h>

#include <QTextEdit>

#include <string>

#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {

constexpr UINT kId = 1501;

// The edit is declared after its parent and is therefore destroyed before it. A failed ASSERT in
// SetUp keeps the test body from running on an edit without a window.
struct RichEditFixture : ::testing::Test
{
  ControlParent parent{400, 240};
  CRichEditCtrl edit;
  void SetUp() override
  {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(10, 10, 390, 230), &parent, kId));
  }
  QTextEdit* Qt() { return qobject_cast<QTextEdit*>(edit.GetWidget()); }
};

TEST_F(RichEditFixture, PositionsCountDoubleByteCharactersAndLineBreaksTwice)
{
  edit.SetWindowText(L"中a\r\nb");
  // The Chinese character counts 2, "a" 1, the line break 2 and "b" 1, which makes 6 for a string
  // of five wide characters.
  EXPECT_EQ(edit.GetTextLength(), 6);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, L"中a\r\nb");

  struct Case
  {
    long start, end;
    const wchar_t* selected;
  };
  // The characters begin at 0 (Chinese), 2 ("a"), 3 (the break) and 5 ("b"), and the text ends at
  // 6.
  const Case cases[] = {
      {2, 3, L"a"},        // after the double-byte character
      {0, 2, L"中"},
      {3, 6, L"\r\nb"},
      {0, -1, L"中a\r\nb"},  // everything
  };
  for (const Case& c : cases) {
    edit.SetSel(c.start, c.end);
    EXPECT_EQ(edit.GetSelText(), CString(c.selected)) << c.start << ".." << c.end;
  }
  edit.SetSel(2, 3);
  long a = 0, b = 0;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  // The second line starts after 2 + 1 + 2 positions, and LineFromChar is the way back.
  EXPECT_EQ(edit.LineIndex(1), 5);
  EXPECT_EQ(edit.LineFromChar(5), 1);
  EXPECT_EQ(edit.GetLineCount(), 2);
  EXPECT_EQ(edit.GetTextRange(2, 6), CString(L"a\r\nb"));
}

TEST_F(RichEditFixture, ColouredRunsAndUniformFormatMasks)
{
  edit.SetWindowText(L"red blue");
  CHARFORMAT cf;
  cf.dwMask = CFM_COLOR | CFM_BOLD;
  cf.dwEffects = CFE_BOLD;
  cf.crTextColor = RGB(255, 0, 0);
  edit.SetSel(0, 3);
  ASSERT_TRUE(edit.SetSelectionCharFormat(cf));

  CHARFORMAT read;
  edit.SetSel(0, 3);
  EXPECT_EQ(edit.GetSelectionCharFormat(read) & (CFM_COLOR | CFM_BOLD), (DWORD)(CFM_COLOR | CFM_BOLD));
  EXPECT_EQ(read.crTextColor, RGB(255, 0, 0));
  EXPECT_TRUE(read.dwEffects & CFE_BOLD);

  // Positions 2 to 6 hold "d bl". The returned mask has a bit for each attribute that is the same
  // over the whole selection, so italic stays set because no character has it.
  edit.SetSel(2, 6);  // red and default text: colour and weight are not uniform
  const DWORD mask = edit.GetSelectionCharFormat(read);
  EXPECT_FALSE(mask & CFM_COLOR);
  EXPECT_FALSE(mask & CFM_BOLD);
  EXPECT_TRUE(mask & CFM_ITALIC);

  // Back to the automatic colour, and a default colour for text without its own.
  CHARFORMAT automatic;
  automatic.dwMask = CFM_COLOR;
  automatic.dwEffects = CFE_AUTOCOLOR;
  // Just the first letter loses its own colour. Setting the default colour afterwards must not
  // turn that letter into one with a colour of its own, so it still reads as automatic.
  edit.SetSel(0, 1);
  edit.SetSelectionCharFormat(automatic);
  CHARFORMAT def;
  def.dwMask = CFM_COLOR;
  def.crTextColor = RGB(0, 128, 0);
  edit.SetDefaultCharFormat(def);
  edit.SetSel(0, 1);
  edit.GetSelectionCharFormat(read);
  EXPECT_TRUE(read.dwEffects & CFE_AUTOCOLOR);
  edit.GetDefaultCharFormat(read);
  EXPECT_EQ(read.crTextColor, RGB(0, 128, 0));
  // A start of -1 removes the selection, so its highlight does not cover the colours in the
  // snapshot.
  edit.SetSel(-1, 0);
  guitest::SaveSnapshot(edit.GetWidget()->grab().toImage(), "RichEditCtrl");
}

TEST_F(RichEditFixture, NotificationsFollowTheEventMask)
{
  edit.SetWindowText(L"abc");
  edit.ReplaceSel(L"x");
  EXPECT_TRUE(parent.notices.empty()) << "no event mask, no notifications";

  edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
  edit.SetSel(1, 2);
  // Moving the selection changes no text, so EN_SELCHANGE stands alone here. It comes as
  // WM_NOTIFY, whereas EN_CHANGE below is found under the default message of Codes.
  EXPECT_EQ(parent.Codes(kId, WM_NOTIFY), std::vector<UINT>{EN_SELCHANGE});
  edit.ReplaceSel(L"yz");
  EXPECT_EQ(parent.Codes(kId), std::vector<UINT>{EN_CHANGE});

  // A change of format only is no change of the text.
  CHARFORMAT cf;
  cf.dwMask = CFM_ITALIC;
  cf.dwEffects = CFE_ITALIC;
  // The notices add up over the test, so the count of 1 below is the EN_CHANGE of the replacement
  // above.
  edit.SetSel(0, -1);
  edit.SetSelectionCharFormat(cf);
  EXPECT_EQ(parent.Codes(kId).size(), 1u);
}

TEST_F(RichEditFixture, LinkTextReportsClicksToTheParent)
{
  edit.SetWindowText(L"see 链接 now");
  CHARFORMAT link;
  link.dwMask = CFM_LINK | CFM_COLOR;
  link.dwEffects = CFE_LINK;
  link.crTextColor = RGB(0, 0, 255);
  // "see " fills positions 0 to 4 and the two Chinese characters take two each, so the link is 4
  // to 8.
  edit.SetSel(4, 8);
  edit.SetSelectionCharFormat(link);
  edit.SetSel(-1, 0);
  edit.SetEventMask(ENM_LINK);
  parent.notifyResult = 1;

  ENLINK seen;
  parent.onNotify = [&](const NMHDR* h) {
    const auto* link = reinterpret_cast<const ENLINK*>(h);
    // The structure is copied because the pointer is good for the length of the notification,
    // while the checks come after it.
    if (h->code == EN_LINK && link->msg == WM_LBUTTONDOWN) seen = *link;
  };
  const CPoint inside = edit.GetCharPos(5);
  QWidget* viewport = Qt()->viewport();
  // Position 5 lies within the link's first character, which spans 4 to 6. The parent must be told
  // the whole link, 4 to 8, and not the character hit.
  guitest::SendMouse(viewport, QEvent::MouseButtonPress, QPoint(inside.x + 2, inside.y + 4));
  EXPECT_EQ(seen.chrg.cpMin, 4);
  EXPECT_EQ(seen.chrg.cpMax, 8);
  EXPECT_EQ(seen.nmhdr.hwndFrom, edit.m_hWnd);

  // Cleared so that the range of the first click cannot pass for an answer to the second; a cpMax
  // still 0 means no link was reported.
  seen = ENLINK();
  const CPoint plain = edit.GetCharPos(1);
  guitest::SendMouse(viewport, QEvent::MouseButtonPress, QPoint(plain.x + 2, plain.y + 4));
  EXPECT_EQ(seen.chrg.cpMax, 0) << "plain text is no link";
  EXPECT_EQ(edit.CharFromPos(CPoint(plain.x + 1, plain.y + 4)), 1);
}

struct Buffer
{
  std::string bytes;
  // Must not exceed the size of bytes: ReadChunk subtracts it unsigned, and a larger value would
  // wrap to a huge remainder.
  size_t read = 0;
};

// Hands out the next part of the buffer, at most cb bytes. Once all is read n is 0, and a count of
// 0 with the result 0 tells the reader that the stream has ended without an error.
DWORD ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* got)
{
  auto* b = reinterpret_cast<Buffer*>(cookie);
  const size_t n = std::min<size_t>((size_t)cb, b->bytes.size() - b->read);
  std::copy_n(b->bytes.data() + b->read, n, buffer);
  b->read += n;
  *got = (LONG)n;
  return 0;
}

// Appends, so the text may come in several chunks. It reports the full cb as written, since a
// smaller count would mean a failed write.
DWORD WriteChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* written)
{
  reinterpret_cast<Buffer*>(cookie)->bytes.append(reinterpret_cast<const char*>(buffer), (size_t)cb);
  *written = cb;
  return 0;
}

TEST_F(RichEditFixture, TextStreamsUseTheAnsiCodePage)
{
  Buffer in{"\xD6\xD0\xCE\xC4\r\nline", 0};  // "中文" in GBK, then a second line
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&in);
  es.pfnCallback = ReadChunk;
  edit.StreamIn(SF_TEXT, es);
  wchar_t text[32];
  edit.SendMessage(WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(CString(text), L"中文\r\nline");

  Buffer out;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
  es.pfnCallback = WriteChunk;
  edit.StreamOut(SF_TEXT, es);
  // Equal bytes show both conversions at once: each Chinese character goes out as its two GBK
  // bytes and the line break as \r\n.
  EXPECT_EQ(out.bytes, in.bytes);
  // RTF output is refused: nothing is written and the error comes back in the caller's structure.
  EXPECT_EQ(edit.StreamOut(SF_RTF, es), 0);
  EXPECT_NE(es.dwError, 0u);
}

TEST_F(RichEditFixture, AutomaticUrlDetectionMarksAddressesAndFollowsTheText)
{
  // Selects the range and leaves it selected. The mask bit says the range is uniform and the
  // effect bit that it is a link, so a range that is partly link counts as none.
  auto isLink = [this](long first, long last) {
    CHARFORMAT cf;
    edit.SetSel(first, last);
    edit.GetSelectionCharFormat(cf);
    return (cf.dwMask & CFM_LINK) && (cf.dwEffects & CFE_LINK);
  };
  edit.SetWindowText(L"看 www.example.com 与 ftp://x");
  // Off by default.
  EXPECT_FALSE(isLink(3, 18));
  edit.SendMessage(EM_AUTOURLDETECT, TRUE, 0);
  EXPECT_TRUE(isLink(3, 18));   // "www.example.com" after "看 " (two positions and a space)
  EXPECT_FALSE(isLink(22, 30));  // another scheme
  // A new text is looked at again: the old address is gone, the new one is a link.
  edit.SetWindowText(L"plain https://a.example/b, end");
  // "plain " takes 6 positions and the address 19, so the link ends at 25, just before the comma.
  EXPECT_TRUE(isLink(6, 25));
  EXPECT_FALSE(isLink(25, 26));  // the comma after it
  EXPECT_FALSE(isLink(0, 5));
  // Switching detection off also takes the mark from the address already found, without a new text
  // being set.
  edit.SendMessage(EM_AUTOURLDETECT, FALSE, 0);
  EXPECT_FALSE(isLink(6, 25));
}

}  // namespace
