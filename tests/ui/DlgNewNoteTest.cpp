// The diary entry dialog: what it opens with (caption, weather, title, text, date), the three refusals in their
// order with the focus and selection they leave, and EditUserNote copying back only on OK.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "model/MarketTime.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/DlgNewNote.h"

namespace {

// Drives the diary entry dialog without a user: hooks stand in for message boxes and for the modal
// loop, while the tests set controls, call handlers directly and read back the controls and the
// note. DiaryEntry gives the tests the same title, text and stamp, so a stored change can be told
// from an untouched entry. The fixture records the boxes shown and supplies the model from which
// captions take a merchandise name.
T_UserNoteInfo DiaryEntry(uint32_t id, int market, const wchar_t* code, int weather)
{
  T_UserNoteInfo note;
  ResetNoteInfo(note);
  note.m_uiId = id;
  note.m_MerchKey.m_iMarketId = market;
  note.m_MerchKey.m_StrCode = code;
  note.m_iWeather = weather;
  note.m_Time = CGmtTime(2010, 5, 6, 9, 30, 0);
  note.m_StrTitle = L"看多";
  // The \r\n break has to survive the trip through the edit control; the opening test compares the
  // text exactly.
  note.m_StrContent = L"第一段\r\n第二段";
  return note;
}

class DlgNewNoteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Qt needs its application object before any widget is created.
    EnsureGuiApplication();
    m_model.a[0]->m_StrName = L"浦发银行";
    // Answering IDOK at once keeps a warning from waiting for a click. The lambda captures this,
    // so it must not outlive the fixture.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box);
      return IDOK;
    });
  }
  // Runs even when an ASSERT ends a test early, so neither hook leaks into the next test.
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }

  CBlockTestModel m_model;
  std::vector<platform::MessageBoxRequest> m_boxes;
};

TEST_F(DlgNewNoteTest, OpensWithTheEntry)
{
  // Id 0 gives the writing caption, 77 the editing one. The name is found by market and code
  // together: 699999, or 600000 in market 2002, shows the bare code, and an empty code drops the
  // brackets.
  const struct
  {
    uint32_t id;
    int market;
    const wchar_t* code;
    int weather;
    const wchar_t* caption;
    int checked;  // index of the checked radio
  } cases[] = {
      {0, 1, L"", 0, L"撰写投资日记", 0},
      {0, 1, L"600000", 2, L"撰写投资日记 [浦发银行-600000]", 2},
      {77, 1, L"600000", 3, L"编辑投资日记 [浦发银行-600000]", 3},
      {77, 1, L"699999", 1, L"编辑投资日记 [699999]", 1},
      {77, 2002, L"600000", 1, L"编辑投资日记 [600000]", 1},  // same code, other market
      {0, 1, L"", 7, L"撰写投资日记", 0},                      // weather out of range opens with 晴
      {0, 1, L"", -1, L"撰写投资日记", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.caption) + L" weather " + std::to_wstring(c.weather));
    CDlgNewNote dialog(nullptr, &m_model.model);
    // The note is filled in before Create, because the controls take their opening values from it.
    dialog.m_Note = DiaryEntry(c.id, c.market, c.code, c.weather);
    ASSERT_TRUE(dialog.Create(CDlgNewNote::IDD, nullptr));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.caption));
    // Checking all four radios also catches a second one left checked.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(dialog.m_Weather[i].GetCheck(), i == c.checked ? BST_CHECKED : BST_UNCHECKED) << i;
    CString text;
    dialog.m_Title.GetWindowText(text);
    EXPECT_EQ(text, CString(L"看多"));
    dialog.m_Content.GetWindowText(text);
    EXPECT_EQ(text, CString(L"第一段\r\n第二段"));
    // The entry's stamp, 09:30 UTC, is picked on the market's clock: 17:30 in the picker on any machine.
    CTime date;
    ASSERT_EQ(dialog.m_Date.GetTime(date), (DWORD)GDT_VALID);
    EXPECT_EQ(date.Format(L"%Y-%m-%d %H:%M"), CString(L"2010-05-06 17:30"));
    if (c.id == 77 && c.weather == 3) {
      dialog.ShowWindow(SW_SHOW);
      const QImage shot = dialog.GetWidget()->grab().toImage();
      EXPECT_FALSE(shot.isNull());
      shot.save(TestImagePath("DlgNewNote.png"));
    }
  }
}

