// Condition screening over a live login against marketsim: the after-hours download fills the offline store
// with the day K-lines of 20 merchandise, then the screening centre runs the shipped moving-average cross over
// them on every core, on the newest bar and over the downloaded range; its hits are those of a direct run of
// the same formula over the same stored bars.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "features/screening/SelectStockCenter.h"
#include "hub/ViewData.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/PrintCString.h"
#include "ui/DlgDownLoad.h"

namespace {

// The frame's part: the hub's messages go back to the hub, the centre's are counted (their strings freed).
class CScreeningLiveOwner : public CWnd
{
public:
  // Null until the test sets it; until then the hub's messages fall through to CWnd.
  CViewData* m_pHub = nullptr;
  // Counts the messages with a zero lParam; a run over 20 merchandise is expected to send 20.
  int m_iProgress = 0;
  // Counts the messages with a non-zero lParam, which the test takes as the end of a run.
  int m_iEnds = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    // The receiver owns the string in wParam, so it is deleted here for both sorts of message.
    // Twenty messages with lParam 0 and one with 1 leave m_iProgress at 20 and m_iEnds at 1.
    if (message == CSelectStockCenter::KMsgSelectStock) {
      delete reinterpret_cast<CString*>(wParam);
      ++(lParam ? m_iEnds : m_iProgress);
      return 0;
    }
    if (m_pHub && message >= UM_ViewData_First && message <= UM_ViewData_Last) {
      m_pHub->OnHubMessage(message, wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The first 20 of 上证A股.
std::vector<CMerch*> TwentyStocksOfOneMarket(CViewData& hub)
{
  // The pointers handed out stay owned by the market, so they are usable only while the hub keeps
  // its merchandise.
  for (const auto& breed : hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_aMerchs.size() >= 20 && market->m_iMarketId == 1) {
        std::vector<CMerch*> out;
        for (size_t i = 0; i < 20; ++i) out.push_back(market->m_aMerchs[i].get());
        return out;
      }
  // No fitting market gives an empty list, which the caller's check for 20 entries turns into a
  // failure.
  return {};
}

// The code alone identifies a merchandise here, since all of them come from one market. Sets of
// text compare regardless of pointer order and print readably on a failure.
std::set<std::string> CodesOf(const CMerchSet& set)
{
  std::set<std::string> out;
  for (const CMerch* m : set) out.insert(platform::WideToUtf8(m->m_StrCode.GetString()));
  return out;
}

TEST(ScreeningLiveTest, TheShippedMovingAverageCrossOverDownloadedDayKLines)
{
  EnsureGuiApplication();
  charttest::CShippedFormulas shipped;
  CLiveLoginSession session("screening_live", 77);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CScreeningLiveOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  owner.m_pHub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);
  CAbsOfflineDataManager* store = hub->GetOfflineDataManager();
  ASSERT_NE(store, nullptr);
  const std::vector<CMerch*> merchs = TwentyStocksOfOneMarket(*hub);
  ASSERT_EQ(merchs.size(), 20u);
  // Answers each box with IDYES, so a question during the download cannot hold up the run.
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDYES; });

  // The day K-lines of the last 200 days through the after-hours download.
  CDlgDownLoad dlg(0, nullptr);
  dlg.SetHub(hub);
  dlg.SetMerchs(merchs);
  ASSERT_TRUE(dlg.Create(CDlgDownLoad::IDD, nullptr));
  // 200 calendar days hold about 142 weekdays, well above the 60 bars demanded of each merchandise
  // below, even with holidays taken off.
  const CTime from = CTime::GetCurrentTime() - CTimeSpan(200, 0, 0, 0);
  SYSTEMTIME begin{};
  begin.wYear = (WORD)from.GetYear();
  begin.wMonth = (WORD)from.GetMonth();
  begin.wDay = (WORD)from.GetDay();
  dlg.GetBeginDate().SetTime(&begin);
  dlg.GetTodayQuotesCheck().SetCheck(BST_UNCHECKED);
  // SendMessage returns only after the dialog has handled the click, so the download state can be
  // checked on the next line.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDownLoad::IDC_START, BN_CLICKED), 0);
  ASSERT_TRUE(dlg.IsDownloading());
  ASSERT_TRUE(ProcessUntil([&] { return !dlg.IsDownloading(); }, 60000));
  EXPECT_EQ(dlg.GetProgressText(), CString(L"下载完成"));
  dlg.DestroyWindow();

