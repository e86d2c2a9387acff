// The K-line view and the stored axis parameters: what a merchandise has stored is drawn, and a change made
// through the axis menu is written and comes back in a new view.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "features/userdata/KLineBParam.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempFolder.h"
#include "tests/kline/KLineTestSupport.h"
#include "ui/DlgSetValue.h"

namespace {

using klinetest::CKLineFixture;

std::string KStoreReadAll(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The blank between the newest bar and the main region's right edge, in pixels: the right-hand gap lies there
// as the region's right margin, its bars counted 8 pixels wide.
int BlankPixelsRightOfTheNewest(CKLineFixture& f)
{
  f.Picture();
  CChartRegion* main = f.view.GetMainRegion();
  const CArray<CAxisNode, CAxisNode&>& nodes = main->GetXAxisNodes();
  if (nodes.IsEmpty()) return -1;
  return main->GetRect().right - nodes[nodes.GetSize() - 1].m_iEndPixel;
}

}  // namespace

TEST(KLineAxisParamStore, AStoredRightSpaceIsDrawnAndAnAxisChangeSurvivesANewView)
{
  CTempFolder folder("qlnx_kline_params");
  const std::filesystem::path file = folder / "UseKLineConfig.xml";
  const CString path(platform::Utf8ToWide(file.string()));
  {
    // 600000 of market 1 keeps 20 bars of space on the right.
    CKLineBParamMgr writer;
    writer.SetFile(path);
    CKLineBParam p;
    p.m_iMarketId = 1;
    p.m_StrMerchCode = L"600000";
    p.m_bUseRightSpace = 1;
    p.m_fUseDefXRightSpace = 20.0f;
    writer.Set(p);
    ASSERT_EQ(writer.Save(), 1);
  }

  {
    CKLineBParamMgr::Instance()->Reset();
    CKLineBParamMgr::Instance()->SetFile(path);
    CKLineFixture f(300, 500, 500);
    EXPECT_TRUE(CKLineBParamMgr::Instance()->IsLoaded());  // the view's window loaded the file
    f.Show(f.stock);
    EXPECT_EQ(f.view.GetKLineBParam().m_bUseRightSpace, 1);
    EXPECT_FLOAT_EQ(f.view.GetKLineBParam().m_fUseDefXRightSpace, 20.0f);
    // 20 bars of 8 pixels beside the plot; the bars fill the plot (narrower than 3 pixels, not cut to whole
    // pixels) but for its inner margins of a pixel or two. The default 5 gives about 40.
    const int blank = BlankPixelsRightOfTheNewest(f);
    EXPECT_EQ(f.view.GetMainRegion()->GetRightMargin(), 160);
    EXPECT_GE(blank, 160);
    EXPECT_LE(blank, 164);

    // The axis step through the menu's value dialog: stored for the merchandise at once.
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      auto& v = dynamic_cast<CDlgSetValue&>(d);
      v.m_Check.SetCheck(BST_CHECKED);
      v.m_Edit.SetWindowText(L"0.25");
      v.OnOK();
      return IDOK;
    });
    f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisStep, 0);
    CDialog::SetModalTestHook(nullptr);
    CKLineBParam stored;
    ASSERT_EQ(CKLineBParamMgr::Instance()->Get(1, L"600000", stored), 1);
    EXPECT_EQ(stored.m_bUseYClip, 1);
    EXPECT_FLOAT_EQ(stored.m_fUseDefYClip, 0.25f);
    EXPECT_FLOAT_EQ(stored.m_fUseDefXRightSpace, 20.0f);
    // The fixture keeps the manager's file until the view is destroyed: the destruction saves.
    f.view.DestroyWindow();
  }
  EXPECT_NE(KStoreReadAll(file).find("UseDefYClip=\"0.250\" UseMaxTop=\"0\" UseMinLow=\"0\" UseRightSpace=\"1\" "
                                     "UseYClip=\"1\""),
            std::string::npos);

  // A new run: the manager starts empty and the new view reads the file again.
  CKLineBParamMgr::Instance()->Reset();
  CKLineBParamMgr::Instance()->SetFile(path);
  CKLineFixture f(300, 500, 500);
  f.Show(f.stock);
  EXPECT_EQ(f.view.GetKLineBParam().m_bUseYClip, 1);
  EXPECT_FLOAT_EQ(f.view.GetKLineBParam().m_fUseDefYClip, 0.25f);
  EXPECT_EQ(f.view.GetKLineBParam().m_iMarketId, 1);
  // A merchandise without stored parameters starts from the defaults, with its own market and code.
  f.Show(f.future);
  EXPECT_EQ(f.view.GetKLineBParam().m_bUseYClip, 0);
  EXPECT_EQ(f.view.GetKLineBParam().m_bUseRightSpace, 0);
  EXPECT_EQ(f.view.GetKLineBParam().m_iMarketId, 5);
  EXPECT_EQ(f.view.GetKLineBParam().m_StrMerchCode, CString(L"HSIZ6"));
  EXPECT_FLOAT_EQ(f.view.GetKLineBParam().GetRightSpace(), 5.0f);
}
