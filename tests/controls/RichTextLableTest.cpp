// The rich text label and its elements: editing by index, paragraph splits, the element operations, the
// archive round trips and damaged archives, the Chinese and Latin line breaking, alignment, and drawing at
// two scales. Widths come from the test font's own metrics.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

#include "controls/richtext/GraphTextElements.h"
#include "controls/richtext/NewTextLable.h"
#include "platform/core/Archive.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "tests/common/PrintCString.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// The size of a text in a font entry, on the screen DC the label lays out with.
CSize Measure(const CGraphTextFont& font, const wchar_t* text)
{
  CClientDC dc(nullptr);
  CFont f;
  f.CreateFontIndirect(font.GetLogFont());
  CFont* old = dc.SelectObject(&f);
  const CSize size = dc.GetTextExtent(text, (int)std::wcslen(text));
  // The old font goes back before f is destroyed, since f, declared after dc, is destroyed first
  // and must not still be selected.
  dc.SelectObject(old);
  return size;
}

// A label laid out in a usable width (margins of 10 on each side).
struct Laid
{
  // The two margins take back the added 20, so usable is the exact row width: Laid(300) gives a
  // rectangle 320 wide whose rows run from x 10 to the limit 310. Expected positions below
  // therefore start with "10 +".
  explicit Laid(int usable) { lable.SetLayoutRect(CRect(0, 0, usable + 20, 400), CSize(10, 10), CSize(10, 10)); }
  CNewTextLable lable;
  // The label keeps the character; the pointer is null when no character holds the index, and most
  // tests use it unchecked.
  CGraphTextChar* At(int index) const { return lable.FindChar(index); }
};

// Text added with a null font is expected to have this font's widths, so the layout tests measure
// with it.
const CGraphTextFont kDefault;

// ---------------------------------------------------------------------------------------------------------
// Elements

TEST(GraphTextElements, ParagraphAfterAnIndexAndInsertion)
{
  // The first argument is the index before the paragraph, so 4 makes it start at 5. Without a
  // break of its own to take, the paragraph makes one.
  CGraphTextLine line(4, nullptr);
  ASSERT_EQ(line.GetChars().GetCount(), 1);
  EXPECT_EQ(line.GetChars().GetHead()->GetText(), CString(L"\n"));
  EXPECT_EQ(line.GetChars().GetHead()->GetIndex(), 5);
  EXPECT_EQ(line.GetFirstIndex(), 5);
  EXPECT_EQ(line.GetLastIndex(), 5);

  // A laid-out break: a "\n" inserted before it takes its geometry, a letter does not.
  CGraphTextChar* brk = line.GetChars().GetHead();
  brk->SetX(30);
  brk->SetY(40);
  brk->SetWidth(8);
  brk->SetCellHeight(18);
  brk->SetRow(3);
  brk->SetColumn(2);
  auto* nl = new CGraphTextChar;
  nl->SetText(L"\n");
  ASSERT_NE(line.InsertChar(5, nl), nullptr);
  EXPECT_EQ(nl->GetX(), 30);
  EXPECT_EQ(nl->GetY(), 40);
  EXPECT_EQ(nl->GetCellHeight(), 18);
  EXPECT_EQ(nl->GetRow(), 3);
  EXPECT_EQ(nl->GetIndex(), 5);
  EXPECT_EQ(brk->GetIndex(), 6);
  auto* letter = new CGraphTextChar;
  letter->SetText(L"a");
  // Inserting at an index puts the new character before its holder and moves the rest up. The
  // letter gets 5, the "\n" inserted earlier goes to 6 and the original break to 7.
  ASSERT_NE(line.InsertChar(5, letter), nullptr);
  EXPECT_EQ(letter->GetX(), 0);
  EXPECT_EQ(letter->GetCellHeight(), 0);
  EXPECT_EQ(line.GetLastIndex(), 7);

  // An index no character holds: nothing inserted, the range unchanged.
  auto* lost = new CGraphTextChar;
  lost->SetText(L"b");
  EXPECT_EQ(line.InsertChar(42, lost), nullptr);
  // A refused insertion leaves the character with the caller, who must delete it. Accepted ones
  // belong to the paragraph and are not deleted here.
  delete lost;
  EXPECT_EQ(line.GetLastIndex(), 7);
  EXPECT_EQ(line.GetChars().GetCount(), 3);

  // Characters from index 6 on move by 10, so 6 and 7 become 16 and 17. Both ends of the
  // paragraph's range move as well, 5 to 15 and 7 to 17, even though the letter keeps index 5.
  line.ShiftIndex(6, 10);
  EXPECT_EQ(line.GetFirstIndex(), 15);
  EXPECT_EQ(line.GetLastIndex(), 17);
  EXPECT_EQ(letter->GetIndex(), 5) << "below the start index";
  EXPECT_EQ(nl->GetIndex(), 16);
}

