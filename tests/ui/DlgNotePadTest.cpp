// The diary window on the real diary store in a per-run folder, with a hub whose news link records the mine
// requests: list lines, captions, buttons, writing, modifying, deleting, clearing, the text pane, the one
// window following the active view, Enter/Esc, the context menu, a code that tries to leave the diary folder,
// and the dated mine list with its requests and its updates in place.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/MmiNews.h"
#include "model/MarketTime.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WinApp.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgNewNote.h"
#include "ui/DlgNotePad.h"

namespace {

// A news link that keeps the information-mine requests it is asked.
class CNotePadNews : public CNewsManager
{
public:
  CNotePadNews() : CNewsManager(nullptr) {}
  unsigned long RequestNews(CMmiNewsBase* msg, long commId) override
  {
    if (auto* mine = dynamic_cast<CMmiNewsReqLandMine*>(msg)) {
      requests.push_back(*mine);
      commIds.push_back(commId);
    }
    return 1;
  }
  std::vector<CMmiNewsReqLandMine> requests;
  std::vector<long> commIds;
};

T_LandMineTitle MineTitle(const wchar_t* time, const wchar_t* title, int index, int length)
{
  T_LandMineTitle m;
  m.m_iInfoIndex = index;
  m.m_iConLen = length;
  m.m_StrContent = title;
  m.m_StrUpdateTime = time;
  m.m_StrCrc32 = CString::Formatted(L"%08X", index);
  return m;
}

std::vector<CString> ListLines(CDlgNotePad& pad)
{
  std::vector<CString> lines;
  for (int i = 0; i < pad.m_List.GetCount(); ++i) {
    CString line;
    pad.m_List.GetText(i, line);
    lines.push_back(line);
  }
  return lines;
}

CString Caption(CDlgNotePad& pad)
{
  CString text;
  pad.GetWindowText(text);
  return text;
}

class DlgNotePadTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000", L"600001", L"../evil"}}, {1, {L"000001"}}});
    Merch(0, L"600000")->m_StrName = L"浦发银行";
    Merch(0, L"600001")->m_StrName = L"邯郸钢铁";
    Merch(0, L"../evil")->m_StrName = L"越界";
    hub.SetServerTimeForTest(CGmtTime(2010, 11, 5, 7, 0, 0));
    CIoViewBase::SetDocumentViewData(&hub);
    Activate(view, 0, L"600000");
    diary.SetNoteRoot(CString(platform::Utf8ToWide((folder.Path() / "note/").string())));
    SetNotePadDiary(&diary);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box);
      return boxAnswer;
    });
  }
  void TearDown() override
  {
    CloseNotePadDialog();
    SetNotePadDiary(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetPopupMenuHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  void Activate(iotest::CTestView& v, int market, const wchar_t* code)
  {
    v.OnVDataMerchChanged(market, code, Merch(market, code));
    frame.active = &v;
  }
  // A stored entry of 600000 (time in UTC).
  T_UserNoteInfo Store(const wchar_t* title, CGmtTime time, int weather = 0, const wchar_t* content = L"正文",
                       const wchar_t* code = L"600000")
  {
    T_UserNoteInfo note;
    ResetNoteInfo(note);
    note.m_MerchKey = CMerchKey(0, code);
    note.m_StrTitle = title;
    note.m_Time = time;
    note.m_iWeather = weather;
    note.m_StrContent = content;
    EXPECT_EQ(diary.AddNote(note), 1);
    return note;
  }
  CDlgNotePad& Open(int mode, const CGmtTime* time = nullptr)
  {
    EXPECT_TRUE(ShowNotePadDialog(mode, time, nullptr) || GetNotePadDialog());
    CDlgNotePad* pad = GetNotePadDialog();
    EXPECT_NE(pad, nullptr);
    EXPECT_TRUE(pad->GetSafeHwnd());
    return *pad;
  }
  // The entry dialog answers: the fields given, then OK (or cancel).
  void AnswerEntry(const wchar_t* title, const wchar_t* content, INT_PTR answer = IDOK, const CGmtTime* date = nullptr)
  {
    CDialog::SetModalTestHook([=, this](CDialog& d) -> INT_PTR {
      auto& entry = dynamic_cast<CDlgNewNote&>(d);
      entries.push_back(entry.m_Note);
      if (title) entry.m_Title.SetWindowText(title);
      if (content) entry.m_Content.SetWindowText(content);
      if (date) entry.m_Date.SetTime(PickerTimeOf(MarketTimeOfUtc(date->GetTime())));  // a UTC stamp, picked
      if (answer != IDOK) return answer;
      entry.OnOK();
      return IDOK;
    });
  }
  std::vector<T_UserNoteInfo> StoredNotes(const wchar_t* code = L"600000")
  {
    diary.ClearCache();
    std::vector<T_UserNoteInfo> notes;
    diary.LoadNotes(CMerchKey(0, code), notes);
    return notes;
  }

  CTempFolder folder{"notepad"};
  CUserNoteMap diary;
  CNotePadNews news;
  hubtest::FakeDataManager data;
  CViewData hub{nullptr, &news, &data, nullptr, nullptr, nullptr};
  iotest::CFakeFrame frame;
  iotest::CTestView view;
  iotest::CTestView other;
  std::vector<platform::MessageBoxRequest> boxes;
  int boxAnswer = IDOK;
  std::vector<T_UserNoteInfo> entries;
};

TEST_F(DlgNotePadTest, DiaryLinesCaptionsAndButtons)
{
  // 2010-05-06 01:30 UTC is Thursday 09:30 in Shanghai; weather 7 reads as sunny.
  Store(L"看多", CGmtTime(2010, 5, 6, 1, 30, 0), 7, L"");
  Store(L"减仓", CGmtTime(2010, 5, 9, 6, 0, 5), 3);
  CDlgNotePad& pad = Open(1);
  EXPECT_EQ(pad.GetMode(), 1);
  EXPECT_EQ(Caption(pad), CString(L"投资日记 [浦发银行-600000]"));
  const std::vector<CString> lines = ListLines(pad);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], CString(L"2010.05.06 09:30:00 [星期四 晴]  看多"));
  EXPECT_EQ(lines[1], CString(L"2010.05.09 14:00:05 [星期日 雪]  减仓"));
  EXPECT_EQ(pad.m_List.GetCurSel(), 0);
  EXPECT_EQ(pad.m_List.GetItemData(0), pad.GetNotes()[0].m_uiId);

  struct Case
  {
    const char* what;
    int market;
    const wchar_t* code;
    const wchar_t* caption;
    bool sel, write, clear;  // 1129/1135/1029 follow the selection
  };
  CMarket* market = Merch(0, L"600000")->m_pMarket;
  CMerch unknown(market);  // not in the model
  unknown.m_iMarketId = 0;
  unknown.m_StrCode = L"999999";
  const Case cases[] = {
      {"known, entries", 0, L"600000", L"投资日记 [浦发银行-600000]", true, true, true},
      {"known, no entries", 0, L"600001", L"投资日记 [邯郸钢铁-600001]", false, true, false},
      {"unknown to the hub", 0, L"999999", L"投资日记 [999999]", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.code == CString(L"999999")) {
      other.OnVDataMerchChanged(0, L"999999", &unknown);  // a merchandise the hub does not know
      frame.active = &other;
    } else {
      Activate(other, c.market, c.code);
    }
    CDlgNotePad& again = Open(1);
    EXPECT_EQ(&again, &pad) << "one window";
    EXPECT_EQ(Caption(pad), CString(c.caption));
    EXPECT_EQ(pad.CanWrite(), c.write);
    EXPECT_EQ(pad.m_Buttons[0].IsWindowEnabled() != FALSE, c.sel);
    EXPECT_EQ(pad.m_Buttons[1].IsWindowEnabled() != FALSE, c.write);
    EXPECT_EQ(pad.m_Buttons[2].IsWindowEnabled() != FALSE, c.sel);
    EXPECT_EQ(pad.m_Buttons[3].IsWindowEnabled() != FALSE, c.sel);
    EXPECT_EQ(pad.m_Buttons[4].IsWindowEnabled() != FALSE, c.clear);
  }
  frame.active = nullptr;
}

