// The after-hours download dialog over a live login against marketsim: five merchandise, today's prices, then
// the day K-lines of the last month, then the 1-minute K-lines from 1970-01-01; the offline store reads back
// what was written.
#include <gtest/gtest.h>

#include <vector>

#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveHubOwner.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "ui/DlgDownLoad.h"

namespace {

void SetPickerDate(CDateTimeCtrl& picker, int y, int m, int d)
{
  // The fields not set here stay zero, so the picker receives midnight of the given day.
  SYSTEMTIME st{};
  st.wYear = (WORD)y;
  st.wMonth = (WORD)m;
  st.wDay = (WORD)d;
  picker.SetTime(&st);
}

TEST(OffLineDownLoadLiveTest, PricesDayAndMinuteKLinesReachTheOfflineStore)
{
  EnsureGuiApplication();
  CLiveLoginSession session("offline_download_live", 47);
  // Start answers with an error text, empty on success, so a failed login prints its reason here.
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CLiveHubOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // The owner knows its hub before the hub gets the window handle, so a message the hub sends
  // there finds the pointer set.
  owner.m_pHub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);
  CAbsOfflineDataManager* store = hub->GetOfflineDataManager();
  ASSERT_NE(store, nullptr);
  const std::vector<CMerch*> merchs = FirstStocksOfOneMarket(*hub, 5);
  ASSERT_EQ(merchs.size(), 5u);
  std::vector<CString> boxes;
  // Each box is answered with Yes so that none blocks the run; the texts are kept to explain a
  // refused start below.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    return IDYES;
  });

  CDlgDownLoad dlg(0, nullptr);
  dlg.SetHub(hub);
  dlg.SetMerchs(merchs);
  ASSERT_TRUE(dlg.Create(CDlgDownLoad::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);

  // Prices, then the day K-lines of the last month.
  SYSTEMTIME today{};
  GetLocalTime(&today);
  const CTime monthAgo = CTime::GetCurrentTime() - CTimeSpan(31, 0, 0, 0);
  SetPickerDate(dlg.GetBeginDate(), monthAgo.GetYear(), monthAgo.GetMonth(), monthAgo.GetDay());
  // No period button is touched for this run: it uses the dialog's own initial choice, and the day
  // bars read back below depend on that.
  dlg.GetTodayQuotesCheck().SetCheck(BST_CHECKED);
  std::vector<CString> texts;
  // SendMessage returns only after the handler has run, so the download state can be checked on
  // the next line without waiting.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDownLoad::IDC_START, BN_CLICKED), 0);
  ASSERT_TRUE(dlg.IsDownloading()) << (boxes.empty() ? std::string() : platform::WideToUtf8(boxes[0].GetString()))
                                    << " server " << hub->GetServerTime().GetTime();
  ASSERT_TRUE(ProcessUntil([&] {
    // The text is sampled before the end is tested, so the last one is recorded too; repeats in a
    // row are kept once.
    const CString text = dlg.GetProgressText();
    if (texts.empty() || texts.back() != text) texts.push_back(text);
    return !dlg.IsDownloading();
  }, 60000)) << [&] {
    // Runs only on failure, since gtest evaluates a streamed message only then.
    std::string all;
    for (const CString& t : texts) all += platform::WideToUtf8(t.GetString()) + " | ";
    return all + " sent " + std::to_string(dlg.GetDriver()->GetOutstandingCount()) + " left " +
           std::to_string(dlg.GetDriver()->GetMerchsLeft());
  }();
  EXPECT_EQ(dlg.GetProgressText(), CString(L"下载完成")) << boxes.size();
  // This text is gone once the download completes, so it can be found only among the samples.
  EXPECT_NE(std::find(texts.begin(), texts.end(), CString(L"行情数据下载成功")), texts.end());
  for (CMerch* merch : merchs) {
    EXPECT_NE(merch->m_pRealtimePrice, nullptr) << platform::WideToUtf8(merch->m_StrCode.GetString());
    CArray<CKLine, CKLine> bars;
    store->ReadOfflineKLines(merch->m_iMarketId, merch->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                             CAbsOfflineDataManager::EOKTOfflineData, bars);
    EXPECT_GT(bars.GetSize(), 10) << platform::WideToUtf8(merch->m_StrCode.GetString());
    // 31 days back with both ends counted is 32 dates, hence at most 32 day bars; weekends and
    // holidays leave fewer.
    EXPECT_LE(bars.GetSize(), 32) << platform::WideToUtf8(merch->m_StrCode.GetString());
  }

  // The 1-minute K-lines from 1970-01-01, without the prices.
  dlg.SetMerchs(merchs);
  CListCtrl& list = dlg.GetChosenList();
  // Five and not ten: giving the dialog the same merchandise again must not add rows.
  ASSERT_EQ(list.GetItemCount(), 5) << "the list control keeps the merchandise";
  // SetCheck changes only the one button and sends no BN_CLICKED, so the old period is cleared by
  // hand and the click message sent after.
  dlg.GetPeriodButton(1).SetCheck(BST_UNCHECKED);
  dlg.GetPeriodButton(0).SetCheck(BST_CHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDownLoad::IDC_PERIOD_1MIN, BN_CLICKED), 0);
  SetPickerDate(dlg.GetBeginDate(), 1970, 1, 1);
  dlg.GetTodayQuotesCheck().SetCheck(BST_UNCHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDownLoad::IDC_START, BN_CLICKED), 0);
  ASSERT_TRUE(dlg.IsDownloading());
  ASSERT_TRUE(ProcessUntil([&] { return !dlg.IsDownloading(); }, 60000));
  EXPECT_EQ(dlg.GetProgressText(), CString(L"下载完成"));
  for (CMerch* merch : merchs) {
    CGmtTime first, last;
    long count = 0;
    EXPECT_EQ(store->GetOfflineKLinesSnapshot(merch->m_iMarketId, merch->m_StrCode, CAbsOfflineDataManager::EKTBMinute,
                                              CAbsOfflineDataManager::EOKTOfflineData, first, last, count),
              1u)
        << platform::WideToUtf8(merch->m_StrCode.GetString());
    EXPECT_GT(count, 100) << platform::WideToUtf8(merch->m_StrCode.GetString());
    // The count alone would also pass with old bars, so the end of the stored range is checked as
    // well.
    EXPECT_GT(last.GetTime(), CGmtTime(2020, 1, 1, 0, 0, 0).GetTime()) << "the newest bars, not those of 1970";
  }
  dlg.DestroyWindow();
  // The hub drops the window handle, and the owner its hub pointer, before the window is
  // destroyed.
  hub->SetOwnerWindow(nullptr);
  owner.m_pHub = nullptr;
  owner.DestroyWindow();
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
