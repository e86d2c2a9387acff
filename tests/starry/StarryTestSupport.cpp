/*
 * Builds the world the scatter chart's tests run in and drives the chart through it. The fixture's
 * constructor fills the hub with merchandise, gives the markets their sessions and loads the block
 * configuration and the user blocks against that model; Create then makes the chart's window. From
 * there a test sets the server time, writes prices or finance figures into the model, fires timers
 * by hand and reads back the requests the manager recorded. The block stores are singletons and
 * the view data is a static setting, so the destructor has to undo what the constructor installed.
 */
#include "tests/starry/StarryTestSupport.h"

#include <fstream>

#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/TestHooks.h"
#include "tests/chartview/ChartViewTestSupport.h"

namespace starrytest {

namespace {

// The literals are UTF-8 while the configuration's XML header declares gb2312, so the text goes
// through UTF-16 to GBK.
std::string Gbk(const std::string& utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8.c_str())); }

// Midnight GMT, which is 08:00 in Shanghai; LocalTime counts from here.
const CGmtTime kStarryTestDay(2026, 3, 2, 0, 0, 0);

// Sessions in minutes of the GMT day, as the market records hold them: 09:30-11:30 and 13:00-15:00 in Shanghai,
// 09:30-12:00 and 13:00-16:00 in Hong Kong.
void SetSessions(CMarket& market, bool hongKong)
{
  market.m_iTimeInit = 0;
  market.m_aOpenCloseTimes.RemoveAll();
  // Minute 90 is 01:30 GMT, so 09:30 local with the eight hours added; 210 is 11:30 and 240 is
  // 12:00.
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{90, hongKong ? 240 : 210});
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{300, hongKong ? 480 : 420});
  market.m_aRecentTradingDays.RemoveAll();
  // Oldest first: three days before the Monday is the Friday, the trading day before it.
  market.m_aRecentTradingDays.Add(CGmtTime(kStarryTestDay.GetTime() - 3 * 86400));
  market.m_aRecentTradingDays.Add(kStarryTestDay);
}

}  // namespace

// Returns null when the page has no chart. The container is written for each manager met until the
// chart turns up, so the last one met stays, and the caller's value is left alone when none is
// met.
CIoViewStarry* FindChart(CWnd* page, CIoViewManager** container)
{
  CIoViewStarry* chart = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (auto* c = dynamic_cast<CIoViewStarry*>(wnd)) chart = c;
    if (auto* m = dynamic_cast<CIoViewManager*>(wnd); m && container) *container = m;
    // False once the chart is found, which ends the walk before a later manager could replace the
    // container.
    return chart == nullptr;
  });
  return chart;
}

std::vector<std::string> ShanghaiMembers(int first, int count)
{
  std::vector<std::string> out;
  // ShanghaiMembers(10, 2) gives "600010@1" and "600011@1"; the part after the @ is the market id
  // KShanghai.
  for (int i = first; i < first + count; ++i) out.push_back(std::to_string(600000 + i) + "@1");
  return out;
}

std::vector<std::string> HongKongMembers(int first, int count)
{
  std::vector<std::string> out;
  char code[16];
  for (int i = first; i < first + count; ++i) {
    // Codes start at 00001, so index 0 becomes "00001", the same numbering the constructor and Hk
    // use.
    std::snprintf(code, sizeof code, "%05d", i + 1);
    out.push_back(std::string(code) + "@2002");
  }
  return out;
}

