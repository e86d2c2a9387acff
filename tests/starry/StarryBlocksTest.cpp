// The scatter chart's steering: the block tabs and their menus, the custom axis menus, the right-button menu and
// the command states, the export into a user block, the block-configuration notices and the page element.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QTest>

#include "common/CommandIds.h"
#include "platform/gui/CmdUI.h"
#include "tests/starry/StarryTestSupport.h"
#include "ui/screening/DlgChooseStockBlock.h"

namespace {

using starrytest::CStarryFixture;

// A press on a tab of a bar, as the user makes it.
void PressTab(CGuiTabWnd& bar, int tab)
{
  CRect rc;
  ASSERT_TRUE(bar.GetTabRect(&rc, tab));
  QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
}

int TabOf(CIoViewStarry& view, const CString& caption)
{
  for (int i = 0; i < view.GetBlockTabs().GetTabCount(); ++i)
    if (view.GetBlockTabs().GetTabText(i) == caption) return i;
  return -1;
}

UINT ItemType(const CMenu& menu, int pos)
{
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  menu.GetMenuItemInfo((UINT)pos, &info, TRUE);
  return info.fType;
}

TEST(StarryBlocks, TabsOfTheCollectionsAsAtCreationAndAfterAReload)
{
  CStarryFixture f;
  f.Create();
  CGuiTabWnd& tabs = f.view->GetBlockTabs();
  std::vector<CString> captions;
  for (int i = 0; i < tabs.GetTabCount(); ++i) captions.push_back(tabs.GetTabText(i));
  // 行业板块 loses its suffix, 板块 keeps its two characters; the empty collection and the one of funds are no tabs.
  EXPECT_NE(TabOf(*f.view, L"行业▲"), -1);
  EXPECT_NE(TabOf(*f.view, L"板块▲"), -1);
  EXPECT_NE(TabOf(*f.view, L"常见分类▲"), -1);
  EXPECT_NE(TabOf(*f.view, L"港股▲"), -1);
  EXPECT_EQ(TabOf(*f.view, L"空集合▲"), -1);
  EXPECT_EQ(TabOf(*f.view, L"其他分类▲"), -1);
  // A reload shows every valid collection: the creation's filter is not applied again.
  f.LoadConfig(starrytest::DefaultCollections());
  for (const CString& caption : captions) EXPECT_NE(TabOf(*f.view, caption), -1) << caption.GetString();
  EXPECT_NE(TabOf(*f.view, L"其他分类▲"), -1);
  EXPECT_EQ(tabs.GetTabCount(), f.view->GetCollectionIds().GetSize());
}

TEST(StarryBlocks, TheBlockMenuOfATab)
{
  CStarryFixture f;
  f.Create();
  CGuiTabWnd& tabs = f.view->GetBlockTabs();
  const int industry = TabOf(*f.view, L"行业▲");
  ASSERT_GE(industry, 0);
  const int before = tabs.GetCurtab();
  // Esc in the menu: neither the block nor the tab changes. The menu breaks into a new column after 15 items.
  int items = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    items = menu.GetMenuItemCount();
    EXPECT_FALSE(ItemType(menu, 14) & MFT_MENUBARBREAK);
    EXPECT_TRUE(ItemType(menu, 15) & MFT_MENUBARBREAK);
    EXPECT_EQ(menu.GetMenuItemID(0), 1u);
    return 0u;
  });
  PressTab(tabs, industry);
  EXPECT_EQ(items, 20);
  EXPECT_EQ(tabs.GetCurtab(), before);
  EXPECT_EQ(f.view->GetBlockId(), 0);
  // Choosing the third block: it becomes the chart's, the tab current, and its item is checked next time.
  platform::SetPopupMenuHook([](const CMenu&, int, int) { return 3u; });
  PressTab(tabs, industry);
  EXPECT_EQ(f.view->GetBlockId(), 102);
  EXPECT_EQ(f.view->GetBlock().m_StrBlockName, L"行业3");
  EXPECT_EQ(f.view->GetMerchList().GetSize(), 10);
  EXPECT_EQ(tabs.GetCurtab(), industry);
  UINT checked = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
      if (menu.GetMenuState((UINT)i, MF_BYPOSITION) & MF_CHECKED) checked = menu.GetMenuItemID(i);
    return 0u;
  });
  PressTab(tabs, industry);
  EXPECT_EQ(checked, 3u);
  // A change from code is not a press: no menu opens and the block stays.
  platform::SetPopupMenuHook([](const CMenu&, int, int) -> UINT {
    ADD_FAILURE() << "a menu opened";
    return 1u;
  });
  tabs.SetCurtab(0);
  EXPECT_EQ(f.view->GetBlockId(), 102);
}

