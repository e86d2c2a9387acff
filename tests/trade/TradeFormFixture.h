/*
 * Keeps order entry tests in one process: requests go into vectors on the fake trade container,
 * and a test answers them by hand. A form under test registers itself through RegisterNotify and
 * sends Req calls, each returning a sequence number. The test then passes that number to
 * ReplyEntrust or ReplyModify, which call back into every registered listener. The fixture builds
 * the hub and its owner window first, then installs process-wide hooks whose lambdas read fixture
 * members at call time, so a test can change an answer midway. TearDown has to take those hooks
 * out again before the fixture goes.
 */
#pragma once
// What the order entry form's tests share: a recording iTradeBid, a data hub with a few Hong Kong
// merchandise and the Hong Kong spread table, and the host hooks, message boxes, beeps and modal dialogs
// recorded instead of shown.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/DialogEx.h"
#include "hub/ViewData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Beep.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "trade/TradeHostHooks.h"
#include "trade/TradeInterface.h"
#include "trade/TradeStructHelper.h"

namespace tradeform {

// A trade container stand-in: rows and login information to hand out, the sequence numbers it gives,
// and the requests it got.
class FakeTradeBid : public iTradeBid
{
public:
  FakeTradeBid()
  {
    // Fields not set below read as zero or as empty strings after this fill.
    std::memset(&login, 0, sizeof(login));
    CopyField(login.branch_no, "1");
    CopyField(login.fund_account, "demo");
    CopyField(login.stock_account, "S0001");
    // The four column layout strings have no initializer of their own, so this makes them start
    // empty.
    std::memset(position, 0, sizeof(position));
  }
  int RegisterSpi(iOrdrixSpi*) override { return 0; }
  int Connect(const T_OrdrixServer*) override { return 0; }
  int Disconnect() override { return 0; }
  int ReqHeartbeat() override { return Next(); }
  int ReqLogin(const T_OrdrixLoginReq*) override { return Next(); }
  int ReqChangePassword(const T_OrdrixChangePasswordReq* req) override
  {
    // The struct is copied by value, so a test can inspect it after the caller's request is gone.
    // The pointer is dereferenced unchecked and must not be null; the other recording requests
    // work the same way.
    passwordChanges.push_back(*req);
    return Record(202);
  }
  int ReqQueryFund(const T_OrdrixQueryFundReq* req) override
  {
    fundQueries.push_back(*req);
    return Record(401);
  }
  int ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req) override
  {
    fundInfoQueries.push_back(*req);
    return Record(402);
  }
  int ReqEntrust(const T_OrdrixEntrustReq* req) override
  {
    // Recorded before refuse is looked at, so a refused order still shows up in entrusts. Orders
    // are not entered in functions.
    entrusts.push_back(*req);
    return refuse ? -1 : Next();
  }
  int ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req) override
  {
    cancels.push_back(*req);
    // Pushed by hand instead of through Record, because Record always takes a new sequence number.
    // With refuse set, the cancel is listed but returns -1 and leaves sequence as it was.
    functions.push_back(302);
    return refuse ? -1 : Next();
  }
  int ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req) override
  {
    entrustQueries.push_back(*req);
    return Record(501);
  }
  int ReqQueryDeals(const T_OrdrixQueryDealsReq* req) override
  {
    dealQueries.push_back(*req);
    return Record(502);
  }
  int ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq*) override { return Next(); }
  int ReqQueryPositions(const T_OrdrixQueryPositionsReq* req) override
  {
    positionQueries.push_back(*req);
    return Record(504);
  }
  int ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq*) override { return Next(); }
  int ReqLogout(const T_OrdrixLogoutReq*) override { return Next(); }
  void Release() override {}
  int SetTradeKey(const char*) override { return 0; }
  void SetTimeouts(int, int) override {}
  int CheckTimeouts() override { return 0; }
  void SetClock(OrdrixClockProc, void*) override {}
  void SetMessageProc(OrdrixMessageProc, void*) override {}

  void RegisterNotify(iTradeBidNotify* n) override
  {
    // Registering the same listener twice keeps one entry, so each reply reaches it once.
    if (std::find(notifies.begin(), notifies.end(), n) == notifies.end())
      notifies.push_back(n);
  }
  void UnregisterNotify(iTradeBidNotify* n) override
  {
    // Removing a listener that is not in the list does nothing.
    auto it = std::find(notifies.begin(), notifies.end(), n);
    if (it != notifies.end())
      notifies.erase(it);
  }
  // Without a find function every code is unknown and gives null; SetUp installs one that searches
  // the hub.
  CMerch* FindMerchByStockCode(const wchar_t* code) override { return find ? find(code) : nullptr; }
  char* GetLogoutAccountBuffer() override { return logout; }
  const char* GetExchangeType() override { return "K"; }
  bool IsTradeTypeOne() override { return false; }
  void GetLoginInfo(T_OrdrixLoginInfo* out) override { *out = login; }
  // The getters hand out the array itself, not a copy, so text written by the matching setter
  // shows through a pointer obtained earlier. Slots 0 to 3 are entrusts, deals, history deals and
  // positions.
  char* GetEntrustsPositionStr() override { return position[0]; }
  char* GetDealsPositionStr() override { return position[1]; }
  char* GetHistoryDealsPositionStr() override { return position[2]; }
  char* GetPositionsPositionStr() override { return position[3]; }
  const char* GetLanguageType() override { return "1"; }
  void SetEntrustsPositionStr(const char* t) override { CopyTextBounded(position[0], 32, t); }
  void SetDealsPositionStr(const char* t) override { CopyTextBounded(position[1], 32, t); }
  void SetHistoryDealsPositionStr(const char* t) override { CopyTextBounded(position[2], 32, t); }
  void SetPositionsPositionStr(const char* t) override { CopyTextBounded(position[3], 32, t); }
  // The row getters return the address of the fake's own vector, never null. A test fills the
  // vector before sending the reply that makes a form read it.
  std::vector<T_OrdrixFundInfoRow>* GetFundInfoRows() override { return &fundInfoRows; }
  std::vector<T_OrdrixFundRow>* GetFundRows() override { return &fundRows; }
  std::vector<T_OrdrixEntrustRow>* GetEntrustRows() override { return &entrustRows; }
  std::vector<T_OrdrixDealRow>* GetDealRows() override { return &dealRows; }
  std::vector<T_OrdrixHistoryDealRow>* GetHistoryDealRows() override { return &historyRows; }
  std::vector<T_OrdrixPositionRow>* GetPositionRows() override { return &positionRows; }
  CDlgTradeBid* GetBidDialog() override { return bidDialog; }

  // A reply of the gateway (or of the libraries) to every registered dialog.
  void ReplyEntrust(int sequence, int status, const char* entrustNo, int errorNo = 0, const char* text = "")
  {
    // Status and row live on this stack frame, so a listener has to copy whatever it wants to keep
    // after the callback returns.
    T_OrdrixRspStatus s{};
    s.status = status;
    s.sequence = sequence;
    s.function = 301;
    s.errorNo = errorNo;
    CopyField(s.text, text);
    T_OrdrixEntrustNo row{};
    CopyField(row.entrust_no, entrustNo ? entrustNo : "");
    // A null entrustNo means a reply without rows: rowCount 0 and a null row pointer. An empty
    // string is different and still sends one row, with an empty number.
    s.rowCount = entrustNo ? 1 : 0;
    // The loop runs over a copy of the list, because a callback may register or unregister and
    // that would invalidate iterators into notifies. A listener added meanwhile first hears the
    // next reply.
    for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(notifies))
      n->OnRspEntrust(&s, entrustNo ? &row : nullptr);
  }
  void ReplyModify(int sequence, int status, const char* message, int errorNo = 0, const char* text = "")
  {
    T_OrdrixRspStatus s{};
    s.status = status;
    s.sequence = sequence;
    // The same function number that ReqCancelEntrust lists, so modifications and cancels are both
    // answered through OnRspCancelEntrust.
    s.function = 302;
    s.errorNo = errorNo;
    CopyField(s.text, text);
    T_OrdrixResultText row{};
    CopyField(row.text, message ? message : "");
    // As in ReplyEntrust, a null message gives no row while an empty one gives a row with empty
    // text.
    s.rowCount = message ? 1 : 0;
    for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(notifies))
      n->OnRspCancelEntrust(&s, message ? &row : nullptr);
  }
  void State(int newState, int oldState)
  {
    for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(notifies))
      n->OnTradeStateChanged(newState, oldState);
  }

  // Increments first, so the first accepted request gets 1 and the second 2. Zero is never handed
  // out as a request's number, and -1 stays free to mean refusal.
  int Next() { return ++sequence; }
  // A query or request of the given function: listed in order of sending.
  int Record(int function)
  {
    functions.push_back(function);
    return Next();
  }

  T_OrdrixLoginInfo login;
  int sequence = 0;
  // Makes ReqEntrust and ReqCancelEntrust return -1; no other request looks at it.
  bool refuse = false;
  std::function<CMerch*(const wchar_t*)> find;
  std::vector<iTradeBidNotify*> notifies;
  std::vector<T_OrdrixEntrustReq> entrusts;
  std::vector<T_OrdrixCancelEntrustReq> cancels;
  std::vector<T_OrdrixQueryEntrustsReq> entrustQueries;
  std::vector<T_OrdrixQueryDealsReq> dealQueries;
  std::vector<T_OrdrixQueryPositionsReq> positionQueries;
  std::vector<T_OrdrixQueryFundInfoReq> fundInfoQueries;
  std::vector<T_OrdrixQueryFundReq> fundQueries;
  std::vector<T_OrdrixChangePasswordReq> passwordChanges;
  std::vector<int> functions;  // function numbers of the queries, cancels and password changes sent
  CDlgTradeBid* bidDialog = nullptr;
  std::vector<T_OrdrixFundInfoRow> fundInfoRows;
  std::vector<T_OrdrixFundRow> fundRows;
  std::vector<T_OrdrixEntrustRow> entrustRows;
  std::vector<T_OrdrixDealRow> dealRows;
  std::vector<T_OrdrixHistoryDealRow> historyRows;
  std::vector<T_OrdrixPositionRow> positionRows;
  char logout[100] = {};
  char position[4][32];
};