TEST_F(DlgNotePadTest, EntriesAreDatedAndShownOnTheMarketsClockOnAUtcMachine)
{
  // 2026-12-29 19:42 UTC is Wednesday 12-30 03:42 on the market's clock, which a UTC machine must show too.
  CTimeZoneScope zone("UTC");
  Store(L"夜盘", CGmtTime(2026, 12, 29, 19, 42, 0));
  CDlgNotePad& pad = Open(1);
  std::vector<CString> lines = ListLines(pad);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], CString(L"2026.12.30 03:42:00 [星期三 晴]  夜盘"));

  // A new entry takes the server's time (10:53 on the market's clock), not the machine's.
  hub.SetServerTimeForTest(CGmtTime(2026, 12, 30, 10, 53, 0));
  AnswerEntry(L"加仓", L"量能放大");
  pad.OnWrite();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].m_Time, CGmtTime(2026, 12, 30, 2, 53, 0));
  lines = ListLines(pad);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], CString(L"2026.12.30 10:53:00 [星期三 晴]  加仓"));
}

TEST_F(DlgNotePadTest, TextPaneSwitchesAndShowsThePlaceholder)
{
  Store(L"看多", CGmtTime(2010, 5, 6, 1, 30, 0), 0, L"");
  Store(L"减仓", CGmtTime(2010, 5, 9, 6, 0, 5), 1, L"第一段\r\n第二段");
  CDlgNotePad& pad = Open(1);
  EXPECT_FALSE(pad.IsTextShown());
  pad.OnSwitch();
  ASSERT_TRUE(pad.IsTextShown());
  CString text;
  pad.m_Text.GetWindowText(text);
  EXPECT_EQ(text, CString(L"[无内容]"));
  pad.m_Header.GetWindowText(text);
  EXPECT_EQ(text, ListLines(pad)[0]);
  pad.OnSwitch();
  EXPECT_FALSE(pad.IsTextShown());
  // A double click on a line opens its text.
  pad.m_List.SetCurSel(1);
  pad.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::IDC_LIST, LBN_DBLCLK), (LPARAM)pad.m_List.GetSafeHwnd());
  ASSERT_TRUE(pad.IsTextShown());
  pad.m_Text.GetWindowText(text);
  EXPECT_EQ(text.Find(L"第二段") >= 0, true);

  QImage picture = pad.GetWidget()->grab().toImage();
  picture.save(TestImagePath("DlgNotePadText.png"));
  pad.OnSwitch();
  picture = pad.GetWidget()->grab().toImage();
  picture.save(TestImagePath("DlgNotePadList.png"));

  // Enter does nothing; Esc closes, and the next open starts in the mode asked for.
  pad.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(pad.GetSafeHwnd());
  pad.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(pad.GetSafeHwnd());
  EXPECT_TRUE(pad.GetNotes().empty());
  CDlgNotePad& reopened = Open(0);
  EXPECT_EQ(&reopened, &pad);
  EXPECT_EQ(reopened.GetMode(), 0);
}