// The result tells the caller what is left: 2 when the paragraph has become empty, 1 when its
// closing break went and other characters remain, 0 otherwise.
TEST(GraphTextElements, RemoveCharResults)
{
  {
    CGraphTextLine one(-1, nullptr);  // index 0 only
    EXPECT_EQ(one.RemoveChar(0), 2);
    EXPECT_EQ(one.GetFirstIndex(), 0);
    EXPECT_EQ(one.GetLastIndex(), 0);
    EXPECT_TRUE(one.GetChars().IsEmpty());
  }
  const struct
  {
    int index;
    int result;
  } cases[] = {{2, 1}, {0, 0}, {1, 0}, {9, 0}};
  for (const auto& c : cases) {
    CGraphTextLine line(-1, nullptr);
    for (const wchar_t* t : {L"a", L"b"}) {
      auto* ch = new CGraphTextChar;
      ch->SetText(t);
      // The last index belongs to the break, so inserting there appends in front of it: "a" gets
      // 0, then "b" gets 1, and the break ends at 2.
      line.InsertChar(line.GetLastIndex(), ch);
    }
    ASSERT_EQ(line.GetLastIndex(), 2);
    EXPECT_EQ(line.RemoveChar(c.index), c.result) << c.index;
    EXPECT_EQ(line.GetLastIndex(), 1);
    int expected = 0;
    // The characters that follow a removed one are renumbered without a gap: taking out 0 leaves
    // "b" at 0 and the break at 1.
    for (POSITION pos = line.GetChars().GetHeadPosition(); pos;) EXPECT_EQ(line.GetChars().GetNext(pos)->GetIndex(), expected++);
  }
}

TEST(GraphTextElements, RectanglesScalingAndHitTests)
{
  CGraphTextChar ch;
  ch.SetX(10);
  ch.SetY(20);
  ch.SetWidth(7);
  ch.SetCellHeight(15);
  EXPECT_EQ(ch.GetRect(-1), CRect(10, 20, 17, 35));
  // The argument replaces the right edge, and -1 keeps the character's own. An edge left of the
  // character gives a reversed rectangle, here from 10 to 3, which GetRect returns as it is.
  EXPECT_EQ(ch.GetRect(3), CRect(10, 20, 3, 35));
  EXPECT_TRUE(ch.HitTest(5, 25, 0, 0, 1.0f, 1.0f, 3)) << "normalised first";
  // With the right edge at 3 the hit range is 3 to 10, so 12 misses although the character's own
  // width covers 10 to 17.
  EXPECT_FALSE(ch.HitTest(12, 25, 0, 0, 1.0f, 1.0f, 3));
  EXPECT_TRUE(ch.IntersectsRect(CRect(0, 0, 5, 22), 0, 0, 1.0f, 1.0f, 3));
  // Each scaled value truncated: 10 * 1.5 = 15, 7 * 1.5 = 10.5 -> 10, 20 * 1.3 = 26, 15 * 1.3 = 19.5 -> 19.
  EXPECT_EQ(ch.GetScaledRect(1.5f, 1.3f, -1), CRect(15, 26, 25, 45));
  // The offset is added after scaling and is not scaled itself: 15 + 100 = 115 and 26 + 200 = 226.
  EXPECT_EQ(ch.GetDrawRect(100, 200, 1.5f, 1.3f, -1), CRect(115, 226, 125, 245));
}

TEST(GraphTextElements, FontEqualityIsCaseSensitiveOnTheFace)
{
  CGraphTextFont a, b;
  EXPECT_TRUE(a.IsEqual(&b));
  std::wcscpy(b.GetLogFont()->lfFaceName, L"Arial");
  std::wcscpy(a.GetLogFont()->lfFaceName, L"arial");
  // Faces differing only in case count as two fonts here, although Windows matches face names
  // without regard to case. A label can thus hold two entries for one face.
  EXPECT_FALSE(a.IsEqual(&b));
  a.CopyFrom(&b);
  EXPECT_TRUE(a.IsEqual(&b));
  a.SetColor(RGB(1, 2, 3));
  EXPECT_FALSE(a.IsEqual(&b));
  EXPECT_EQ(kDefault.GetLogFont()->lfHeight, 16);
  EXPECT_EQ(CString(kDefault.GetLogFont()->lfFaceName), CString(L"宋体"));
}

// ---------------------------------------------------------------------------------------------------------
// Archive

template <class T>
std::vector<unsigned char> Store(const T& object)
{
  // A default-constructed archive stores and one constructed from bytes loads. WriteObject puts
  // the class tag and name before the data, which lets ReadObject create the object.
  CArchive ar;
  ar.WriteObject(&object);
  return ar.GetBuffer();
}

