/*
 * Constructing the fixture installs the fixed text measure, fills two breeds of markets, loads the
 * settings from a temporary folder and hands the hub to a panel that has no window yet. A test
 * then calls Create for the window and Show to pick a merchandise, and reads the outcome through
 * Text, Cell, Sent or Render. Price changes the model directly and notifies nobody. The text
 * measure and the sample height are global, so the constructor sets both afresh.
 */
#pragma once
// What the price panel's tests share: a hub over a recording manager with a small model of every layout,
// fixed font metrics through the panel's measuring seam, and a panel created in a host window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "common/EtcConfig.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "ioview/price/IoViewPrice.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace pricetest {

// Font samples: "一二三" 42 pixels wide (a character 14), rows measured at g_iSampleHeight.
inline int g_iSampleHeight = 18;
// Digits count as much as Chinese characters: "000001" measures 6 * 14 = 84.
inline CSize Measure(CIoViewPrice*, int, const CString& text)
{
  return CSize(14 * text.GetLength(), g_iSampleHeight);
}

struct T_MarketSetup
{
  int id;
  int kind;
  std::vector<CString> codes;
};

// Markets get their show ids from their position in the list, not from their market id: in {0,
// 1000, 1} market 1 has show id 2.
inline void AddBreed(CMerchManager& model, int breedId, const std::vector<T_MarketSetup>& markets)
{
  auto breed = std::make_unique<CBreed>();
  breed->m_iBreedId = breedId;
  breed->m_iShowId = breedId;
  // Taken before the move, which leaves `breed` null; the markets below still need their owner.
  CBreed* owner = breed.get();
  model.AddBreed(std::move(breed));
  int show = 0;
  for (const T_MarketSetup& setup : markets)
  {
    auto market = std::make_unique<CMarket>(owner);
    market->m_iMarketId = setup.id;
    market->m_iShowId = show++;
    market->m_iMarketKind = setup.kind;
    for (const CString& code : setup.codes)
    {
      CMerchInfo info;
      info.m_iMarketId = setup.id;
      info.m_StrCode = code;
      info.m_StrName = L"名" + code;
      info.m_iSaveDec = 2;
      market->AddMerch(info);
    }
    owner->AddMarket(std::move(market));
  }
}

struct CPriceFixture
{
  // `hub` keeps the address of `manager`, so `manager` has to stay declared before it.
  CPriceFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    CIoViewPrice::SetTextMeasure(&Measure);
    // A test that wants another row height must set it after the fixture is constructed.
    g_iSampleHeight = 18;
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    // Some codes repeat on purpose of lookup by market: "000002" is in 0 and 1001, and "BRC" in
    // 600 differs from "brc" in 601 only by case.
    AddBreed(hub.m_MerchManager, 1,
             {{0, 3, {L"000001", L"000002", L"000003", L"000011", L"000016"}},
              {1000, 3, {L"399001", L"399101", L"399102", L"399105", L"399107", L"399108", L"399005"}},
              {1, 1, {L"600000", L"600001"}},
              {1001, 1, {L"000002"}},
              {2002, 4, {L"00005"}},
              {2003, 7, {L"10000"}},
              {4000, 2, {L"CNY", L"HKD"}},
              {500, 0, {L"RB01"}},
              {600, 5, {L"BRC", L"HSIF"}},
              {601, 5, {L"brc"}}});
    AddBreed(hub.m_MerchManager, 2, {{7001, 1, {L"S1"}}, {7002, 1, {L"S2"}}, {7003, 3, {L"IDX"}}});
    etc.Load(CString((folder.Path() / "etc.xml").wstring().c_str()), CString((folder.Path() / "etcd.xml").wstring().c_str()));
    view = std::make_unique<CIoViewPrice>();
    view->SetViewData(&hub);
  }
  // The panel's window goes before its object and before the host it was created in. The measure
  // is static and would otherwise stay in force for later tests.
  ~CPriceFixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CIoViewPrice::SetTextMeasure(nullptr);
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    // Starts null so that a lookup that sets nothing reads as not found.
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  // A failed assertion leaves only this function; the caller carries on. The colours all differ,
  // so a pixel in a rendered image identifies its role.
  void Create(const CRect& rc = CRect(0, 0, 201, 640))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    view->SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    view->SetIoViewColor(ESCRise, RGB(255, 60, 60));
    view->SetIoViewColor(ESCFall, RGB(0, 230, 0));
    view->SetIoViewColor(ESCKeep, RGB(230, 230, 230));
    view->SetIoViewColor(ESCVolume, RGB(255, 255, 0));
    view->SetIoViewColor(ESCText, RGB(200, 200, 200));
    view->SetIoViewColor(ESCChartAxisLine, RGB(120, 0, 0));
    iotest::DrainPosted();
  }
  // Calls the panel's handler directly, without going through the hub.
  void Show(int market, const wchar_t* code)
  {
    CMerch* merch = Merch(market, code);
    ASSERT_NE(merch, nullptr);
    view->OnVDataMerchChanged(market, code, merch);
  }
  // Creates the price record on first use and returns the same one afterwards, so successive calls
  // can fill it field by field. The merchandise must exist in the model.
  CRealtimePrice& Price(int market, const wchar_t* code)
  {
    CMerch* merch = Merch(market, code);
    if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    return *merch->m_pRealtimePrice;
  }
  CString Text(int row, int col, bool breadth = false)
  {
    CGridCtrl& grid = breadth ? (CGridCtrl&)view->GetBreadthGrid() : (CGridCtrl&)view->GetQuoteGrid();
    CGridCellBase* cell = grid.GetCell(row, col);
    // The marker tells a missing cell from one with empty text.
    return cell ? CString(cell->GetText()) : CString(L"<none>");
  }
  CGridCellSys* Cell(int row, int col, bool breadth = false)
  {
    CGridCtrl& grid = breadth ? (CGridCtrl&)view->GetBreadthGrid() : (CGridCtrl&)view->GetQuoteGrid();
    // Null both for a missing cell and for one of another class, which makes IsSymbol false in
    // either case.
    return dynamic_cast<CGridCellSys*>(grid.GetCell(row, col));
  }
  bool IsSymbol(int row, int col, bool breadth = false)
  {
    return dynamic_cast<CGridCellSymbol*>(Cell(row, col, breadth)) != nullptr;
  }
  // Returns copies in recorded order, so they outlast a later clearing of the manager's list.
  std::vector<hubtest::SentRequest> Sent(int type) const
  {
    std::vector<hubtest::SentRequest> out;
    for (const auto& r : manager.requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
  QImage Render()
  {
    // Handles posted messages first, so that updates still queued show in the picture.
    iotest::DrainPosted();
    return view->GetWidget()->grab().toImage();
  }

  CTempFolder folder;
  CEtcConfig& etc = *CEtcConfig::Instance();
  iotest::CFakeFrame frame;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  std::unique_ptr<CIoViewPrice> view;
};

}  // namespace pricetest