TEST_F(DlgNotePadTest, WritingModifyingDeletingAndClearing)
{
  const T_UserNoteInfo first = Store(L"看多", CGmtTime(2010, 5, 6, 1, 30, 0));
  const T_UserNoteInfo last = Store(L"减仓", CGmtTime(2030, 5, 9, 6, 0, 5));
  CDlgNotePad& pad = Open(1);

  // Writing: an entry of today goes between the two, a box tells it went well.
  AnswerEntry(L"加仓", L"量能放大");
  pad.OnWrite();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].m_uiId, 0u);
  EXPECT_EQ(entries[0].m_MerchKey.m_StrCode, CString(L"600000"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(L"添加投资日记成功"));
  std::vector<T_UserNoteInfo> stored = StoredNotes();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[1].m_StrTitle, CString(L"加仓"));
  std::vector<CString> lines = ListLines(pad);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GE(lines[1].Find(L"加仓"), 0);
  EXPECT_EQ(pad.m_List.GetItemData(1), stored[1].m_uiId);

  // A cancelled entry stores nothing and says nothing.
  AnswerEntry(L"不存", L"", IDCANCEL);
  pad.OnWrite();
  EXPECT_EQ(StoredNotes().size(), 3u);
  EXPECT_EQ(boxes.size(), 1u);

  // Modifying the title alone: the line is replaced in place and stays selected, its text shown.
  pad.m_List.SetCurSel(0);
  pad.OnSwitch();
  AnswerEntry(L"看多（改）", nullptr);
  pad.OnModify();
  EXPECT_EQ(boxes.back().text, CString(L"修改投资日记成功"));
  lines = ListLines(pad);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GE(lines[0].Find(L"看多（改）"), 0);
  EXPECT_EQ(pad.m_List.GetCurSel(), 0);
  EXPECT_EQ(pad.m_List.GetItemData(0), first.m_uiId);
  EXPECT_TRUE(pad.IsTextShown());
  CString header;
  pad.m_Header.GetWindowText(header);
  EXPECT_EQ(header, lines[0]);
  pad.OnSwitch();

  // Modifying with a date after the last entry: the whole list is rebuilt in the store's order.
  const CGmtTime later(2031, 1, 2, 3, 4, 5);
  AnswerEntry(nullptr, nullptr, IDOK, &later);
  pad.m_List.SetCurSel(0);
  pad.OnModify();
  stored = StoredNotes();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[2].m_uiId, first.m_uiId);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pad.m_List.GetItemData(i), stored[i].m_uiId) << i;
  EXPECT_EQ(pad.m_List.GetItemData(pad.m_List.GetCurSel()), first.m_uiId) << "kept by id";

  // Deleting: No keeps it; Yes removes the line and the entry.
  pad.m_List.SetCurSel(1);
  boxAnswer = IDNO;
  pad.OnDelete();
  EXPECT_EQ(boxes.back().text, CString(L"您确定删除该投资日记吗？"));
  EXPECT_EQ(boxes.back().type & (MB_YESNO | MB_ICONQUESTION), (UINT)(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(pad.m_List.GetCount(), 3);
  boxAnswer = IDYES;
  pad.m_List.SetCurSel(1);
  const DWORD_PTR gone = pad.m_List.GetItemData(1);
  pad.OnDelete();
  EXPECT_EQ(pad.m_List.GetCount(), 2);
  stored = StoredNotes();
  ASSERT_EQ(stored.size(), 2u);
  for (const T_UserNoteInfo& note : stored) EXPECT_NE(note.m_uiId, gone);
  (void)last;

  // Clearing empties the list and the merchandise's folder.
  CString noteFolder;
  diary.GetNoteFolder(CMerchKey(0, L"600000"), noteFolder);
  ASSERT_TRUE(std::filesystem::exists(platform::WideToUtf8(noteFolder.GetString())));
  pad.OnClear();
  EXPECT_EQ(boxes.back().text, CString(L"您确定清除该商品的所有投资日记吗？"));
  EXPECT_EQ(pad.m_List.GetCount(), 0);
  EXPECT_TRUE(StoredNotes().empty());
  EXPECT_FALSE(std::filesystem::exists(platform::WideToUtf8(noteFolder.GetString())));
  EXPECT_FALSE(pad.m_Buttons[4].IsWindowEnabled());
}

// A code from the server that reads as a path: deleting and clearing stay inside the diary folder.
TEST_F(DlgNotePadTest, ACodeWithDotsAndSlashesStaysInTheDiaryFolder)
{
  const std::filesystem::path outside = folder.Path() / "note" / "evil";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "x";
  const std::filesystem::path sibling = folder.Path() / "evil.nhd";
  std::ofstream(sibling) << "x";
  Activate(view, 0, L"../evil");
  CDlgNotePad& pad = Open(1);
  EXPECT_EQ(Caption(pad), CString(L"投资日记 [越界-../evil]"));
  AnswerEntry(L"标题", L"内容");
  pad.OnWrite();
  ASSERT_EQ(StoredNotes(L"../evil").size(), 1u);
  CString noteFolder;
  diary.GetNoteFolder(CMerchKey(0, L"../evil"), noteFolder);
  const std::string escaped = platform::WideToUtf8(noteFolder.GetString());
  EXPECT_EQ(escaped.rfind((folder.Path() / "note").string(), 0), 0u) << escaped;
  boxAnswer = IDYES;
  pad.m_List.SetCurSel(0);
  pad.OnDelete();
  EXPECT_TRUE(StoredNotes(L"../evil").empty());
  AnswerEntry(L"第二", L"内容");
  pad.OnWrite();
  pad.OnClear();
  EXPECT_TRUE(StoredNotes(L"../evil").empty());
  EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
  EXPECT_TRUE(std::filesystem::exists(sibling));
}

TEST_F(DlgNotePadTest, FollowsTheActiveViewOnTheIdleUpdate)
{
  Store(L"看多", CGmtTime(2010, 5, 6, 1, 30, 0));
  CDlgNotePad& pad = Open(1);
  const HWND window = pad.GetSafeHwnd();
  EXPECT_EQ(pad.m_List.GetCount(), 1);
  Activate(other, 0, L"600001");
  CWinApp app;
  platform::RunIdlePass();
  iotest::DrainPosted();
  EXPECT_EQ(pad.GetCode(), CString(L"600001"));
  EXPECT_EQ(Caption(pad), CString(L"投资日记 [邯郸钢铁-600001]"));
  EXPECT_EQ(pad.m_List.GetCount(), 0);
  // No active view: the window keeps its merchandise.
  frame.active = nullptr;
  platform::RunIdlePass();
  iotest::DrainPosted();
  EXPECT_EQ(pad.GetCode(), CString(L"600001"));
  // A second open re-targets the same window.
  Activate(view, 0, L"600000");
  Open(1);
  EXPECT_EQ(pad.GetSafeHwnd(), window);
  EXPECT_EQ(pad.m_List.GetCount(), 1);
}

TEST_F(DlgNotePadTest, OpeningAtAMarksTimeSelectsThatDaysFirstEntry)
{
  Store(L"一", CGmtTime(2010, 5, 5, 2, 0, 0));
  const T_UserNoteInfo wanted = Store(L"二", CGmtTime(2010, 5, 6, 1, 30, 0));  // 09:30 local
  Store(L"三", CGmtTime(2010, 5, 6, 7, 0, 0));
  Store(L"四", CGmtTime(2010, 5, 7, 2, 0, 0));
  const CGmtTime mark(2010, 5, 6, 7, 0, 0);
  CDlgNotePad& pad = Open(1, &mark);
  ASSERT_GE(pad.m_List.GetCurSel(), 0);
  EXPECT_EQ(pad.m_List.GetItemData(pad.m_List.GetCurSel()), wanted.m_uiId);
}

TEST_F(DlgNotePadTest, TheContextMenuMirrorsTheButtons)
{
  Store(L"看多", CGmtTime(2010, 5, 6, 1, 30, 0));
  CDlgNotePad& pad = Open(1);
  struct Shown
  {
    std::vector<UINT> ids;
    std::vector<UINT> states;
    CPoint at;
  };
  std::vector<Shown> shown;
  UINT choice = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int x, int y) -> UINT {
    Shown s;
    s.at = CPoint(x, y);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      s.ids.push_back(menu.GetMenuItemID(i));
      s.states.push_back(menu.GetMenuState(i, MF_BYPOSITION));
    }
    shown.push_back(s);
    return choice;
  });
  CRect list;
  pad.m_List.GetWindowRect(&list);
  // Outside the list (the button band): no menu.
  pad.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(list.CenterPoint().x, list.top - 5));
  EXPECT_TRUE(shown.empty());
  // Inside: one item per button, a separator after the first, disabled buttons greyed.
  pad.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(list.CenterPoint().x, list.top + 5));
  ASSERT_EQ(shown.size(), 1u);
  const std::vector<UINT> ids = {1129u, 0u, 1130u, 1135u, 1029u, 1030u};
  EXPECT_EQ(shown[0].ids, ids);
  for (size_t i = 0; i < shown[0].states.size(); ++i)
    if (shown[0].ids[i] != 0)
    {
      EXPECT_EQ(shown[0].states[i] & MF_GRAYED, 0u) << i;
    }
  // From the keyboard: at the list's top-left; the chosen command runs the button's handler.
  choice = 1129;
  pad.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].at, list.TopLeft());
  EXPECT_TRUE(pad.IsTextShown());
  // Any point with a negative x is the keyboard's.
  choice = 0;
  pad.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-20, list.top + 5));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].at, list.TopLeft());
  // The mine list greys everything but the switch.
  Open(0);
  choice = 0;
  pad.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  ASSERT_EQ(shown.size(), 4u);
  for (size_t i = 2; i < shown[3].states.size(); ++i) EXPECT_NE(shown[3].states[i] & MF_GRAYED, 0u) << i;
}

