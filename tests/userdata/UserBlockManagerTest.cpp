/*
 * Checks a store of named blocks of merchandise against real XML files in a temporary folder. Most
 * tests load a text, edit through the store, then compare three views of the result: the members
 * listed in memory, the bytes on disk and the codes told to observers. The fixture supplies the
 * model that turns a code and a market into a merchandise pointer, so the model and the file are
 * set before loading. A second store is often opened on the same file to show that memory and disk
 * agree. The last test works on the process's shared store instead, which has no file yet.
 */
#include "features/userdata/UserBlockManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/userdata/BlockTestModel.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"

namespace {

// Reads the path's narrow form as UTF-8, so non-ASCII folder names survive only where the
// platform's narrow paths are UTF-8.
CString W(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

// Binary mode keeps line ends untouched, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& bytes)
{
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes it,
  // so the store can read the whole text straight afterwards.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Deriving from the model as well lets test bodies use a[...], hk and model directly. GoogleTest
// builds a new fixture object for each test, so neither the model nor the file is carried from one
// test to the next.
class UserBlockManagerTest : public ::testing::Test, public CBlockTestModel
{
protected:
  // A store on a file of this test holding text.
  std::unique_ptr<CUserBlockManager> Store(const std::string& text)
  {
    WriteAll(file, text);
    auto store = std::make_unique<CUserBlockManager>();
    store->SetMerchModel(&model);
    store->SetFile(W(file));
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that returns one. A failed load is therefore reported while the test
    // goes on.
    EXPECT_EQ(store->Load(), 1);
    return store;
  }

  // Turns the listed pointers into codes so that order and repeats can be compared in one step.
  // The result of GetBlockMerchs is dropped, so an unknown block looks the same here as an empty
  // one.
  std::vector<CString> Codes(CBlockManager& store, const CString& name)
  {
    CArray<CMerch*> merchs;
    store.GetBlockMerchs(name, merchs);
    std::vector<CString> codes;
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) codes.push_back(merchs[i]->m_StrCode);
    return codes;
  }

  // Must stay declared before file, whose initializer uses it: members are initialized in the
  // order of their declaration.
  CTempFolder folder{"qlnx_userblocks"};
  std::filesystem::path file = folder / "user_blocks.xml";
};

// Keeps the codes in the order they are told. In these tests a change of members gives 1, and
// adding, renaming or deleting a block gives 2. The inherited constructors allow it to be made
// with a given store or, as in the last test, with none named.
struct CountingObserver : CObserverUserBlock
{
  using CObserverUserBlock::CObserverUserBlock;
  void OnUserBlockUpdate(int iCode) override { codes.push_back(iCode); }
  std::vector<int> codes;
};

// Shared starting point, with expected values all over the tests tied to it. Of the four entries
// in the first block two are listed: 999999 is not in the model and 600001 has no market, which
// leaves 600000 and 00005. The second block has no name and is dropped, so three block elements
// count as two.
const char kTwoBlocks[] =
  "<?xml version='1.0' encoding='utf-8' ?>\n"
  "<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
  "<block name='自选一' color='255' head='3'>\n"
  "<merch code='600000' market='1'/>\n"
  "<merch code='999999' market='1'/>\n"
  "<merch code='600001'/>\n"
  "<merch code='00005' market='2002'/>\n"
  "</block>\n"
  "<block hotkey='x'><merch code='600002' market='1'/></block>\n"
  "<block name='默认组合' hotkey='wdzx'>\n"
  "<merch code='600003' market='1'/>\n"
  "</block>\n"
  "</XMLDATA>\n";

TEST_F(UserBlockManagerTest, ReadsBlocksMembersAndDefaults)
{
  auto store = Store(kTwoBlocks);
  CArray<T_Block> blocks;
  store->GetAllBlocks(blocks);
  ASSERT_EQ(blocks.GetSize(), 2);  // the block without a name is skipped
  EXPECT_EQ(blocks[0].m_StrName, CString(L"自选一"));
  EXPECT_EQ(blocks[0].m_StrHotKey, CString(L"zxy"));  // pinyin initials when missing
  EXPECT_EQ(blocks[0].m_iColor, 255);
  EXPECT_EQ(blocks[0].m_iHeadType, 3);
  // The second block has no color attribute, so this is the value a missing color gets.
  EXPECT_EQ(blocks[1].m_iColor, 16776960);
  // Unknown codes and entries without a market are not listed.
  EXPECT_EQ(Codes(*store, L"自选一"), (std::vector<CString>{L"600000", L"00005"}));
  EXPECT_TRUE(store->IsMerchInBlock(hk, L"自选一"));
  EXPECT_FALSE(store->IsMerchInBlock(a[3], L"自选一"));
  // Compares pointers: both searches have to end at the same block object, not at two equal ones.
  EXPECT_EQ(store->FindBlockOfMerch(a[3]), store->FindBlockByName(L"默认组合"));
  // No block carries the server flag: the default group is the server block.
  EXPECT_EQ(store->GetServerBlockNameText(), CString(L"默认组合"));
  EXPECT_TRUE(store->IsBlockNameUsed(L"自选一"));
  EXPECT_FALSE(store->IsBlockNameUsed(L"自选二"));
  CArray<CMerch*> none;
  EXPECT_EQ(store->GetBlockMerchs(L"", none), 0);
  EXPECT_EQ(store->GetBlockMerchs(L"无此组", none), 0);
}

TEST_F(UserBlockManagerTest, MemberEditsAreSavedWholeAndTold)
{
  auto store = Store(kTwoBlocks);
  CountingObserver observer(store.get());

  // Succeeds although the file already has a 600001 entry: that one lacks a market, so it was not
  // listed as a member. The new member goes to the end, after 00005.
  EXPECT_EQ(store->AddMerchToBlock(a[1], L"自选一", 1), 1);
  EXPECT_EQ(store->AddMerchToBlock(a[1], L"自选一", 1), 0);  // already there: nothing written
  EXPECT_EQ(store->AddMerchToBlock(nullptr, L"自选一", 1), 0);
  EXPECT_EQ(store->AddMerchToBlock(a[1], L"无此组", 1), 0);
  EXPECT_EQ(store->RemoveMerchFromBlock(a[0], L"自选一", 1), 1);
  EXPECT_EQ(store->RemoveMerchFromBlock(a[0], L"自选一", 1), 0);
  // Six calls, two changes: the four that returned 0 told the observer nothing.
  EXPECT_EQ(observer.codes, (std::vector<int>{1, 1}));
  EXPECT_EQ(Codes(*store, L"自选一"), (std::vector<CString>{L"00005", L"600001"}));

  // Members the model does not hold stay in the file through member edits.
  std::string text = ReadAll(file);
  EXPECT_NE(text.find("999999"), std::string::npos);
  // A save goes through a temporary file beside the real one, which must be gone once the save has
  // succeeded.
  EXPECT_EQ(std::filesystem::exists(file.string() + ".tmp"), false);

  // A fresh store reads what was saved.
  CUserBlockManager again;
  again.SetMerchModel(&model);
  again.SetFile(W(file));
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(Codes(again, L"自选一"), (std::vector<CString>{L"00005", L"600001"}));

  // Replacing keeps exactly the given ones, in order and with repeats, and drops the unknown member.
  CArray<CMerch*> list;
  // The cast gives all items of the braced list one type. A bare nullptr would have a type of its
  // own and the list's type could not be deduced.
  for (CMerch* m : {a[4], (CMerch*)nullptr, a[2], a[4]}) list.Add(m);
  // The last argument chooses between replacing (0) and appending (1). The null entry is passed
  // over, so four items give three members.
  EXPECT_EQ(store->ReplaceBlockMerchs(list, L"自选一", 0), 1);
  EXPECT_EQ(Codes(*store, L"自选一"), (std::vector<CString>{L"600004", L"600002", L"600004"}));
  EXPECT_EQ(ReadAll(file).find("999999"), std::string::npos);
  // Appending adds the missing ones only.
  list.RemoveAll();
  list.Add(a[2]);
  list.Add(hk);
  EXPECT_EQ(store->ReplaceBlockMerchs(list, L"自选一", 1), 1);
  EXPECT_EQ(Codes(*store, L"自选一"), (std::vector<CString>{L"600004", L"600002", L"600004", L"00005"}));
  // One add, one remove, one replace and one append: a replacement of several members is told
  // once, not per member.
  EXPECT_EQ(observer.codes.size(), 4u);
}

TEST_F(UserBlockManagerTest, MovesMembersWithinTheEnds)
{
  auto store = Store(kTwoBlocks);
  CArray<CMerch*> list;
  for (CMerch* m : {a[0], a[1], a[2]}) list.Add(m);
  ASSERT_EQ(store->ReplaceBlockMerchs(list, L"自选一", 0), 1);
  // Registered after the replacement above, so the code for that edit is not among those compared
  // below.
  CountingObserver observer(store.get());
  struct Case
  {
    int up;
    int which;
    int result;
    std::vector<CString> after;
  };
  // The cases share one store, so each starts from the order the one before it left; reordering
  // the rows changes the expected results. Row three swaps 600002 with 600001, giving 0, 2, 1 by
  // last digit. Row four then moves 600000 down past 600002, giving 2, 0, 1.
  const Case cases[] = {
    {1, 0, 0, {L"600000", L"600001", L"600002"}},  // the first cannot go up
    {0, 2, 0, {L"600000", L"600001", L"600002"}},  // the last cannot go down
    {1, 2, 1, {L"600000", L"600002", L"600001"}},
    {0, 0, 1, {L"600002", L"600000", L"600001"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store->MoveMerchInBlock(c.up, L"自选一", a[c.which]), c.result) << c.up << " " << c.which;
    EXPECT_EQ(Codes(*store, L"自选一"), c.after);
  }
  // The two moves refused at the ends told nobody.
  EXPECT_EQ(observer.codes, (std::vector<int>{1, 1}));
  // A block of one member: nothing to do, but done.
  EXPECT_EQ(store->MoveMerchInBlock(1, L"默认组合", a[3]), 1);
  // The order is in the file.
  CUserBlockManager again;
  again.SetMerchModel(&model);
  again.SetFile(W(file));
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(Codes(again, L"自选一"), (std::vector<CString>{L"600002", L"600000", L"600001"}));
}

TEST_F(UserBlockManagerTest, FirstLoadTakesTheShippedDefaultElseTheBuiltInOne)
{
  const std::filesystem::path shipped = folder / "shipped.xml";
  const std::filesystem::path shippedKept = folder / "shipped.xml.broken-1";
  struct Case
  {
    const char* shippedText;  // null: no shipped file
    bool copied;
    bool damaged;  // kept aside with a box
  };
  // Three outcomes are told apart: a readable file whose first element is a block is copied, a
  // readable one without it is left where it is, and an unreadable one is set aside. An empty file
  // counts as unreadable, whereas a missing one is passed over without a box.
  const Case cases[] = {
    {kTwoBlocks, true, false},
    {"<?xml version='1.0' ?><XMLDATA><group name='x'/></XMLDATA>", false, false},  // no "block" first: not copied
    {"not xml", false, true},
    {"<XMLDATA><block name='默认组合'><merch code='60", false, true},
    {"", false, true},
    {nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shippedText ? c.shippedText : "no shipped file");
    // The case before left a user file behind, and with one present the shipped file would not be
    // looked at. The kept copy goes too, so that the next one is numbered 1 again.
    std::filesystem::remove(file);
    std::filesystem::remove(shipped);
    std::filesystem::remove(shippedKept);
    if (c.shippedText) WriteAll(shipped, c.shippedText);
    std::vector<CString> told;
    // The hook is process-wide and refers to the local told, so it has to be cleared before told
    // goes out of scope.
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
      told.push_back(box.text);
      return IDOK;
    });
    CUserBlockManager store;
    store.SetMerchModel(&model);
    EXPECT_EQ(store.LoadUserFile(W(file), W(shipped)), 1);
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(told.size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(shippedKept), c.damaged);
    if (c.damaged) {
      EXPECT_EQ(ReadAll(shippedKept), std::string(c.shippedText));
      // The damaged file is moved to its new name, not copied.
      EXPECT_FALSE(std::filesystem::exists(shipped));
    }
    if (c.copied) {
      EXPECT_EQ(ReadAll(file), std::string(kTwoBlocks));
      EXPECT_EQ(store.GetBlockCount(), 2);
    } else {
      EXPECT_EQ(ReadAll(file), std::string(CUserBlockManager::BuiltInDefaultText()));
      ASSERT_EQ(store.GetBlockCount(), 1);
      T_Block* block = store.GetServerBlockName();
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(block->m_StrName, CString(L"默认组合"));
      EXPECT_EQ(block->m_iHeadType, 12);
      EXPECT_EQ(block->m_iServer, 1);
      // The default group takes members at once.
      EXPECT_EQ(store.AddMerchToBlock(a[0], CBlockManager::GetDefaultGroupName(), 1), 1);
    }
  }
  // An existing user file is never replaced by the shipped one.
  WriteAll(shipped, kTwoBlocks);
  CUserBlockManager store;
  store.SetMerchModel(&model);
  EXPECT_EQ(store.LoadUserFile(W(file), W(shipped)), 1);
  // The last case left the built-in text, with its single block, as the user file. A count of 2
  // would mean the shipped text had taken its place.
  EXPECT_EQ(store.GetBlockCount(), 1);
}

TEST_F(UserBlockManagerTest, ADamagedFileIsKeptAsideAndTheDefaultTakesItsPlace)
{
  std::vector<CString> told;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    told.push_back(box.text);
    return IDOK;
  });
  const std::filesystem::path shipped = folder / "shipped.xml";
  const std::string damaged = "<XMLDATA><block name='a'>";
  // Without a shipped default the built-in one is written; with one, it is copied.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The round number becomes part of the content, so the two kept files differ and each can be
    // matched to its round.
    WriteAll(file, damaged + std::to_string(round));
    if (round == 2) WriteAll(shipped, kTwoBlocks);
    CUserBlockManager store;
    store.SetMerchModel(&model);
    EXPECT_EQ(store.LoadUserFile(W(file), W(shipped)), 1);
    // The copy from round one is still there in round two, so the number moves on to 2 instead of
    // overwriting it.
    const std::filesystem::path kept = file.string() + ".broken-" + std::to_string(round);
    EXPECT_EQ(ReadAll(kept), damaged + std::to_string(round));
    // told lives outside the loop and gains one box per round. The text names the files without
    // their folder.
    ASSERT_EQ(told.size(), (size_t)round);
    EXPECT_EQ(told.back(), CString(platform::Utf8ToWide("“user_blocks.xml”无法读取，原文件已保留为“user_blocks.xml.broken-" +
                                                        std::to_string(round) + "”。")));
    EXPECT_EQ(store.GetBlockCount(), round == 1 ? 1 : 2);
    // Groups can be made again.
    T_Block block;
    block.m_StrName = L"新组";
    EXPECT_EQ(store.AddBlock(block), 1);
  }
  platform::SetMessageBoxHook(nullptr);
}

