/*
 * Runs the block configuration against real files in a temporary folder. The fixture writes two
 * user groups and builds the configuration over them. A test then feeds it block XML as a file or
 * as a server answer, and compares the blocks, hot keys, ids and notifications that result. A
 * recording listener notes what the configuration announces and what the table held at that
 * moment. The last two tests work on plain value types and need no configuration.
 */
#include "features/blocks/BlockConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/HotKey.h"
#include "hub/HotKeyList.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/MerchKey.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/userdata/BlockTestModel.h"

namespace {

CString WPath(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

// A missing file reads as an empty string, so a comparison with expected bytes fails instead of
// throwing. Binary mode keeps the bytes exact for the tests that compare whole files.
std::string ReadBytes(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // caller's next line reads the file.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A GBK block file from UTF-8 text (the test sources are UTF-8).
std::string Gbk(const std::string& utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8)); }

// Three collections: classifications (with the default block), industries, and one the parse drops.
const char kThreeCollections[] =
  "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
  "<XMLDATA version=\"7.1\" data=\"x\">\n"
  " <b0 name=\"行业板块\" id=\"2\" s=\"5\">\n"
  "  <b1 n=\"银行\" id=\"100\" s=\"2\" t=\"0\"><m c=\"600001\" m=\"1\"/><m c=\"00005\" m=\"2002\"/></b1>\n"
  "  <b1 n=\"地产\" id=\"101\" s=\"1\" t=\"0\"><m c=\"600002\" m=\"1\"/><m c=\"600003\"/></b1>\n"
  "  <b1 n=\"空的\" id=\"102\" s=\"3\" t=\"0\"><m c=\"999999\" m=\"1\"/></b1>\n"
  "  <b1 n=\"重复\" id=\"100\" s=\"4\" t=\"0\"><m c=\"600004\" m=\"1\"/></b1>\n"
  "  <b1 n=\"无号\" s=\"4\"><m c=\"600004\" m=\"1\"/></b1>\n"
  "  <b1 n=\"概念\" id=\"103\" s=\"6\" t=\"2\"><m c=\"600004\" m=\"1\"/></b1>\n"
  "  <b1 n=\"其他\" id=\"104\" s=\"7\" t=\"7\"><m c=\"08001\" m=\"2006\"/></b1>\n"
  " </b0>\n"
  " <b0 name=\"常见分类\" id=\"1\" s=\"0\">\n"
  "  <b1 n=\"沪深A股\" id=\"7000\" s=\"0\" t=\"1\"><m c=\"*\" m=\"1\"/></b1>\n"
  "  <b1 n=\"港股\" id=\"2002\" s=\"1\" t=\"1\"><m c=\"*\" m=\"2002\"/></b1>\n"
  " </b0>\n"
  " <b0 name=\"全空\" id=\"3\" s=\"1\"><b1 n=\"无\" id=\"300\"><m c=\"1\" m=\"9\"/></b1></b0>\n"
  " <b0 id=\"4\" s=\"2\"><b1 n=\"无名集\" id=\"400\"><m c=\"600000\" m=\"1\"/></b1></b0>\n"
  " <b0 name=\"无号集\" s=\"2\"><b1 n=\"x\" id=\"401\"><m c=\"600000\" m=\"1\"/></b1></b0>\n"
  " <b0 name=\"重号集\" id=\"2\" s=\"2\"><b1 n=\"y\" id=\"402\"><m c=\"600000\" m=\"1\"/></b1></b0>\n"
  "</XMLDATA>\n";

// Registers itself on construction and leaves on destruction, so it has to die before the
// configuration it refers to. As a local of a test it does, because the fixture's members outlive
// the test body.
struct RecordingListener : CBlockConfigListener
{
  explicit RecordingListener(CBlockConfig& c) : config(c) { config.AddListener(this); }
  ~RecordingListener() override { config.RemoveListener(this); }
  void OnBlockChanged(int iBlockId, int iKind) override
  {
    events.push_back({iBlockId, iKind});
    // Looked up during the call, because the question is whether the table still holds the block
    // while listeners are being told, not afterwards.
    foundInside.push_back(config.FindBlock(iBlockId) != nullptr);
  }
  void OnBlockConfigReload(int iStage) override
  {
    stages.push_back(iStage);
    blocksAtStage.push_back(config.GetBlockCount());
  }
  CBlockConfig& config;
  std::vector<std::pair<int, int>> events;
  std::vector<bool> foundInside;
  std::vector<int> stages;
  std::vector<int> blocksAtStage;
};

// The model is a base class, so its markets and merchandise exist before the constructor below
// adds to them, and they outlive the members that point at them.
class BlockConfigTest : public ::testing::Test, public CBlockTestModel
{
protected:
  BlockConfigTest()
  {
    // Two codes shorter than the usual six digits, there for the pattern test. They also turn up
    // wherever "*" is expanded for market 1, which is why block 7000 has seven members.
    short60 = Add(1, L"60");
    long6001 = Add(1, L"6001");
    WriteBytes(userFile, "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA>\n"
                         "<block name='自选一' hotkey='zxy' color='255'><merch code='600000' market='1'/>"
                         "<merch code='00005' market='2002'/></block>\n"
                         "<block name='自选二'><merch code='600004' market='1'/></block>\n</XMLDATA>\n");
    // The groups are read before the configuration is made over them, so the first load of a test
    // already finds two groups to mirror, in this file's order.
    users.SetMerchModel(&model);
    users.SetFile(WPath(userFile));
    users.Load();
    config = std::make_unique<CBlockConfig>(&users);
    config->SetMerchModel(&model);
    config->SetHotKeyList(&hotKeys);
    // The CRC test sends its requests without ever loading a file, so this path is what leads the
    // configuration to the local bytes there.
    config->SetConfigFilePath(WPath(blockFile));
  }