TEST(StarryBlocks, TheAxisTabsAndTheCustomMenus)
{
  CStarryFixture f;
  f.Create();
  CGuiTabWnd& axes = f.view->GetAxisTabs();
  PressTab(axes, 1);
  EXPECT_EQ(f.view->GetXAxisId(), 85);
  EXPECT_EQ(f.view->GetYAxisId(), 6);
  EXPECT_EQ(f.view->GetAxisTypeName(), L"价资");
  EXPECT_EQ(f.view->GetInfoGrid().GetItemText(0, 1), L"价资");
  // The custom tab: its menus on the click that makes it current; x commands 1..23, y 1001..1023.
  std::vector<UINT> xIds, yIds;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    CMenu* x = menu.GetSubMenu(0);
    CMenu* y = menu.GetSubMenu(1);
    if (!x || !y) return 0u;
    for (int i = 0; i < x->GetMenuItemCount(); ++i) xIds.push_back(x->GetMenuItemID(i));
    for (int i = 0; i < y->GetMenuItemCount(); ++i) yIds.push_back(y->GetMenuItemID(i));
    EXPECT_TRUE(x->GetMenuState(11, MF_BYPOSITION) & MF_CHECKED);  // 流通股本 of the custom pair (78)
    EXPECT_TRUE(ItemType(*x, 15) & MFT_MENUBARBREAK);
    return 1002u;  // y: the second measure, 成交量
  });
  PressTab(axes, 5);
  ASSERT_EQ(xIds.size(), (size_t)KStarryCustomMeasureCount);
  EXPECT_EQ(xIds.front(), 1u);
  EXPECT_EQ(xIds.back(), 23u);
  EXPECT_EQ(yIds.front(), 1001u);
  EXPECT_EQ(yIds.back(), 1023u);
  EXPECT_EQ(f.view->GetCustomAxisType().m_iYAxis, 11);
  EXPECT_EQ(f.view->GetXAxisId(), 78);
  EXPECT_EQ(f.view->GetYAxisId(), 11);
  // A later click on the current custom tab opens them again; x: the first measure, 最新.
  platform::SetPopupMenuHook([](const CMenu&, int, int) { return 1u; });
  PressTab(axes, 5);
  EXPECT_EQ(f.view->GetXAxisId(), 6);
  EXPECT_EQ(f.view->GetYAxisId(), 11);
}

