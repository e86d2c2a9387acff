// The profit and loss calculator's trade record dialog (新增交易记录) with the main frame's own keyboard wizard:
// a code typed into its 商品 edit opens the wizard just above the edit, as tall as its matches and at least the
// wizard's standard width, hidden while nothing matches, and Enter names the chosen merchandise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "features/profitloss/DlgProfitLossAdd.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// The frame over a hub of three Shanghai stocks with their names and hot keys.
class ProfitLossEntryWizardTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    hubtest::BuildModel(hub->m_MerchManager, {{1, {L"600000", L"600036", L"603188"}}});
    for (const auto& [code, name] : {std::pair{L"600000", L"浦发银行"}, std::pair{L"600036", L"招商银行"},
                                     std::pair{L"603188", L"永盛水务"}})
    {
      CMerch* merch = nullptr;
      ASSERT_TRUE(hub->m_MerchManager.FindMerch(code, 1, merch));
      merch->m_StrName = name;
    }
    hub->m_HotKeyList.BuildMerchHotKeys(hub->m_MerchManager);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    frametest::StopFrame(frame);
  }
};

TEST_F(ProfitLossEntryWizardTest, TheWizardSitsOnTheEditAsTallAsItsMatches)
{
  bool ran = false;
  // The user at the dialog (ASSERT needs a function without a result).
  const auto type = [&](CDlgProfitLossAdd* entry) {
    ran = true;
    entry->ShowWindow(SW_SHOW);
    CEdit& edit = entry->GetMerchEdit();
    edit.SetFocus();
    QWidget* typing = edit.GetWidget();
    CRect box;
    edit.GetWindowRect(&box);

    // The wizard's window as it stands, with its list's line count.
    const auto shown = [&](CRect& rc, int& lines) {
      CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
      if (!wizard || !wizard->IsWindowVisible()) return false;
      wizard->GetWindowRect(&rc);
      lines = wizard->GetList().GetCount();
      return true;
    };
    CRect rc;
    int lines = 0;

    // "6": every stock, more than the wizard's height holds: it fills its place above the edit.
    QTest::keyClick(typing, Qt::Key_6);
    ASSERT_TRUE(shown(rc, lines));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(rc.bottom, box.top) << "on the edit";
    EXPECT_EQ(rc.left, box.left);
    EXPECT_GE(rc.Width(), KEYBOARD_WIZARD_MIN_WIDTH) << "the standard width, wider than the edit";
    const int lineHeight = frame->GetKeyBoardDlg()->GetList().GetItemHeight(0);
    EXPECT_EQ(rc.Height(), 3 * lineHeight) << "as tall as its lines, no empty grey below them";

    // The whole code: one line, right on the edit.
    for (Qt::Key key : {Qt::Key_0, Qt::Key_3, Qt::Key_1, Qt::Key_8, Qt::Key_8}) QTest::keyClick(typing, key);
    ASSERT_TRUE(shown(rc, lines));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(rc.Height(), lineHeight);
    EXPECT_EQ(rc.bottom, box.top);
    QImage picture(rc.Width(), rc.Height() + box.Height() + 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
      QPainter painter(&picture);
      painter.drawPixmap(0, 0, frame->GetKeyBoardDlg()->GetWidget()->grab());
      painter.drawPixmap(0, rc.Height() + 2, typing->grab());
    }
    picture.save(TestImagePath("ProfitLossEntryWizard.png"));

    // A code nothing matches: no box at all; taking the digit back brings the line back.
    QTest::keyClick(typing, Qt::Key_9);
    ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_FALSE(shown(rc, lines)) << "no empty box over the fields above the edit";
    QTest::keyClick(typing, Qt::Key_Backspace);
    ASSERT_TRUE(shown(rc, lines));
    EXPECT_EQ(lines, 1);

    // Enter takes the line: the edit names the merchandise.
    QTest::keyClick(typing, Qt::Key_Return);
    iotest::DrainPosted();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"603188(永盛水务)"));
  };
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    if (auto* entry = dynamic_cast<CDlgProfitLossAdd*>(&dialog)) type(entry);
    return IDCANCEL;
  });
  CDlgProfitLossAdd dialog;
  dialog.SetViewData(hub.get());
  dialog.DoModal();
  EXPECT_TRUE(ran);
}

}  // namespace