  // Returns the loader's own answer, 1 or 0. The file stays in the folder, so a test can load it
  // again or compare its bytes later.
  int LoadText(const std::string& utf8)
  {
    WriteBytes(blockFile, Gbk(utf8));
    return config->LoadFromFile(WPath(blockFile));
  }

  // Gives the codes in member order, so comparing the result checks the order too. A null block
  // gives an empty list, since the loop condition tests the pointer first.
  std::vector<CString> Codes(const CBlockLikeMarket* block)
  {
    std::vector<CString> codes;
    for (INT_PTR i = 0; block && i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
      codes.push_back(block->m_blockInfo.m_aSubMerchs[i]->m_StrCode);
    return codes;
  }

  CMerch* short60 = nullptr;
  CMerch* long6001 = nullptr;
  // The order of these members matters. The folder comes before the two paths built from it, and
  // the groups and hot keys come before the configuration that holds their addresses. Destruction
  // runs backwards, so the configuration goes first, while both still exist.
  CTempFolder folder{"qlnx_blockconfig"};
  std::filesystem::path blockFile = folder / "BlockConfig.xml";
  std::filesystem::path userFile = folder / "user_blocks.xml";
  CUserBlockManager users;
  CHotKeyList hotKeys;
  std::unique_ptr<CBlockConfig> config;
};

TEST_F(BlockConfigTest, ParsesCollectionsBlocksAndMembers)
{
  RecordingListener listener(*config);
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  EXPECT_EQ(config->GetVersion(), CString(L"7.1"));
  EXPECT_EQ(listener.stages, (std::vector<int>{0, 1}));

  // Collections in sort-key order; the empty one, the nameless, the id-less and the repeated id are gone;
  // the user collection comes last.
  CStringArray names;
  config->GetCollectionNames(names);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[0], CString(L"常见分类"));
  EXPECT_EQ(names[1], CString(L"行业板块"));
  EXPECT_EQ(names[2], CString(L"自定义板块"));