TEST(StarryBlocks, TheRightButtonMenuAndTheCommandStates)
{
  CStarryFixture f;
  f.Create();
  std::vector<UINT> ids;
  std::map<UINT, UINT> states;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    ids.clear();
    states.clear();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      const UINT id = menu.GetMenuItemID(i);
      ids.push_back(id);
      states[id] = menu.GetMenuState((UINT)i, MF_BYPOSITION);
    }
    return 0u;
  });
  CPoint at = f.view->GetChartRect().CenterPoint();
  f.view->ClientToScreen(&at);
  f.view->OnContextMenu(f.view.get(), at);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), 34014u);
  for (UINT placeholder = 34301; placeholder <= 34304; ++placeholder)
    EXPECT_EQ(std::count(ids.begin(), ids.end(), placeholder), 0);
  for (UINT id : {33601u, 33602u, 33603u, 33604u, 33605u, 33606u, 33607u, 34003u, 34004u, 34005u, 34006u, 34007u,
                  32780u})
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
  // The layout items stay: no page locks its split, and tidying the menu takes only doubled separators away.
  for (UINT id : {34013u, 32779u}) EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
  EXPECT_TRUE(states[33601] & MF_GRAYED);
  EXPECT_TRUE(states[33606] & MF_GRAYED);  // radius 5
  EXPECT_FALSE(states[33607] & MF_GRAYED);
  EXPECT_TRUE(states[33604] & MF_CHECKED);
  EXPECT_FALSE(states[33602] & MF_CHECKED);

  // Zoomed, radius 2, blinking, logarithmic.
  f.view->SetBlock(f.ShanghaiBlock(0, 10), TRUE);
  for (int i = 0; i < 10; ++i) {
    f.SetFinance(f.Sh(i), 1000, 100.0f + i * 10);
    f.Answer(f.Sh(i), 10.0f + i, 10);
  }
  f.view->RecalcRange(TRUE);
  const CRect chart = f.view->GetChartRect();
  f.view->OnLButtonDown(MK_LBUTTON, CPoint(chart.left + 5, chart.top + 5));
  f.view->OnLButtonUp(0, CPoint(chart.right - 5, chart.bottom - 5));
  f.view->OnLButtonDown(MK_LBUTTON, chart.CenterPoint());
  ASSERT_TRUE(f.view->IsZoomed());
  for (int i = 0; i < 3; ++i) f.view->OnStarryCommand(KStarryCmdShrink);
  f.view->OnStarryCommand(KStarryCmdBlink);
  f.view->OnStarryCommand(KStarryCmdLog);
  f.view->OnContextMenu(f.view.get(), CPoint(-1, -1));
  EXPECT_FALSE(states[33601] & MF_GRAYED);
  EXPECT_FALSE(states[33606] & MF_GRAYED);
  EXPECT_TRUE(states[33607] & MF_GRAYED);
  EXPECT_TRUE(states[33602] & MF_CHECKED);
  EXPECT_TRUE(states[33605] & MF_CHECKED);
  EXPECT_FALSE(states[33604] & MF_CHECKED);

  // The frame's command states follow the same rules; the export waits for a star.
  struct T_Case
  {
    UINT id;
    BOOL enabled;
  };
  for (const T_Case& c : {T_Case{33601, TRUE}, T_Case{33603, TRUE}, T_Case{33606, TRUE}, T_Case{33607, FALSE}}) {
    CCmdUI ui(c.id, TRUE, FALSE, CString());
    f.view->OnUpdateStarryCommand(&ui);
    EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
  }
  f.view->SetBlock(T_BlockDesc(), TRUE);
  CCmdUI exportUi(33603, TRUE, FALSE, CString());
  f.view->OnUpdateStarryCommand(&exportUi);
  EXPECT_FALSE(exportUi.m_bEnabled);
  // No menu over a tab bar.
  ids.clear();
  CRect bar;
  f.view->GetAxisTabs().GetWindowRect(&bar);
  f.view->OnContextMenu(f.view.get(), bar.CenterPoint());
  EXPECT_TRUE(ids.empty());
}

TEST(StarryBlocks, TheExportIntoAUserBlock)
{
  CStarryFixture f;
  f.WriteUserBlocks({{"空组", {}}, {"满组", {"600100@1", "600101@1"}}});
  f.Create();
  std::vector<platform::MessageBoxRequest> boxes;
  int answer = IDNO;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r);
    return answer;
  });
  CString chosen;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& choose = dynamic_cast<CDlgChooseStockBlock&>(dialog);
    CListBox& list = choose.GetList();
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      if (text == chosen) list.SetCurSel(i);
    }
    choose.OnOK();
    return IDOK;
  });
  // No star: the message, nothing else.
  f.view->OnStarryCommand(KStarryCmdExport);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"没有可导出的商品");
  EXPECT_EQ(boxes[0].caption, L"导出板块");

  f.view->SetBlock(f.ShanghaiBlock(0, 5), TRUE);
  for (int i = 0; i < 5; ++i) {
    f.SetFinance(f.Sh(i), 1000, 100.0f + i);
    f.Answer(f.Sh(i), 10, 10);
  }
  f.view->RecalcRange(TRUE);
  ASSERT_EQ(f.view->GetStarMap().size(), 5u);
  std::set<CMerch*> stars;
  for (const auto& [m, rc] : f.view->GetStarMap()) stars.insert(m);
  auto members = [&](const wchar_t* name) {
    std::set<CMerch*> out;
    T_Block* block = f.store->FindBlockByName(name);
    if (block)
      for (int i = 0; i < block->m_aMerchs.GetSize(); ++i) out.insert(block->m_aMerchs[i]);
    return out;
  };
  // Into an empty block: no question; the block holds the stars and the frame shows it.
  boxes.clear();
  chosen = L"空组";
  f.view->OnStarryCommand(KStarryCmdExport);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(members(L"空组"), stars);
  ASSERT_EQ(f.frame.shown.size(), 1u);
  EXPECT_EQ(f.frame.shown[0].m_StrBlockName, L"空组");
  EXPECT_EQ(f.frame.shown[0].m_aMerchs.GetSize(), 5);
  // Into a block with members: the question; No keeps them, Yes replaces them with exactly the stars.
  chosen = L"满组";
  f.view->OnStarryCommand(KStarryCmdExport);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"板块[满组]中的数据将被清空，是否继续？");
  EXPECT_EQ(boxes[0].type & MB_DEFMASK, (UINT)MB_DEFBUTTON2);
  EXPECT_EQ(members(L"满组").size(), 2u);
  answer = IDYES;
  f.view->OnStarryCommand(KStarryCmdExport);
  EXPECT_EQ(members(L"满组"), stars);
  EXPECT_EQ(f.frame.shown.size(), 2u);
}