TEST_F(DlgNewNoteTest, RefusesInOrderAndKeepsTheEntry)
{
  const CString title63(L'标', 63);
  const CString content8191(L'文', 8191);
  // Each limit is tried at its last accepted length and one past it. Rows that break two rules fix
  // the order: a 65-character title with 8192 characters of content reports only the title.
  const struct
  {
    const char* name;
    CString title;
    CString content;
    const wchar_t* warning;  // null: accepted
    int focus;               // control that gets the focus and selects all
  } cases[] = {
      {"title 63, content 8191", title63, content8191, nullptr, 0},
      {"title 64", title63 + L"x", L"", L"标题不能超出 63 个字符，您输入了 64 字符", CDlgNewNote::IDC_TITLE},
      {"title over beats content over", title63 + L"xy", content8191 + L"x",
       L"标题不能超出 63 个字符，您输入了 65 字符", CDlgNewNote::IDC_TITLE},
      {"empty title beats content over", L"", content8191 + L"x", L"标题不能为空", CDlgNewNote::IDC_TITLE},
      {"content 8192", L"t", content8191 + L"x", L"内容不能超出 8191 个字符，您输入了 8192 字符",
       CDlgNewNote::IDC_CONTENT},
      // a character beyond the basic plane counts once
      {"63 wide characters", CString((wchar_t)0x20BB7, 63), L"", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's list outlives each round, and a refusal must add exactly one box.
    m_boxes.clear();
    CDlgNewNote dialog(nullptr, &m_model.model);
    dialog.m_Note = DiaryEntry(5, 1, L"600000", 0);
    ASSERT_TRUE(dialog.Create(CDlgNewNote::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    dialog.m_Title.SetWindowText(c.title);
    dialog.m_Content.SetWindowText(c.content);
    // The entry opens with weather 0 and the controls now say 2, so the stored value shows whether
    // OnOK copied anything.
    dialog.m_Weather[0].SetCheck(BST_UNCHECKED);
    dialog.m_Weather[2].SetCheck(BST_CHECKED);
    dialog.OnOK();
    if (!c.warning) {
      EXPECT_TRUE(m_boxes.empty());
      EXPECT_EQ(dialog.m_Note.m_StrTitle, c.title);
      EXPECT_EQ(dialog.m_Note.m_StrContent, c.content);
      EXPECT_EQ(dialog.m_Note.m_iWeather, 2);
      continue;
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CString(c.warning));
    // Masked because the type can carry button flags besides the icon.
    EXPECT_EQ(m_boxes[0].type & MB_ICONWARNING, (UINT)MB_ICONWARNING);
    EXPECT_EQ(dialog.m_Note.m_StrTitle, CString(L"看多"));  // nothing stored
    EXPECT_EQ(dialog.m_Note.m_iWeather, 0);
    EXPECT_TRUE(dialog.m_hWnd != nullptr);                  // still open
    if (c.focus == CDlgNewNote::IDC_TITLE) {
      // -1 is no valid selection start, so an untouched value fails. For the 65-character title
      // the range is 0 to 65; for the empty one, 0 to 0.
      int start = -1, end = -1;
      dialog.m_Title.GetSel(start, end);
      EXPECT_EQ(start, 0);
      EXPECT_EQ(end, c.title.GetLength());
    } else {
      EXPECT_EQ(dialog.m_Content.GetSelText(), c.content);
    }
  }
}

TEST_F(DlgNewNoteTest, EditUserNoteCopiesBackOnlyOnOk)
{
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // Takes the place of the modal loop inside EditUserNote; its return value acts as the dialog's
    // result.
    CDialog::SetModalTestHook([ok](CDialog& d) -> INT_PTR {
      auto& dialog = dynamic_cast<CDlgNewNote&>(d);
      dialog.m_Title.SetWindowText(L"改过的标题");
      dialog.m_Content.SetWindowText(L"新内容");
      dialog.m_Weather[0].SetCheck(BST_UNCHECKED);
      dialog.m_Weather[3].SetCheck(BST_CHECKED);
      dialog.m_Date.SetTime(PickerTimeOf(CGmtTime(2011, 1, 2, 18, 0, 0)));  // 18:00 on the market's clock
      // Leaves after the controls were changed, so Cancel has real edits to discard.
      if (!ok) return IDCANCEL;
      dialog.OnOK();
      return IDOK;
    });
    T_UserNoteInfo note = DiaryEntry(9, 1, L"600000", 0);
    EXPECT_EQ(EditUserNote(note), ok ? 1 : 0);
    EXPECT_EQ(note.m_uiId, 9u);
    EXPECT_EQ(note.m_StrTitle, CString(ok ? L"改过的标题" : L"看多"));
    EXPECT_EQ(note.m_StrContent, CString(ok ? L"新内容" : L"第一段\r\n第二段"));
    EXPECT_EQ(note.m_iWeather, ok ? 3 : 0);
    // The picked 18:00 is stored as 10:00 UTC, eight hours earlier; Cancel keeps 09:30.
    EXPECT_EQ(note.m_Time.GetTime(), (ok ? CGmtTime(2011, 1, 2, 10, 0, 0) : CGmtTime(2010, 5, 6, 9, 30, 0)).GetTime());
  }
}

}  // namespace