  const struct
  {
    int id;
    const wchar_t* name;
    int type;
    std::vector<CString> codes;  // empty: the block does not exist
  } cases[] = {
    {100, L"银行", 0, {L"600001", L"00005"}},
    {101, L"地产", 0, {L"600002"}},  // a member without market is skipped
    {102, L"", 0, {}},               // no known member: the block goes with its id
    {103, L"概念", 2, {L"600004"}},
    {104, L"其他", 7, {L"08001"}},
    {7000, L"沪深A股", 1, {L"600000", L"600001", L"600002", L"600003", L"600004", L"60", L"6001"}},
    {300, L"", 0, {}},
    {400, L"", 0, {}},
    {401, L"", 0, {}},
    {402, L"", 0, {}},
  };
  // The last four ids are lost with their collections: 300 has no known member, the collection of
  // 400 has no name, that of 401 has no id, and that of 402 repeats id 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CBlockLikeMarket* block = config->FindBlock(c.id);
    if (c.codes.empty()) {
      EXPECT_EQ(block, nullptr);
      continue;
    }
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_blockInfo.m_StrBlockName, CString(c.name));
    EXPECT_EQ(block->GetType(), c.type);
    EXPECT_EQ(Codes(block), c.codes);
  }
  // A repeated block id keeps the first block.
  EXPECT_EQ(config->FindBlock(100)->m_blockInfo.m_StrBlockName, CString(L"银行"));
}

TEST_F(BlockConfigTest, FirstBlockOfARepeatedIdWins)
{
  ASSERT_EQ(LoadText("<XMLDATA><b0 name=\"甲\" id=\"1\"><b1 n=\"一\" id=\"5\"><m c=\"600000\" m=\"1\"/></b1>"
                     "<b1 n=\"二\" id=\"5\"><m c=\"600001\" m=\"1\"/></b1></b0></XMLDATA>"),
            1);
  EXPECT_EQ(config->FindBlock(5)->m_blockInfo.m_StrBlockName, CString(L"一"));
  // The dropped block must be missing from its collection as well, not merely unreachable by id.
  EXPECT_EQ(config->FindCollection(1)->GetBlockCount(), 1);
}

TEST_F(BlockConfigTest, FailedFilesLeaveOnlyTheUserCollection)
{
  // An empty file, broken XML, a wrong root, and a well-formed file whose collection claims the
  // user collection's id. Each is answered with 0, yet both reload stages are still announced.
  for (const char* text : {"", "<notxml", "<?xml version=\"1.0\"?><OTHER/>",
                           "<XMLDATA><b0 name=\"用户\" id=\"-200\"><b1 n=\"a\" id=\"9\"><m c=\"600000\" m=\"1\"/>"
                           "</b1></b0></XMLDATA>"}) {
    SCOPED_TRACE(text);
    RecordingListener listener(*config);
    EXPECT_EQ(LoadText(text), 0);
    EXPECT_EQ(listener.stages, (std::vector<int>{0, 1}));
    ASSERT_GE(config->GetCollectionCount(), 1);
  }
  // A file collection -200 takes the user collection's place: no mirrors.
  EXPECT_EQ(config->FindUserCollection()->m_StrName, CString(L"用户"));
  // A plain missing file.
  std::filesystem::remove(blockFile);
  EXPECT_EQ(config->LoadFromFile(WPath(blockFile)), 0);
  // The collection named by the earlier file is gone again, and the user collection is back with
  // its mirrors of the two groups.
  EXPECT_EQ(config->GetCollectionCount(), 1);
  EXPECT_EQ(config->FindUserCollection()->GetBlockCount(), 2);
}

TEST_F(BlockConfigTest, AttributeBytesThatAreNotGbkKeepTheBlock)
{
  // Written directly, because LoadText would convert the text from UTF-8 first. The literal is
  // split after \xff because a hex escape takes every hex digit that follows, and "b" is one.
  WriteBytes(blockFile, "<XMLDATA><b0 name=\"c\" id=\"1\"><b1 n=\"a\x80\xff" "b\" id=\"5\"><m c=\"600000\" m=\"1\"/>"
                        "</b1></b0></XMLDATA>");
  ASSERT_EQ(config->LoadFromFile(WPath(blockFile)), 1);
  CBlockLikeMarket* block = config->FindBlock(5);
  ASSERT_NE(block, nullptr);
  // Only the ends of the name are checked. What the two bad bytes between them turn into is left
  // open.
  EXPECT_EQ(block->m_blockInfo.m_StrBlockName.Left(1), CString(L"a"));
  EXPECT_EQ(block->m_blockInfo.m_StrBlockName.Right(1), CString(L"b"));
}

