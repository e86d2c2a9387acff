// The user's stock list on the quote server: the 55-byte record codec, the upload of a group through the
// market-data manager and the answers that bring a list back into a group.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "common/Base64.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/MmiCommUserData.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TempFolder.h"
#include "tests/linkhub_runtime/TestDirectory.h"
#include "tests/userdata/BlockTestModel.h"

namespace {

// Takes every request, gives each a serial of its own, keeps a copy of the uploads.
class StockListDataManager : public CAbsDataManager
{
public:
  int RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int iMode, long lCommId) override
  {
    modes.push_back(iMode);
    if (pReq->m_eCommType == ECTReqUploadData) uploads.push_back(*static_cast<CMmiReqUploadData*>(pReq));
    if (pReq->m_eCommType == ECTReqUserData) asked.push_back((int)static_cast<CMmiReqUserData*>(pReq)->m_uiDataType);
    if (refuse) return -1;
    auto node = std::make_unique<CMmiReqNode>();
    node->m_lSerial = ++serial;
    node->m_lCommId = lCommId;
    aReqNodes.Add(node.get());
    nodes.push_back(std::move(node));
    return 1;
  }
  int GetRespCount() override { return 0; }
  CMmiRespNode* PeekAndRemoveResp() override { return nullptr; }
  void SetDataManagerNotify(CDataManagerNotify*) override {}
  void RemoveDataManagerNotify(CDataManagerNotify*) override {}
  void OnCommunicationTimeout(long) override {}
  void RemoveAllResp() override {}

  std::vector<CMmiReqUploadData> uploads;
  std::vector<int> asked;
  std::vector<int> modes;
  std::vector<std::unique_ptr<CMmiReqNode>> nodes;
  long serial = 100;
  bool refuse = false;
};

struct StockListListener : CUploadUserDataListener
{
  void OnUserDataUploaded(const CMmiRespUploadData&) override { ++uploaded; }
  void OnUserDataReceived(const CMmiRespUserData&) override { ++received; }
  int uploaded = 0, received = 0;
};

struct StockListObserver : CObserverUserBlock
{
  using CObserverUserBlock::CObserverUserBlock;
  void OnUserBlockUpdate(int iCode) override { codes.push_back(iCode); }
  std::vector<int> codes;
};

CString StockListPath(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }


std::vector<uint8_t> DecodePayload(const std::string& payload)
{
  std::vector<uint8_t> out(payload.size() + 4);
  out.resize((size_t)Base64Decode(out.data(), payload.c_str(), 0));
  return out;
}

class UserStockListTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    hub = std::make_unique<CViewData>(&manager, nullptr, &directory, nullptr);
    center.SetDataManager(&manager);
    center.SetMerchModel(&model);
    ASSERT_EQ(center.Init(hub.get()), 1);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook({});
    center.SetBlockStore(nullptr);
    center.SetMerchModel(nullptr);
    center.SetDataManager(nullptr);
    center.Init(nullptr);
  }

  // A store of this test holding text, given to the centre.
  CUserBlockManager& Store(const char* text)
  {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    store = std::make_unique<CUserBlockManager>();
    store->SetMerchModel(&model);
    store->SetFile(StockListPath(file));
    EXPECT_EQ(store->Load(), 1);
    center.SetBlockStore(store.get());
    return *store;
  }

  std::vector<CString> Codes(const CString& name)
  {
    std::vector<CString> codes;
    if (T_Block* block = store->FindBlockByName(name))
      for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) codes.push_back(block->m_aMerchs[i]->m_StrCode);
    return codes;
  }

  // The answer to a download: the records of the merchandise, as the server sends them.
  static CMmiRespUserData ListAnswer(const std::vector<CMerch*>& merchs)
  {
    CArray<CMerch*> list;
    for (CMerch* m : merchs) list.Add(m);
    const std::string payload = EncodeUserStockList(list);
    CMmiRespUserData answer;
    answer.m_uiDataType = 1;
    answer.m_uiDataLen = (uint32_t)payload.size();
    answer.m_pData.Assign(reinterpret_cast<const BYTE*>(payload.data()), payload.size());
    return answer;
  }

  static CMmiRespUserData RawAnswer(const std::vector<uint8_t>& bytes)
  {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int length = (int)text.size();
    Base64Encode(text.data(), length, bytes.data(), (int)bytes.size());
    text.resize((size_t)length);
    CMmiRespUserData answer;
    answer.m_uiDataType = 1;
    answer.m_uiDataLen = (uint32_t)text.size() + 1;
    answer.m_pData.Assign(reinterpret_cast<const BYTE*>(text.c_str()), text.size() + 1);
    return answer;
  }

  CUploadUserDataCenter& center = CUploadUserDataCenter::Instance();
  StockListDataManager manager;
  CTestDirectory directory;
  std::unique_ptr<CViewData> hub;
  std::unique_ptr<CUserBlockManager> store;
  std::vector<CString> boxes;
  CTempFolder folder{"qlnx_stocklist"};
  std::filesystem::path file = folder / "user_blocks.xml";
};