TEST(GraphTextArchive, EachElementRoundTrips)
{
  CGraphTextChar ch;
  // Every field gets a different number, so that two fields exchanged between storing and loading
  // do not cancel out.
  ch.SetIndex(7);
  ch.SetX(1);
  ch.SetY(2);
  ch.SetWidth(3);
  ch.SetCellHeight(4);
  ch.SetTextTop(5);
  ch.SetTextLeft(6);
  ch.SetRow(8);
  ch.SetColumn(9);
  ch.SetFontIndex(10);
  ch.SetTextHeight(11);
  ch.SetTextWidth(12);
  ch.SetBottom(13);
  ch.SetText(L"中");
  {
    CArchive in(Store(ch));
    // ReadObject hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CObject> back(in.ReadObject(RUNTIME_CLASS(CGraphTextChar)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(static_cast<CGraphTextChar*>(back.get())->IsEqual(&ch));
  }
  CGraphTextCharLineFlag rule;
  rule.SetText(L"\n");
  rule.SetRulePos(ELFPMiddle);
  rule.SetRuleEnd(573);
  {
    CArchive in(Store(rule));
    // The expected class is the base class. The name in the archive decides what is created, so a
    // rule comes back as a rule, which the downcast checks.
    std::unique_ptr<CObject> back(in.ReadObject(RUNTIME_CLASS(CGraphTextChar)));
    auto* r = DYNAMIC_DOWNCAST(CGraphTextCharLineFlag, back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetRulePos(), ELFPMiddle);
    EXPECT_EQ(r->GetRuleEnd(), 100) << "the rule end is not archived: a loaded rule has the default end";
    EXPECT_EQ(in.GetBytesLeft(), 0u) << "the rule record is the character record and one int";
  }
  CGraphTextFont font;
  font.SetColor(RGB(200, 10, 20));
  font.SetReserved(3);
  font.GetLogFont()->lfHeight = -21;
  font.GetLogFont()->lfWeight = FW_BOLD;
  std::wcscpy(font.GetLogFont()->lfFaceName, L"微软雅黑");
  {
    CArchive out;
    out.WriteObject(&font);
    // Tag, schema, name (count and units), colour, reserved number, 92 bytes of LOGFONT.
    const size_t name = 4 + 2 * std::strlen("CGraphTextFont");
    // The name takes 4 + 2 * 14 = 32 bytes, so the record has 4 + 4 + 32 + 4 + 4 + 92 = 140. The
    // 92 are 28 bytes of numbers and 32 UTF-16 units of face name, independent of the platform's
    // own wchar_t size.
    EXPECT_EQ(out.GetBuffer().size(), 4 + 4 + name + 4 + 4 + 92);
    CArchive in(out.GetBuffer());
    std::unique_ptr<CObject> back(in.ReadObject(RUNTIME_CLASS(CGraphTextFont)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(static_cast<CGraphTextFont*>(back.get())->IsEqual(&font));
  }
  // The second argument becomes the paragraph's closing character and is owned by it. The
  // paragraph starts at 10, so the "x" inserted at 10 below goes in front of the rule.
  CGraphTextLine line(9, new CGraphTextCharLineFlag);
  // 257 is 0x101; only its low byte, 1, survives the archive.
  line.SetAlign(257);
  line.SetLineGap(5);
  line.SetCharSpacing(2);
  line.SetReservedText(L"r");
  line.SetStartPoint(CPoint(10, 20));
  line.SetEndPoint(CPoint(300, 60));
  auto* first = new CGraphTextChar;
  first->SetText(L"x");
  line.InsertChar(10, first);
  {
    CArchive in(Store(line));
    std::unique_ptr<CObject> back(in.ReadObject(RUNTIME_CLASS(CGraphTextLine)));
    auto* l = static_cast<CGraphTextLine*>(back.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->GetAlign(), 1) << "the alignment is archived as one byte";
    EXPECT_EQ(l->GetLineGap(), 5);
    EXPECT_EQ(l->GetCharSpacing(), 2);
    EXPECT_EQ(l->GetReservedText(), CString(L"r"));
    EXPECT_EQ(l->GetBounds(), CRect(10, 20, 300, 60));
    ASSERT_EQ(l->GetChars().GetCount(), 2);
    EXPECT_EQ(l->GetChars().GetHead()->GetText(), CString(L"x"));
    EXPECT_TRUE(l->GetChars().GetTail()->IsKindOf(RUNTIME_CLASS(CGraphTextCharLineFlag)));
    EXPECT_EQ(in.GetBytesLeft(), 0u);
  }
}

TEST(GraphTextArchive, AWholeLableRoundTrips)
{
  Laid src(300);
  CGraphTextFont red;
  red.SetColor(RGB(255, 0, 0));
  src.lable.AddText(L"标题", 0, &red, EGTACenter);
  src.lable.InsertRule(3, &red, ELFPTop);
  src.lable.AddText(L"正文 text", 4, nullptr, EGTALeft);
  src.lable.Recalc();
  CArchive out;
  src.lable.SerializeContent(out);
  CArchive in(out.GetBuffer());
  CNewTextLable back;
  back.SerializeContent(in);
  ASSERT_EQ(back.GetLines().GetCount(), src.lable.GetLines().GetCount());
  ASSERT_EQ(back.GetFonts().GetCount(), src.lable.GetFonts().GetCount());
  // The title takes 0 and 1 with its break at 2. The rule asked for at 3 is appended at 4, and the
  // seven characters added at 4 push it to 11. Twelve indices therefore cover the whole label,
  // including the unheld 3.
  for (int i = 0; i < 12; ++i) {
    CGraphTextChar* a = src.lable.FindChar(i);
    CGraphTextChar* b = back.FindChar(i);
    // An index unheld in one label must be unheld in the other too; the contents are compared only
    // when both have a character.
    ASSERT_EQ(a == nullptr, b == nullptr) << i;
    if (a) {
      EXPECT_TRUE(a->IsEqual(b)) << i;
    }
  }
}

// Writes the archive's integer, lowest byte first: 5 becomes 05 00 00 00 and -1 becomes four FF
// bytes. The cast to unsigned keeps the shift of a negative value well defined.
void PutInt(std::vector<unsigned char>& v, int i)
{
  for (int k = 0; k < 4; ++k) v.push_back((unsigned char)(((unsigned)i >> (8 * k)) & 0xFF));
}
// Writes a string as the archive does: the number of units, then two bytes per unit. The high byte
// is always 0, so this works for ASCII names only; "CWinApp" takes 4 + 14 = 18 bytes.
void PutName(std::vector<unsigned char>& v, const char* name)
{
  PutInt(v, (int)std::strlen(name));
  for (const char* p = name; *p; ++p) {
    v.push_back((unsigned char)*p);
    v.push_back(0);
  }
}

// A paragraph read from damaged bytes fails with the archive's exception and leaks nothing (the sanitizer
// build checks the leaks).
bool LoadFails(const std::vector<unsigned char>& bytes, const CRuntimeClass* expected)
{
  CArchive in(bytes);
  try {
    // Only CArchiveException counts as a failed load. A read that returns, even with null, gives
    // false, and an exception of another type leaves the function and fails the test.
    std::unique_ptr<CObject> object(in.ReadObject(expected));
    return false;
  } catch (const CArchiveException&) {
    return true;
  }
}

TEST(GraphTextArchive, DamagedArchivesFailCleanly)
{
  CGraphTextLine line(-1, new CGraphTextCharLineFlag);
  auto* a = new CGraphTextChar;
  a->SetText(L"a");
  line.InsertChar(0, a);
  const std::vector<unsigned char> good = Store(line);
  // The whole record must load first, or the failures of its cut versions would prove nothing.
  ASSERT_FALSE(LoadFails(good, RUNTIME_CLASS(CGraphTextLine)));
  // Tries every shorter length, from the empty archive to one byte missing, so the end of the data
  // falls inside each field in turn.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_TRUE(LoadFails(std::vector<unsigned char>(good.begin(), good.begin() + (long)cut), RUNTIME_CLASS(CGraphTextLine)))
        << "cut at " << cut;

  // A paragraph header with a chosen character-list count.
  auto paragraph = [](int count) {
    std::vector<unsigned char> v;
    // The tag -1 announces a class not met before, whose schema and name follow. Later objects may
    // refer to it by number, starting at 1.
    PutInt(v, -1);
    PutInt(v, 1);
    PutName(v, "CGraphTextLine");
    v.push_back(1);  // alignment, one byte
    for (int i = 0; i < 7; ++i) PutInt(v, 0);
    PutInt(v, 0);  // reserved text
    for (int i = 0; i < 4; ++i) PutInt(v, 0);
    PutInt(v, count);
    return v;
  };
  // The header promises 2147483647 characters and no byte follows, so the load has to end in the
  // exception and not rely on the count.
  std::vector<unsigned char> huge = paragraph(0x7FFFFFFF);
  EXPECT_TRUE(LoadFails(huge, RUNTIME_CLASS(CGraphTextLine))) << "count 2^31 - 1";

  std::vector<unsigned char> negativeText;
  PutInt(negativeText, -1);
  PutInt(negativeText, 1);
  PutName(negativeText, "CGraphTextChar");
  // A character record is 13 integers, as many as the round-trip test sets, followed by the text.
  // The -5 therefore lands on the text's length.
  for (int i = 0; i < 13; ++i) PutInt(negativeText, 0);
  PutInt(negativeText, -5);
  EXPECT_TRUE(LoadFails(negativeText, RUNTIME_CLASS(CGraphTextChar))) << "negative string length";

  std::vector<unsigned char> unknown;
  PutInt(unknown, -1);
  PutInt(unknown, 1);
  PutName(unknown, "CWinApp");
  // The null expected class accepts any class, so this failure comes from the unknown name and not
  // from a mismatch.
  EXPECT_TRUE(LoadFails(unknown, nullptr)) << "unknown class";

  std::vector<unsigned char> undefinedIndex = paragraph(1);
  // Only number 1, the paragraph's own class, has been defined at this point, so 5 refers to
  // nothing.
  PutInt(undefinedIndex, 5);
  EXPECT_TRUE(LoadFails(undefinedIndex, RUNTIME_CLASS(CGraphTextLine))) << "class index never defined";

  std::vector<unsigned char> nested = paragraph(1);
  PutInt(nested, 1);  // index 1: CGraphTextLine, not a character
  EXPECT_TRUE(LoadFails(nested, RUNTIME_CLASS(CGraphTextLine))) << "a paragraph where a character is expected";

  CGraphTextFont font;
  std::vector<unsigned char> face = Store(font);
  // The face name is the last 64 bytes of the record. They start at the even offset 140 - 64 = 76,
  // so "A" in the even bytes and 0 in the odd ones make 32 letters with no zero unit among them.
  for (size_t i = face.size() - 64; i < face.size(); ++i) face[i] = 'A' * (i % 2 == 0);
  EXPECT_TRUE(LoadFails(face, RUNTIME_CLASS(CGraphTextFont))) << "a face name without terminator";

  EXPECT_TRUE(LoadFails(Store(font), RUNTIME_CLASS(CGraphTextChar))) << "a font where a character is expected";
}

// ---------------------------------------------------------------------------------------------------------
// Editing by index

TEST(NewTextLableEditing, IndicesParagraphsAndSplits)
{
  // A new label is never without content: it has one paragraph holding only its break, and one
  // font entry.
  Laid t(300);
  ASSERT_EQ(t.lable.GetLines().GetCount(), 1);
  ASSERT_EQ(t.lable.GetFonts().GetCount(), 1);
  ASSERT_NE(t.At(0), nullptr);
  EXPECT_EQ(t.At(0)->GetText(), CString(L"\n"));

  t.lable.AddText(L"ab", 0, nullptr, EGTALeft);
  EXPECT_EQ(t.At(0)->GetText(), CString(L"a"));
  EXPECT_EQ(t.At(1)->GetText(), CString(L"b"));
  EXPECT_EQ(t.At(2)->GetText(), CString(L"\n"));
  EXPECT_EQ(t.lable.GetLines().GetCount(), 1);

  t.lable.AddText(L"x", 50, nullptr, EGTALeft);
  EXPECT_EQ(t.lable.GetLines().GetCount(), 1) << "nothing holds index 50";
  // A break at an unheld index appends a paragraph with the given alignment. It starts one after
  // the requested index, at 51, and the indices from 3 to 50 stay unheld.
  t.lable.AddText(L"\n", 50, nullptr, EGTARight);
  ASSERT_EQ(t.lable.GetLines().GetCount(), 2);
  EXPECT_EQ(t.lable.GetLines().GetTail()->GetFirstIndex(), 51);
  EXPECT_EQ(t.lable.GetLines().GetTail()->GetAlign(), EGTARight);
  ASSERT_NE(t.At(51), nullptr);

  // A break inside the first paragraph splits it; the later paragraph moves up by one.
  auto* brk = new CGraphTextChar;
  brk->SetText(L"\n");
  // "a" and the new break keep 0 and 1 as the first paragraph. "b" and the old break move from 1
  // and 2 to 2 and 3 in the paragraph returned, and the last paragraph goes from 51 to 52.
  CGraphTextLine* made = t.lable.InsertChar(1, brk, TRUE);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(t.lable.GetLines().GetCount(), 3);
  EXPECT_EQ(t.lable.GetLines().GetHead()->GetLastIndex(), 1);
  EXPECT_EQ(made->GetFirstIndex(), 2);
  EXPECT_EQ(made->GetLastIndex(), 3);
  EXPECT_EQ(t.At(2)->GetText(), CString(L"b"));
  EXPECT_EQ(t.At(3)->GetText(), CString(L"\n"));
  EXPECT_EQ(t.lable.GetLines().GetTail()->GetFirstIndex(), 52);
  ASSERT_NE(t.At(52), nullptr);

  // Fonts: one entry per distinct font.
  CGraphTextFont red;
  red.SetColor(RGB(255, 0, 0));
  const int r = t.lable.GetFontIndex(&red);
  EXPECT_EQ(t.lable.GetFontIndex(&red), r);
  EXPECT_EQ(t.lable.FindFont(&red), r);
  CGraphTextFont out;
  t.lable.GetFont(r, &out);
  EXPECT_TRUE(out.IsEqual(&red));
  CGraphTextFont untouched;
  untouched.SetColor(5);
  // An index outside the list leaves the output font as it was, so a caller must prepare it
  // beforehand; colour 5 is the marker for that.
  t.lable.GetFont(99, &untouched);
  EXPECT_EQ(untouched.GetColor(), 5u);
}

// ---------------------------------------------------------------------------------------------------------
// Layout

TEST(NewTextLableLayout, ChineseBreaksAnywhereAndPunctuationRules)
{
  const int wz = Measure(kDefault, L"中").cx;
  ASSERT_GT(wz, 0);
  {
    // Exactly five cells fit: the fifth ends on the limit and stays, the sixth would pass it. Rows
    // and columns count from 1, so index 6 is column 2 of row 2.
    Laid t(5 * wz);
    t.lable.AddText(L"中中中中中中中", 0, nullptr, EGTALeft);
    t.lable.Recalc();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.At(i)->GetRow(), 1) << i;
    EXPECT_EQ(t.At(5)->GetRow(), 2);
    EXPECT_EQ(t.At(5)->GetX(), 10);
    EXPECT_EQ(t.At(6)->GetColumn(), 2);
  }
  {
    // "，" passing the limit hangs on the row.
    Laid t(5 * wz);
    t.lable.AddText(L"中中中中中，中", 0, nullptr, EGTALeft);
    t.lable.Recalc();
    EXPECT_EQ(t.At(5)->GetRow(), 1);
    // The comma lies past the limit and still belongs to row 1, because Chinese typesetting does
    // not let it begin a row.
    EXPECT_GT(t.At(5)->GetX() + t.At(5)->GetWidth(), 10 + 5 * wz);
    EXPECT_EQ(t.At(6)->GetRow(), 2);
  }
  {
    // "（" whose following cell would pass the limit goes down.
    const int wp = Measure(kDefault, L"（").cx;
    // The bracket itself fits and only its successor does not, so the wrap must come from the
    // bracket rule. With cells 16 wide the limit is 88: the bracket would end at 80, the next
    // character at 96.
    Laid t(4 * wz + wp + wp / 2);
    t.lable.AddText(L"中中中中（中", 0, nullptr, EGTALeft);
    t.lable.Recalc();
    EXPECT_EQ(t.At(3)->GetRow(), 1);
    EXPECT_EQ(t.At(4)->GetRow(), 2);
    EXPECT_EQ(t.At(4)->GetX(), 10);
  }
}

TEST(NewTextLableLayout, LatinWordsMoveWholeOrBreakAtTheLimit)
{
  const int wa = Measure(kDefault, L"a").cx, ws = Measure(kDefault, L" ").cx, wb = Measure(kDefault, L"b").cx;
  {
    // Leaves room for "aaa ", two "b" and one pixel, so the word begins to fit on row 1 and must
    // move as a whole.
    Laid t(3 * wa + ws + 2 * wb + 1);
    t.lable.AddText(L"aaa bbbb", 0, nullptr, EGTALeft);
    t.lable.Recalc();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.At(i)->GetRow(), 1) << i;
    for (int i = 4; i < 8; ++i) EXPECT_EQ(t.At(i)->GetRow(), 2) << i;
    EXPECT_EQ(t.At(4)->GetX(), 10) << "the word starts the next row";
  }
  {
    // A word wider than a row cannot be moved whole, so it is cut at the limit: 0 to 3, 4 to 7,
    // then 8 and 9.
    Laid t(4 * wb);
    t.lable.AddText(L"bbbbbbbbbb", 0, nullptr, EGTALeft);
    t.lable.Recalc();
    EXPECT_EQ(t.At(3)->GetRow(), 1);
    EXPECT_EQ(t.At(4)->GetRow(), 2);
    EXPECT_EQ(t.At(8)->GetRow(), 3);
  }
  {
    // A usable width of 0: one character per row, and the layout ends.
    Laid t(0);
    // Every character is wider than this row. Each row must still take one, or the layout would
    // never advance.
    t.lable.AddText(L"ab中", 0, nullptr, EGTALeft);
    t.lable.Recalc();
    EXPECT_LT(t.At(0)->GetRow(), t.At(1)->GetRow());
    EXPECT_LT(t.At(1)->GetRow(), t.At(2)->GetRow());
  }
}

