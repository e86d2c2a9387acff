// The fund-holdings answer of the data hub: the block parser and the local copy "FundHold.dat".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "hub/ViewData.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// Builds a fund-holdings block: per fund a 48-byte header, the entry size and the entries.
class BlockBuilder
{
public:
  // Appends the 48-byte header (market at 4, code at 8, byte length of the entries at 44) and the
  // entry size. Both sizes are written as given and not checked against the entries that follow,
  // so tests can make them lie.
  BlockBuilder& Fund(int market, const char* code, uint32_t entrySize, uint32_t entriesLength)
  {
    const size_t at = bytes.size();
    bytes.resize(at + 48, 0);
    Put32(at + 4, (uint32_t)market);
    // At most 36 bytes, so a long code fills its field without a terminator but leaves the length
    // at 44 alone.
    memcpy(&bytes[at + 8], code, std::min<size_t>(strlen(code), 36));
    Put32(at + 44, entriesLength);
    Append32(entrySize);
    return *this;
  }
  // One 56-byte entry; a name of 32 bytes or more fills the field without a terminator.
  BlockBuilder& Entry(int key, const std::string& name, float first)
  {
    const size_t at = bytes.size();
    bytes.resize(at + 56, 0);
    Put32(at, (uint32_t)key);
    memcpy(&bytes[at + 4], name.data(), std::min<size_t>(name.size(), 32));
    for (int v = 0; v < 5; ++v)
    {
      // The five values count up from first: with 10 the last one is 14.
      const float value = first + (float)v;
      memcpy(&bytes[at + 36 + 4 * v], &value, 4);
    }
    return *this;
  }
  // Closes the block with an all-zero header and an entry size of 0.
  BlockBuilder& End()
  {
    bytes.resize(bytes.size() + 48, 0);
    Append32(0);
    return *this;
  }
  // Writes the low byte first, whatever the byte order of the machine.
  void Put32(size_t at, uint32_t v)
  {
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = (uint8_t)(v >> (8 * i));
  }
  void Append32(uint32_t v)
  {
    bytes.resize(bytes.size() + 4);
    Put32(bytes.size() - 4, v);
  }
  std::vector<uint8_t> bytes;
};

class ViewDataFundHoldTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_previous = std::filesystem::current_path();
    // The local copy is written to a path relative to the working directory, so the test moves
    // into a folder of its own; the process id keeps parallel runs apart.
    m_folder = std::filesystem::temp_directory_path() / ("vdata_fund_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, nullptr);
    BuildModel(hub->m_MerchManager, {{0, {L"510050", L"600000"}}});
    hub->m_MerchManager.FindMerch(L"510050", 0, fund);
  }
  void TearDown() override
  {
    // The hub goes first, and the working directory is restored before the folder it points to is
    // deleted.
    hub.reset();
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
  }
  // Plays one server answer through the hub: the serial travels in m_uiReserved, and an empty
  // block leaves m_pData unset with length 0. The answer is handed to the manager and not deleted
  // here.
  void Answer(const std::vector<uint8_t>& block, uint32_t serial)
  {
    auto* answer = new CMmiRespFundHold();
    answer->m_uiReserved = serial;
    if (!block.empty())
      answer->m_pData.Assign(block.data(), block.size());
    answer->m_uiDataLen = (uint32_t)block.size();
    manager.Queue(answer);
    hub->PumpDataResponses();
  }

  // Declared before hub, which holds its address, so that it is destroyed after it.
  FakeDataManager manager;
  std::unique_ptr<CViewData> hub;
  CMerch* fund = nullptr;
  std::filesystem::path m_previous, m_folder;
};

TEST_F(ViewDataFundHoldTest, ParsesFundsAndSkipsUnknownOnes)
{
  BlockBuilder b;
  b.Fund(0, "510050", 56, 112).Entry(1, "A", 1).Entry(2, "B", 10);
  // An unknown fund's entries have to be stepped over as well, or the parser would lose its place
  // in the block.
  b.Fund(0, "999999", 56, 56).Entry(3, "C", 1);
  b.End();
  ASSERT_TRUE(hub->ParseFundHoldings(b.bytes.data(), (int)b.bytes.size()));
  const auto& all = hub->GetFundHoldings();
  ASSERT_EQ(all.size(), 1u);
  const CFundHoldingMap& holdings = all.at(fund);
  ASSERT_EQ(holdings.size(), 2u);
  EXPECT_EQ(holdings.at(2).m_StrName, L"B");
  EXPECT_FLOAT_EQ(holdings.at(2).m_afValues[4], 14.0f);
}