const char kGroups[] =
  "<?xml version='1.0' encoding='utf-8' ?>\n"
  "<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
  "<block name='自选一' hotkey='zxy'><merch code='600000' market='1'/><merch code='600001' market='1'/>"
  "<merch code='00005' market='2002'/></block>\n"
  "<block name='服务器组' hotkey='fwqz' server='1'><merch code='600004' market='1'/></block>\n"
  "<block name='空组' hotkey='kz'></block>\n"
  "</XMLDATA>\n";

TEST_F(UserStockListTest, RecordsAreWrittenByTheLayout)
{
  a[0]->m_StrName = L"浦发银行";
  a[0]->m_StrText1 = L"PFYH";
  a[0]->m_iSaveDec = 2;
  a[1]->m_StrCode = L"ABCDEFGHIJKLMNOPQR";   // 18 characters: cut to 16 bytes, no terminator
  a[1]->m_StrName = L"一二三四五六七八九十十一";  // 12 units: cut to 10
  a[2]->m_StrName = L"一二三四五六七八九\U00020000";  // the pair would be units 10 and 11: left out whole
  a[3]->m_iSaveDec = 0x103;  // only the low byte travels
  CMerch* big = Add(2006, L"99999");
  CMerch* m258 = Add(2006, L"08258");
  big->m_iMarketId = 70000;
  m258->m_iMarketId = 258;

  struct Case
  {
    CMerch* merch;
    bool written;
    std::string marketBytes;
    std::string code;  // the 16-byte field
    std::wstring name;
    uint8_t decimals;
  } cases[] = {
    {a[0], true, std::string("\x00\x01", 2), std::string("600000") + std::string(10, '\0'), L"浦发银行", 2},
    {a[1], true, std::string("\x00\x01", 2), "ABCDEFGHIJKLMNOP", L"一二三四五六七八九十", 0},
    {a[2], true, std::string("\x00\x01", 2), std::string("600002") + std::string(10, '\0'), L"一二三四五六七八九", 0},
    {a[3], true, std::string("\x00\x01", 2), std::string("600003") + std::string(10, '\0'), L"", 3},
    {m258, true, std::string("\x01\x02", 2), std::string("08258") + std::string(11, '\0'), L"", 0},
    {big, false, "", "", L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.merch->m_StrCode.GetString()));
    uint8_t record[T_UserStockRecord::KSize] = {};
    ASSERT_EQ(WriteUserStockRecord(c.merch, record), c.written);
    if (!c.written) continue;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 2), c.marketBytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 2), 16), c.code);
    std::string name(reinterpret_cast<char*>(record + 18), 20);
    while (name.size() >= 2 && name[name.size() - 1] == 0 && name[name.size() - 2] == 0) name.resize(name.size() - 2);
    EXPECT_EQ(platform::Utf16LeToWide(name), c.name);
    EXPECT_EQ(record[54], c.decimals);
    const T_UserStockRecord back = ReadUserStockRecord(record);
    EXPECT_EQ(back.m_iMarketId, c.merch->m_iMarketId);
    EXPECT_EQ(back.m_StrCode, CString(CString(c.merch->m_StrCode).Left(16)));
  }
  uint8_t record[T_UserStockRecord::KSize] = {};
  WriteUserStockRecord(a[0], record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 38), 5), std::string("PFYH\0", 5));
}