// Collections are numbered by s in the order given, and blocks likewise from 0 within their
// collection. Names go in unescaped, so they must not hold quotes, ampersands or angle brackets.
std::string BlockConfigBytes(const std::vector<T_TestCollection>& collections)
{
  std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<XMLDATA version=\"1\">\n";
  int sort = 0;
  for (const T_TestCollection& c : collections) {
    xml += "<b0 name=\"" + c.name + "\" id=\"" + std::to_string(c.id) + "\" s=\"" + std::to_string(sort++) + "\">";
    int s = 0;
    for (const T_TestBlock& b : c.blocks) {
      xml += "<b1 n=\"" + b.name + "\" id=\"" + std::to_string(b.id) + "\" s=\"" + std::to_string(s++) + "\" t=\"" +
             std::to_string(b.type) + "\">";
      for (const std::string& m : b.members) {
        // Each member needs its @: without one, npos + 1 wraps to 0 and the whole text would land
        // in both attributes.
        const size_t at = m.find('@');
        xml += "<m c=\"" + m.substr(0, at) + "\" m=\"" + m.substr(at + 1) + "\"/>";
      }
      xml += "</b1>";
    }
    xml += "</b0>\n";
  }
  return Gbk(xml + "</XMLDATA>\n");
}

std::vector<T_TestCollection> DefaultCollections()
{
  T_TestCollection common{1, "常见分类", {{7001, "上证A股", 1, ShanghaiMembers(0, 300)}}};
  T_TestCollection industry{2, "行业板块", {}};
  // Ids 100 to 119 with ten codes each and no overlap: i = 3 gives block 103, "行业4", with 600030
  // to 600039.
  for (int i = 0; i < 20; ++i)
    industry.blocks.push_back({100 + i, "行业" + std::to_string(i + 1), 0, ShanghaiMembers(i * 10, 10)});
  std::vector<std::string> mixed = ShanghaiMembers(0, 3);
  mixed.push_back("500001@3");
  mixed.push_back("CU01@5000");
  mixed.push_back("000001@0");
  T_TestCollection plain{3, "板块", {{300, "混合", 0, mixed}}};
  T_TestCollection hk{4, "港股板块", {{7700, "恒生指数成份股", 0, HongKongMembers(0, 50)}}};
  T_TestCollection empty{5, "空集合", {}};
  T_TestCollection foreign{6, "其他分类", {{600, "基金", 2, {"500001@3"}}}};
  return {common, industry, plain, hk, empty, foreign};
}

CStarryFixture::CStarryFixture(int count, int hkCount) : hub(&manager, nullptr, nullptr, nullptr)
{
  clock.InstallAsTickSource();
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 1; };
  hub.SetHooks(hooks);
  std::vector<CString> sh, hk;
  for (int i = 0; i < count; ++i) sh.push_back(CString::Formatted(L"%d", 600000 + i));
  for (int i = 0; i < hkCount; ++i) hk.push_back(CString::Formatted(L"%05d", i + 1));
  hubtest::BuildModel(hub.m_MerchManager,
                      {{KIndex, {L"000001"}}, {KShanghai, sh}, {KHongKong, hk}, {KFund, {L"500001"}}, {KFuture, {L"CU01"}}});
  for (const auto& breed : hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets) {
      const int id = market->m_iMarketId;
      market->m_iMarketKind = id == KShanghai ? 1 : id == KHongKong ? 4 : id == KIndex ? 3 : id == KFund ? 2 : 5;
      // Only Hong Kong gets its own hours; the index, fund and future markets share the mainland
      // sessions.
      SetSessions(*market, id == KHongKong);
    }
  for (int i = 0; i < count; ++i) {
    CMerch* m = Sh(i);
    m->m_StrName = CString::Formatted(L"沪股%d", i);
    m->m_iSaveDec = 2;
  }
  for (int i = 0; i < hkCount; ++i) {
    CMerch* m = Hk(i);
    m->m_StrName = CString::Formatted(L"港股%d", i);
    m->m_iSaveDec = 3;
  }
  SetTime(10, 0);
  frame.mainWnd = &host;
  store = CUserBlockManager::Instance();
  // The model is already built here and is handed over before loading, because loaded blocks refer
  // to its merchandise.
  store->SetMerchModel(&hub.m_MerchManager);
  WriteUserBlocks({{"自选股", {}}});
  config = CBlockConfig::Instance();
  config->SetMerchModel(&hub.m_MerchManager);
  LoadConfig(DefaultCollections());
  CIoViewBase::SetDocumentViewData(&hub);
}

