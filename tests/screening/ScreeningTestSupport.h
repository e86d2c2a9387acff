#pragma once
// Fixtures of the screening tests: a per-run working folder with the real offline store, a hub over it with a
// small merchandise model (names = codes), an owner window that records the centre's 0x538 messages, bars
// written into the store's "offlinedata" files, finance records, and a formula library of fixture formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "features/screening/SelectStockCenter.h"
#include "common/HotKey.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "model/BlockDesc.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageBox.h"
#include "ioview/IoViewBase.h"
#include "ioview/formula/library/FormularContent.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/ByteIO.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace screeningtest {

using hubtest::Drain;
using hubtest::ProcessUntil;

// A message posted after a stop: whatever comes behind it in the queue was posted after the stop returned.
constexpr UINT kMarkerMsg = WM_USER + 77;

// One 0x538 message as the owner received it.
struct T_CenterMsg
{
  CString text;
  LPARAM kind = -1;
};

class CScreeningOwner : public CWnd
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == CSelectStockCenter::KMsgSelectStock) {
      const std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
      received.push_back({text ? *text : CString(), lParam});
      if (onMessage) onMessage(received.back());
      return 0;
    }
    if (message == kMarkerMsg) {
      markerAt = (int)received.size();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  bool Make() { return CreateEx(0, nullptr, L"screening owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  int Count(LPARAM kind) const
  {
    return (int)std::count_if(received.begin(), received.end(), [kind](const T_CenterMsg& m) { return m.kind == kind; });
  }
  bool Ended() const { return Count(1) > 0; }

  std::vector<T_CenterMsg> received;
  std::function<void(const T_CenterMsg&)> onMessage;
  int markerAt = -1;
};

// Day bars from 2024-01-01 (a Monday), one per calendar day, with the given closes.
inline CArray<CKLine, CKLine> DayBars(const std::vector<float>& closes, CGmtTime first = CGmtTime(2024, 1, 1, 0, 0, 0))
{
  CArray<CKLine, CKLine> bars;
  for (size_t i = 0; i < closes.size(); ++i) {
    CKLine k;
    k.m_TimeCurrent = first + CGmtTimeSpan((int64_t)i * 86400);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = closes[i];
    k.m_fPriceHigh += 0.5f;
    k.m_fPriceLow -= 0.5f;
    k.m_fVolume = 1000.0f + (float)i;
    bars.Add(k);
  }
  return bars;
}

// Month bars from January 2023, one on the first of each month.
inline CArray<CKLine, CKLine> MonthBars(const std::vector<float>& closes)
{
  CArray<CKLine, CKLine> bars;
  for (size_t i = 0; i < closes.size(); ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2023 + (int)i / 12, 1 + (int)i % 12, 1, 0, 0, 0);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = closes[i];
    bars.Add(k);
  }
  return bars;
}

// A stored finance record (CFinanceData's layout) carrying figures 1..14 (w0 bits 5..18); 0 leaves one out.
inline std::string FinanceRecord(const std::vector<std::pair<int, float>>& figures)
{
  uint32_t mask = 0;
  std::vector<float> values(15, 0.0f);
  for (const auto& [figure, value] : figures) {
    mask |= 1u << (figure + 4);
    values[(size_t)figure] = value;
  }
  platform::ByteWriter body;
  for (int f = 1; f <= 14; ++f)
    if (mask & (1u << (f + 4))) body.F32(values[(size_t)f]);
  const std::string fields = body.Take();
  platform::ByteWriter w;
  w.U16((uint16_t)(39 + fields.size())).U16(39).U16(0).Zeros(17).U32(mask).U32(0).U32(0).U32(0).Bytes(fields);
  const std::string bytes = w.Take();
  return bytes;
}

// A formula of kind 2 with its text and parameters (name, min, max, value).
// The texts of a list box, top to bottom.
inline std::vector<CString> ListBoxTexts(CListBox& list)
{
  std::vector<CString> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString t;
    list.GetText(i, t);
    out.push_back(t);
  }
  return out;
}

// The condition-formula group of a formula file (kind 2: a first level of type 2 with one sub-group).
inline std::string ConditionGroup(const std::string& formulas)
{
  return "<group1 name=\"条件选股公式\" type=\"2\"><group2 name=\"条件选股\">" + formulas + "</group2></group1>";
}

struct T_FixtureParam
{
  const wchar_t* name;
  float min, max, value;
};
inline std::shared_ptr<CFormularContent> Formula(const CString& name, const CString& text,
                                                 const std::vector<T_FixtureParam>& params = {})
{
  auto def = std::make_shared<CFormularContent>();
  def->m_strName = name;
  def->m_strContent = text;
  def->m_iKind = CFormularContent::KindCondition;
  def->m_iParamCount = (int)params.size();
  for (size_t i = 0; i < params.size(); ++i) {
    def->m_strParamName[i] = params[i].name;
    def->m_fParamMin[i] = params[i].min;
    def->m_fParamMax[i] = params[i].max;
    def->m_fParamDefault[i] = params[i].value;
  }
  return def;
}

