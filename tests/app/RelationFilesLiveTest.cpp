// The relation lists marketsim writes for its catalogue, put into the data folder's configuration before a live
// login: after the login the hub answers an A share's H share, a Hong Kong stock's warrants and a warrant's stock.
#include <gtest/gtest.h>

#include "hub/ViewData.h"
#include "model/Merch.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/RelationFiles.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

CMerch* LiveRelMerch(CViewData* hub, const std::string& code, int market)
{
  CMerch* merch = nullptr;
  hub->m_MerchManager.FindMerch(CString(std::wstring(code.begin(), code.end())), market, merch);
  return merch;
}

TEST(RelationFilesLiveTest, SeededListsResolveAfterTheLogin)
{
  EnsureGuiApplication();
  CLiveLoginSession session("relation_files_live", 41);
  const CMarketCatalog* catalog = nullptr;
  session.SetBeforeLogin([&](CMarketsimLogin& sim) {
    catalog = &sim.Market().Data()->Catalog();
    ASSERT_TRUE(WriteRelationFiles(*catalog, "config"));
  });
  ASSERT_EQ(session.Start(), "");
  ASSERT_NE(catalog, nullptr);
  CViewData* hub = session.Hub();
  ASSERT_TRUE(ProcessUntil([&] { return !hub->m_RelativeMerchLists.m_aRelatives.empty(); }, 30000));
  ASSERT_FALSE(hub->m_RelativeMerchLists.m_aHkWarrants.empty());

  // An A/H pair, asked from the A share.
  ASSERT_FALSE(catalog->AhPairs().empty());
  const T_SimMerch& a = catalog->Merchs()[(size_t)catalog->AhPairs()[0].first];
  const T_SimMerch& h = catalog->Merchs()[(size_t)catalog->AhPairs()[0].second];
  CMerch* aMerch = LiveRelMerch(hub, a.Code, a.MarketId);
  CMerch* hMerch = LiveRelMerch(hub, h.Code, h.MarketId);
  ASSERT_NE(aMerch, nullptr);
  ASSERT_NE(hMerch, nullptr);
  std::vector<CRelativeMerchNode> nodes;
  hub->GetRelativeMerchs(aMerch, nodes);
  ASSERT_EQ(nodes.size(), 1u);
  bool foundH = false;
  for (const CSiblingMerch& sibling : nodes[0].m_aSiblings)
    if (sibling.m_pMerch == hMerch) foundH = sibling.m_StrLabel == CString(L"H股");
  EXPECT_TRUE(foundH);

  // A warrant on a stock: the warrant names its stock, the stock lists the warrant.
  const T_SimMerch* warrant = nullptr;
  for (int index : catalog->MarketMerchs(2003))
    if (catalog->Merchs()[(size_t)index].UnderlyingMarket == 2002) {
      warrant = &catalog->Merchs()[(size_t)index];
      break;
    }
  ASSERT_NE(warrant, nullptr);
  CMerch* warrantMerch = LiveRelMerch(hub, warrant->Code, 2003);
  CMerch* stockMerch = LiveRelMerch(hub, warrant->Underlying, 2002);
  ASSERT_NE(warrantMerch, nullptr);
  ASSERT_NE(stockMerch, nullptr);
  hub->GetRelativeMerchs(warrantMerch, nodes);
  ASSERT_EQ(nodes.size(), 1u);
  ASSERT_EQ(nodes[0].m_aSiblings.size(), 1u);
  EXPECT_EQ(nodes[0].m_aSiblings[0].m_pMerch, stockMerch);
  EXPECT_EQ(nodes[0].m_aSiblings[0].m_StrLabel, CString(L"标的股"));
  hub->GetRelativeMerchs(stockMerch, nodes);
  ASSERT_EQ(nodes.size(), 1u);
  bool listsWarrant = false;
  for (const CSiblingMerch& sibling : nodes[0].m_aSiblings)
    if (sibling.m_pMerch == warrantMerch) listsWarrant = sibling.m_StrLabel == CString(L"权证");
  EXPECT_TRUE(listsWarrant);
}

}  // namespace