TEST(StarryBlocks, NoticesOfTheBlockConfiguration)
{
  CStarryFixture f;
  f.WriteUserBlocks({{"自选股", {"600002@1"}}});
  f.LoadConfig(starrytest::DefaultCollections());
  f.Create();
  T_BlockDesc block = f.Block(100);
  f.view->SetBlock(block, TRUE);
  // The element reads the block id: make it current as a page would.
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewStarry\" BLOCKID=\"100\" />");
  ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
  ASSERT_EQ(f.view->GetBlockId(), 100);
  ASSERT_EQ(f.view->GetOwnStocks().GetSize(), 1);
  // Kind 1: the block is read again.
  f.config->FindBlock(100)->m_blockInfo.RemoveMerchAt(0);
  f.view->OnBlockChanged(100, 1);
  EXPECT_EQ(f.view->GetMerchList().GetSize(), 9);
  // Another block's notice changes nothing; a user block's rebuilds the own stocks.
  f.view->OnBlockChanged(101, 1);
  EXPECT_EQ(f.view->GetMerchList().GetSize(), 9);
  f.store->AddMerchToBlock(f.Sh(5), L"自选股", 0);
  CArray<CBlockLikeMarket*> mirrors;
  f.config->FindBlocksByName(L"自选股", mirrors);
  ASSERT_GT(mirrors.GetSize(), 0);
  f.view->OnBlockChanged(mirrors[0]->m_blockInfo.m_iBlockId, 1);
  EXPECT_EQ(f.view->GetOwnStocks().GetSize(), 2);
  // Kind 2: the block is gone, the chart empty.
  f.view->OnBlockChanged(100, 2);
  EXPECT_EQ(f.view->GetMerchList().GetSize(), 0);
}