TEST_F(UserBlockManagerTest, ASaveThatFailsReturnsZeroAndLeavesTheOldFile)
{
  auto store = Store(kTwoBlocks);
  CountingObserver observer(store.get());
  const std::string before = ReadAll(file);
  // A directory cannot be opened for writing as a file, so this makes a save fail at its first
  // step without touching permissions.
  std::filesystem::create_directory(file.string() + ".tmp");  // the temporary's name is taken
  // Zero here means not saved, not unchanged: the member is already in memory, as checked further
  // down.
  EXPECT_EQ(store->AddMerchToBlock(a[2], L"自选一", 1), 0);
  T_Block block;
  block.m_StrName = L"新组";
  EXPECT_EQ(store->AddBlock(block), 0);
  EXPECT_EQ(ReadAll(file), before);
  // The change stays in memory and the next save that succeeds writes it.
  EXPECT_TRUE(store->IsMerchInBlock(a[2], L"自选一"));
  std::filesystem::remove(file.string() + ".tmp");
  EXPECT_EQ(store->SaveFile(), 1);
  EXPECT_NE(ReadAll(file).find("新组"), std::string::npos);
  // Both edits were told although their saves failed, and the later SaveFile added no code.
  EXPECT_EQ(observer.codes, (std::vector<int>{1, 2}));
}

