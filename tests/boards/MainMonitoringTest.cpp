// The main-force host with its monitor dialog: menu 565 without its three items, the colours given once,
// which plug-in answers reach the dialog, settings read before the dialog exists, and the element round trip.

#include "ioview/boards/IoViewMainMonitoring.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "ioview/IoViewManager.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "tests/boards/BoardsTestSupport.h"
#include "ui/alarms/DlgMainMontiorInfo.h"

namespace {

using boardstest::CBoardsHub;

// Binds a heap-held page to the recording hub before any window exists, so a test can load
// settings with FromXml first and call Create afterwards, or do it the other way round. The base
// class holds the hub and is destroyed after this struct's own members, so the page never outlives
// its data source.
struct CHostFixture : CBoardsHub
{
  CHostFixture()
  {
    view = std::make_unique<CIoViewMainMonitoring>();
    view->SetViewData(&hub);
  }
  // The hook goes first because a test's lambda captures locals declared after the fixture, and
  // those are already gone when this runs. The page and its window go before the host window that
  // contains them.
  ~CHostFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create()
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, CRect(0, 0, 500, 300)));
    iotest::DrainPosted();
  }
  // Null when the page has no dialog or one of another class; the tests dereference the result
  // unchecked, so Create must come first.
  CDlgMainMontiorInfo* Dialog() { return dynamic_cast<CDlgMainMontiorInfo*>(view->GetDialog()); }

  boardstest::CMenuFrame frame;
  CFaceScheme face;
  CWnd host;
  std::unique_ptr<CIoViewMainMonitoring> view;
};

TEST(MainMonitoring, MenuColoursAndWhatReachesTheDialog)
{
  CHostFixture f;
  f.Create();
  // An ASSERT, since every later step goes through the Dialog() pointer.
  ASSERT_TRUE(f.view->IsDialogUp());
  CRect rc;
  f.Dialog()->GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 500);  // the dialog fills the view

  f.frame.wnd = &f.host;
  std::vector<UINT> ids;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < const_cast<CMenu&>(menu).GetMenuItemCount(); ++i) ids.push_back(const_cast<CMenu&>(menu).GetMenuItemID(i));
    return 0;
  });
  MSG msg{};
  // The click is aimed at the dialog's grid but handed to the page, which has to recognise a
  // window nested inside its dialog.
  msg.hwnd = f.Dialog()->GetGrid().GetSafeHwnd();
  msg.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(f.view->PreTranslateMessage(&msg));
  // -1 is what a submenu entry gives as its ID and 0 is a separator. Ten entries remain.
  EXPECT_EQ(ids, (std::vector<UINT>{(UINT)-1, 34013, 0, 46969, 46988, 0, 34005, 0, 32780, 46962}));

  // Answers of sub-type 1009 and pushes of 1027 reach the monitoring dialog; 1008 and other types do not.
  CMerch* stock = f.Merch(1, L"600001");
  f.Dialog()->SetPlate(1, 1, L"A");
  f.Dialog()->StartStopMonitor();
  ASSERT_TRUE(f.Dialog()->IsMonitoring());
  // Builds an answer holding one trade of 600001. Price and volume stay fixed; the distinct times
  // show afterwards which answers were stored.
  auto answer = [&](int subType, int time, BYTE buy) {
    CMmiRespMainMonitor r;
    r.m_ePlugInType = subType;
    T_MainMonitorMerch m;
    m.m_iMarketId = 1;
    m.m_StrCode = L"600001";
    m.m_aItems.push_back({time, 10.5f, 5000, buy});
    r.m_aMonitorData.push_back(m);
    return r;
  };
  {
    const CMmiRespMainMonitor r = answer(EPTRespMainMonitor, 1000, 1);
    f.view->OnVDataPluginPushUpdate(&r);
  }
  {
    const CMmiRespMainMonitor r = answer(EPTPushMainMonitor, 2000, 0);
    f.view->OnVDataPluginPushUpdate(&r);
  }
  {
    const CMmiRespMainMonitor r = answer(EPTReqMainMonitor, 3000, 1);
    f.view->OnVDataPluginPushUpdate(&r);
  }
  CMmiRespBlockOverView other;
  f.view->OnVDataPluginPushUpdate(&other);
  // Times 1000 and 2000 were kept; 3000, sent under the request's own sub-type, was dropped, as
  // was the block overview.
  ASSERT_EQ(f.Dialog()->GetStore().size(), 2u);
  EXPECT_EQ(f.Dialog()->GetStore().rbegin()->Trade.m_iTime, 2000);
  EXPECT_EQ(f.Dialog()->GetStore().rbegin()->pMerch, stock);
  EXPECT_EQ(f.Dialog()->GetGrid().GetItemText(1, 6), CString(L"B"));
  EXPECT_EQ(f.Dialog()->GetGrid().GetItemText(2, 6), CString(L"A"));

  // A request: one main-force request for the market's 60 merchandise.
  f.manager.requests.clear();
  // The record was cleared just before, so the count covers this call alone and not what starting
  // the monitor sent.
  f.view->RequestViewData();
  EXPECT_EQ(f.SentPlugIns(EPTReqMainMonitor), 1);
  EXPECT_EQ(f.Dialog()->GetMonitored().GetSize(), 60);
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(KMainMonitoringViewCmd)->m_pIoViewClass, RUNTIME_CLASS(CIoViewMainMonitoring));
}