TEST_F(BlockConfigTest, ExpandsCodePatterns)
{
  // A star may stand for nothing, so "60*" takes "60". A literal after a star need not end the
  // code: "*0" takes "600001", where a 0 is found and the rest is ignored. Without a star the
  // whole code has to agree, so "6001" finds one entry.
  const struct
  {
    const wchar_t* pattern;
    std::vector<CString> codes;
  } cases[] = {
    {L"*", {L"600000", L"600001", L"600002", L"600003", L"600004", L"60", L"6001"}},
    {L"60*", {L"600000", L"600001", L"600002", L"600003", L"600004", L"60", L"6001"}},
    // "60" ran out before the third literal: it does not fit.
    {L"600*", {L"600000", L"600001", L"600002", L"600003", L"600004", L"6001"}},
    {L"6001", {L"6001"}},
    {L"*0", {L"600000", L"600001", L"600002", L"600003", L"600004", L"60", L"6001"}},
    {L"6*1", {L"600001", L"6001"}},
    {L"*4", {L"600004"}},
    {L"x*", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.pattern));
    CArray<CMerch*> out;
    config->ExpandCodePattern(c.pattern, 1, out);
    std::vector<CString> codes;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) codes.push_back(out[i]->m_StrCode);
    EXPECT_EQ(codes, c.codes);
  }
  // Letters compare by case.
  Add(2006, L"ABC1");
  CArray<CMerch*> out;
  config->ExpandCodePattern(L"abc*", 2006, out);
  EXPECT_EQ(out.GetSize(), 0);
  config->ExpandCodePattern(L"ABC*", 2006, out);
  EXPECT_EQ(out.GetSize(), 1);
  // The array still holds the one match of the call before. A size of 0 afterwards shows that the
  // call empties its output first, even for an unknown market.
  config->ExpandCodePattern(L"*", 77, out);  // no such market
  EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(BlockConfigTest, DefaultBlockUnderMinusOneAndItsOwnId)
{
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  // One block object is reachable under two ids, -1 and its own 7000, so the pointers are compared
  // here and not just the names.
  CBlockLikeMarket* def = config->GetDefaultBlock();
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(config->FindBlock(-1), def);
  EXPECT_EQ(config->FindBlock(7000), def);
  int id = 0;
  ASSERT_EQ(config->LookupDefaultBlockId(id), 1);
  // The lookup gives the id from the file, not the alias -1.
  EXPECT_EQ(id, 7000);
  // The walks over the id map meet it twice.
  CArray<CBlockLikeMarket*> blocks;
  config->FindBlocksOfMerch(1, L"600001", blocks);
  // -1, 100 and 7000 in ascending id order.
  ASSERT_EQ(blocks.GetSize(), 3);
  EXPECT_EQ(blocks[0], def);
  EXPECT_EQ(blocks[1]->m_blockInfo.m_iBlockId, 100);
  EXPECT_EQ(blocks[2], def);
  CArray<long> ids;
  config->GetAllBlockIds(ids);
  // The block count is a count of ids, so it includes the -1 entry as well and is higher than the
  // number of distinct blocks.
  EXPECT_EQ(ids.GetSize(), config->GetBlockCount());
  int minusOne = 0;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) minusOne += ids[i] == -1 ? 1 : 0;
  EXPECT_EQ(minusOne, 1);

  // A file block with id -1 is the default block itself.
  ASSERT_EQ(LoadText("<XMLDATA><b0 name=\"c\" id=\"1\"><b1 n=\"任意\" id=\"-1\" t=\"0\"><m c=\"600000\" m=\"1\"/>"
                     "</b1></b0></XMLDATA>"),
            1);
  // The type is 0 here, so the id -1 alone is enough to make this the default block.
  ASSERT_NE(config->GetDefaultBlock(), nullptr);
  EXPECT_EQ(config->GetDefaultBlock()->m_blockInfo.m_StrBlockName, CString(L"任意"));
}