TEST_F(ViewDataFundHoldTest, SizesBeyondTheBlockAndUnterminatedNamesStayInside)
{
  struct Case
  {
    const char* what;
    std::function<void(BlockBuilder&)> build;
    size_t holdings;
  };
  // A length of 560000 with one real entry still yields that entry, while an entry size of 8,
  // below the 56 bytes of a holding, yields none. None of these blocks has the closing header, so
  // the parser must also stop at the end of the data.
  const std::vector<Case> cases = {
      {"entries length past the end", [](BlockBuilder& b) { b.Fund(0, "510050", 56, 560000).Entry(1, "A", 1); }, 1},
      {"entry size past the end", [](BlockBuilder& b) { b.Fund(0, "510050", 0x7FFFFFFF, 0xFFFFFFFF).Entry(1, "A", 1); }, 0},
      {"header cut short", [](BlockBuilder& b) { b.bytes.resize(30, 1); }, 0},
      {"name without terminator", [](BlockBuilder& b) { b.Fund(0, "510050", 56, 56).Entry(7, std::string(40, 'N'), 1); }, 1},
      {"code without terminator", [](BlockBuilder& b) { b.Fund(0, std::string(40, '5').c_str(), 56, 56).Entry(1, "A", 1); }, 0},
      {"entries smaller than a holding", [](BlockBuilder& b) { b.Fund(0, "510050", 8, 56).Entry(1, "A", 1); }, 0},
  };
  for (const Case& c : cases)
  {
    BlockBuilder b;
    c.build(b);
    // The cases share one hub, so a count of 0 right after a count of 1 also shows that each parse
    // drops the earlier holdings.
    hub->ParseFundHoldings(b.bytes.data(), (int)b.bytes.size());
    size_t count = 0;
    for (const auto& [merch, holdings] : hub->GetFundHoldings())
      count += holdings.size();
    EXPECT_EQ(count, c.holdings) << c.what;
  }
  BlockBuilder b;
  b.Fund(0, "510050", 56, 56).Entry(7, std::string(40, 'N'), 1);
  hub->ParseFundHoldings(b.bytes.data(), (int)b.bytes.size());
  // Forty characters were given, but the field holds 32, and the name must end there instead of
  // running into the values behind it.
  EXPECT_EQ(hub->GetFundHoldings().at(fund).at(7).m_StrName, CString(std::wstring(32, L'N').c_str()));
}

TEST_F(ViewDataFundHoldTest, AnswersWithoutDataClearOrReloadTheLocalCopy)
{
  BlockBuilder b;
  b.Fund(0, "510050", 56, 56).Entry(1, "A", 1).End();
  Answer(b.bytes, 5);
  // An answer with data fills the map and also writes the local copy, which the later steps read.
  ASSERT_TRUE(std::filesystem::exists("offlinedata/FundHold.dat"));
  ASSERT_EQ(hub->GetFundHoldings().size(), 1u);

  Answer({}, 6);  // a new serial without data: the holdings are out of date
  EXPECT_TRUE(hub->GetFundHoldings().empty());
  // This works only because clearing the map in the step before left the file in place.
  Answer({}, 6);  // the same serial with an empty map: the local copy is read again
  EXPECT_EQ(hub->GetFundHoldings().size(), 1u);

  // The request carries the checksum of the local copy.
  CMmiReqFundHold req;
  hub->ParseFundHoldings(nullptr, 0);
  hub->RequestViewData(&req, 4);
  // Checked first because two zeros would make the comparison below pass without a checksum.
  EXPECT_NE(hub->GetFundHoldCrc(), 0u);
  EXPECT_EQ(req.m_uiReserved, hub->GetFundHoldCrc());
}

}  // namespace