// The chart goes before its host, and both before the hub they use, which is destroyed after this
// body. The user-block store outlives the fixture, so it must let go of the hub's model.
CStarryFixture::~CStarryFixture()
{
  platform::SetPopupMenuHook(nullptr);
  platform::SetMessageBoxHook(nullptr);
  CDialog::SetModalTestHook(nullptr);
  if (view && view->GetSafeHwnd()) view->DestroyWindow();
  view.reset();
  if (host.GetSafeHwnd()) host.DestroyWindow();
  CBlockConfig::DeleteInstance();
  store->SetMerchModel(nullptr);
  store->SetFile(CString());
  CIoViewBase::SetDocumentViewData(nullptr);
}

void CStarryFixture::LoadConfig(const std::vector<T_TestCollection>& collections)
{
  // A separate void method because ASSERT_ macros return from the function and cannot stand in a
  // constructor. A failure leaves only this method; the caller carries on.
  ASSERT_EQ(config->LoadFromBytes(BlockConfigBytes(collections)), 1);
}

// May be called again in a test: it overwrites the same file in the fixture's own folder and
// reloads the store. Unlike the block configuration, this file is UTF-8.
void CStarryFixture::WriteUserBlocks(const std::vector<std::pair<std::string, std::vector<std::string>>>& blocks)
{
  std::string xml = "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n";
  for (const auto& [name, members] : blocks) {
    xml += "<block name='" + name + "'>";
    for (const std::string& m : members) {
      const size_t at = m.find('@');
      xml += "<merch code='" + m.substr(0, at) + "' market='" + m.substr(at + 1) + "'/>";
    }
    xml += "</block>\n";
  }
  const std::filesystem::path file = work.Path() / "user_blocks.xml";
  TempWorkDir::WriteFile(file, xml + "</XMLDATA>\n");
  store->SetFile(CString(platform::Utf8ToWide(file.string()).c_str()));
  ASSERT_EQ(store->Load(), 1);
}

void CStarryFixture::Create(const CRect& rc, bool ready)
{
  view = std::make_unique<CIoViewStarry>();
  view->SetViewData(&hub);
  ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
  // Leaves a 20-pixel margin around the chart: 800 x 500 gives a host of 820 x 520, and never less
  // than 640 x 480.
  if (host.GetSafeHwnd()) host.MoveWindow(0, 0, std::max<int>(640, rc.right + 20), std::max<int>(480, rc.bottom + 20));
  view->SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  view->SetIoViewColor(ESCText, RGB(200, 200, 200));
  view->SetIoViewColor(ESCChartAxisLine, RGB(120, 0, 0));
  view->SetIoViewColor(ESCRise, RGB(255, 0, 0));
  view->SetIoViewColor(ESCFall, RGB(0, 255, 0));
  view->SetIoViewColor(ESCKeep, RGB(255, 255, 255));
  view->SetIoViewColor(ESCVolume, RGB(255, 0, 255));
  // With ready false the posted messages stay queued, so a test can act before the first data and
  // drain them itself.
  if (ready) iotest::DrainPosted();
}

CMerch* CStarryFixture::Merch(int market, const CString& code)
{
  CMerch* m = nullptr;
  hub.m_MerchManager.FindMerch(code, market, m);
  return m;
}

CMerch* CStarryFixture::Sh(int index) { return Merch(KShanghai, CString::Formatted(L"%d", 600000 + index)); }

CMerch* CStarryFixture::Hk(int index) { return Merch(KHongKong, CString::Formatted(L"%05d", index + 1)); }