TEST(NewTextLableLayout, TallCharactersBreaksAtTheLimitAndAlignment)
{
  const int wz = Measure(kDefault, L"中").cx;
  {
    Laid t(20 * wz);
    t.lable.AddText(L"ab", 0, nullptr, EGTALeft);
    CGraphTextFont big;
    big.GetLogFont()->lfHeight = 40;
    t.lable.AddText(L"C", 1, &big, EGTALeft);
    t.lable.Recalc();
    // Characters of one row share the cell top but line up at the bottom of their text. A text 16
    // high beside one 40 high starts 24 pixels lower.
    const int bottom = t.At(1)->GetTextTop() + t.At(1)->GetTextHeight();
    EXPECT_GT(t.At(1)->GetTextHeight(), t.At(0)->GetTextHeight());
    EXPECT_EQ(t.At(0)->GetTextTop() + t.At(0)->GetTextHeight(), bottom) << "one bottom line";
    EXPECT_EQ(t.At(2)->GetTextTop() + t.At(2)->GetTextHeight(), bottom);
    EXPECT_EQ(t.At(0)->GetY(), t.At(1)->GetY());
  }
  {
    // A break at the limit stays at the end of its row, one pixel right of the pen.
    Laid t(2 * wz);
    t.lable.AddText(L"中中", 0, nullptr, EGTALeft);
    t.lable.AddText(L"\n", 3, nullptr, EGTALeft);
    t.lable.Recalc();
    EXPECT_EQ(t.At(2)->GetRow(), 1);
    EXPECT_EQ(t.At(2)->GetX(), 10 + 2 * wz + 1);
    ASSERT_NE(t.At(4), nullptr) << "the paragraph appended after index 3 starts at 4";
    // Rows are numbered through the whole label and not per paragraph. Had the break wrapped, this
    // would be row 3.
    EXPECT_EQ(t.At(4)->GetRow(), 2);
    EXPECT_EQ(t.At(4)->GetX(), 10);
  }
  const int wbr = Measure(kDefault, L"a").cx;  // a break is measured as "a"
  {
    Laid t(10 * wz);
    t.lable.AddText(L"中中", 0, nullptr, EGTARight);
    t.lable.Recalc();
    // The break's cell counts as part of the row, so it is the break that touches the right limit,
    // and the last visible character ends one break width before it.
    EXPECT_EQ(t.At(2)->GetX() + t.At(2)->GetWidth(), 10 + 10 * wz) << "spacing 0: no gap";
    EXPECT_EQ(t.At(1)->GetX(), t.At(2)->GetX() - wz);
  }
  {
    Laid t(10 * wz + 1);
    t.lable.AddText(L"中中", 0, nullptr, EGTACenter);
    t.lable.Recalc();
    const int total = 2 * wz + wbr;
    // The break's width counts when centring too, and the halved remainder is truncated. With
    // cells of 16 and a break of 8 it is (161 - 40) / 2 = 60, so the row starts at 70.
    EXPECT_EQ(t.At(0)->GetX(), 10 + (10 * wz + 1 - total) / 2);
    EXPECT_EQ(t.At(0)->GetTextLeft(), t.At(0)->GetX());
  }
}

