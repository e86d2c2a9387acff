#pragma once
// What the trade-flow panel tests share: a hub over a recording market-data manager with a small model, the
// process's user-block store and block configuration loaded from small files of the run, and a face of
// distinct colours for pictures.
//
// Model: the index 000001 of market 0 and 399001 of market 1000 (kind 3); the Shanghai A shares 600000 to
// 600009 of market 1 and the Shenzhen 000002 of market 1001 (kind 0, volume scale 100); the Hong Kong stocks
// 00005 and 00700 of market 2002 (kind 4, scale 1) and the warrant 12345 of market 2003 (kind 7).
// Blocks: "沪深A股" (7000, the A-share markets 1 and 1001), the industry collection "行业板块" with "银行板块"
// (600000, 600001) and "地产板块" (600002), "沪深300" (7300: 600000, 600002, 000002); the user's groups
// "自选股" (red, 600003 and 600004) and "自选二" (no colour, 600005), mirrored as collection -200.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/SysFace.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace mftest {

constexpr COLORREF kBack = RGB(0, 0, 0), kText = RGB(220, 220, 220), kAxis = RGB(90, 90, 200),
                   kRise = RGB(255, 40, 40), kFall = RGB(40, 200, 40), kVolume = RGB(255, 255, 0),
                   kKLineRise = RGB(250, 100, 100), kKLineFall = RGB(100, 250, 100);
// The colour of the user group "自选股" (0x00BBGGRR).
constexpr COLORREF kGroupRed = RGB(255, 0, 0);

inline std::string Gbk(const std::string& utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8.c_str())); }

struct CFlowHub
{
  CFlowHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> shanghai;
    for (int i = 0; i < 10; ++i) shanghai.push_back(CString::Formatted(L"60000%d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"000001"}},
                                             {1000, {L"399001"}},
                                             {1, shanghai},
                                             {1001, {L"000002"}},
                                             {2002, {L"00005", L"00700"}},
                                             {2003, {L"12345"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
      {
        const int id = market->m_iMarketId;
        market->m_iMarketKind = id == 0 || id == 1000 ? 3 : id == 2002 ? 4 : id == 2003 ? 7 : 0;
        market->m_iVolScale = id == 2002 || id == 2003 ? 1 : 100;
        for (const auto& merch : market->m_aMerchs) merch->m_iSaveDec = id == 2002 || id == 2003 ? 3 : 2;
      }
    for (int i = 0; i < 10; ++i) Merch(1, shanghai[i].GetString())->m_StrName = CString::Formatted(L"沪股%d", i);
    Merch(1001, L"000002")->m_StrName = L"万科A";
    Merch(0, L"000001")->m_StrName = L"上证指数";
    Merch(1000, L"399001")->m_StrName = L"深证成指";
    Merch(2002, L"00005")->m_StrName = L"汇丰控股";
    Merch(2002, L"00700")->m_StrName = L"腾讯控股";
    Merch(2003, L"12345")->m_StrName = L"汇丰购A";

    std::ofstream(userFile, std::ios::binary)
        << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
           "<block name='自选股' color='255'><merch code='600003' market='1'/><merch code='600004' market='1'/></block>\n"
           "<block name='自选二' color='-16777216'><merch code='600005' market='1'/></block>\n</XMLDATA>\n";
    store = CUserBlockManager::Instance();
    store->SetMerchModel(&hub.m_MerchManager);
    store->SetFile(CString(platform::Utf8ToWide(userFile.string()).c_str()));
    EXPECT_EQ(store->Load(), 1);
    config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    EXPECT_EQ(LoadBlocks(true), 1);
    CIoViewBase::SetDocumentViewData(&hub);
  }
  ~CFlowHub()
  {
    CIoViewBase::SetDocumentViewData(nullptr);
    CBlockConfig::DeleteInstance();
    store->SetMerchModel(nullptr);
    store->SetFile(CString());
  }

  // The block file, with or without the block "沪深300".
  int LoadBlocks(bool withCsi300)
  {
    std::string xml =
        "<XMLDATA version=\"1.0\"><b0 name=\"常见分类\" id=\"1\" s=\"0\"><b1 n=\"沪深A股\" id=\"7000\" t=\"1\">"
        "<m c=\"*\" m=\"1\"/><m c=\"*\" m=\"1001\"/></b1></b0>"
        "<b0 name=\"行业板块\" id=\"2\" s=\"1\"><b1 n=\"银行板块\" id=\"100\" t=\"0\"><m c=\"600000\" m=\"1\"/>"
        "<m c=\"600001\" m=\"1\"/></b1><b1 n=\"地产板块\" id=\"101\" s=\"1\" t=\"0\"><m c=\"600002\" m=\"1\"/></b1></b0>";
    if (withCsi300)
      xml += "<b0 name=\"指数成份\" id=\"4\" s=\"3\"><b1 n=\"沪深300\" id=\"7300\" t=\"0\"><m c=\"600000\" m=\"1\"/>"
             "<m c=\"600002\" m=\"1\"/><m c=\"000002\" m=\"1001\"/></b1></b0>";
    xml += "</XMLDATA>";
    return config->LoadFromBytes(Gbk(xml));
  }

  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  // The requests sent so far, as sent, of one class.
  template <class Req>
  std::vector<const Req*> Sent() const
  {
    std::vector<const Req*> out;
    for (const auto& r : manager.requests)
      if (auto* req = dynamic_cast<const Req*>(r.req.get())) out.push_back(req);
    return out;
  }
  // The plug-in sub-types sent so far, in order.
  std::vector<int> PlugInTypes() const
  {
    std::vector<int> out;
    for (const auto& r : manager.requests)
      if (auto* req = dynamic_cast<const CMmiCommBasePlugIn*>(r.req.get())) out.push_back(req->m_ePlugInType);
    return out;
  }

  CTempFolder folder{"qlnx_mainforce"};
  std::filesystem::path userFile = folder / "user_blocks.xml";
  hubtest::FakeDataManager manager;
  CViewData hub;
  CUserBlockManager* store = nullptr;
  CBlockConfig* config = nullptr;
};

// Distinct face colours and the view's fonts as the store gives them.
inline void SetFlowTestFace(CIoViewBase& view)
{
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, RGB(120, 120, 120));
  view.SetIoViewColor(ESCBackground, kBack);
  view.SetIoViewColor(ESCText, kText);
  view.SetIoViewColor(ESCChartAxisLine, kAxis);
  view.SetIoViewColor(ESCRise, kRise);
  view.SetIoViewColor(ESCFall, kFall);
  view.SetIoViewColor(ESCVolume, kVolume);
  view.SetIoViewColor(ESCKLineRise, kKLineRise);
  view.SetIoViewColor(ESCKLineFall, kKLineFall);
}

}  // namespace mftest