TEST_F(UserBlockManagerTest, RenameIsToldWithThePreviousName)
{
  auto store = Store(kTwoBlocks);
  // Looks at the blocks during the call, because the change flag and the old name describe a
  // rename only while observers are being told. Afterwards the flag is back at 0, as checked
  // below.
  struct RenameObserver : CObserverUserBlock
  {
    RenameObserver(CUserBlockManager* s) : CObserverUserBlock(s), store(s) {}
    void OnUserBlockUpdate(int iCode) override
    {
      CArray<T_Block> blocks;
      store->GetAllBlocks(blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i].m_iChangeName) seen.push_back({iCode, blocks[i].m_StrOldName + L">" + blocks[i].m_StrName});
    }
    CUserBlockManager* store;
    std::vector<std::pair<int, CString>> seen;
  } observer(store.get());
  T_Block values;
  values.m_StrName = L"自选B";
  values.m_StrHotKey = L"zxb";
  values.m_iColor = 0x0000FF;
  values.m_iHeadType = 5;
  ASSERT_EQ(store->RenameBlock(L"自选一", values), 1);
  ASSERT_EQ(observer.seen.size(), 1u);
  EXPECT_EQ(observer.seen[0], std::make_pair(2, CString(L"自选一>自选B")));
  T_Block* block = store->FindBlockByName(L"自选B");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->m_iChangeName, 0);
  EXPECT_EQ(block->m_iColor, 255);
  // The members belong to the block and follow it to its new name, still without the unknown
  // 999999 and the entry that has no market.
  EXPECT_EQ(Codes(*store, L"自选B"), (std::vector<CString>{L"600000", L"00005"}));
  CUserBlockManager again;
  again.SetMerchModel(&model);
  again.SetFile(W(file));
  ASSERT_EQ(again.Load(), 1);
  ASSERT_NE(again.FindBlockByName(L"自选B"), nullptr);
  EXPECT_EQ(again.FindBlockByName(L"自选B")->m_iHeadType, 5);
  EXPECT_EQ(again.FindBlockByName(L"自选B")->m_StrHotKey, CString(L"zxb"));
  // Unknown blocks change nothing.
  EXPECT_EQ(store->RenameBlock(L"无此组", values), 0);
}

