#pragma once
// What the scatter chart's tests share: a hub over a recording market-data manager with a small model (Shanghai
// A shares 600000.. of kind 1 with mainland sessions, Hong Kong stocks 00001.. of kind 4 with Hong Kong sessions,
// the index 000001 of market 0, a fund of kind 2 and a future of kind 5), a block configuration read from bytes, a
// user-block file of the run's folder, a frame that records what the view asks of it, a hand-driven tick clock and
// the chart in a host window.
//
// The day: Monday 2026-03-02, server time 10:00 in Shanghai unless a test sets another.

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/starry/IoViewStarry.h"
#include "model/BlockDesc.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace starrytest {

// Market ids of the model.
constexpr int KShanghai = 1, KHongKong = 2002, KIndex = 0, KFund = 3, KFuture = 5000;

// The frame as the chart sees it: it records merchandise changes and the blocks it is asked to show.
class CStarryFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return mainWnd; }
  int ChangeViewMerch(CMerch* pMerch, CIoViewBase* pView) override
  {
    changed.push_back(pMerch);
    return 1;
  }
  CIoViewReport* ShowBlockInReport(const T_BlockDesc& block) override
  {
    shown.push_back(block);
    return nullptr;
  }
  CWnd* mainWnd = nullptr;
  std::vector<CMerch*> changed;
  std::vector<T_BlockDesc> shown;
};

// One block of the configuration: id, name, type and members ("code@market").
struct T_TestBlock
{
  int id;
  std::string name;
  int type;
  std::vector<std::string> members;
};
struct T_TestCollection
{
  int id;
  std::string name;
  std::vector<T_TestBlock> blocks;
};

// The scatter chart in a page (and the container holding it), or null.
CIoViewStarry* FindChart(CWnd* page, CIoViewManager** container = nullptr);

// Members code@market of the Shanghai codes first..first+count-1 and the Hong Kong ones.
std::vector<std::string> ShanghaiMembers(int first, int count);
std::vector<std::string> HongKongMembers(int first, int count);
// The configuration's bytes (GBK) of the collections.
std::string BlockConfigBytes(const std::vector<T_TestCollection>& collections);
// The default configuration: 常见分类 (type 1), 行业板块 (20 blocks of 10), 板块 (a block with a fund and a future),
// 港股板块 (恒生指数成份股 7700, 50 stocks), an empty collection and one whose first block is of type 2.
std::vector<T_TestCollection> DefaultCollections();

class CStarryFixture
{
public:
  // Shanghai codes 600000.. (count), Hong Kong 00001.. (hkCount).
  explicit CStarryFixture(int count = 300, int hkCount = 60);
  ~CStarryFixture();

  // Makes the chart in the host at the size and lets it take its first data (unless ready is false).
  void Create(const CRect& rc = CRect(0, 0, 800, 500), bool ready = true);
  void LoadConfig(const std::vector<T_TestCollection>& collections);
  // The user-block file: name and members per block.
  void WriteUserBlocks(const std::vector<std::pair<std::string, std::vector<std::string>>>& blocks);
  CMerch* Merch(int market, const CString& code);
  CMerch* Sh(int index);  // 600000 + index
  CMerch* Hk(int index);  // 00001 + index
  // The configured block as the chart takes it.
  T_BlockDesc Block(int id);
  // A block of the first n Shanghai codes (from first).
  T_BlockDesc ShanghaiBlock(int first, int count, int id = 900);
  // A price answer: the model's record becomes (latest, previous close), then the chart hears of it.
  void Answer(CMerch* merch, float latest, float prevClose, float volumeRatio = 1.0f);
  void SetFinance(CMerch* merch, float totalShares, float circShares, float netAssets = 1.0f);
  // Server time: Shanghai local time of the test day.
  void SetTime(int hour, int minute, int second = 0);
  CGmtTime LocalTime(int hour, int minute, int second = 0) const;
  // The recorded price requests' keys, in order.
  std::vector<std::vector<CMerchKey>> PriceRequests() const;
  int CountRequests(int type) const;
  QImage Picture();
  void FireTimer(UINT_PTR id);
  bool HasTimer(UINT_PTR id) const;

  platform::ManualClock clock{1000000};
  TempWorkDir work;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CStarryFrame frame;
  CWnd host;
  CUserBlockManager* store = nullptr;
  CBlockConfig* config = nullptr;
  std::unique_ptr<CIoViewStarry> view;
};

}  // namespace starrytest