TEST_F(UserStockListTest, UploadSendsTheGroupThroughTheDataManager)
{
  Store(kGroups);
  // Three members: 165 bytes, 220 Base64 characters, Len 221 with the zero byte.
  ASSERT_EQ(center.UploadBlock(L"自选一"), 1);
  ASSERT_EQ(manager.uploads.size(), 1u);
  const CMmiReqUploadData& sent = manager.uploads[0];
  EXPECT_EQ(sent.m_uiDataType, 1u);
  EXPECT_EQ(sent.m_uiDataLen, 221u);
  const std::string payload(reinterpret_cast<const char*>(sent.m_pData.get()), sent.m_uiDataLen);
  EXPECT_EQ(payload.back(), '\0');
  EXPECT_EQ(payload.find('\n'), std::string::npos);
  EXPECT_EQ(DecodePayload(payload).size(), 165u);
  EXPECT_EQ(manager.modes[0], 0);  // routed by data service
  EXPECT_EQ(center.GetPendingUploadId(), manager.serial);

  // An empty group: Len 1, one zero byte. An empty name: the server group.
  ASSERT_EQ(center.UploadBlock(L"空组"), 1);
  EXPECT_EQ(manager.uploads[1].m_uiDataLen, 1u);
  EXPECT_EQ(manager.uploads[1].m_pData.get()[0], 0);
  ASSERT_EQ(center.UploadBlock(L""), 1);
  EXPECT_EQ(DecodePayload(std::string(reinterpret_cast<const char*>(manager.uploads[2].m_pData.get()))).size(), 55u);

  // A member whose market id does not fit 16 bits is left out.
  a[4]->m_iMarketId = 70000;
  store->AddMerchToBlock(a[4], L"空组", 0);
  ASSERT_EQ(center.UploadBlock(L"空组"), 1);
  EXPECT_EQ(manager.uploads[3].m_uiDataLen, 1u);
  a[4]->m_iMarketId = 1;

  // Unknown group: nothing goes out. A refused request: 0 and nothing pending.
  EXPECT_EQ(center.UploadBlock(L"没有这组"), 0);
  EXPECT_EQ(manager.uploads.size(), 4u);
  manager.refuse = true;
  EXPECT_EQ(center.UploadBlock(L"自选一"), 0);
  EXPECT_EQ(center.GetPendingUploadId(), -1);
}

TEST_F(UserStockListTest, OnlyTheAwaitedUploadAnswerIsAnnounced)
{
  Store(kGroups);
  StockListListener listener;
  center.AddListener(&listener);
  ASSERT_EQ(center.UploadBlock(L"自选一"), 1);
  const long pending = center.GetPendingUploadId();
  CMmiRespUploadData answer;
  struct Case
  {
    long serial;
    size_t boxes;
  } cases[] = {{pending + 7, 0}, {pending, 1}, {pending, 1} /* the same answer again */, {-1, 1}};
  int heard = 0;
  for (const Case& c : cases) {
    EXPECT_TRUE(center.OnAnswer(&answer, c.serial));
    EXPECT_EQ(boxes.size(), c.boxes);
    EXPECT_EQ(listener.uploaded, ++heard);
  }
  EXPECT_EQ(boxes.at(0), CString(L"上传组合成功."));
  center.RemoveListener(&listener);
}

// A hub without the service directory of a login: the centre does not take it, and a download asks nothing.
TEST_F(UserStockListTest, AHubWithoutALoginIsNotTaken)
{
  CViewData bare(&manager, nullptr, nullptr, nullptr);
  EXPECT_EQ(center.Init(&bare), 0);
  EXPECT_EQ(center.GetHub(), nullptr);
  const size_t asked = manager.asked.size();
  EXPECT_EQ(center.DownloadToBlock(L"自选一"), 0);
  EXPECT_EQ(manager.asked.size(), asked);
  EXPECT_EQ(center.Init(hub.get()), 1);
  EXPECT_EQ(center.GetHub(), hub.get());
}