TEST(MainMonitoring, SettingsReadBeforeTheDialogReachItAndComeBackEscaped)
{
  CHostFixture f;
  TiXmlDocument doc;
  // The parser turns the entities into a plain ampersand and quotes, so the name checked below is
  // the decoded one.
  doc.Parse("<IoView IoViewType=\"IoViewMainMonitoring\" MerchCode=\"\" MakretId=\"-1\" MM_MarketId=\"2002\" "
            "MM_MarketName=\"港股&amp;&quot;主板&quot;\" RangeIndex=\"2\" ValueIndex=\"1\" CondictIndex=\"1\" "
            "MMValue=\"1.250\" Sound=\"1\" Tipwind=\"0\" MMLeft=\"1\"></IoView>",
            nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
  f.Create();
  CDlgMainMontiorInfo* d = f.Dialog();
  EXPECT_EQ(d->GetPlateId(), 2002);
  EXPECT_EQ(d->GetPlateName(), CString(L"港股&\"主板\""));
  EXPECT_EQ(d->GetPlateKind(), 1);
  EXPECT_TRUE(d->IsMonitoring()) << "a page that saved a plate starts monitoring";
  EXPECT_EQ(d->GetMonitored().GetSize(), 60);

  const CString xml = f.view->ToXml();
  // The name must be escaped again on writing, or its first quote would end the attribute.
  EXPECT_NE(xml.Find(L"MM_MarketName=\"港股&amp;&quot;主板&quot;\" RangeIndex"), -1);
  EXPECT_NE(xml.Find(L"MMValue=\"1.250\" "), -1);
  CHostFixture g;
  g.Create();
  TiXmlDocument back;
  back.Parse(platform::WideToUtf8(xml.Str()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  // Here the dialog is already up when the settings arrive, the reverse of the order used for the
  // first host.
  ASSERT_TRUE(g.view->FromXml(back.RootElement()));
  EXPECT_EQ(g.Dialog()->GetPlateName(), d->GetPlateName());
  EXPECT_EQ(g.Dialog()->GetRangeIndex(), 2);
  EXPECT_EQ(g.Dialog()->GetCondIndex(), 1);
  // 1.25 is exact in binary, so the float survives the three-decimal text and can be compared for
  // equality.
  EXPECT_EQ(g.Dialog()->GetValue(), 1.25f);
  // Another view type's element is refused.
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewAHReport\"></IoView>");
  EXPECT_FALSE(g.view->FromXml(other.RootElement()));
  // The default element parses.
  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(g.view->GetDefaultXML().Str()).c_str());
  // A root element shows only that the text parsed; its attributes are not checked.
  EXPECT_NE(def.RootElement(), nullptr);
}

}  // namespace