TEST_F(BlockConfigTest, FindsBlocksOfAMerchandiseThroughTheIndex)
{
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  CArray<CBlockLikeMarket*> blocks;
  config->FindBlocksOfMerch(a[0], blocks);
  // The default block twice (-1 and 7000) and the mirror of "自选一".
  ASSERT_EQ(blocks.GetSize(), 3);
  // The result is in ascending id order and mirrors have ids of -2000 and below, so the mirror
  // comes ahead of the default block's -1.
  EXPECT_TRUE(blocks[0]->IsUserBlock());
  EXPECT_EQ(blocks[1]->m_blockInfo.m_iBlockId, 7000);
  // A member change of a user group reaches the index.
  users.RemoveMerchFromBlock(a[0], L"自选一", 1);
  config->FindBlocksOfMerch(a[0], blocks);
  // The mirror has dropped out and only the two entries of the default block remain. The same
  // array is passed again, so each call has to replace its contents.
  EXPECT_EQ(blocks.GetSize(), 2);
  const CMerchKey key(2002, L"00005");
  config->FindBlocksOfMerch(&key, blocks);
  EXPECT_EQ(blocks.GetSize(), 3);  // 100, 2002 and the mirror
  config->FindBlocksOfMerch(1, L"nope", blocks);
  EXPECT_EQ(blocks.GetSize(), 0);
}

TEST_F(BlockConfigTest, MirrorsUserBlocksAndTellsListeners)
{
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  CArray<CBlockLikeMarket*> mirrors;
  config->GetCollectionBlocks(mirrors);
  ASSERT_EQ(mirrors.GetSize(), 2);
  const int first = mirrors[0]->m_blockInfo.m_iBlockId;
  const int second = mirrors[1]->m_blockInfo.m_iBlockId;
  // Mirror ids count downwards: if the first group gets -2000, the second gets -2001. They cannot
  // meet the positive ids used in the block file.
  EXPECT_LE(first, -2000);
  EXPECT_EQ(second, first - 1);
  EXPECT_EQ(mirrors[0]->GetType(), 10000);
  // The initials come from the hotkey attribute of the group in the user file.
  EXPECT_EQ(mirrors[0]->m_blockInfo.m_StrInitials, CString(L"zxy"));
  EXPECT_TRUE(config->IsUserBlock(first));
  EXPECT_FALSE(config->IsUserBlock(100));

  // Attached after the load, so the event indexes below start at 0 and the two stages checked at
  // the end belong to the reload alone.
  RecordingListener listener(*config);
  // Kind 1: members changed.
  ASSERT_EQ(users.AddMerchToBlock(a[3], L"自选二", 1), 1);
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0], std::make_pair(second, 1));
  // A rename with the same members is announced with kind 1 and the new name.
  T_Block values = *users.FindBlockByName(L"自选二");
  values.m_StrName = L"自选三";
  ASSERT_EQ(users.RenameBlock(L"自选二", values), 1);
  ASSERT_EQ(listener.events.size(), 2u);
  EXPECT_EQ(listener.events[1], std::make_pair(second, 1));
  EXPECT_EQ(config->GetBlockName(second), CString(L"自选三"));
  // Kind 0 for a new group, with an id below all earlier ones.
  T_Block added;
  added.m_StrName = L"新组";
  ASSERT_EQ(users.AddBlock(added), 1);
  ASSERT_EQ(listener.events.size(), 3u);
  EXPECT_EQ(listener.events[2].second, 0);
  const int fresh = listener.events[2].first;
  EXPECT_LT(fresh, second);
  EXPECT_NE(config->FindBlock(fresh), nullptr);
  // Kind 2 for a deleted group: already gone inside the call.
  ASSERT_EQ(users.DeleteBlock(L"自选一"), 1);
  ASSERT_EQ(listener.events.size(), 4u);
  EXPECT_EQ(listener.events[3], std::make_pair(first, 2));
  EXPECT_FALSE(listener.foundInside[3]);
  EXPECT_EQ(config->FindBlock(first), nullptr);

  // A reload gives new ids below every earlier one.
  ASSERT_EQ(config->LoadFromFile(WPath(blockFile)), 1);
  config->GetCollectionBlocks(mirrors);
  ASSERT_EQ(mirrors.GetSize(), 2);
  // Ids are not handed out again: one kept from before the reload finds no block, rather than a
  // different group.
  EXPECT_LT(mirrors[0]->m_blockInfo.m_iBlockId, fresh);
  EXPECT_EQ(listener.stages, (std::vector<int>{0, 1}));
  // Stage 0 still sees the old blocks, stage 1 the new ones.
  EXPECT_GT(listener.blocksAtStage[0], 0);
}