TEST_F(UserBlockManagerTest, EachRepeatedMemberKeepsItsOwnElement)
{
  auto store = Store(kTwoBlocks);
  CArray<CMerch*> list;
  for (CMerch* m : {a[1], a[2], a[1]}) list.Add(m);
  ASSERT_EQ(store->ReplaceBlockMerchs(list, L"自选一", 0), 1);
  // From 1, 2, 1 by last digit the first match goes, leaving 2, 1. Reading the file again must
  // give the same order, which shows that the element removed was the first one too and not its
  // twin at the end.
  ASSERT_EQ(store->RemoveMerchFromBlock(a[1], L"自选一", 1), 1);
  EXPECT_EQ(Codes(*store, L"自选一"), (std::vector<CString>{L"600002", L"600001"}));
  CUserBlockManager again;
  again.SetMerchModel(&model);
  again.SetFile(W(file));
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(Codes(again, L"自选一"), (std::vector<CString>{L"600002", L"600001"}));
  ASSERT_EQ(store->RemoveMerchFromBlock(a[1], L"自选一", 1), 1);
  // Loads into a store that already holds blocks: the new content replaces the old instead of
  // adding to it.
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(Codes(again, L"自选一"), (std::vector<CString>{L"600002"}));
}

// Members are pointers into the store's own model: merchandise handed in from another model (a hub that goes
// later) and a change of model never leave a member pointing into a model that is gone.
TEST_F(UserBlockManagerTest, MembersPointIntoTheStoresModelOnly)
{
  // Each edit is handed the other model's 600004 and a merchandise only the other model holds.
  using Edit = std::function<void(CBlockManager&, const CArray<CMerch*>&)>;
  // The block starts with 600003. Adding or appending 600004 makes two members and replacing
  // leaves 600004 alone, while 600009, unknown to the store's model, is dropped each time.
  const struct
  {
    const char* what;
    Edit edit;
    size_t members;  // afterwards, with the block's 600003 when it stays
  } edits[] = {
    {"add", [](CBlockManager& s, const CArray<CMerch*>& l) {
       EXPECT_EQ(s.AddMerchToBlock(l[0], L"默认组合", 1), 1);
       EXPECT_EQ(s.AddMerchToBlock(l[1], L"默认组合", 1), 0);
     }, 2},
    {"replace", [](CBlockManager& s, const CArray<CMerch*>& l) { EXPECT_EQ(s.ReplaceBlockMerchs(l, L"默认组合", 0), 1); }, 1},
    {"append", [](CBlockManager& s, const CArray<CMerch*>& l) { EXPECT_EQ(s.ReplaceBlockMerchs(l, L"默认组合", 1), 1); }, 2},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    // Writes the file anew, so no edit sees what the one before it left.
    auto store = Store(kTwoBlocks);
    {
      CBlockTestModel other;
      CArray<CMerch*> list;
      list.Add(other.a[4]);
      list.Add(other.Add(1, L"600009"));
      edit.edit(*store, list);
    }  // the other model goes
    CArray<CMerch*> members;
    ASSERT_EQ(store->GetBlockMerchs(L"默认组合", members), 1);
    ASSERT_FALSE(members.IsEmpty());
    // The pointer handed in was other.a[4], but the member has to be this fixture's own object for
    // the same code. Reading its code on the next line is valid only for that reason, since the
    // other model no longer exists.
    EXPECT_EQ(members[members.GetSize() - 1], a[4]);
    EXPECT_EQ(members[members.GetSize() - 1]->m_StrCode, CString(L"600004"));
    EXPECT_EQ(Codes(*store, L"默认组合").size(), edit.members);
    EXPECT_EQ(ReadAll(file).find("600009"), std::string::npos);
  }

  // A new model lists the members again from the file's elements; without one none is listed.
  auto store = Store(kTwoBlocks);
  auto second = std::make_unique<CBlockTestModel>();
  store->SetMerchModel(&second->model);
  CArray<CMerch*> members;
  ASSERT_EQ(store->GetBlockMerchs(L"自选一", members), 1);
  ASSERT_EQ(members.GetSize(), 2);
  EXPECT_EQ(members[0], second->a[0]);
  EXPECT_EQ(members[1], second->hk);
  // Must come before the reset below: the members point into the second model until the store lets
  // go of it.
  store->SetMerchModel(nullptr);
  second.reset();
  EXPECT_TRUE(Codes(*store, L"自选一").empty());
  EXPECT_EQ(store->AddMerchToBlock(a[1], L"自选一", 0), 0);
  store->SetMerchModel(&model);
  // No Load is needed here: the store kept the file's elements while it had no model and matched
  // them again.
  EXPECT_EQ(Codes(*store, L"自选一"), (std::vector<CString>{L"600000", L"00005"}));
  // The members' elements came back with them: removing one removes its element from the file.
  ASSERT_EQ(store->RemoveMerchFromBlock(hk, L"自选一", 1), 1);
  EXPECT_EQ(ReadAll(file).find("00005"), std::string::npos);
}