TEST(NewTextLableLayout, RelayoutStopsAtAParagraphInPlaceAndExtent)
{
  const int wz = Measure(kDefault, L"中").cx;
  Laid t(10 * wz);
  t.lable.AddText(L"中中", 0, nullptr, EGTALeft);
  // Each new paragraph is appended one past the index asked for, leaving 3 and 6 unheld. The
  // paragraphs hold 0 to 2, 4 to 5 and 7 to 8.
  t.lable.AddText(L"\n", 3, nullptr, EGTALeft);
  t.lable.AddText(L"中", 4, nullptr, EGTALeft);
  t.lable.AddText(L"\n", 6, nullptr, EGTALeft);
  t.lable.AddText(L"中", 7, nullptr, EGTALeft);
  t.lable.Recalc();
  const CSize extent = t.lable.GetExtent();
  // The width of the extent is the usable width, however short the rows are. Its height is the
  // bottom of the last text in layout coordinates, so the top margin is included.
  EXPECT_EQ(extent.cx, 10 * wz);
  CGraphTextChar* last = t.lable.GetLines().GetTail()->GetChars().GetTail();
  EXPECT_EQ(extent.cy, last->GetTextTop() + last->GetTextHeight());

  // Move the third paragraph's break away: a relayout from the second stops at the third, whose first
  // character is in place...
  const int breakX = t.At(8)->GetX();
  t.At(8)->SetX(breakX + 500);
  CClientDC dc(nullptr);
  t.lable.Relayout(&dc, 4, FALSE);
  // An unforced relayout looks at the later paragraph's first character, index 7, and does not see
  // the moved break at 8. After changing something deeper in a later paragraph, force the relayout
  // or start it there.
  EXPECT_EQ(t.At(8)->GetX(), breakX + 500);
  // ...unless forced.
  t.lable.Relayout(&dc, 4, TRUE);
  EXPECT_EQ(t.At(8)->GetX(), breakX);
  // From the second paragraph: it starts below the first one's last character.
  EXPECT_EQ(t.At(4)->GetY(), t.At(2)->GetY() + t.At(2)->GetCellHeight());
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

QImage DrawArticle(float scale, int selStart, int selEnd, CRect* ruleAt, int* titleTop, COLORREF ruleColor)
{
  static CNewTextLable* none = nullptr;
  (void)none;
  CNewTextLable lable;
  lable.SetLayoutRect(CRect(0, 0, 320, 400), CSize(10, 10), CSize(10, 10));
  CGraphTextFont title;
  title.GetLogFont()->lfHeight = 24;
  title.GetLogFont()->lfWeight = FW_BOLD;
  lable.AddText(L"新闻标题", 0, &title, EGTACenter);
  CGraphTextFont rule;
  rule.SetColor(ruleColor);
  // The title's break is 4; the rule appended after 5 is 6, a paragraph after 7 has its break at 8 and the
  // body goes before it.
  lable.InsertRule(5, &rule, ELFPTop);
  lable.AddText(L"\n", 7, nullptr, EGTALeft);
  lable.AddText(L"正文第一段 text", 8, nullptr, EGTALeft);
  lable.Recalc();
  CGraphTextChar* r = lable.FindChar(6);
  if (!r || !r->IsKindOf(RUNTIME_CLASS(CGraphTextCharLineFlag))) return QImage();
  *ruleAt = CRect(r->GetTextLeft(), r->GetTextTop(), r->GetTextLeft() + 200, r->GetTextTop() + r->GetTextHeight());
  *titleTop = lable.FindChar(0)->GetTextTop();
  // Only the picture and the drawing are scaled; the layout stays 320 wide. The positions handed
  // back through ruleAt and titleTop are therefore unscaled, and the caller has to scale them.
  QImage image((int)(320 * scale), (int)(400 * scale), QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  T_PlaceTextParam p;
  p.pDC = &dc;
  p.iRight = image.width();
  p.iBottom = image.height();
  p.iSelStart = selStart;
  p.iSelEnd = selEnd;
  p.fScaleX = p.fScaleY = scale;
  lable.PlaceText(p);
  return image;
}

TEST(NewTextLableDrawing, TitleRuleAndSelectionAtTwoScales)
{
  for (float scale : {1.0f, 2.0f}) {
    CRect rule;
    int titleTop = 0;
    const COLORREF ruleColor = RGB(0, 0, 200);
    QImage image = DrawArticle(scale, 8, 12, &rule, &titleTop, ruleColor);
    ASSERT_FALSE(image.isNull());
    image.save(controlstest::RenderPath(scale == 1.0f ? "richtext-scale1.png" : "richtext-scale2.png"));
    // The rule: at text top + 3 (scaled text top), from the left margin.
    const int y = (int)((float)rule.top * scale) + 3;
    // The cast makes this exact for whole scales only: 1.5 would count as 1.
    const int x = 10 * (int)scale + (int)((float)rule.left * scale) + 4;
    EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 200)) << "scale " << scale;
    // The selection: a black box with white glyph pixels in it.
    int black = 0, white = 0;
    for (int yy = 0; yy < image.height(); ++yy)
      for (int xx = 0; xx < image.width(); ++xx) {
        const QRgb c = image.pixel(xx, yy);
        if (c == qRgb(0, 0, 0)) ++black;
      }
    EXPECT_GT(black, 50) << "scale " << scale;
    // Find the box's row range and a white pixel inside it.
    bool whiteInBox = false;
    // Starts at 1 because the left and upper neighbours are read. Page white just right of the box
    // also has black on its left, but white above it, so the upper neighbour tells it from a
    // glyph.
    for (int yy = 1; yy + 1 < image.height() && !whiteInBox; ++yy)
      for (int xx = 1; xx + 1 < image.width(); ++xx)
        if (image.pixel(xx, yy) == qRgb(255, 255, 255) && image.pixel(xx - 1, yy) == qRgb(0, 0, 0) &&
            image.pixel(xx, yy - 1) != qRgb(255, 255, 255)) {
          whiteInBox = true;
          break;
        }
    EXPECT_TRUE(whiteInBox) << "white text on the black box, scale " << scale;
    (void)white;
    (void)titleTop;
  }
  // No highlight when start >= end.
  CRect rule;
  int titleTop = 0;
  QImage plain = DrawArticle(1.0f, 12, 8, &rule, &titleTop, RGB(0, 0, 200));
  int black = 0;
  for (int yy = 0; yy < plain.height(); ++yy)
    for (int xx = 0; xx < plain.width(); ++xx)
      if (plain.pixel(xx, yy) == qRgb(0, 0, 0)) ++black;
  QImage selected = DrawArticle(1.0f, 8, 12, &rule, &titleTop, RGB(0, 0, 200));
  int blackSel = 0;
  for (int yy = 0; yy < selected.height(); ++yy)
    for (int xx = 0; xx < selected.width(); ++xx)
      if (selected.pixel(xx, yy) == qRgb(0, 0, 0)) ++blackSel;
  // Black pixels of the text itself can occur in both pictures, so the difference between the
  // counts is what shows the box.
  EXPECT_GT(blackSel, black + 50);
}

