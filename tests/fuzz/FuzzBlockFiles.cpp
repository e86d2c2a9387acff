// libFuzzer target: the two block file readers. The input is read as the delivered block file (GBK bytes,
// TinyXML's legacy mode) by a CBlockConfig over a small model, and as the user's "user_blocks.xml" that a
// CUserBlockManager loads. Every block the configuration lists must be found by its id, hold only
// merchandise of the model, and be found again through the merchandise index of each of its members; a
// user file that loads must save, what it saved must load again to the same blocks, and saving that must write
// the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/HotKeyList.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/CodePage.h"

namespace {

struct BlockFuzzModel
{
  BlockFuzzModel()
  {
    const int markets[] = {1, 1001, 2002};
    for (int b = 0; b < 2; ++b) {
      auto breed = std::make_unique<CBreed>();
      breed->m_iBreedId = b;
      breed->m_iShowId = b;
      breed->m_StrName = b == 0 ? L"沪深" : L"香港";
      for (int id : markets) {
        if ((id == 2002) != (b == 1)) continue;
        auto market = std::make_unique<CMarket>(breed.get());
        market->m_iMarketId = id;
        market->m_iShowId = id;
        market->m_StrShortName = id == 1 ? L"上证A股" : id == 1001 ? L"深证A股" : L"港股";
        for (int i = 0; i < 12; ++i) {
          CMerchInfo info;
          info.m_iMarketId = id;
          info.m_StrCode = id == 2002 ? CString(std::to_wstring(10000 + i).substr(1).c_str())
                                      : CString(std::to_wstring(id == 1 ? 600000 + i * 7 : 1 + i).c_str());
          if (id == 1001) info.m_StrCode = CString(L"00000") + info.m_StrCode.Right(1);
          merchs.push_back(market->AddMerch(info));
        }
        breed->AddMarket(std::move(market));
      }
      model.AddBreed(std::move(breed));
    }
  }
  CMerchManager model;
  std::vector<CMerch*> merchs;
};

BlockFuzzModel& Model()
{
  static BlockFuzzModel* model = new BlockFuzzModel;
  return *model;
}

bool InModel(const CMerch* merch)
{
  for (const CMerch* m : Model().merchs)
    if (m == merch) return true;
  return false;
}

void ReadBlockConfig(const std::string& bytes)
{
  CUserBlockManager groups;
  groups.SetTellDamagedFile(false);
  CBlockConfig config(&groups);
  config.SetMerchModel(&Model().model);
  CHotKeyList hotKeys;
  config.SetHotKeyList(&hotKeys);
  config.LoadFromBytes(bytes);
  CArray<long> ids;
  config.GetAllBlockIds(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    CBlockLikeMarket* block = config.FindBlock((int)ids[i]);
    if (!block) std::abort();
    const CArray<CMerch*>& members = block->m_blockInfo.m_aSubMerchs;
    for (INT_PTR m = 0; m < members.GetSize(); ++m) {
      if (!InModel(members[m])) std::abort();
      CArray<CBlockLikeMarket*> holders;
      config.FindBlocksOfMerch(members[m], holders);
      bool found = false;
      for (INT_PTR h = 0; h < holders.GetSize() && !found; ++h) found = holders[h] == block;
      if (!found) std::abort();
    }
  }
  config.RegisterBlockHotKeys();
  CArray<CMerch*> expanded;
  config.ExpandCodePattern(L"60*1", 1, expanded);
  // A second load replaces the first whole.
  config.LoadFromBytes(bytes);
}

struct BlockSnapshot
{
  std::vector<std::wstring> names;
  std::vector<std::vector<const CMerch*>> members;
  bool operator==(const BlockSnapshot& o) const { return names == o.names && members == o.members; }
};

BlockSnapshot Snapshot(CUserBlockManager& store)
{
  BlockSnapshot out;
  CArray<T_Block> blocks;
  store.GetAllBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    out.names.push_back(blocks[i].m_StrName.Str());
    std::vector<const CMerch*> members;
    for (INT_PTR m = 0; m < blocks[i].m_aMerchs.GetSize(); ++m) members.push_back(blocks[i].m_aMerchs[m]);
    out.members.push_back(members);
  }
  return out;
}

bool LoadUserBlocks(const std::filesystem::path& file, BlockSnapshot& out)
{
  CUserBlockManager store;
  store.SetTellDamagedFile(false);
  store.SetMerchModel(&Model().model);
  store.SetFile(CString(platform::Utf8ToWide(file.string())));
  if (!store.Load()) return false;
  out = Snapshot(store);
  return store.SaveFile() != 0;
}

void ReadUserBlocks(const std::string& bytes)
{
  // A folder of this run, removed when the run ends.
  struct RunFolder
  {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qlnx_fuzz_blocks_" + std::to_string(::getpid()));
    ~RunFolder()
    {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static RunFolder run;
  const std::filesystem::path& folder = run.path;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "user_blocks.xml";
  std::ofstream(file, std::ios::binary) << bytes;
  const auto saved = [&file] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  BlockSnapshot first, second, third;
  if (!LoadUserBlocks(file, first)) return;
  const std::string firstSave = saved();
  // What the store saved loads again to the same blocks, and saving that writes the same bytes.
  if (!LoadUserBlocks(file, second)) std::abort();
  if (saved() != firstSave) std::abort();
  if (!LoadUserBlocks(file, third)) std::abort();
  if (!(second == third)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadBlockConfig(bytes);
  ReadUserBlocks(bytes);
  return 0;
}