TEST_F(UserBlockManagerTest, HostileFilesAreReadWithinLimits)
{
  // 6000 bytes, well beyond both limits checked below: 1023 characters when read and 511 bytes
  // when written.
  const std::string longName(2000 * 3, 'x');
  const std::string text = "<XMLDATA><block name='" + longName + "' hotkey='" + longName +
                           "'><merch market='1'/><merch code='600001' market='1'/></block>"
                           "<block><merch code='600000' market='1'/></block></XMLDATA>";
  auto store = Store(text);
  // The block without a name is dropped, and below, the entry without a code is not counted as a
  // member.
  ASSERT_EQ(store->GetBlockCount(), 1);
  CArray<T_Block> blocks;
  store->GetAllBlocks(blocks);
  EXPECT_EQ(blocks[0].m_StrName.GetLength(), 1023);
  EXPECT_EQ(blocks[0].m_StrHotKey.GetLength(), 1023);
  EXPECT_EQ(blocks[0].m_aMerchs.GetSize(), 1);
  // Written back at most 511 bytes.
  T_Block values = blocks[0];
  // Renaming a block to the name it already has is accepted and saves the file, which puts the
  // name and the hot key through the limit for writing.
  ASSERT_EQ(store->RenameBlock(blocks[0].m_StrName, values), 1);
  const std::string saved = ReadAll(file);
  // The two searches together fix the limit: no run of 512 is found, while one of 511 is.
  EXPECT_EQ(saved.find(std::string(512, 'x')), std::string::npos);
  EXPECT_NE(saved.find(std::string(511, 'x')), std::string::npos);
}