TEST_F(BlockConfigTest, ListenersAreKeptOnceAndLeaveSafely)
{
  // Made on the heap so that it can be deleted while the configuration lives on.
  auto* listener = new RecordingListener(*config);
  // The constructor has registered it already. Two stages instead of four show that the second
  // call adds nothing, so the single removal in the destructor is enough. The null below must be
  // ignored too.
  config->AddListener(listener);
  config->AddListener(nullptr);
  LoadText(kThreeCollections);
  EXPECT_EQ(listener->stages.size(), 2u);
  delete listener;
  // Had the listener stayed registered, this load would call into a deleted object.
  LoadText(kThreeCollections);  // nothing left to call
}

TEST_F(BlockConfigTest, MarketBlocksLoseTheirIdsAtAReload)
{
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  CArray<long> ids;
  // The new id is appended to the array, unlike the searches, which replace their output. That is
  // why the second call further down leaves two ids in it.
  ASSERT_EQ(config->AddMarketBlock(ids, 2002), 1);
  ASSERT_EQ(ids.GetSize(), 1);
  EXPECT_LE(ids[0], -5000);
  EXPECT_EQ(config->FindBlock((int)ids[0])->GetType(), 10001);
  // The block holds the merchandise of that market, which is the single code 00005 here.
  EXPECT_EQ(Codes(config->FindBlock((int)ids[0])), (std::vector<CString>{L"00005"}));
  ASSERT_EQ(config->LoadFromFile(WPath(blockFile)), 1);
  EXPECT_EQ(config->FindBlock((int)ids[0]), nullptr);
  // A block made again takes a fresh id.
  ASSERT_EQ(config->AddMarketBlock(ids, 2002), 1);
  ASSERT_EQ(ids.GetSize(), 2);
  EXPECT_LT(ids[1], ids[0]);
  ASSERT_NE(config->FindBlock((int)ids[1]), nullptr);
  EXPECT_EQ(config->AddMarketBlock(ids, 9999), 0);
}

TEST_F(BlockConfigTest, HotKeysForTypeZeroBlocksOnly)
{
  // A key of the same type left from earlier. The load has to drop it, or the list compared below
  // would have a third entry.
  CHotKey other;
  other.m_eHotKeyType = CHotKey::EHKTLogicBlock;
  other.m_StrKey = L"OLD";
  hotKeys.AddHotKey(other);
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  std::vector<CString> keys;
  for (INT_PTR i = 0; i < hotKeys.GetHotKeys().GetSize(); ++i) {
    const CHotKey& key = hotKeys.GetHotKeys()[i];
    ASSERT_EQ(key.m_eHotKeyType, CHotKey::EHKTLogicBlock);
    keys.push_back(key.m_StrSummary);
    EXPECT_EQ(key.m_iParam1, 4);
  }
  // Industries in sort order; the type-2, type-7, type-1 blocks and the mirrors get none.
  EXPECT_EQ(keys, (std::vector<CString>{L"地产[板块]", L"银行[板块]"}));
  // The second parameter is the block's id, the same field that MakeWizardBlockDesc is given to
  // find the block again.
  EXPECT_EQ(hotKeys.GetHotKeys()[0].m_iParam2, 101);
  EXPECT_EQ(hotKeys.GetHotKeys()[0].m_StrParam1, CString(L"地产"));
}

TEST_F(BlockConfigTest, ServerRefreshOnANewTradingDayOfMarket2002)
{
  // This local hides the model's member of the same name, which is a merchandise and not a market.
  CMarket* hk = markets[2002];
  // Minutes of the day: 540 is 09:00, and the session below runs from 570, 09:30, to 689, 11:29.
  hk->m_iTimeInit = 540;
  hk->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  for (int d : {3, 4, 7}) hk->m_aRecentTradingDays.Add(CGmtTime(2015, 6, d, 0, 0, 0));
  CGmtTime now(2015, 6, 4, 8, 0, 0);
  // The clock is captured by reference, so each assignment to it below moves the time the
  // configuration sees.
  config->SetServerTimeSource([&] { return now; });
  EXPECT_EQ(config->NeedsServerRefresh(), 0);  // no answer yet
  config->OnLogicBlockFile(nullptr, 0);        // a time-out stamps the time
  EXPECT_EQ(config->NeedsServerRefresh(), 0);
  now = CGmtTime(2015, 6, 4, 9, 0, 1);         // the 4th's day begins at 09:00
  EXPECT_EQ(config->NeedsServerRefresh(), 1);
  config->StampLoadTime();
  EXPECT_EQ(config->NeedsServerRefresh(), 0);
  now = CGmtTime(2015, 6, 5, 12, 0, 0);
  // The 5th is not among the recent trading days 3, 4 and 7, so no new day has begun since the
  // stamp on the 4th.
  EXPECT_EQ(config->NeedsServerRefresh(), 0);
  now = CGmtTime(2015, 6, 7, 9, 0, 1);
  EXPECT_EQ(config->NeedsServerRefresh(), 1);
}