// One message box as the hook saw it.
struct ShownBox
{
  CString text;
  CString caption;
  UINT type = 0;
};

// The Hong Kong spread table "1" (prices and steps times 1000).
inline void StoreHongKongSpreadTable(CViewData& hub, int marketId)
{
  T_SpreatTable table;
  // The same text is put into m_StrText11 of the stocks in SetUp, so the two have to be changed
  // together.
  table.m_StrName = L"1";
  table.m_iTableParam = 10;
  // Each pair is the upper end of a price band and its step, in ascending order. A price of 15.00
  // is 15000, which lies in the band ending at 20000, so its step is 20, or 0.02.
  const int bands[][2] = {{250, 1},      {500, 5},       {10000, 10},     {20000, 20},     {100000, 50},
                          {200000, 100}, {500000, 200},  {1000000, 500},  {2000000, 1000}, {5000000, 2000},
                          {9995000, 5000}};
  for (const auto& band : bands)
    table.m_aSpItems.Add(T_SpItem{band[0], band[1]});
  CArray<T_SpreatTable> tables;
  tables.Add(table);
  hub.GetSpreadTables().StoreSpreadTable(marketId, tables);
}

// Gives each test a fresh hub, fake trade container and set of recorders. Tests steer it through
// the members at the end, such as activeMerch, boxAnswer or onModal, and read boxes, beeps and
// modals afterwards.
class TradeFormTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    // The window must exist before the hub, which takes its handle in the constructor. A failure
    // here leaves SetUp at once, yet GoogleTest still runs TearDown, which therefore does not
    // dereference hub.
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    owner.hub = hub.get();
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    hubtest::BuildModel(hub->m_MerchManager, {{2002, {L"00005", L"00700", L"00011", L"00001"}},
                                              {2005, {L"HSI"}},
                                              {2016, {L"08001"}},
                                              {20001, {L"10001"}}});
    const std::pair<int, int> kinds[] = {{2002, 3}, {2005, 3}, {2016, 3}, {20001, 3}};
    for (const auto& [id, kind] : kinds)
    {
      CMarket* market = nullptr;
      // The result is used unchecked, so every id in kinds must be one of the markets given to
      // BuildModel.
      hub->m_MerchManager.FindMarket(id, market);
      market->m_iMarketKind = kind;
    }
    // HSI is not in this list, so it starts without a quote, name or spread table code, and market
    // 2005 gets no table below. Any code added here must also be in BuildModel, since the pointer
    // from Merch is not checked.
    for (const auto& [id, code] : {std::pair{2002, L"00005"}, std::pair{2002, L"00700"}, std::pair{2002, L"00011"},
                                   std::pair{2002, L"00001"}, std::pair{2016, L"08001"}, std::pair{20001, L"10001"}})
    {
      CMerch* m = Merch(id, code);
      m->m_StrText1 = code;
      m->m_StrText11 = L"1";
      m->m_iSaveDec = 3;
      m->m_iInt2 = 100;
      m->m_StrName = CString(L"名") + code;
      Quote(m, 10.00f, 9.98f, 10.02f, 9.90f);
    }
    StoreHongKongSpreadTable(*hub, 2002);
    StoreHongKongSpreadTable(*hub, 2016);
    StoreHongKongSpreadTable(*hub, 20001);
    // Searches by code alone, with no market id, after StripMarketSuffix has processed the text.
    // An unknown code gives null.
    trade.find = [this](const wchar_t* code) -> CMerch* {
      CString stripped;
      StripMarketSuffix(CString(code), stripped);
      CMerch* merch = nullptr;
      return hub->m_MerchManager.FindMerchByCode(stripped, merch) ? merch : nullptr;
    };

    T_TradeHostHooks hooks;
    hooks.GetViewData = [this] { return hub.get(); };
    hooks.GetActiveViewMerch = [this](bool requireFocus) -> CMerch* {
      // With activeHasFocus false, only callers that require focus get null; the others still
      // receive activeMerch.
      if (requireFocus && !activeHasFocus)
        return nullptr;
      return activeMerch;
    };
    hooks.IsMainFrameMainWindow = [] { return true; };
    hooks.GetFaceColor = [](int item) -> COLORREF {
      // Items 8 and 10 get red and green and all others black, so a test can tell by colour which
      // item was used.
      return item == 8 ? RGB(255, 0, 0) : item == 10 ? RGB(0, 160, 0) : RGB(0, 0, 0);
    };
    SetTradeHostHooks(hooks);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      // Stored before onBox runs, so the callback already finds this box at the end of boxes.
      // Since boxAnswer is read last, onBox can also choose the answer for the box being handled.
      boxes.push_back(ShownBox{r.text, r.caption, r.type});
      if (onBox)
        onBox(r);
      return boxAnswer;
    });
    platform::SetBeepHook([this](UINT) { ++beeps; });
    CDialog::SetModalTestHook([this](CDialog& dialog) -> INT_PTR {
      ++modals;
      // onModal, when set, decides the result and modalAnswer is ignored; the call is counted
      // either way.
      if (onModal)
        return onModal(dialog);
      return modalAnswer;
    });
  }

  void TearDown() override
  {
    // These hooks hold lambdas that capture this fixture, so one left installed would be called on
    // a destroyed object in a later test.
    CDialog::SetModalTestHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetBeepHook(nullptr);
    SetTradeHostHooks(MakeAppTradeHostHooks());
    // Runs while the hub still exists and the owner window still points to it.
    hubtest::Drain();
    // The hub is destroyed before the owner window, so the window must not keep this pointer.
    owner.hub = nullptr;
  }

  CMerch* Merch(int market, const CString& code)
  {
    // The lookup's return value is ignored; starting from null lets an unsuccessful search that
    // sets nothing come back as null.
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  // Latest price, bid, ask and previous close.
  static void Quote(CMerch* m, float latest, float bid, float ask, float prevClose)
  {
    // A later call reuses the existing price object, so fields that Quote does not write keep what
    // a test put there.
    if (!m->m_pRealtimePrice)
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    CRealtimePrice& p = *m->m_pRealtimePrice;
    p.m_iMarketId = m->m_iMarketId;
    p.m_StrCode = m->m_StrCode;
    p.m_fPriceNew = latest;
    p.m_fPricePrevClose = prevClose;
    p.m_astBuyPrices[0].m_fPrice = bid;
    // Best bid and ask volumes are always 12000 and 3000, so a test needing others must set them
    // after calling Quote.
    p.m_astBuyPrices[0].m_fVolume = 12000;
    p.m_astSellPrices[0].m_fPrice = ask;
    p.m_astSellPrices[0].m_fVolume = 3000;
  }

  // Order matters here: members are destroyed in reverse, so the hub goes before the manager and
  // the window it was given.
  hubtest::OwnerWnd owner;
  hubtest::FakeDataManager manager;
  std::unique_ptr<CViewData> hub;
  FakeTradeBid trade;
  CMerch* activeMerch = nullptr;
  bool activeHasFocus = true;
  std::vector<ShownBox> boxes;
  std::function<void(const platform::MessageBoxRequest&)> onBox;
  int boxAnswer = IDOK;
  int beeps = 0;
  int modals = 0;
  INT_PTR modalAnswer = IDOK;
  std::function<INT_PTR(CDialog&)> onModal;
};

}  // namespace tradeform