TEST_F(UserBlockManagerTest, BlockNamesWithMarkupCharactersRoundTrip)
{
  auto store = Store(kTwoBlocks);
  CountingObserver observer(store.get());
  T_Block block;
  // Holds the characters that XML reserves, so the name comes back whole only if it is escaped on
  // writing and unescaped on reading.
  block.m_StrName = L"A&B \"组\" <x>";
  ASSERT_EQ(store->AddBlock(block), 1);
  EXPECT_EQ(store->AddMerchToBlock(a[4], block.m_StrName, 1), 1);
  EXPECT_EQ(observer.codes, (std::vector<int>{2, 1}));
  CUserBlockManager again;
  again.SetMerchModel(&model);
  again.SetFile(W(file));
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(Codes(again, block.m_StrName), (std::vector<CString>{L"600004"}));
  EXPECT_EQ(store->DeleteBlock(block.m_StrName), 1);
  EXPECT_EQ(store->FindBlockByName(block.m_StrName), nullptr);
  EXPECT_EQ(observer.codes.back(), 2);
}

TEST_F(UserBlockManagerTest, AFileWithBrokenCharactersReadsBackTheSameAfterItsFirstSave)
{
  // A lone lead byte before a quote, a truncated character, a stray continuation byte, an overlong form.
  const struct
  {
    std::string bad;
    const wchar_t* name;
  } kCases[] = {{"\xe3", L"A\uFFFD"}, {"\xe4\xb8", L"A\uFFFD\uFFFD"}, {"\x80", L"A\uFFFD"},
                {"\xc0\xaf", L"A\uFFFD\uFFFD"}, {"\xe4\xb8\x80", L"A\u4E00"}};
  for (const auto& [bad, name] : kCases) {
    SCOPED_TRACE(testing::PrintToString(bad));
    // The bad bytes stand right before the closing quote. A reader that trusted the length
    // announced by 0xE3 would swallow the quote and the start of hotkey.
    auto store = Store("<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA><block name=\"A" + bad +
                       "\" hotkey=\"g\"><merch code=\"600000\" market=\"1\"/></block></XMLDATA>");
    ASSERT_EQ(store->GetBlockCount(), 1);
    CArray<T_Block> blocks;
    store->GetAllBlocks(blocks);
    EXPECT_EQ(blocks[0].m_StrName, CString(name));
    EXPECT_EQ(blocks[0].m_StrHotKey, CString(L"g")) << "the next attribute is not taken into the name";
    EXPECT_EQ(blocks[0].m_aMerchs.GetSize(), 1);
    ASSERT_EQ(store->SaveFile(), 1);
    // The first save may alter the bytes, as broken ones become replacement characters. From then
    // on, loading and saving must change nothing.
    const std::string first = ReadAll(file);
    CUserBlockManager again;
    again.SetMerchModel(&model);
    again.SetFile(W(file));
    ASSERT_EQ(again.Load(), 1);
    ASSERT_EQ(again.SaveFile(), 1);
    EXPECT_EQ(ReadAll(file), first);
  }
}

