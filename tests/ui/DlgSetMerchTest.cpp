// The column dialog works on a copy of the shown schemes: OK hands the copy back and keeps the hidden
// schemes, Enter never closes it, and a new scheme cannot take a name that is taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "ui/DlgSetMerch.h"

namespace {

T_HeadInfoGroup MakeScheme(const wchar_t* name, int system, int show, std::initializer_list<int> ids)
{
  T_HeadInfoGroup scheme;
  scheme.m_StrName = name;
  scheme.m_iSystem = system;
  scheme.m_iShow = show;
  scheme.m_iType = system ? 1 : 14;
  scheme.m_iFixCol = 2;
  for (int id : ids) {
    T_HeadInfo column;
    column.InitFromHeader(id);
    scheme.m_aHeadInfos.Add(column);
  }
  return scheme;
}

class DlgSetMerchTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return answer;
    });
    T_ReportSchemeMap schemes;
    for (const T_HeadInfoGroup& s : {MakeScheme(L"ChinaStock", 1, 1, {0, 1, 2}), MakeScheme(L"隐藏栏目", 0, 0, {0, 5}),
                                     MakeScheme(L"我的栏目", 0, 1, {0, 1, 3, 4})})
      schemes[s.m_StrName] = s;
    scheme.SetSchemes(schemes);
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  std::vector<CString> Texts(CListBox& list)
  {
    std::vector<CString> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      texts.push_back(text);
    }
    return texts;
  }
  void SelectOnly(CListBox& list, std::initializer_list<int> indexes)
  {
    for (int i = 0; i < list.GetCount(); ++i) list.SetSel(i, FALSE);
    for (int i : indexes) list.SetSel(i, TRUE);
  }

  TempWorkDir workDir;  // SetSchemes writes the user's grid_head.xml under the working folder
  CReportScheme scheme;
  std::vector<CString> boxes;
  int answer = IDOK;
};

TEST_F(DlgSetMerchTest, OkReplacesTheShownSchemesAndKeepsTheHiddenOnes)
{
  CDlgSetMerch dialog(nullptr, &scheme);
  dialog.m_StrCurrentName = L"我的栏目";
  ASSERT_TRUE(dialog.Create(CDlgSetMerch::IDD, nullptr));
  // Only shown schemes are offered; the given one comes first.
  EXPECT_EQ(dialog.GetWorkingSchemes().size(), 2u);
  EXPECT_EQ(dialog.GetSchemeCombo().GetCount(), 2);
  CString first;
  dialog.GetSchemeCombo().GetLBText(0, first);
  EXPECT_EQ(first, CString(L"我的栏目"));
  const std::vector<CString> shown = Texts(dialog.GetSelectedList());
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(dialog.GetAvailableList().GetCount(), 125 - 4);

  // Add two available columns (in list order, default widths), move the last one up, remove the first.
  CString pickA, pickB;
  dialog.GetAvailableList().GetText(0, pickA);
  dialog.GetAvailableList().GetText(3, pickB);
  SelectOnly(dialog.GetAvailableList(), {3, 0});
  dialog.OnAdd();
  std::vector<CString> now = Texts(dialog.GetSelectedList());
  ASSERT_EQ(now.size(), 6u);
  EXPECT_EQ(now[4], pickA);
  EXPECT_EQ(now[5], pickB);
  EXPECT_EQ(dialog.GetAvailableList().GetCount(), 125 - 6);
  T_HeadInfoGroup* working = dialog.CurrentScheme();
  ASSERT_NE(working, nullptr);
  const int idB = working->m_aHeadInfos[5].m_eReportHeader;
  EXPECT_EQ(working->m_aHeadInfos[5].m_iHeadWidth, CReportScheme::GetDefaultColumnWidth(idB));

  SelectOnly(dialog.GetSelectedList(), {5});
  dialog.OnMove(true);
  EXPECT_EQ(Texts(dialog.GetSelectedList())[4], pickB);
  EXPECT_EQ(working->m_aHeadInfos[4].m_eReportHeader, idB);
  SelectOnly(dialog.GetSelectedList(), {0});
  dialog.OnMove(true);  // the first cannot go up
  SelectOnly(dialog.GetSelectedList(), {0, 1});
  dialog.OnMove(false);  // two selected: neither button acts
  EXPECT_EQ(Texts(dialog.GetSelectedList())[0], shown[0]);
  SelectOnly(dialog.GetSelectedList(), {0});
  dialog.OnRemove();
  EXPECT_EQ(working->m_aHeadInfos.GetSize(), 5);

  // Removing every column is refused.
  SelectOnly(dialog.GetSelectedList(), {0, 1, 2, 3, 4});
  dialog.OnRemove();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"不允许全部删除!"));
  EXPECT_EQ(working->m_aHeadInfos.GetSize(), 5);

  // Nothing reaches the scheme store before OK.
  T_HeadInfoGroup stored;
  scheme.GetScheme(L"我的栏目", stored);
  EXPECT_EQ(stored.m_aHeadInfos.GetSize(), 4);
  const T_HeadInfoGroup edited = *working;
  dialog.OnOK();
  scheme.GetScheme(L"我的栏目", stored);
  EXPECT_EQ(stored, edited);
  EXPECT_TRUE(scheme.HasScheme(L"隐藏栏目"));
  EXPECT_TRUE(scheme.HasScheme(L"ChinaStock"));
}

TEST_F(DlgSetMerchTest, EnterIsSwallowedAndDeletingAsksFirst)
{
  CDlgSetMerch dialog(nullptr, &scheme);
  dialog.m_StrCurrentName = L"我的栏目";
  ASSERT_TRUE(dialog.Create(CDlgSetMerch::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  MSG enter{};
  enter.hwnd = dialog.GetSelectedList().m_hWnd;
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_TRUE(dialog.PreTranslateMessage(&enter));
  // A real Enter in the list, through the application's key pipeline.
  QWidget* list = dialog.GetSelectedList().GetWidget();
  ASSERT_NE(list, nullptr);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(dialog.IsWindowVisible());
  const QImage image = platform::FrameWidget(&dialog)->grab().toImage();
  EXPECT_FALSE(image.isNull());
  image.save(TestImagePath("DlgSetMerch.png"));
  T_HeadInfoGroup stored;
  scheme.GetScheme(L"我的栏目", stored);
  EXPECT_EQ(stored.m_aHeadInfos.GetSize(), 4);

  // Deleting asks; Cancel keeps the scheme, OK drops it from the copy and the default comes first again.
  answer = IDCANCEL;
  dialog.OnDeleteScheme();
  EXPECT_EQ(dialog.GetWorkingSchemes().count(L"我的栏目"), 1u);
  answer = IDOK;
  dialog.OnDeleteScheme();
  EXPECT_EQ(dialog.GetWorkingSchemes().count(L"我的栏目"), 0u);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], CString(L"确认删除"));
  // A system scheme cannot be deleted.
  ASSERT_NE(dialog.CurrentScheme(), nullptr);
  EXPECT_EQ(dialog.CurrentScheme()->m_iSystem, 1);
  dialog.OnDeleteScheme();
  EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