// The open keyboard wizard of the fake frame: it records what the dialog asks of it, and Enter hands the
// scripted choice to its owner as the real wizard's 0x500 does.
class CScriptedWizard : public IKeyboardWizard
{
public:
  CWnd* GetWizardWnd() override { return shown ? &window : nullptr; }
  void SetInputText(const CString& StrText) override { typed.push_back(StrText); }
  void MoveSelection(BOOL bUp) override { moves.push_back(bUp); }
  void SetClosing(BOOL) override {}
  void SetEditBound(BOOL) override {}
  void OnEnterKey() override
  {
    if (!owner || !choice) return;
    shown = false;
    owner->SendMessage(0x500, (WPARAM) new CHotKey(*choice), 0);
  }

  CWnd window;
  bool shown = false;
  CWnd* owner = nullptr;
  std::unique_ptr<CHotKey> choice;
  std::vector<CString> typed;
  std::vector<BOOL> moves;
};

// The main frame as the screening dialogs see it: the blocks shown in a report and the keyboard wizard.
class CScreeningFrame : public IIoViewMainFrame
{
public:
  int NextViewId() override { return ++m_iIds; }
  void ShowKeyboardWizard(const RECT& rc, const CHotKey*, CWnd* pOwner, int) override
  {
    if (!wizard.window.GetSafeHwnd()) wizard.window.CreateEx(0, nullptr, L"wizard", WS_POPUP, CRect(0, 0, 8, 8), nullptr, 0);
    placements.push_back(CRect(rc));
    wizard.owner = pOwner;
    wizard.shown = true;
  }
  IKeyboardWizard* GetKeyboardWizard() override { return wizard.shown ? &wizard : nullptr; }
  void SetKeyboardWizardOwner(CWnd* pOwner, int) override { wizard.owner = pOwner; }
  CWnd* GetKeyboardWizardOwner() override { return wizard.owner; }
  CIoViewReport* ShowBlockInReport(const T_BlockDesc& block) override
  {
    shownBlocks.push_back(block);
    return nullptr;
  }

  CScriptedWizard wizard;
  std::vector<CRect> placements;
  std::vector<T_BlockDesc> shownBlocks;

private:
  int m_iIds = 0;
};

// The real offline store with a hold for the runs' reads of K-lines (by count, and the whole-market runs' reads
// passing the cache by): a test that must see a run half way holds the reads after some merchandise (the
// screening workers wait in the read) and lets them go on.
class CHoldingStore : public COfflineDataManager
{
public:
  using COfflineDataManager::ReadOfflineKLines;
  void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                         const CGmtTime& TimeFrom, long lCount, CArray<CKLine, CKLine>& aKLines) override
  {
    WaitWhileHeld();
    COfflineDataManager::ReadOfflineKLines(iMarketId, StrCode, eType, eOffType, TimeFrom, lCount, aKLines);
  }
  void ReadOfflineKLinesPassingBy(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                  E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines) override
  {
    WaitWhileHeld();
    COfflineDataManager::ReadOfflineKLinesPassingBy(iMarketId, StrCode, eType, eOffType, aKLines);
  }
  void ReadOfflineRealtimePrice(long iMarketId, const CString& StrCode, CRealtimePrice& RealtimePrice) override
  {
    WaitWhileHeld();
    COfflineDataManager::ReadOfflineRealtimePrice(iMarketId, StrCode, RealtimePrice);
  }
  // Reads after the first count wait until Release; -1 (the default) holds nothing.
  void HoldAfter(int count)
  {
    std::lock_guard<std::mutex> lock(m_HoldLock);
    m_iHoldAfter = count;
    m_HoldChanged.notify_all();
  }
  void Release() { HoldAfter(-1); }
  // Reads begun so far (those waiting included).
  int Reads()
  {
    std::lock_guard<std::mutex> lock(m_HoldLock);
    return m_iReads;
  }

private:
  void WaitWhileHeld()
  {
    std::unique_lock<std::mutex> lock(m_HoldLock);
    ++m_iReads;
    m_HoldChanged.notify_all();
    m_HoldChanged.wait(lock, [this] { return m_iHoldAfter < 0 || m_iReads <= m_iHoldAfter; });
  }

  std::mutex m_HoldLock;
  std::condition_variable m_HoldChanged;
  int m_iReads = 0;
  int m_iHoldAfter = -1;
};