// A file read and saved, then read and saved again, is the same the second time, whatever its declaration
// held and wherever it stood: the store writes a declaration of its own and drops every other.
TEST_F(UserBlockManagerTest, ADamagedDeclarationReadsBackTheSameAfterTheFirstSave)
{
  const char* const kFiles[] = {
      "<?xmlversion=&quot;encoding><l/>",  // found by the fuzz target: it changed at every save
      "<?xml version=\"1.0\" encoding=\"gb2312\" standalone='yes'?><XMLDATA><block name=\"G\"/></XMLDATA>",
      "<?xml version=\"&lt;\" ?>\n<XMLDATA><block name=\"G\"/></XMLDATA>",
      "<!-- note --><?xml?><XMLDATA><block name=\"G\"><merch code=\"600000\" market=\"1\"/></block></XMLDATA>",
      // a declaration inside an element, which the store printed again as it read it
      "<XMLDATA><block name=\"G\"><?xmlversion=&quot;encoding><l/><merch code=\"600000\" market=\"1\"/></block>"
      "</XMLDATA>",
  };
  for (const char* text : kFiles) {
    SCOPED_TRACE(text);
    auto store = Store(text);
    // Taken from the store instead of the table, because the files differ in how many blocks they
    // yield; later loads must agree with it.
    const int blocks = store->GetBlockCount();
    ASSERT_EQ(store->SaveFile(), 1);
    std::string previous = ReadAll(file);
    for (int save = 0; save < 2; ++save) {
      CUserBlockManager again;
      again.SetMerchModel(&model);
      again.SetFile(W(file));
      ASSERT_EQ(again.Load(), 1);
      EXPECT_EQ(again.GetBlockCount(), blocks);
      ASSERT_EQ(again.SaveFile(), 1);
      EXPECT_EQ(ReadAll(file), previous) << "save " << save;
      previous = ReadAll(file);
    }
    // Searching backwards from position 0 matches only at the very start, so this checks that the
    // text begins with the store's declaration.
    EXPECT_EQ(previous.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u) << previous;
  }
}