  CFormularLib* lib = CFormularLib::Instance();
  ASSERT_NE(lib, nullptr);
  const std::shared_ptr<CFormularContent> cross = lib->FindFormular(L"MA金叉");
  ASSERT_NE(cross, nullptr);
  ASSERT_EQ(cross->m_iKind, CFormularContent::KindCondition);

  // The direct check: the formula over each merchandise's stored day bars.
  std::set<std::string> onLast, inRange;
  // Zero means "not set yet". The loop widens the pair to the earliest first bar and the latest
  // last bar of all the merchandise, so the range covers each one's stored bars even where their
  // histories differ in length.
  CGmtTime first(0), last(0);
  for (CMerch* merch : merchs) {
    CArray<CKLine, CKLine> stored;
    store->ReadOfflineKLines(merch->m_iMarketId, merch->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                             CAbsOfflineDataManager::EOKTOfflineData, stored);
    const std::string code = platform::WideToUtf8(merch->m_StrCode.GetString());
    ASSERT_GT(stored.GetSize(), 60) << code;
    // The store fills a CArray with CKLine as its argument type, while the formula run takes the
    // default one. These are different types to the compiler, so the bars are copied one by one.
    CArray<CKLine> bars;
    bars.SetSize(stored.GetSize());
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) bars[i] = stored[i];
    if (first.GetTime() == 0 || bars[0].m_TimeCurrent < first) first = bars[0].m_TimeCurrent;
    if (bars[bars.GetSize() - 1].m_TimeCurrent > last) last = bars[bars.GetSize() - 1].m_TimeCurrent;
    const auto result = ComputeFormula(cross.get(), &bars, nullptr);
    ASSERT_NE(result, nullptr) << code;
    ASSERT_EQ(result->lines.size(), 1u);
    const float* values = result->lines[0].values.get();
    const int count = result->lines[0].count;
    // One value per bar is what makes index count - 1 the newest bar.
    ASSERT_EQ(count, (int)bars.GetSize());
    // Values 0, 1, 0 put a code into inRange only; 0, 0, 1 put it into both sets. onLast is
    // therefore a part of inRange, and it may be empty.
    if (values[count - 1] == 1.0f) onLast.insert(code);
    for (int i = 0; i < count; ++i)
      if (values[i] >= 1.0f) inRange.insert(code);
  }
  // Without a single hit the range case would compare two empty sets and prove nothing.
  EXPECT_FALSE(inRange.empty()) << "200 days of 20 merchandise without one moving-average cross";

  struct Case
  {
    const char* what;
    int history;
    // A reference to one of the sets filled above, so the cases must not outlive them.
    const std::set<std::string>& expected;
  } cases[] = {{"the newest bar", 0, onLast}, {"the downloaded range", 1, inRange}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_FormulaCdtParam param;
    param.m_aMerchs.insert(merchs.begin(), merchs.end());
    param.m_aFormulars.insert(cross);
    param.m_iInterval = 1;  // day
    param.m_bAnd = 1;
    // The only setting that differs between the two cases; both get the same begin and end time.
    param.m_bHistory = c.history;
    param.m_TimeBegin = first;
    param.m_TimeEnd = last;
    ASSERT_TRUE(param.IsValid());
    CSelectStockCenter centre(owner.m_hWnd);
    centre.SetViewData(hub);
    centre.SetFormulaCondition(param);
    // Both counters go back before the start. An end left over from the first case would satisfy
    // the wait at once, before the second run has any results.
    owner.m_iProgress = owner.m_iEnds = 0;
    ASSERT_TRUE(centre.Start());
    ASSERT_TRUE(ProcessUntil([&] { return owner.m_iEnds > 0; }, 60000));
    // One progress message for each merchandise, whether it is a hit or not.
    EXPECT_EQ(owner.m_iProgress, 20);
    CMerchSet hits;
    centre.GetResults(hits);
    EXPECT_EQ(CodesOf(hits), c.expected);
  }

  // The hub lets go of the window first and the window of the hub next, so destroying the window
  // forwards nothing to the hub.
  hub->SetOwnerWindow(nullptr);
  owner.m_pHub = nullptr;
  owner.DestroyWindow();
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