T_BlockDesc CStarryFixture::Block(int id)
{
  T_BlockDesc out;
  CBlockLikeMarket* block = config->FindBlock(id);
  // EXPECT rather than ASSERT, as the method returns a value; an unknown id marks the test failed
  // and yields an empty block.
  EXPECT_NE(block, nullptr) << id;
  if (!block) return out;
  out.m_eType = EBTLogicBlock;
  out.m_iId = id;
  out.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  out.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  return out;
}

// Made directly from the model without entering the configuration. Keep first + count within the
// fixture's Shanghai count, since Sh looks each code up there.
T_BlockDesc CStarryFixture::ShanghaiBlock(int first, int count, int id)
{
  T_BlockDesc out;
  out.m_eType = EBTLogicBlock;
  out.m_iId = id;
  out.m_StrBlockName = L"测试";
  for (int i = first; i < first + count; ++i) out.m_aMerchs.Add(Sh(i));
  return out;
}

void CStarryFixture::Answer(CMerch* merch, float latest, float prevClose, float volumeRatio)
{
  if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  CRealtimePrice& p = *merch->m_pRealtimePrice;
  p.m_iMarketId = merch->m_iMarketId;
  p.m_StrCode = merch->m_StrCode;
  p.m_fPriceNew = latest;
  p.m_fPricePrevClose = prevClose;
  p.m_fVolumeRate = volumeRatio;
  // The price is stamped with the current server time, so call SetTime first: the stamp decides
  // whether the chart sees it as fresh, stale or final.
  p.m_TimeCurrent = CMsTime(hub.GetServerTime());
  // The record is complete before the chart hears of it. Before Create only the model changes.
  if (view) view->OnVDataRealtimePriceUpdate(merch);
}

// Changes the model without telling the chart; an Answer afterwards brings it a notification.
void CStarryFixture::SetFinance(CMerch* merch, float totalShares, float circShares, float netAssets)
{
  if (!merch->m_pFinanceData) merch->m_pFinanceData = std::make_unique<CFinanceData>();
  merch->m_pFinanceData->m_afFigures[EFFAllCapital] = totalShares;
  merch->m_pFinanceData->m_afFigures[EFFCircAsset] = circShares;
  merch->m_pFinanceData->m_afFigures[EFFPerPureAsset] = netAssets;
}

CGmtTime CStarryFixture::LocalTime(int hour, int minute, int second) const
{
  // 10:00 gives (10 - 8) * 3600 = 7200 seconds after GMT midnight; an hour below 8 falls on the
  // previous GMT day.
  return CGmtTime(kStarryTestDay.GetTime() + (int64_t)(hour - 8) * 3600 + minute * 60 + second);
}

void CStarryFixture::SetTime(int hour, int minute, int second) { hub.SetServerTimeForTest(LocalTime(hour, minute, second)); }

// One inner list per request sent, so the outer size counts batches and the inner size their
// entries.
std::vector<std::vector<CMerchKey>> CStarryFixture::PriceRequests() const
{
  std::vector<std::vector<CMerchKey>> out;
  for (const hubtest::SentRequest& s : manager.requests)
    if (s.type == ECTReqRealtimePrice) out.push_back(s.keys);
  return out;
}

int CStarryFixture::CountRequests(int type) const { return (int)manager.OfType(type).size(); }

QImage CStarryFixture::Picture()
{
  // RDW_UPDATENOW paints within the call, so the snapshot shows the chart's present state.
  view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return charttest::Snapshot(view.get());
}

// Runs the timer by id without waiting for its delay; the test fails if the platform reports that
// it did not fire.
void CStarryFixture::FireTimer(UINT_PTR id) { EXPECT_TRUE(platform::FireWindowTimer(view->GetSafeHwnd(), id)) << id; }

bool CStarryFixture::HasTimer(UINT_PTR id) const
{
  for (const platform::T_WindowTimer& t : platform::GetWindowTimers(view->GetSafeHwnd()))
    if (t.id == id) return true;
  return false;
}

}  // namespace starrytest