// Called from inside a dialog's stop question while the run's workers each wait in the store with a
// merchandise in hand (inHand reads begun): lets the store go and waits until every worker waits on the run's
// hold, or a read beyond those in hand has begun (the run went on). Returns the reads begun then.
inline int ReadsWhileStopIsAsked(CHoldingStore& store, const CSelectStockCenter& centre, int workers, int inHand)
{
  store.Release();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (centre.GetHeldWorkerCount() < workers && store.Reads() == inHand && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  return store.Reads();
}

// The working folder, the store, a hub over it and an owner window; the hub is the document's while the
// fixture lives.
class ScreeningFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    store = std::make_unique<CHoldingStore>();
    ASSERT_EQ(1u, store->Construct());
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(nullptr, store.get(), nullptr, nullptr);
    CIoViewBase::SetDocumentViewData(hub.get());
    SetIoViewMainFrame(&frame);
    RecordBoxes();
  }
  // Message boxes are recorded in boxes and answered with boxAnswer.
  void RecordBoxes()
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return boxAnswer;
    });
  }
  void TearDown() override
  {
    Drain();
    platform::SetMessageBoxHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
    SetIoViewMainFrame(nullptr);
    config.reset();
    users.SetMerchModel(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
    owner.DestroyWindow();
    hub.reset();
    store.reset();
  }
  // Markets with their codes; every merchandise is named after its code.
  void Model(const std::map<int, std::vector<CString>>& markets)
  {
    hubtest::BuildModel(hub->m_MerchManager, markets);
    for (const auto& [market, codes] : markets)
      for (const CString& code : codes) Merch(market, code)->m_StrName = code;
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  void Bars(int market, const CString& code, E_KLineTypeBase base, const CArray<CKLine, CKLine>& bars)
  {
    store->WriteOfflineKLines(market, code, (CAbsOfflineDataManager::E_KLineTypeBase)base,
                              CAbsOfflineDataManager::EOKTOfflineData, bars);
  }
  void FinanceFile(int market, const CString& code, const std::string& bytes)
  {
    CString path;
    ASSERT_TRUE(store->GetPublishFilePath(CAbsOfflineDataManager::EPFTFinance, market, code, path));
    TempWorkDir::WriteFile(platform::NativePath(path.GetString()), bytes);
  }
  void Price(int market, const CString& code, const std::function<void(CRealtimePrice&)>& fill)
  {
    CRealtimePrice p;
    p.m_iMarketId = market;
    p.m_StrCode = code;
    fill(p);
    store->WriteOfflineRealtimePrice(p);
    store->FlushRealtimePrices();
  }
  // Runs to the end message (the run's messages handled on this thread).
  bool RunToEnd(CSelectStockCenter& centre)
  {
    owner.received.clear();
    if (!centre.Start()) return false;
    // A generous limit: a thousand merchandise take long under the thread sanitizer.
    return ProcessUntil([&] { return owner.Ended(); }, 120000);
  }
  std::vector<CString> Codes(const CMerchSet& set)
  {
    std::vector<CString> out;
    for (CMerch* m : set) out.push_back(CString::Formatted(L"%d:%s", m->m_iMarketId, m->m_StrCode.GetString()));
    return out;
  }

  // A user-block store over a file of the run (blocks by name; members "market:code"), with the server flag
  // on the names given.
  void UserBlocks(const std::vector<std::pair<CString, std::vector<CMerch*>>>& blocks,
                  const std::vector<CString>& serverBlocks = {})
  {
    std::string text = "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA>\n";
    for (const auto& [name, merchs] : blocks) {
      const bool server = std::find(serverBlocks.begin(), serverBlocks.end(), name) != serverBlocks.end();
      text += "<block name='" + platform::WideToUtf8(name.Str()) + "'" + (server ? " server='1'" : "") + ">";
      for (CMerch* m : merchs)
        text += "<merch code='" + platform::WideToUtf8(m->m_StrCode.Str()) + "' market='" +
                std::to_string(m->m_iMarketId) + "'/>";
      text += "</block>\n";
    }
    text += "</XMLDATA>\n";
    TempWorkDir::WriteFile(work.Path() / "user_blocks.xml", text);
    users.SetTellDamagedFile(false);
    users.SetMerchModel(&hub->m_MerchManager);
    users.SetFile(CString(platform::Utf8ToWide((work.Path() / "user_blocks.xml").string())));
    ASSERT_EQ(users.Load(), 1);
  }
  std::vector<CString> Members(const CString& block)
  {
    std::vector<CString> out;
    if (T_Block* b = users.FindBlockByName(block))
      for (INT_PTR i = 0; i < b->m_aMerchs.GetSize(); ++i) out.push_back(b->m_aMerchs[i]->m_StrCode);
    return out;
  }
  // A block configuration over the store with the given GBK-free XML (converted here).
  void BlockConfigXml(const char* utf8)
  {
    config = std::make_unique<CBlockConfig>(&users);
    config->SetMerchModel(&hub->m_MerchManager);
    ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(utf8))), 1);
  }

  TempWorkDir work;
  CUserBlockManager users;
  std::unique_ptr<CBlockConfig> config;
  std::unique_ptr<CHoldingStore> store;
  std::unique_ptr<CViewData> hub;
  CScreeningOwner owner;
  CScreeningFrame frame;
  std::vector<CString> boxes;
  int boxAnswer = IDYES;
};

}  // namespace screeningtest