TEST(StarryBlocks, ThePageElementRoundTrip)
{
  struct T_Case
  {
    const char* name;
    std::string attributes;
    int axisTab;
    const wchar_t* typeName;
    int radius;
    int blockId;
  };
  const std::vector<T_Case> cases = {
      {"价资", "XAXIS=\"85\" YAXIS=\"6\"", 1, L"价资", 5, 0},
      {"custom", "XAXIS=\"6\" YAXIS=\"78\"", 5, L"自定义", 5, 0},
      {"radius 9", "RADIUS=\"9\"", 0, L"价盘", 5, 0},
      {"radius 1", "RADIUS=\"1\"", 0, L"价盘", 2, 0},
      {"a lost id found by its name", "BLOCKID=\"4242\" BLOCKNAME=\"行业4\"", 0, L"价盘", 5, 103},
      {"an id", "BLOCKID=\"7700\"", 0, L"价盘", 5, 7700},
      {"neither", "BLOCKID=\"4242\" BLOCKNAME=\"没有\"", 0, L"价盘", 5, 0},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStarryFixture f;
    f.Create();
    TiXmlDocument doc;
    doc.Parse(("<IoView IoViewType=\"IoViewStarry\" " + c.attributes + " />").c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
    EXPECT_EQ(f.view->GetAxisTabs().GetCurtab(), c.axisTab);
    EXPECT_EQ(f.view->GetAxisTypeName(), c.typeName);
    EXPECT_EQ(f.view->GetStarRadius(), c.radius);
    EXPECT_EQ(f.view->GetBlockId(), c.blockId);
    if (c.blockId == 7700) {
      EXPECT_EQ(f.view->GetBlockTabs().GetTabText(f.view->GetBlockTabs().GetCurtab()), L"港股▲");
    }
    if (c.blockId == 0) {
      EXPECT_EQ(f.view->GetMerchList().GetSize(), 0);
    }
  }
  // A view already showing a block keeps it when the element names none that exists.
  CStarryFixture f;
  f.Create();
  {
    TiXmlDocument doc;
    doc.Parse("<IoView IoViewType=\"IoViewStarry\" BLOCKID=\"7700\" />", nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
    TiXmlDocument lost;
    lost.Parse("<IoView IoViewType=\"IoViewStarry\" BLOCKID=\"4242\" BLOCKNAME=\"没有\" XAXIS=\"85\" />", nullptr,
               TIXML_ENCODING_UTF8);
    ASSERT_TRUE(f.view->FromXml(lost.RootElement()));
    EXPECT_EQ(f.view->GetBlockId(), 7700);
    EXPECT_EQ(f.view->GetMerchList().GetSize(), 50);
    EXPECT_EQ(f.view->GetAxisTabs().GetCurtab(), 1);
  }
  // Another type and another element are refused.
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewKLine\" />");
  EXPECT_FALSE(f.view->FromXml(other.RootElement()));
  other.Parse("<Other IoViewType=\"IoViewStarry\" />");
  EXPECT_FALSE(f.view->FromXml(other.RootElement()));
}

TEST(StarryBlocks, TheElementIsWrittenThroughTheXmlLibrary)
{
  CStarryFixture f;
  f.Create();
  T_BlockDesc block = f.ShanghaiBlock(0, 3, 77);
  block.m_StrBlockName = L"A&B \"精选\" <1>";
  f.view->SetBlock(block, TRUE);
  f.view->SetAxes(85, 15);
  f.view->OnStarryCommand(KStarryCmdShrink);
  f.view->OnStarryCommand(KStarryCmdLog);
  const CString xml = f.view->ToXml();
  const std::string text = platform::WideToUtf8(xml.GetString());
  // The attributes in their order, the element closed on its own line.
  const std::vector<std::string> order = {"IoViewType", "MerchCode", "MakretId", "BLOCKID", "BLOCKNAME", "XAXIS",
                                          "YAXIS", "XAXIS_USER", "YAXIS_USER", "RADIUS", "COORDINATE"};
  size_t at = 0;
  for (const std::string& name : order) {
    const size_t found = text.find(" " + name + "=", at);
    ASSERT_NE(found, std::string::npos) << name;
    at = found + 1;
  }
  EXPECT_NE(text.find("&amp;"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 12), ">\n</IoView>\n");
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr) << text;
  EXPECT_EQ(CString(platform::Utf8ToWide(doc.RootElement()->Attribute("BLOCKNAME")).c_str()), block.m_StrBlockName);
  EXPECT_STREQ(doc.RootElement()->Attribute("XAXIS"), "85");
  EXPECT_STREQ(doc.RootElement()->Attribute("YAXIS"), "15");
  EXPECT_STREQ(doc.RootElement()->Attribute("RADIUS"), "4");
  EXPECT_STREQ(doc.RootElement()->Attribute("COORDINATE"), "1");
  EXPECT_STREQ(doc.RootElement()->Attribute("UseFaceCheme"), "1");
  // A name longer than 1000 characters is read cut to 1000: the block of the first 1000 is found.
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += "名";
  auto collections = starrytest::DefaultCollections();
  collections.push_back({9, "长名", {{990, thousand, 0, starrytest::ShanghaiMembers(0, 2)}}});
  f.LoadConfig(collections);
  TiXmlElement element("IoView");
  element.SetAttribute("IoViewType", "IoViewStarry");
  element.SetAttribute("BLOCKNAME", (thousand + "名名名").c_str());
  ASSERT_TRUE(f.view->FromXml(&element));
  EXPECT_EQ(f.view->GetBlockId(), 990);
  // The default element.
  EXPECT_EQ(f.view->GetDefaultXML(),
            L"<IoView IoViewType=\"IoViewStarry\" MerchCode=\"\" MakretId=\"-1\" BLOCKID=\"0\" BLOCKNAME=\"\" "
            L"XAXIS=\"78\" YAXIS=\"6\" XAXIS_USER=\"78\" YAXIS_USER=\"6\" RADIUS=\"5\" COORDINATE=\"0\" >\n</IoView>\n");
}

}  // namespace