TEST_F(UserBlockManagerTest, AnObserverLeavingWhileOthersAreToldIsSkipped)
{
  auto store = Store(kTwoBlocks);
  struct Remover : CObserverUserBlock
  {
    using CObserverUserBlock::CObserverUserBlock;
    std::unique_ptr<CountingObserver>* victim = nullptr;
    void OnUserBlockUpdate(int) override { victim->reset(); }
  };
  // The remover is told first and destroys the observer registered after it.
  Remover remover(store.get());
  auto second = std::make_unique<CountingObserver>(store.get());
  // Set after second exists, since the remover reaches it through this pointer during the call.
  // The store must then not go on to the destroyed observer.
  remover.victim = &second;
  EXPECT_EQ(store->NotifyObservers(1), 1);
  EXPECT_EQ(second, nullptr);
}

}  // namespace

namespace {

// Uses the process-wide store, whose state outlasts a test, so the count of 0 holds only while no
// earlier test in the process has loaded it.
TEST(UserBlockManagerInstance, BeforeTheLoginTheStoreTouchesNoFile)
{
  // Relative paths now lead into a temporary folder, so the check for "private" does not depend on
  // where the tests are run.
  TempWorkDir workDir;
  CUserBlockManager* store = CUserBlockManager::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetBlockCount(), 0);
  T_Block block;
  block.m_StrName = L"组";
  // With no file to save to, adding a block is reported as failed and no folder is made for it.
  EXPECT_EQ(store->AddBlock(block), 0);
  EXPECT_FALSE(std::filesystem::exists("private"));
  CountingObserver observer;  // registers with the process's store
  EXPECT_EQ(store->NotifyObservers(1), 1);
}

}  // namespace