TEST_F(BlockConfigTest, AnswersReplaceTheFileOnlyWhenTheyParse)
{
  ASSERT_EQ(LoadText(kThreeCollections), 1);
  const std::string before = ReadBytes(blockFile);
  // Builds an answer as the server would send it. Empty bytes leave the data unassigned with
  // length 0, which is the reply for an up-to-date file.
  auto answer = [](const std::string& bytes) {
    auto resp = std::make_unique<CMmiRespLogicBlockFile>();
    if (!bytes.empty()) resp->m_pData.Assign(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    resp->m_iDataLen = (int)bytes.size();
    return resp;
  };
  // Not XML: file and table stay.
  EXPECT_EQ(config->OnLogicBlockFile(answer(std::string("<XMLDATA><b0", 12) + std::string(2, '\0')).get(), 0), 0);
  EXPECT_EQ(ReadBytes(blockFile), before);
  EXPECT_NE(config->FindBlock(100), nullptr);
  // Fewer than two bytes: nothing written; with reloadAnyway the local file loads.
  EXPECT_EQ(config->OnLogicBlockFile(answer("x").get(), 0), 0);
  EXPECT_EQ(config->OnLogicBlockFile(answer("x").get(), 1), 1);
  EXPECT_EQ(ReadBytes(blockFile), before);
  // No data: the local file is current.
  EXPECT_EQ(config->OnLogicBlockFile(answer("").get(), 0), 1);
  EXPECT_EQ(config->OnLogicBlockFile(nullptr, 0), 0);
  // New bytes: written without the two trailing bytes, then loaded.
  const std::string fresh = Gbk("<XMLDATA version=\"8\"><b0 name=\"新\" id=\"9\"><b1 n=\"新块\" id=\"900\">"
                                "<m c=\"600003\" m=\"1\"/></b1></b0></XMLDATA>");
  // Attached only now, because the calls above have already reloaded the local file twice. The
  // stages then show that the new bytes cause exactly one reload.
  RecordingListener listener(*config);
  EXPECT_EQ(config->OnLogicBlockFile(answer(fresh + std::string(2, '\0')).get(), 1), 1);
  EXPECT_EQ(ReadBytes(blockFile), fresh);
  EXPECT_EQ(config->FindBlock(100), nullptr);
  EXPECT_NE(config->FindBlock(900), nullptr);
  EXPECT_EQ(listener.stages, (std::vector<int>{0, 1}));
  EXPECT_EQ(CBlockConfig::IsWaitingBlockFile(), 0);
}

TEST_F(BlockConfigTest, RequestCarriesTheCrcOfTheLocalFile)
{
  // Starts at 1 so that the 0 expected for a missing file can only come from the request.
  uint32_t sent = 1;
  int count = 0;
  config->SetRequestSender([&](CMmiCommBase* request) {
    // A failing ASSERT leaves just this lambda, not the test. The counter would then stay behind,
    // and the check for 2 below would fail as well.
    ASSERT_EQ(request->m_eCommType, ECTReqLogicBlockFile);
    sent = static_cast<CMmiReqLogicBlockFile*>(request)->m_uiCrc32;
    ++count;
  });
  ASSERT_EQ(config->RequestLogicBlockFile(nullptr), 1);
  EXPECT_EQ(sent, 0u);
  EXPECT_EQ(CBlockConfig::IsWaitingBlockFile(), 1);
  WriteBytes(blockFile, "abc");
  config->RequestLogicBlockFile(nullptr);
  EXPECT_EQ(sent, platform::Crc32(std::string("abc")));
  EXPECT_EQ(count, 2);
  // The waiting flag is static and outlives this fixture, so it is put back for the tests that run
  // after this one.
  CBlockConfig::SetWaitingBlockFile(0);
}

TEST(BlockDataPseudoTest, ValuesTextsAndSortFields)
{
  T_BlockDataPseudo data;
  float v = -1;
  data.m_iRiseCount = 6;
  ASSERT_EQ(data.GetValue(T_BlockDataPseudo::EHRiseFallRate, nullptr, &v), 1);
  // With no falling members the rate is the rise count itself, 6, instead of a division by zero.
  // With 4 falling it is 6 / 4 = 1.5.
  EXPECT_FLOAT_EQ(v, 6.0f);
  data.m_iFallCount = 4;
  data.GetValue(T_BlockDataPseudo::EHRiseFallRate, nullptr, &v);
  EXPECT_FLOAT_EQ(v, 1.5f);
  // The name has no number to give, and the call after it has no place to put one. Both are
  // answered with 0.
  EXPECT_EQ(data.GetValue(T_BlockDataPseudo::EHName, nullptr, &v), 0);
  EXPECT_EQ(data.GetValue(T_BlockDataPseudo::EHAvgRise, nullptr, nullptr), 0);
  CString text;
  ASSERT_EQ(T_BlockDataPseudo::GetHeaderName(T_BlockDataPseudo::EHPeDynamic, text), 1);
  EXPECT_EQ(text, CString(L"市盈(动)"));
  CStringArray names;
  T_BlockDataPseudo::GetDefaultHeaderNames(names);
  ASSERT_EQ(names.GetSize(), 11);
  EXPECT_EQ(names[10], CString(L"领涨股票"));
  // Pairs of header and expected sort field, where 0 means the header cannot be sorted by. {2,
  // 201} expects the answer 1 and field 201, while {9, 0} expects 0 and leaves the field
  // unchecked.
  const int sorts[][2] = {{2, 201}, {3, 202}, {7, 203}, {8, 204}, {0, 0}, {9, 0}, {11, 0}};
  for (const auto& s : sorts) {
    int field = 0;
    EXPECT_EQ(T_BlockDataPseudo::GetSortField((T_BlockDataPseudo::E_Header)s[0], field), s[1] ? 1 : 0);
    if (s[1]) {
      EXPECT_EQ(field, s[1]);
    }
  }
}

TEST(BlockInfoTest, IndexesAndCountsFollowEdits)
{
  CBlockTestModel m;
  T_BlockInfo info;
  info.m_iBlockId = 1;
  CArray<CMerch*> merchs;
  merchs.Add(m.a[0]);
  merchs.Add(m.hk);
  info.SetMerchs(merchs);
  EXPECT_EQ(info.m_mapMarketCounts.size(), 2u);
  EXPECT_EQ(info.FindMerchByCode(L"00005"), m.hk);  // built on first need
  info.AddMerch(m.a[1]);
  EXPECT_EQ(info.m_mapMarketCounts[1], 2);
  info.RemoveMerchAt(0);
  info.RemoveMerchAt(7);  // out of range: ignored
  // Market 1 went from one member to two with the added one, and is back to one after the removal.
  // The list is now the market 2002 entry followed by the added one.
  EXPECT_EQ(info.m_mapMarketCounts[1], 1);
  // The code index was built by the earlier search, so this shows that a removal reaches an index
  // that already exists.
  EXPECT_EQ(info.FindMerchByCode(L"600000"), nullptr);
  info.ReplaceMerchAt(0, m.gem);
  // Uses count() because operator[] would create the missing entry. A market whose last member
  // goes has to leave the map, not stay with a count of 0.
  EXPECT_EQ(info.m_mapMarketCounts.count(2002), 0u);
  EXPECT_EQ(info.m_mapMarketCounts[2006], 1);
  EXPECT_TRUE(info.HasMerchPtr(m.gem));
  const CMerchKey key(2006, L"08001");
  EXPECT_TRUE(info.HasMerch(&key));
  T_Block block;
  ASSERT_EQ(info.ToBlock(block), 1);
  EXPECT_EQ(block.m_iHeadType, 1);
  EXPECT_EQ(block.m_aMerchs.GetSize(), 2);
  info.ClearMerchs();
  EXPECT_TRUE(info.m_mapMarketCounts.empty());
}

}  // namespace