TEST(NewTextLableDrawing, AParagraphOutsideTheClipIsNotDrawn)
{
  CNewTextLable lable;
  lable.SetLayoutRect(CRect(0, 0, 320, 400), CSize(10, 10), CSize(10, 10));
  lable.AddText(L"第一段", 0, nullptr, EGTALeft);
  int index = 4;
  // The first break is appended at 5, since 4 is unheld. Each later one goes in at an index
  // already held and splits that paragraph, so the breaks end up at 5 to 24. index is then 24, the
  // last break, and the closing text goes before it.
  for (int i = 0; i < 20; ++i) lable.AddText(L"\n", index++, nullptr, EGTALeft);
  lable.AddText(L"最后一段", index, nullptr, EGTALeft);
  lable.Recalc();
  const CSize extent = lable.GetExtent();
  // The view's DC is in layout coordinates (a scrolled view moves its origin): draw into a picture of the
  // whole text and show the clip only the last 60 pixels.
  QImage image(320, extent.cy + 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  T_PlaceTextParam p;
  p.pDC = &dc;
  // The clip is the last 60 rows of the text: an extent of 400 gives a clip from 340 to 400.
  const int scroll = extent.cy - 60;
  p.iScrollY = scroll;
  p.iTop = scroll;
  p.iRight = 320;
  p.iBottom = scroll + 60;
  lable.PlaceText(p);
  image.save(controlstest::RenderPath("richtext-clip.png"));
  // Counts ink by brightness, since smoothed glyphs need not contain pure black, and clamps the
  // band to the picture.
  auto darkIn = [&](int top, int bottom) {
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
  };
  CGraphTextChar* first = lable.FindChar(0);
  CGraphTextChar* last = lable.FindChar(index);
  ASSERT_TRUE(first && last);
  // The picture has room for the whole text, so a first paragraph drawn in spite of the clip would
  // show up here.
  EXPECT_EQ(darkIn(first->GetY(), first->GetY() + first->GetCellHeight()), 0) << "the first paragraph is outside";
  EXPECT_GT(darkIn(last->GetY(), last->GetY() + last->GetCellHeight()), 10) << "the last paragraph is drawn";
}

}  // namespace