TEST_F(UserStockListTest, DownloadReplacesTheNamedGroupOrTheServerGroup)
{
  Store(kGroups);
  StockListListener listener;
  center.AddListener(&listener);
  StockListObserver observer(store.get());

  // The named group takes the list, repeats kept.
  ASSERT_EQ(center.DownloadToBlock(L"自选一"), 1);
  EXPECT_EQ(manager.asked.back(), 1);
  CMmiRespUserData answer = ListAnswer({a[3], hk, a[3]});
  EXPECT_TRUE(center.OnAnswer(&answer));
  EXPECT_EQ(Codes(L"自选一"), (std::vector<CString>{L"600003", L"00005", L"600003"}));
  EXPECT_EQ(observer.codes, (std::vector<int>{1}));
  EXPECT_EQ(listener.received, 1);

  // No download pending: another type-1 answer changes nothing but reaches the listeners.
  answer = ListAnswer({a[0]});
  EXPECT_TRUE(center.OnAnswer(&answer));
  EXPECT_EQ(Codes(L"自选一"), (std::vector<CString>{L"600003", L"00005", L"600003"}));
  EXPECT_EQ(listener.received, 2);

  // A name that is gone: the server group.
  ASSERT_EQ(center.DownloadToBlock(L"早已删除"), 1);
  answer = ListAnswer({a[1], a[2]});
  EXPECT_TRUE(center.OnAnswer(&answer));
  EXPECT_EQ(Codes(L"服务器组"), (std::vector<CString>{L"600001", L"600002"}));

  // A payload that holds no whole record is a damaged answer and leaves the group; after whole records a cut tail
  // is left out.
  const struct
  {
    size_t size;
    std::vector<CString> codes;
  } cut[] = {{54u, {L"600001", L"600002"}}, {109u, {L"600000"}}};
  for (const auto& c : cut) {
    ASSERT_EQ(center.DownloadToBlock(L"服务器组"), 1);
    std::vector<uint8_t> bytes(c.size, 0);
    uint8_t record[T_UserStockRecord::KSize] = {};
    WriteUserStockRecord(a[0], record);
    std::copy(record, record + std::min<size_t>(c.size, 55), bytes.begin());
    if (c.size > 55) std::copy(record, record + (c.size - 55), bytes.begin() + 55);
    answer = RawAnswer(bytes);
    EXPECT_TRUE(center.OnAnswer(&answer));
    EXPECT_EQ(Codes(L"服务器组"), c.codes) << c.size;
  }
  ASSERT_EQ(center.DownloadToBlock(L"服务器组"), 1);
  answer = ListAnswer({a[1], a[2]});
  EXPECT_TRUE(center.OnAnswer(&answer));

  // Blanks and line breaks inside the Base64 text are skipped.
  ASSERT_EQ(center.DownloadToBlock(L"空组"), 1);
  CArray<CMerch*> two;
  two.Add(a[4]);
  two.Add(gem);
  std::string text = EncodeUserStockList(two);
  text.pop_back();
  std::string broken;
  for (size_t i = 0; i < text.size(); ++i) broken += text[i] + std::string(i % 7 == 3 ? "\r\n" : i % 11 == 5 ? " " : "");
  EXPECT_EQ(center.OnStockListText(broken.c_str(), 0), 1);
  EXPECT_EQ(Codes(L"空组"), (std::vector<CString>{L"600004", L"08001"}));
  center.RemoveListener(&listener);
}

TEST_F(UserStockListTest, WithoutAnyTargetTheDefaultGroupIsMadeAsServerGroup)
{
  Store("<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
        "<block name='别的' hotkey='bd'/>\n</XMLDATA>\n");
  ASSERT_EQ(center.DownloadToBlock(L""), 1);
  CMmiRespUserData answer = ListAnswer({a[0], a[1], a[0]});
  EXPECT_TRUE(center.OnAnswer(&answer));
  const T_Block* made = store->FindBlockByName(L"默认组合");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_iHeadType, 14);
  EXPECT_EQ(made->m_iServer, 1);
  EXPECT_EQ(Codes(L"默认组合"), (std::vector<CString>{L"600000", L"600001"}));  // each once
  CUserBlockManager again;
  again.SetMerchModel(&model);
  again.SetFile(StockListPath(file));
  ASSERT_EQ(again.Load(), 1);
  ASSERT_NE(again.FindBlockByName(L"默认组合"), nullptr);
  EXPECT_EQ(again.FindBlockByName(L"默认组合")->m_iServer, 1);
}

}  // namespace