TEST_F(DlgNotePadTest, MineLineTexts)
{
  struct Case
  {
    const wchar_t* update;
    int length;
    const wchar_t* dated;
    const wchar_t* realtime;
  };
  const Case cases[] = {
      {L"2010-11-05 15:29:23", 1234, L"2010-11-05  公告 (1234B)", L"15:29:23  公告 (1234B)"},
      {L"09:30:00 早盘", 8, L"09:30:00  公告 (8B)", L"早盘  公告 (8B)"},
      {L"无空格", 0, L"无空格  公告 (0B)", L"无空格  公告 (0B)"},
      {L"午间 ", 1, L"午间  公告 (1B)", L"午间   公告 (1B)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.update));
    const T_LandMineTitle title = MineTitle(c.update, L"公告", 1, c.length);
    EXPECT_EQ(CDlgNotePad::MineLineText(title, true), CString(c.dated));
    EXPECT_EQ(CDlgNotePad::MineLineText(title, false), CString(c.realtime));
  }
}

TEST_F(DlgNotePadTest, DatedMineListRequestsAndUpdatesInPlace)
{
  CMerch* merch = Merch(0, L"600000");
  CViewData::CLandMineMap mines;
  for (const T_LandMineTitle& m : {MineTitle(L"2010-11-04 10:00:00", L"旧闻", 3, 20),
                                   MineTitle(L"2010-11-05 15:29:23", L"业绩预告", 7, 1234)})
    mines.emplace(m.m_StrUpdateTime, m);
  hub.SetLandMinesForTest(merch, mines);
  CDlgNotePad& pad = Open(0);
  EXPECT_TRUE(pad.IsDated());
  EXPECT_EQ(Caption(pad), CString(L"信息地雷 [浦发银行-600000]"));
  EXPECT_EQ(ListLines(pad), (std::vector<CString>{L"2010-11-04  旧闻 (20B)", L"2010-11-05  业绩预告 (1234B)"}));
  ASSERT_EQ(news.requests.size(), 1u);
  const CMmiNewsReqLandMine& titles = news.requests[0];
  EXPECT_EQ(titles.m_iMarketId, 0);
  EXPECT_EQ(titles.m_StrCode, CString(L"600000"));
  EXPECT_EQ(titles.m_iInfoIndex, 5);
  EXPECT_EQ(titles.m_iCount, 200);
  EXPECT_EQ(titles.m_iTimeType, 2);
  EXPECT_TRUE(titles.m_StrTime0.IsEmpty());
  EXPECT_EQ(titles.m_StrTime1, CString(L"2010-11-06 00:00:00"));
  EXPECT_EQ(news.commIds[0], -1);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(pad.m_Buttons[i].IsWindowEnabled()) << i;
  EXPECT_TRUE(pad.m_Buttons[0].IsWindowEnabled());

  // Showing an item without its text asks for it; the pane stays empty until it comes.
  pad.m_List.SetCurSel(1);
  pad.OnSwitch();
  ASSERT_TRUE(pad.IsTextShown());
  ASSERT_EQ(news.requests.size(), 2u);
  EXPECT_EQ(news.requests[1].m_iInfoIndex, 7);
  EXPECT_EQ(news.requests[1].m_iCount, 10000);
  EXPECT_EQ(news.requests[1].m_iTimeType, 0);
  EXPECT_TRUE(news.requests[1].m_StrTime1.IsEmpty());
  CString text;
  pad.m_Text.GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());

  // The text arrives (same titles): the shown item's text fills in, the lines stay.
  auto& held = mines.find(L"2010-11-05 15:29:23")->second;
  held.m_Content.m_iInfoIndex = 7;
  held.m_Content.m_iConLen = 12;
  held.m_Content.m_StrContent = L"公司预计全年盈利";
  hub.SetLandMinesForTest(merch, mines);
  const CMmiNewsRespLandMine answer;
  pad.OnLandMineAnswer(0, &answer, Merch(0, L"600001"));  // another merchandise: nothing
  iotest::DrainPosted();
  pad.m_Text.GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
  pad.OnLandMineAnswer(0, &answer, merch);
  iotest::DrainPosted();
  pad.m_Text.GetWindowText(text);
  EXPECT_EQ(text, CString(L"公司预计全年盈利"));
  EXPECT_EQ(pad.m_List.GetCurSel(), 1);
  EXPECT_EQ(pad.m_List.GetCount(), 2);

  // An added title rebuilds the list; the selection follows its line text.
  pad.OnSwitch();
  mines.emplace(L"2010-11-03 09:00:00", MineTitle(L"2010-11-03 09:00:00", L"更早", 1, 5));
  hub.SetLandMinesForTest(merch, mines);
  pad.OnLandMineAnswer(0, &answer, merch);
  iotest::DrainPosted();
  ASSERT_EQ(pad.m_List.GetCount(), 3);
  EXPECT_EQ(pad.m_List.GetCurSel(), 2);
  EXPECT_EQ(ListLines(pad)[2], CString(L"2010-11-05  业绩预告 (1234B)"));

  // In the diary mode answers are ignored.
  Open(1);
  mines.emplace(L"2010-11-05 16:00:00", MineTitle(L"2010-11-05 16:00:00", L"晚间", 9, 5));
  hub.SetLandMinesForTest(merch, mines);
  pad.OnLandMineAnswer(0, &answer, merch);
  iotest::DrainPosted();
  EXPECT_EQ(pad.GetMode(), 1);
  EXPECT_EQ(pad.GetMineTitles().GetSize(), 3);
}

}  // namespace
