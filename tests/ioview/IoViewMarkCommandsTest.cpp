// The mark commands of a view against the process's mark store on a file of the run: 46014..46019 set ① to
// ⑥ on the view's merchandise, 46012 removes the mark, 46013 opens the text dialog and 46020 the manager; the
// update rule enables 46013..46019 with a merchandise and checks the one of its mark. A drawn name carries
// its mark after it in the mark's colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "features/userdata/MerchMarkManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/DC.h"
#include "platform/gui/Dialog.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgMarkManager.h"
#include "ui/DlgMarkText.h"

namespace {

class IoViewMarkCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    face.Init(nullptr);
    marks = CMerchMarkManager::Instance();
    marks->SetMerchModel(&hub.hub.m_MerchManager);
    marks->LoadFile(CString(platform::Utf8ToWide((folder / "marks.xml").string())));
    view.SetViewData(&hub.hub);
    ASSERT_TRUE(iotest::CreateIn(host, view));
    view.SetIoViewManager(&container);
    container.AddIoView(&view);
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    container.DetachIoView(&view);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    marks->SetMerchModel(nullptr);
    marks->LoadFile(CString());
  }
  int MarkType(CMerch* merch)
  {
    T_MarkData mark;
    return marks->GetMark(merch, mark) ? mark.m_iMarkType : T_MarkData::kNone;
  }

  iotest::CFakeFrame frame;
  iotest::CTestHub hub;
  CFaceScheme face;
  CTempFolder folder{"qlnx_viewmarks"};
  CMerchMarkManager* marks = nullptr;
  CWnd host;
  CIoViewManager container;
  CIoViewStandIn view{0};
};

TEST_F(IoViewMarkCommandsTest, CommandsSetAndRemoveTheMarkAndTheUpdateRuleChecksIt)
{
  CMerch* merch = hub.Merch(0, L"600000");
  // Without a merchandise nothing is marked and the entries are disabled.
  view.SendMessage(WM_COMMAND, 46016, 0);
  EXPECT_EQ(marks->GetKeyMarkMap().size(), 0u);
  CCmdUI none(46016, TRUE, FALSE, CString());
  view.OnUpdateMerchCmdUI(&none);
  EXPECT_FALSE(none.m_bEnabled);
  // 标记管理 stays enabled and opens the manager all the same.
  int managers = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    managers += dynamic_cast<CDlgMarkManager*>(&dialog) != nullptr;
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  CCmdUI manager(46020, TRUE, FALSE, CString());
  view.OnUpdateMerchCmdUI(&manager);
  EXPECT_TRUE(manager.m_bEnabled);
  view.SendMessage(WM_COMMAND, 46020, 0);
  EXPECT_EQ(managers, 1);
  CDialog::SetModalTestHook(nullptr);

  view.OnVDataMerchChanged(0, L"600000", merch);
  for (int type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    view.SendMessage(WM_COMMAND, 46013 + type, 0);
    EXPECT_EQ(MarkType(merch), type);
    for (UINT id = 46013; id <= 46019; ++id) {
      CCmdUI ui(id, FALSE, FALSE, CString());
      view.OnUpdateMerchCmdUI(&ui);
      EXPECT_TRUE(ui.m_bEnabled) << id;
      EXPECT_EQ(ui.m_nCheck, id == 46013u + type ? 1 : 0) << id;
    }
  }
  view.SendMessage(WM_COMMAND, 46012, 0);
  EXPECT_EQ(MarkType(merch), T_MarkData::kNone);

  // The text dialog: its text becomes the mark, which then checks 46013.
  int dialogs = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    ++dialogs;
    auto* text = dynamic_cast<CDlgMarkText*>(&dialog);
    if (!text) {
      EXPECT_NE(dynamic_cast<CDlgMarkManager*>(&dialog), nullptr);
      dialog.EndDialog(IDCANCEL);
      return IDCANCEL;
    }
    EXPECT_EQ(text->GetMerch(), merch);
    text->GetEdit().SetWindowText(L"回调买入");
    text->OnOK();
    return IDOK;
  });
  view.SendMessage(WM_COMMAND, 46013, 0);
  EXPECT_EQ(dialogs, 1);
  T_MarkData mark;
  ASSERT_EQ(marks->GetMark(merch, mark), 1);
  EXPECT_EQ(mark, T_MarkData(0, L"回调买入"));
  CCmdUI text(46013, FALSE, FALSE, CString());
  view.OnUpdateMerchCmdUI(&text);
  EXPECT_EQ(text.m_nCheck, 1);
  view.SendMessage(WM_COMMAND, 46020, 0);
  EXPECT_EQ(dialogs, 2);
}

TEST_F(IoViewMarkCommandsTest, CtrlQOpensTheTextDialogBeforeTheNextKeyIsHandled)
{
  CMerch* merch = hub.Merch(0, L"600000");
  view.OnVDataMerchChanged(0, L"600000", merch);
  int dialogs = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    ++dialogs;
    EXPECT_NE(dynamic_cast<CDlgMarkText*>(&dialog), nullptr);
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  // The dialog is up by the time the key press returns: nothing waits in the queue for input to overtake.
  QTest::keyPress(view.GetWidget(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(dialogs, 1);
  QTest::keyRelease(view.GetWidget(), Qt::Key_Q, Qt::ControlModifier);
  iotest::DrainPosted();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(MarkType(merch), T_MarkData::kNone);
}

TEST_F(IoViewMarkCommandsTest, ADrawnNameCarriesItsMarkInTheMarksColour)
{
  CMerch* merch = hub.Merch(0, L"600000");
  merch->m_StrName = L"浦发";
  // Drawn on a black page: the name takes the dark palettes' pale yellow volume colour, which the mark's red
  // is told from by hue.
  view.SetIoViewColor(ESCVolume, RGB(0xF0, 0xF8, 0x88));
  const COLORREF markColour = view.GetIoViewColor(ESCGuideLine16 - 3);
  ASSERT_NE(markColour, view.GetIoViewColor(ESCVolume));
  auto draw = [&](const char* png, CRect& markRect) {
    QImage picture(140, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    CDC dc;
    EXPECT_TRUE(dc.AttachImage(&picture));
    view.DrawMerchNameWithMark(&dc, merch, CRect(0, 0, 140, 30), TRUE, &markRect);
    dc.DeleteDC();
    picture.save(QString::fromStdString(iotest::PngPath(png)));
    return picture;
  };
  // Pixels of the colour's hue (the small glyph is thin, so mostly blended with the black ground): lit,
  // and dark in every channel the colour lacks.
  auto count = [](const QImage& image, const CRect& rc, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        const int want[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        const int got[3] = {c.red(), c.green(), c.blue()};
        bool match = rc.PtInRect(CPoint(x, y)) && got[0] + got[1] + got[2] > 60;
        for (int i = 0; i < 3 && match; ++i)
          if ((want[i] < 40 && got[i] > 40) || (want[i] > 200 && got[i] < 40)) match = false;
        if (match) ++n;
      }
    return n;
  };
  CRect markRect;
  draw("view_name_without_mark.png", markRect);
  EXPECT_TRUE(markRect.IsRectEmpty());
  ASSERT_EQ(marks->SetMark(merch, 3), 1);
  const QImage marked = draw("view_name_mark_3.png", markRect);
  ASSERT_FALSE(markRect.IsRectEmpty());
  EXPECT_GT(count(marked, markRect, markColour), 4);
  EXPECT_EQ(count(marked, CRect(0, 0, markRect.left, 30), markColour), 0);
}

}  // namespace
