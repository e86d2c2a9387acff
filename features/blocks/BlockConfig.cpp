/*
 * Builds the tree of collections, blocks and member instruments from an XML file, adds a mirror of
 * the user's own blocks, and answers lookups by id, name and instrument. A load announces stage 0,
 * drops the old tree, parses, builds the user mirrors, registers hot keys and announces stage 1.
 * The id map and the instrument index point into blocks owned by the collections, so code that
 * adds or removes a block must keep the map in step and mark the index dirty. A server answer
 * takes the same load path once it has replaced the local file. Changes to user blocks arrive
 * through OnUserBlockUpdate, which alters the mirrors in place without a reload.
 */
#include "features/blocks/BlockConfig.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DebugLog.h"
#include "common/HotKey.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/PinyinInitials.h"
#include "common/XmlText.h"
#include "hub/HotKeyList.h"
#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MerchKey.h"
#include "model/MerchManager.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"
#include "platform/core/ReplaceFile.h"

namespace {

const wchar_t kUserCollectionName[] = L"自定义板块";
const wchar_t kUserCollectionNameTraditional[] = L"自定義板塊";

// 1 from the sending of a block file request until OnLogicBlockFile runs; shared by the whole
// process, not kept per configuration object.
int g_bWaitingBlockFile = 0;
// Counts down and is not reset by a reload, so a market block's id is not handed out a second
// time.
int g_iNextMarketBlockId = -5000;

std::filesystem::path BlockPathOf(const CString& s) { return std::filesystem::path(platform::WideToUtf8(s.Str())); }

bool ReadBlockFileBytes(const std::filesystem::path& path, std::string& bytes)
{
  // False only when the file cannot be opened. An empty file gives true with empty bytes, so
  // callers test for emptiness themselves.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

// A GBK attribute as wide text; bytes that are not GBK become replacement characters.
CString GbkAttr(const TiXmlElement* e, const char* name)
{
  const char* v = e->Attribute(name);
  return v ? CString(platform::GbkToWide(v)) : CString();
}

int IntAttr(const TiXmlElement* e, const char* name, int missing)
{
  // The value of missing is returned only when the attribute is absent; an attribute that is
  // present but not a number gives 0 through atoi.
  const char* v = e->Attribute(name);
  return v ? std::atoi(v) : missing;
}

// Accepts both orders of the two market names, each with a half-width or a full-width A.
// GetDefaultBlock uses it to recognise the default block by name.
bool IsDefaultBlockName(const CString& name)
{
  static const wchar_t* const kNames[] = {L"沪深A股", L"深沪A股", L"沪深Ａ股", L"深沪Ａ股"};
  for (const wchar_t* n : kNames)
    if (name.CompareNoCase(n) == 0) return true;
  return false;
}

// An empty map means that the names have not been loaded yet; InitHeaderNames and
// ReloadHeaderNames rely on that.
std::map<int, CString>& HeaderNames()
{
  static std::map<int, CString> names;
  return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// T_BlockInfo

CMerch* T_BlockInfo::FindMerch(int iMarketId, const CString& StrCode) const
{
  // Compares market and code together, because the same code can occur in more than one market.
  // The scan reads the member list itself and so does not depend on the lookup maps.
  for (INT_PTR i = 0; i < m_aSubMerchs.GetSize(); ++i) {
    CMerch* m = m_aSubMerchs[i];
    if (m && m->m_iMarketId == iMarketId && m->m_StrCode == StrCode) return m;
  }
  return nullptr;
}

int T_BlockInfo::HasMerch(const CMerchKey* pKey) const
{
  return pKey && FindMerch(pKey->m_iMarketId, pKey->m_StrCode) ? 1 : 0;
}

// The code map is filled lazily. SetMerchs and AddMerchs leave it empty, and a miss while the map
// has fewer entries than the list rebuilds both maps and tries once more: after SetMerchs with two
// instruments, 0 < 2 triggers the rebuild. When members share a code, the last one in the list is
// returned.
CMerch* T_BlockInfo::FindMerchByCode(const CString& StrCode)
{
  auto it = m_mapCodeIndex.find(StrCode);
  if (it != m_mapCodeIndex.end()) return it->second;
  if ((INT_PTR)m_mapCodeIndex.size() < m_aSubMerchs.GetSize()) {
    RebuildIndex(true);
    it = m_mapCodeIndex.find(StrCode);
    if (it != m_mapCodeIndex.end()) return it->second;
  }
  return nullptr;
}

// Works like FindMerchByCode, on the name map; a full rebuild fills both maps, so a miss in one
// also prepares the other.
CMerch* T_BlockInfo::FindMerchByName(const CString& StrName)
{
  auto it = m_mapNameIndex.find(StrName);
  if (it != m_mapNameIndex.end()) return it->second;
  if ((INT_PTR)m_mapNameIndex.size() < m_aSubMerchs.GetSize()) {
    RebuildIndex(true);
    it = m_mapNameIndex.find(StrName);
    if (it != m_mapNameIndex.end()) return it->second;
  }
  return nullptr;
}

// Keeps the count per market and the member set in step with m_aSubMerchs. Every change of the
// list has to pass through here, directly or by way of RebuildIndex. A null member is not counted.
void T_BlockInfo::Count(CMerch* pMerch, int iDelta)
{
  if (!pMerch) return;
  int& n = m_mapMarketCounts[pMerch->m_iMarketId];
  n += iDelta;
  // Dropping the entry at zero keeps the map to markets that really have members. The reference n
  // is dead after this line.
  if (n <= 0) m_mapMarketCounts.erase(pMerch->m_iMarketId);
  if (iDelta > 0) {
    m_setMembers.insert(pMerch);
  } else {
    auto it = m_setMembers.find(pMerch);
    // Erasing through the iterator takes out a single entry, not every equal one.
    if (it != m_setMembers.end()) m_setMembers.erase(it);
  }
}

void T_BlockInfo::SetMerchs(const CArray<CMerch*>& aMerchs)
{
  m_aSubMerchs.Copy(aMerchs);
  // Counts and member set are rebuilt at once, while the code and name maps are only cleared, to
  // be filled by the first lookup that needs them.
  RebuildIndex(false);
}

void T_BlockInfo::AddMerchs(const CArray<CMerch*>& aMerchs)
{
  m_aSubMerchs.Append(aMerchs);
  RebuildIndex(false);
}

// Indexes the new member at once instead of rebuilding. There is no test for repeats: an
// instrument added twice stands in the list twice and is counted twice.
void T_BlockInfo::AddMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  m_aSubMerchs.Add(pMerch);
  m_mapCodeIndex[pMerch->m_StrCode] = pMerch;
  m_mapNameIndex[pMerch->m_StrName] = pMerch;
  Count(pMerch, 1);
}

void T_BlockInfo::ReplaceMerchAt(int iIndex, CMerch* pMerch)
{
  if (iIndex < 0 || iIndex >= m_aSubMerchs.GetSize()) return;
  CMerch* old = m_aSubMerchs[iIndex];
  // The old member is counted out while its pointer is still at hand; the new one may be null,
  // which leaves an empty slot.
  Count(old, -1);
  m_aSubMerchs[iIndex] = pMerch;
  Count(pMerch, 1);
  // The maps are rebuilt only if they were in use. Empty maps stay empty and are filled on the
  // first lookup.
  if (!m_mapCodeIndex.empty() || !m_mapNameIndex.empty()) RebuildIndex(true);
}

void T_BlockInfo::RemoveMerchAt(int iIndex)
{
  if (iIndex < 0 || iIndex >= m_aSubMerchs.GetSize()) return;
  // Has to come before RemoveAt, which shifts the following members into this position.
  Count(m_aSubMerchs[iIndex], -1);
  m_aSubMerchs.RemoveAt(iIndex);
  if (!m_mapCodeIndex.empty() || !m_mapNameIndex.empty()) RebuildIndex(true);
}

void T_BlockInfo::ClearMerchs()
{
  m_aSubMerchs.RemoveAll();
  m_mapCodeIndex.clear();
  m_mapNameIndex.clear();
  m_mapMarketCounts.clear();
  m_setMembers.clear();
}

// Recomputes everything derived from the member list. The counts and the set are always rebuilt;
// the code and name maps only with bFull, otherwise they stay empty. Null slots are skipped, and
// for equal codes or names the later member overwrites the earlier.
void T_BlockInfo::RebuildIndex(bool bFull)
{
  m_mapCodeIndex.clear();
  m_mapNameIndex.clear();
  m_mapMarketCounts.clear();
  m_setMembers.clear();
  for (INT_PTR i = 0; i < m_aSubMerchs.GetSize(); ++i) {
    CMerch* m = m_aSubMerchs[i];
    if (!m) continue;
    Count(m, 1);
    if (bFull) {
      m_mapCodeIndex[m->m_StrCode] = m;
      m_mapNameIndex[m->m_StrName] = m;
    }
  }
}

int T_BlockInfo::ToBlock(T_Block& out) const
{
  // The output is reset before the validity test, so a result of 0 also leaves an empty block and
  // no old contents.
  out = T_Block();
  if (!IsValid()) return 0;
  out.m_StrName = m_StrBlockName;
  out.m_StrHotKey = m_StrInitials;
  out.m_aMerchs.Copy(m_aSubMerchs);
  out.m_iHeadType = 1;
  return 1;
}

// ---------------------------------------------------------------------------------------------------------
// T_BlockDataPseudo

int T_BlockDataPseudo::GetValue(E_Header eHeader, CViewData*, float* pOut) const
{
  if (!pOut) return 0;
  switch (eHeader) {
    case EHAvgRise: *pOut = m_fAvgRise; return 1;
    case EHWeightRise: *pOut = m_fWeightRise; return 1;
    case EHCapitalFlow: *pOut = m_fCapitalFlow; return 1;
    case EHTotalAmount: *pOut = m_fTotalAmount; return 1;
    case EHMarketRate: *pOut = m_fMarketRate; return 1;
    case EHChangeRate: *pOut = m_fChangeRate; return 1;
    case EHPeDynamic: *pOut = m_fPeDynamic; return 1;
    // With no falling stock the rising count itself is the result, which avoids a division by
    // zero: 12 up and 0 down give 12, 12 up and 8 down give 1.5.
    case EHRiseFallRate:
      *pOut = m_iFallCount == 0 ? (float)m_iRiseCount : (float)m_iRiseCount / (float)m_iFallCount;
      return 1;
    case EHRiseCount: *pOut = (float)m_iRiseCount; return 1;
    case EHFallCount: *pOut = (float)m_iFallCount; return 1;
    // Columns without a figure here, such as EHNo and EHLeadMerch, end up in this branch and leave
    // pOut unchanged.
    default: return 0;
  }
}

void T_BlockDataPseudo::InitHeaderNames()
{
  std::map<int, CString>& names = HeaderNames();
  // Makes repeated calls cheap, but also means that a text change is seen only after the map has
  // been cleared.
  if (!names.empty()) return;
  // The position in this table is the E_Header value, so the texts must stand in the order of the
  // enum.
  static const wchar_t* const kDefaults[EHCount] = {L"序号",     L"板块名称", L"均涨幅%",  L"权涨幅%",  L"资金流向",
                                                    L"总成交",   L"市场比%",  L"换手%",    L"市盈(动)", L"涨股比",
                                                    L"领涨股票", L"上涨家数", L"下跌家数"};
  for (int i = 0; i < EHCount; ++i) {
    // The language key follows from the column number: column 0 asks for BlockConfig_1879_0,
    // column 2 for BlockConfig_1881_0. Reordering the enum would therefore shift the language
    // texts as well as the defaults.
    const CString key = CString::Formatted(L"BlockConfig_%d_0", 1879 + i);
    names[i] = GetLanguageText(key, kDefaults[i]);
  }
}

void T_BlockDataPseudo::ReloadHeaderNames()
{
  // Without the clearing InitHeaderNames would return at once and keep the old texts.
  HeaderNames().clear();
  InitHeaderNames();
}

int T_BlockDataPseudo::GetHeaderName(E_Header eHeader, CString& StrOut)
{
  InitHeaderNames();
  auto it = HeaderNames().find((int)eHeader);
  if (it == HeaderNames().end()) return 0;
  StrOut = it->second;
  return 1;
}

// A header without a name is left out, so aOut can be shorter than aHeaders and positions then no
// longer correspond.
int T_BlockDataPseudo::GetHeaderNames(const CArray<E_Header>& aHeaders, CStringArray& aOut)
{
  aOut.RemoveAll();
  for (INT_PTR i = 0; i < aHeaders.GetSize(); ++i) {
    CString text;
    if (GetHeaderName(aHeaders[i], text)) aOut.Add(text);
  }
  return (int)aOut.GetSize();
}

void T_BlockDataPseudo::GetDefaultHeaders(CArray<E_Header>& aOut)
{
  aOut.RemoveAll();
  // Relies on the order of the enum: the default columns are the values from EHNo up to and
  // including EHLeadMerch.
  for (int i = EHNo; i <= EHLeadMerch; ++i) aOut.Add((E_Header)i);
}

void T_BlockDataPseudo::GetDefaultHeaderNames(CStringArray& aOut)
{
  CArray<E_Header> headers;
  GetDefaultHeaders(headers);
  GetHeaderNames(headers, aOut);
}

// For a column without a sort field the result is 0 and iOut keeps its value.
int T_BlockDataPseudo::GetSortField(E_Header eHeader, int& iOut)
{
  switch (eHeader) {
    case EHAvgRise: iOut = 201; return 1;
    case EHWeightRise: iOut = 202; return 1;
    case EHChangeRate: iOut = 203; return 1;
    case EHPeDynamic: iOut = 204; return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------------------------------------
// CBlockLikeMarket, CBlockCollection

CBlockLikeMarket::CBlockLikeMarket(const T_BlockInfo& info, CBlockCollection* pOwner)
  : m_blockInfo(info), m_pCollection(pOwner)
{
  m_iBlockId = info.m_iBlockId;
}

// Decided by the owning collection, not by the block's type; a block without a collection is not a
// user block.
int CBlockLikeMarket::IsUserBlock() const { return m_pCollection && m_pCollection->IsUserCollection() ? 1 : 0; }

CMerch* CBlockLikeMarket::FindMerch(int iMarketId, const CString& StrCode) const
{
  return IsValid() ? m_blockInfo.FindMerch(iMarketId, StrCode) : nullptr;
}

int CBlockLikeMarket::HasMerch(const CMerchKey* pKey) const { return IsValid() && m_blockInfo.HasMerch(pKey) ? 1 : 0; }

CBlockCollection::~CBlockCollection() { ClearBlocks(); }

// Makes a copy of info in a new block that the collection owns. Gives null when the collection or
// info is invalid or the id is already present in this collection; ids across collections are
// checked by CBlockConfig::AddBlockToCollection.
CBlockLikeMarket* CBlockCollection::AddBlock(const T_BlockInfo& info)
{
  if (!IsValid() || !info.IsValid()) return nullptr;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->m_blockInfo.m_iBlockId == info.m_iBlockId) return nullptr;
  if (m_aBlocks.capacity() == m_aBlocks.size()) m_aBlocks.reserve(m_aBlocks.size() + 300);
  auto* block = new CBlockLikeMarket(info, this);
  // Inserting before the first larger sort value keeps the list sorted and equal values in order
  // of arrival: into 1, 3, 3 a new 2 goes after the 1, a new 3 goes to the end.
  auto pos = std::find_if(m_aBlocks.begin(), m_aBlocks.end(),
                          [&](const CBlockLikeMarket* b) { return b->m_blockInfo.m_iSort > info.m_iSort; });
  m_aBlocks.insert(pos, block);
  return block;
}

// Frees the blocks but knows nothing of the configuration's id map. Whoever calls this must also
// drop the map entries that point to them, as CBlockConfig::Clear does for its own map.
void CBlockCollection::ClearBlocks()
{
  for (CBlockLikeMarket* b : m_aBlocks) delete b;
  m_aBlocks.clear();
}

void CBlockCollection::DeleteBlock(CBlockLikeMarket* pBlock)
{
  auto it = std::find(m_aBlocks.begin(), m_aBlocks.end(), pBlock);
  // A block that is not in this collection is neither removed nor freed. For one that is, the
  // caller unregisters it first, since the pointer is dead afterwards.
  if (it == m_aBlocks.end()) return;
  m_aBlocks.erase(it);
  delete pBlock;
}

CBlockLikeMarket* CBlockCollection::FindBlock(int iId) const
{
  if (!IsValid()) return nullptr;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->IsValid() && b->m_blockInfo.m_iBlockId == iId) return b;
  return nullptr;
}

// Several blocks may bear the same name, so all matches are returned, in sort order.
void CBlockCollection::FindBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*>& aOut) const
{
  aOut.RemoveAll();
  if (!IsValid()) return;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->IsValid() && b->m_blockInfo.m_StrBlockName == StrName) aOut.Add(b);
}

// Scans the members of every block in this collection. CBlockConfig::FindBlocksOfMerch answers the
// same question for all registered blocks from an index.
void CBlockCollection::FindBlocksOfMerch(const CMerchKey* pKey, CArray<CBlockLikeMarket*>& aOut) const
{
  aOut.RemoveAll();
  if (!IsValid() || !pKey) return;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->HasMerch(pKey)) aOut.Add(b);
}

void CBlockCollection::FindBlocksOfMerch(int iMarketId, const CString& StrCode, CArray<CBlockLikeMarket*>& aOut) const
{
  const CMerchKey key(iMarketId, StrCode);
  FindBlocksOfMerch(&key, aOut);
}

void CBlockCollection::GetBlocks(CArray<CBlockLikeMarket*>& aOut) const
{
  aOut.RemoveAll();
  if (!IsValid()) return;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->IsValid()) aOut.Add(b);
}

void CBlockCollection::GetBlockIds(CArray<long>& aOut) const
{
  aOut.RemoveAll();
  if (!IsValid()) return;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->IsValid()) aOut.Add(b->m_blockInfo.m_iBlockId);
}

// Counts valid blocks instead of taking the size of the vector, because OnUserBlockUpdate leaves
// the mirrors of removed user blocks in the list.
int CBlockCollection::GetBlockCount() const
{
  if (!IsValid()) return 0;
  int n = 0;
  for (CBlockLikeMarket* b : m_aBlocks) n += b->IsValid() ? 1 : 0;
  return n;
}

int CBlockCollection::HasClassificationBlock() const
{
  if (!IsValid()) return 0;
  for (CBlockLikeMarket* b : m_aBlocks)
    if (b->IsValid() && b->m_blockInfo.IsClassification()) return 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------------------
// CBlockConfigListener

CBlockConfigListener::~CBlockConfigListener()
{
  // Peek, not Instance: destroying a listener must not create a configuration that does not exist
  // or no longer exists.
  if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
}

// ---------------------------------------------------------------------------------------------------------
// CBlockConfig: lifetime

std::unique_ptr<CBlockConfig> CBlockConfig::s_pInstance;

CBlockConfig* CBlockConfig::Instance()
{
  if (s_pInstance) return s_pInstance.get();
  // The user's store first: loading it may tell of a damaged file in a box, whose loop may ask for the
  // configuration again; that one is then kept instead of being replaced by a second.
  CUserBlockManager* users = CUserBlockManager::Instance();
  if (!s_pInstance) s_pInstance = std::make_unique<CBlockConfig>(users);
  return s_pInstance.get();
}

CBlockConfig* CBlockConfig::Peek() { return s_pInstance.get(); }

// reset clears the pointer before it destroys the object, so Peek already gives null while the
// destructor runs.
void CBlockConfig::DeleteInstance() { s_pInstance.reset(); }

CBlockConfig::CBlockConfig(CUserBlockManager* pUserBlocks)
  : CObserverUserBlock(pUserBlocks), m_pUserBlocks(pUserBlocks)
{
}

CBlockConfig::~CBlockConfig()
{
  Clear();
  m_MarketBlocks.ClearBlocks();
}

// The model and the hot key list are parts of the hub, so the pointers stored here are good only
// as long as the hub lives. DetachModel drops them together with the blocks, whose members point
// into the model.
void CBlockConfig::SetViewData(CViewData* pHub)
{
  m_pHub = pHub;
  if (pHub) {
    m_pModel = &pHub->m_MerchManager;
    m_pHotKeys = &pHub->m_HotKeyList;
  } else {
    m_pModel = nullptr;
    m_pHotKeys = nullptr;
  }
}

void CBlockConfig::DetachModel()
{
  // Stage 0 goes out while the blocks still exist, so listeners can let go of their pointers;
  // stage 1 follows once the tree is empty. Nothing is rebuilt here, not even the user collection:
  // that takes another load.
  NotifyReloadStage(0);
  Clear();
  m_MarketBlocks.ClearBlocks();
  m_bLoaded = 0;
  SetViewData(nullptr);
  NotifyReloadStage(1);
}

const CMerchManager* CBlockConfig::Model() const { return m_pModel; }

CString CBlockConfig::GetLocalFilePath() const
{
  // A path set in m_StrFilePath takes precedence over the standard one, for loading, for the
  // checksum and for storing the server's file.
  if (!m_StrFilePath.IsEmpty()) return m_StrFilePath;
  CString path;
  GetConfigFilePath(path);
  return path;
}

int CBlockConfig::GetConfigFilePath(CString& StrOut)
{
  StrOut = GetSysConfigPath() + L"BlockConfig.xml";
  return 1;
}

void CBlockConfig::AddListener(CBlockConfigListener* pListener)
{
  // Registering the same listener twice has no effect, so it is told once and a single
  // RemoveListener is enough.
  if (!pListener || std::find(m_aListeners.begin(), m_aListeners.end(), pListener) != m_aListeners.end()) return;
  m_aListeners.push_back(pListener);
}

void CBlockConfig::RemoveListener(CBlockConfigListener* pListener)
{
  auto it = std::find(m_aListeners.begin(), m_aListeners.end(), pListener);
  if (it != m_aListeners.end()) m_aListeners.erase(it);
}

// Each listener is looked up in the live list again just before its call, because one called
// earlier may have removed or destroyed it.
void CBlockConfig::NotifyReloadStage(int iStage)
{
  // A copy: a listener may leave while it is told.
  const std::vector<CBlockConfigListener*> listeners = m_aListeners;
  for (CBlockConfigListener* l : listeners)
    if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end()) l->OnBlockConfigReload(iStage);
}

// The same guard as in NotifyReloadStage. The kinds sent by this code are 0 for a new block, 1 for
// changed members or name and 2 for a removed block.
void CBlockConfig::NotifyBlockChanged(int iId, int iKind)
{
  const std::vector<CBlockConfigListener*> listeners = m_aListeners;
  for (CBlockConfigListener* l : listeners)
    if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end())
      l->OnBlockChanged(iId, iKind);
}

// ---------------------------------------------------------------------------------------------------------
// CBlockConfig: loading

void CBlockConfig::Clear()
{
  for (CBlockCollection* c : m_aCollections) delete c;
  m_aCollections.clear();
  m_mapBlocks.clear();
  // The index itself still holds pointers to the freed blocks. The flag is what keeps them from
  // being used, as EnsureMerchIndex empties the index before the next lookup.
  m_bMerchIndexDirty = true;
}

int CBlockConfig::LoadFromFile(const CString& StrPath)
{
  std::string bytes;
  // A file that cannot be read counts as empty and still goes through the full load: the old
  // blocks go, the user's blocks are mirrored again, and the result is 0.
  if (!ReadBlockFileBytes(BlockPathOf(StrPath), bytes)) bytes.clear();
  return LoadFromBytes(bytes);
}

int CBlockConfig::LoadFromBytes(const std::string& bytes)
{
  // Has to precede Clear, which frees the blocks the listeners may still point to.
  NotifyReloadStage(0);
  Clear();
  int loaded = 0;
  if (!bytes.empty()) {
    TiXmlDocument doc;
    ParseXmlText(doc, bytes, TIXML_ENCODING_LEGACY);
    loaded = doc.Error() ? 0 : 1;
    if (loaded) loaded = ParseXml(doc);
  }
  CDebugLog::Instance()->Write(L"从xml文件加载: %d", loaded);
  // Market blocks stay in their own collection, but a reload drops their ids like every other block's:
  // listeners resolve ids again after stage 1.
  const int user = BuildUserCollection();
  // The result is 1 only when both the file and the user collection loaded. After a failed parse
  // the user's own blocks are available all the same.
  m_bLoaded = (user && loaded) ? 1 : 0;
  m_bMerchIndexDirty = true;
  // Needs the finished collections, and comes before stage 1 so that listeners find the hot keys
  // already matching the new blocks.
  RegisterBlockHotKeys();
  NotifyReloadStage(1);
  return m_bLoaded;
}

int CBlockConfig::ParseXml(TiXmlDocument& doc)
{
  TiXmlElement* root = nullptr;
  for (TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement())
    if (e->ValueStr() == "XMLDATA") {
      root = e;
      break;
    }
  if (!root) {
    CDebugLog::Instance()->Write(L"板块列表: 无法解析根节点");
    return 0;
  }
  const CString version = GbkAttr(root, "version");
  const CMerchManager* model = Model();
  for (TiXmlElement* c = root->FirstChildElement("b0"); c; c = c->NextSiblingElement("b0")) {
    const CString name = GbkAttr(c, "name");
    // A missing id becomes -2, which AddCollection refuses, as it does an empty name or an id
    // already taken. The whole collection with its blocks is then skipped.
    CBlockCollection* collection = AddCollection(IntAttr(c, "id", -2), IntAttr(c, "s", 0), name);
    if (!collection) {
      CDebugLog::Instance()->Write(L"插入col: %s ", name);
      continue;
    }
    for (TiXmlElement* b = c->FirstChildElement("b1"); b; b = b->NextSiblingElement("b1")) {
      T_BlockInfo info;
      info.m_StrBlockName = GbkAttr(b, "n");
      info.m_iBlockId = IntAttr(b, "id", -2);
      info.m_iSort = IntAttr(b, "s", 0);
      info.m_iType = IntAttr(b, "t", 0);
      info.m_StrInitials = GetPinyinInitials(info.m_StrBlockName);
      // Registered while it is still empty. An id already in the map is refused, even when it
      // belongs to another collection, so the first block with an id wins.
      CBlockLikeMarket* block = AddBlockToCollection(collection, info, true);
      if (!block) continue;
      for (TiXmlElement* m = b->FirstChildElement("m"); m; m = m->NextSiblingElement("m")) {
        if (!m->Attribute("m")) continue;
        const int market = IntAttr(m, "m", 0);
        const CString code = GbkAttr(m, "c");
        // A code with a star stands for all instruments of the market that fit it; any other names
        // a single instrument, which is skipped when the model does not know it.
        if (code.Find(L'*') < 0) {
          CMerch* merch = nullptr;
          if (model && model->FindMerch(code, market, merch) && merch) block->m_blockInfo.AddMerch(merch);
        } else {
          CArray<CMerch*> found;
          ExpandCodePattern(code, market, found);
          block->m_blockInfo.AddMerchs(found);
        }
      }
      if (block->m_blockInfo.GetMerchCount() == 0) {
        // A block without members is dropped. The map entry goes first, because DeleteBlock frees
        // the block. Without a model no member can be resolved, so every block ends here and then
        // its collection too.
        UnregisterBlock(block);
        collection->DeleteBlock(block);
      }
    }
    if (collection->m_aBlocks.empty()) {
      CDebugLog::Instance()->Write(L"删除col: %s ", name);
      // Taken out of the list before the delete, so the list does not hold a pointer to a freed
      // collection.
      m_aCollections.erase(std::find(m_aCollections.begin(), m_aCollections.end(), collection));
      delete collection;
    } else {
      CDebugLog::Instance()->Write(L"插入col: %s ", name);
    }
  }
  m_StrVersion = version;
  // Enters the default block a second time under -1. GetDefaultBlock then finds it directly, and
  // walks over m_mapBlocks meet this block twice.
  if (CBlockLikeMarket* def = GetDefaultBlock()) m_mapBlocks[-1] = def;
  return 1;
}

CBlockCollection* CBlockConfig::AddCollection(int iId, int iSort, const CString& StrName)
{
  if (StrName.IsEmpty() || iId == -2) return nullptr;
  for (CBlockCollection* c : m_aCollections)
    if (c->m_iId == iId) return nullptr;
  auto* collection = new CBlockCollection(iId, iSort, StrName);
  // The same ordering as in CBlockCollection::AddBlock: ascending by sort value, equal values in
  // order of arrival.
  auto pos = std::find_if(m_aCollections.begin(), m_aCollections.end(),
                          [&](const CBlockCollection* c) { return c->m_iSort > iSort; });
  m_aCollections.insert(pos, collection);
  return collection;
}

CBlockLikeMarket* CBlockConfig::AddBlockToCollection(CBlockCollection* pCollection, const T_BlockInfo& info,
                                                     bool bRegister)
{
  if (!pCollection || !info.IsValid()) return nullptr;
  // AddBlock compares ids only within one collection; this test makes a registered id unique
  // across all of them.
  if (bRegister && m_mapBlocks.count(info.m_iBlockId)) return nullptr;
  CBlockLikeMarket* block = pCollection->AddBlock(info);
  if (!block) return nullptr;
  // Only blocks of a collection the configuration itself holds go into the map. For any other
  // collection the block is added but cannot be found by id.
  if (bRegister && (pCollection == FindCollection(pCollection->m_iId) || pCollection == &m_MarketBlocks))
    m_mapBlocks[info.m_iBlockId] = block;
  m_bMerchIndexDirty = true;
  return block;
}

void CBlockConfig::UnregisterBlock(CBlockLikeMarket* pBlock)
{
  // Walks the whole map instead of erasing one id, because the default block can be entered under
  // -1 as well as under its own id.
  for (auto it = m_mapBlocks.begin(); it != m_mapBlocks.end();) {
    if (it->second == pBlock)
      it = m_mapBlocks.erase(it);
    else
      ++it;
  }
  m_bMerchIndexDirty = true;
}

int CBlockConfig::BuildUserCollection()
{
  // INT_MAX places the user's collection behind all those from the file. Should the file already
  // use the id -200, AddCollection gives null and the load as a whole counts as failed.
  CBlockCollection* collection = AddCollection(-200, INT_MAX, kUserCollectionName);
  if (!collection) return 0;
  // Without a user store the collection exists but stays empty, and this is still a success.
  if (!m_pUserBlocks) return 1;
  CArray<T_Block> blocks;
  m_pUserBlocks->GetAllBlocks(blocks);
  // At most 2001 user blocks are mirrored by a load.
  const INT_PTR count = std::min<INT_PTR>(blocks.GetSize(), 2001);
  for (INT_PTR i = 0; i < count; ++i) {
    T_BlockInfo info;
    // The counter goes on counting down over reloads, so the same user block has a different id
    // after each load and listeners must not keep the old one.
    info.m_iBlockId = m_iNextUserBlockId--;
    info.m_iSort = (int)i;
    info.m_iType = 10000;
    info.m_StrBlockName = blocks[i].m_StrName;
    info.m_StrInitials = blocks[i].m_StrHotKey;
    if (CBlockLikeMarket* mirror = AddBlockToCollection(collection, info, true))
      mirror->m_blockInfo.SetMerchs(blocks[i].m_aMerchs);
  }
  return 1;
}

// The order counts: the same instruments in another sequence are a difference, so a mere
// reordering is passed on to the mirror and its listeners too.
bool CBlockConfig::SameMembers(const CArray<CMerch*>& a, const CArray<CMerch*>& b)
{
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Brings the mirrors into line with the user's store, matching by name. Code 1 refreshes only the
// members of blocks that already have a mirror; code 2 handles everything: renamed, changed,
// removed and new blocks. Other codes are ignored.
void CBlockConfig::OnUserBlockUpdate(int iCode)
{
  CBlockCollection* collection = FindUserCollection();
  if (!collection || !m_pUserBlocks) return;
  CArray<T_Block> blocks;
  m_pUserBlocks->GetAllBlocks(blocks);
  if (iCode == 1) {
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      CBlockLikeMarket* mirror = nullptr;
      for (CBlockLikeMarket* b : collection->m_aBlocks)
        if (b->IsValid() && b->m_blockInfo.m_StrBlockName == blocks[i].m_StrName) {
          mirror = b;
          break;
        }
      if (!mirror || SameMembers(mirror->m_blockInfo.m_aSubMerchs, blocks[i].m_aMerchs)) continue;
      mirror->m_blockInfo.SetMerchs(blocks[i].m_aMerchs);
      // Set before the notice, so a listener that asks for an instrument's blocks from within its
      // callback gets a rebuilt index.
      m_bMerchIndexDirty = true;
      NotifyBlockChanged(mirror->m_blockInfo.m_iBlockId, 1);
    }
    return;
  }
  if (iCode != 2) return;
  // Marks the user blocks that a mirror has claimed. It keeps two mirrors from taking the same
  // block, and whatever is still unmarked after the walk is new.
  std::vector<bool> matched((size_t)blocks.GetSize(), false);
  // The walk copies the list: mirrors made below join the collection.
  const std::vector<CBlockLikeMarket*> mirrors = collection->m_aBlocks;
  for (CBlockLikeMarket* mirror : mirrors) {
    if (!mirror->IsValid()) continue;
    INT_PTR found = -1;
    for (INT_PTR i = 0; i < blocks.GetSize() && found < 0; ++i) {
      if (matched[(size_t)i]) continue;
      // A renamed block is looked for under its old name: when "A" has become "B", the mirror
      // named "A" is found, takes the new name below and keeps its id.
      const CString& key = blocks[i].m_iChangeName ? blocks[i].m_StrOldName : blocks[i].m_StrName;
      if (key == mirror->m_blockInfo.m_StrBlockName) found = i;
    }
    if (found >= 0) {
      const T_Block& user = blocks[found];
      const bool members = !SameMembers(mirror->m_blockInfo.m_aSubMerchs, user.m_aMerchs);
      const bool renamed = mirror->m_blockInfo.m_StrBlockName != user.m_StrName;
      if (members) mirror->m_blockInfo.SetMerchs(user.m_aMerchs);
      mirror->m_blockInfo.m_StrInitials = user.m_StrHotKey;
      mirror->m_blockInfo.m_StrBlockName = user.m_StrName;
      matched[(size_t)found] = true;
      m_bMerchIndexDirty = m_bMerchIndexDirty || members;
      // A rename is announced too, so listeners showing the name follow it.
      if (members || renamed) NotifyBlockChanged(mirror->m_blockInfo.m_iBlockId, 1);
      continue;
    }
    const int id = mirror->m_blockInfo.m_iBlockId;
    // The mirror is emptied and marked but not freed; it stays in the collection until the next
    // Clear, so pointers held by listeners do not dangle in the meantime.
    mirror->m_iDeleted = 1;
    mirror->m_blockInfo.ClearMerchs();
    mirror->m_blockInfo.m_StrBlockName.Empty();
    m_bMerchIndexDirty = true;
    // Sent before the id leaves the map, with the id saved above.
    NotifyBlockChanged(id, 2);
    m_mapBlocks.erase(id);
  }
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    if (matched[(size_t)i]) continue;
    T_BlockInfo info;
    info.m_iBlockId = m_iNextUserBlockId--;
    // Ids count down, so the negated id rises and a newer block sorts behind an older one: -3001
    // gives 3001, -3002 gives 3002.
    info.m_iSort = -info.m_iBlockId;
    info.m_iType = 10000;
    info.m_StrBlockName = blocks[i].m_StrName;
    info.m_StrInitials = blocks[i].m_StrHotKey;
    CBlockLikeMarket* mirror = AddBlockToCollection(collection, info, true);
    if (!mirror) continue;
    // Members are filled in before the notice, so listeners told of the new block see it complete.
    mirror->m_blockInfo.SetMerchs(blocks[i].m_aMerchs);
    m_bMerchIndexDirty = true;
    NotifyBlockChanged(info.m_iBlockId, 0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// CBlockConfig: server refresh

int CBlockConfig::IsWaitingBlockFile() { return g_bWaitingBlockFile; }
void CBlockConfig::SetWaitingBlockFile(int bWaiting) { g_bWaitingBlockFile = bWaiting ? 1 : 0; }

// 0 stands for a file that is missing, unreadable or empty; RequestLogicBlockFile sends the value
// with its request.
uint32_t CBlockConfig::GetLocalFileCrc() const
{
  std::string bytes;
  if (!ReadBlockFileBytes(BlockPathOf(GetLocalFilePath()), bytes) || bytes.empty()) return 0;
  return platform::Crc32(bytes);
}

// Sends through m_fnSendRequest when that is set, and only otherwise through the hub, so a hub is
// not needed with the function in place. The result 1 means that the request went out, not that an
// answer has come.
int CBlockConfig::RequestLogicBlockFile(CViewData* pHub)
{
  if (!pHub && !m_fnSendRequest) return 0;
  CMmiReqLogicBlockFile request;
  request.m_uiCrc32 = GetLocalFileCrc();
  if (m_fnSendRequest)
    m_fnSendRequest(&request);
  else
    pHub->RequestViewData(&request, -1);
  SetWaitingBlockFile(1);
  return 1;
}

// With neither a time function nor a hub the stamp keeps its old value.
void CBlockConfig::StampLoadTime()
{
  if (m_fnServerTime)
    m_TimeLastServerLoad = m_fnServerTime();
  else if (m_pHub)
    m_TimeLastServerLoad = m_pHub->GetServerTime();
}

int CBlockConfig::OnLogicBlockFile(const CMmiRespLogicBlockFile* pAnswer, int bReloadAnyway)
{
  // Stamped for every answer, usable or not, so NeedsServerRefresh does not ask again before the
  // next trading day starts.
  StampLoadTime();
  SetWaitingBlockFile(0);
  const CString path = GetLocalFilePath();
  if (pAnswer && pAnswer->m_pData && pAnswer->m_iDataLen >= 2) {
    // The last two bytes of the data are not part of the file text: a length of 1002 gives 1000
    // bytes. The test for at least 2 above keeps the subtraction from going below zero.
    const std::string bytes(reinterpret_cast<const char*>(pAnswer->m_pData.get()), (size_t)pAnswer->m_iDataLen - 2);
    // The server's bytes replace the local file only when they parse (a damaged answer written over a good
    // local copy would lose every block: lost data).
    TiXmlDocument check;
    ParseXmlText(check, bytes, TIXML_ENCODING_LEGACY);
    if (check.Error() || bytes.empty()) {
      CDebugLog::Instance()->Write(L"板块文件无法解析，保留本地文件");
    } else {
      const std::filesystem::path target = BlockPathOf(path);
      std::error_code ec;
      if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
      // The new bytes are loaded only after they have been stored, so memory and local file agree.
      // When storing fails, the code goes on as if no usable file had come.
      if (!path.IsEmpty() && platform::ReplaceFileContents(target, bytes)) return LoadFromBytes(bytes);
    }
  }
  if (bReloadAnyway) return LoadFromFile(path);
  // An answer without data counts as success with nothing to load; no answer at all, or data that
  // could not be used, gives 0.
  return pAnswer && !pAnswer->m_pData ? 1 : 0;
}

// Asks for a refresh once the current trading day has begun and the last server answer is older
// than its start. With a start at 9:00 and a stamp of 8:30 the result is 1 at 9:05, and 0 again as
// soon as an answer has been stamped.
int CBlockConfig::NeedsServerRefresh() const
{
  if (m_TimeLastServerLoad.GetTime() == -1) return 0;
  const CMerchManager* model = Model();
  if ((!m_pHub && !m_fnServerTime) || !model) return 0;
  CMarket* market = nullptr;
  // The trading day comes from this one market; while the model does not hold it, no refresh is
  // asked for.
  if (!model->FindMarket(2002, market) || !market) return 0;
  const CGmtTime now = m_fnServerTime ? m_fnServerTime() : m_pHub->GetServerTime();
  CMarketIOCTimeInfo day;
  if (!market->GetRecentTradeDay(now, day)) return 0;
  const CGmtTime start = day.m_TimeInit.m_Time;
  return now > start && m_TimeLastServerLoad < start ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// CBlockConfig: collections

CBlockCollection* CBlockConfig::FindCollection(int iId) const
{
  for (CBlockCollection* c : m_aCollections)
    if (c->IsValid() && c->m_iId == iId) return c;
  return nullptr;
}

CBlockCollection* CBlockConfig::FindCollectionByName(const CString& StrName) const
{
  for (CBlockCollection* c : m_aCollections)
    if (c->IsValid() && c->m_StrName == StrName) return c;
  return nullptr;
}

int CBlockConfig::GetCollectionIds(CArray<long>& aOut) const
{
  aOut.RemoveAll();
  for (CBlockCollection* c : m_aCollections)
    if (c->IsValid()) aOut.Add(c->m_iId);
  return (int)aOut.GetSize();
}

int CBlockConfig::GetCollectionNames(CStringArray& aOut) const
{
  aOut.RemoveAll();
  for (CBlockCollection* c : m_aCollections)
    if (c->IsValid()) aOut.Add(c->m_StrName);
  return (int)aOut.GetSize();
}

int CBlockConfig::GetCollectionName(int iId, CString& StrOut) const
{
  CBlockCollection* c = FindCollection(iId);
  if (!c) return 0;
  StrOut = c->m_StrName;
  return 1;
}

void CBlockConfig::GetCollectionBlocks(CArray<CBlockLikeMarket*>& aOut) const
{
  // Answers for the user's collection alone, not for those from the file.
  CBlockCollection* c = FindUserCollection();
  if (!c) return;
  c->GetBlocks(aOut);
}

int CBlockConfig::GetClassificationCollectionId(int& iOut) const
{
  // Collections are kept in sort order, so the first one in that order that holds a classification
  // block gives the id.
  for (CBlockCollection* c : m_aCollections)
    if (c->HasClassificationBlock()) {
      iOut = c->m_iId;
      return 1;
    }
  return 0;
}

// One classification block is enough for a whole collection to be taken, including its valid
// blocks of other kinds.
void CBlockConfig::GetClassificationBlocks(CArray<CBlockLikeMarket*>& aOut) const
{
  aOut.RemoveAll();
  CArray<CBlockLikeMarket*> blocks;
  for (CBlockCollection* c : m_aCollections)
    if (c->HasClassificationBlock()) {
      c->GetBlocks(blocks);
      aOut.Append(blocks);
    }
}

// The type of a collection's first block in sort order decides for the collection as a whole; the
// others are not looked at.
void CBlockConfig::GetOrdinaryBlocks(CArray<CBlockLikeMarket*>& aOut) const
{
  aOut.RemoveAll();
  CArray<CBlockLikeMarket*> blocks;
  for (CBlockCollection* c : m_aCollections)
    if (c->IsValid() && !c->m_aBlocks.empty() && c->m_aBlocks.front()->GetType() == 0) {
      c->GetBlocks(blocks);
      aOut.Append(blocks);
    }
}

// bTranslated is only ever set to true here, so the caller has to start it as false. Apart from
// the user collection's name under traditional Chinese, the name comes back unchanged.
CString CBlockConfig::GetCollectionDisplayName(const CString& StrName, bool& bTranslated)
{
  CLanguage* language = CLanguage::Instance();
  if (StrName == kUserCollectionName && language && language->IsTraditionalChinese()) {
    bTranslated = true;
    return kUserCollectionNameTraditional;
  }
  return StrName;
}

// ---------------------------------------------------------------------------------------------------------
// CBlockConfig: blocks

CBlockLikeMarket* CBlockConfig::FindBlock(int iId) const
{
  auto it = m_mapBlocks.find(iId);
  // The fallback serves the time before ParseXml has entered the default block under its reserved
  // id. An entry that exists but is no longer valid gives null.
  if (it == m_mapBlocks.end()) return iId == GetDefaultBlockId() ? GetDefaultBlock() : nullptr;
  return it->second && it->second->IsValid() ? it->second : nullptr;
}

CBlockLikeMarket* CBlockConfig::FindBlockByName(const CString& StrName) const
{
  CArray<CBlockLikeMarket*> blocks;
  FindBlocksByName(StrName, blocks);
  return blocks.GetSize() ? blocks[0] : nullptr;
}

// Results come in ascending order of id, and FindBlockByName takes the first. The default block
// can appear twice, once under each of its ids.
void CBlockConfig::FindBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*>& aOut) const
{
  aOut.RemoveAll();
  for (const auto& [id, b] : m_mapBlocks)
    if (b && b->IsValid() && b->m_blockInfo.m_StrBlockName == StrName) aOut.Add(b);
}

// Builds the map from instrument to blocks on first use after a change. Many changes in a row
// therefore cost a single rebuild, provided each of them sets m_bMerchIndexDirty.
void CBlockConfig::EnsureMerchIndex()
{
  if (!m_bMerchIndexDirty) return;
  m_mapMerchBlocks.clear();
  for (const auto& [id, b] : m_mapBlocks) {
    // Every entry of the id map counts, so the default block is met under -1 and under its own id.
    if (!b || !b->IsValid()) continue;
    const CArray<CMerch*>& members = b->m_blockInfo.m_aSubMerchs;
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
      if (!members[i]) continue;
      std::vector<std::pair<long, CBlockLikeMarket*>>& holders = m_mapMerchBlocks[members[i]];
      // Ids arrive ascending; a repeated member is listed once.
      if (holders.empty() || holders.back().first != id) holders.emplace_back(id, b);
    }
  }
  m_bMerchIndexDirty = false;
}

void CBlockConfig::FindBlocksOfMerch(const CMerch* pMerch, CArray<CBlockLikeMarket*>& aOut)
{
  if (!pMerch) {
    aOut.RemoveAll();
    return;
  }
  EnsureMerchIndex();
  auto it = m_mapMerchBlocks.find(pMerch);
  if (it == m_mapMerchBlocks.end()) {
    aOut.RemoveAll();
    return;
  }
  // Asked every 300 ms by the owning-blocks window and often by views: the caller's array is reused and no
  // id is looked up (the index is rebuilt whenever a block is added, changed or removed).
  const auto& holders = it->second;
  // Sized for all holders, then cut to the valid ones: three holders of which one is marked
  // deleted give 3 first and 2 at the end.
  aOut.SetSize((INT_PTR)holders.size());
  INT_PTR count = 0;
  for (const auto& [id, b] : holders)
    if (b->IsValid()) aOut[count++] = b;
  aOut.SetSize(count);
}

void CBlockConfig::FindBlocksOfMerch(int iMarketId, const CString& StrCode, CArray<CBlockLikeMarket*>& aOut)
{
  aOut.RemoveAll();
  const CMerchManager* model = Model();
  CMerch* merch = nullptr;
  // The code is compared once more after the lookup, so only an instrument with exactly this code
  // is accepted.
  if (!model || !model->FindMerch(StrCode, iMarketId, merch) || !merch || merch->m_StrCode != StrCode) return;
  FindBlocksOfMerch(merch, aOut);
}

void CBlockConfig::FindBlocksOfMerch(const CMerchKey* pKey, CArray<CBlockLikeMarket*>& aOut)
{
  if (!pKey) {
    aOut.RemoveAll();
    return;
  }
  FindBlocksOfMerch(pKey->m_iMarketId, pKey->m_StrCode, aOut);
}

CString CBlockConfig::GetBlockName(int iId) const
{
  CBlockLikeMarket* b = FindBlock(iId);
  return b ? b->m_blockInfo.m_StrBlockName : CString();
}

void CBlockConfig::GetAllBlockIds(CArray<long>& aOut) const
{
  aOut.RemoveAll();
  for (const auto& [id, b] : m_mapBlocks)
    if (b && b->IsValid()) aOut.Add(id);
}

void CBlockConfig::GetAllBlockNames(CStringArray& aOut) const
{
  aOut.RemoveAll();
  for (const auto& [id, b] : m_mapBlocks)
    if (b && b->IsValid()) aOut.Add(b->m_blockInfo.m_StrBlockName);
}

int CBlockConfig::IsUserBlock(int iId) const
{
  CBlockLikeMarket* b = FindBlock(iId);
  return b && b->IsUserBlock() ? 1 : 0;
}

int CBlockConfig::IsMerchInUserBlocks(const CMerch* pMerch) const
{
  // Asks the user's store itself and not the mirrors, so the answer does not depend on a load or
  // on the mirrors being up to date.
  return pMerch && m_pUserBlocks && m_pUserBlocks->FindBlockOfMerch(pMerch) ? 1 : 0;
}

CBlockLikeMarket* CBlockConfig::GetDefaultBlock() const
{
  auto it = m_mapBlocks.find(-1);
  // Once the -1 entry exists it settles the matter: if its block is not valid the answer is null,
  // without a search by name.
  if (it != m_mapBlocks.end()) return it->second && it->second->IsValid() ? it->second : nullptr;
  CArray<CBlockLikeMarket*> blocks;
  GetClassificationBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    if (IsDefaultBlockName(blocks[i]->m_blockInfo.m_StrBlockName)) return blocks[i];
  return nullptr;
}

int CBlockConfig::LookupDefaultBlockId(int& iOut) const
{
  CBlockLikeMarket* b = GetDefaultBlock();
  if (!b) return 0;
  iOut = b->m_blockInfo.m_iBlockId;
  return 1;
}

int CBlockConfig::AddMarketBlock(CArray<long>& aIds, int iMarketId)
{
  const CMerchManager* model = Model();
  CMarket* market = nullptr;
  if (!model || !model->FindMarket(iMarketId, market) || !market) return 0;
  T_BlockInfo info;
  // The id is used up even when adding the block fails below, which leaves a gap but no repeat.
  info.m_iBlockId = g_iNextMarketBlockId--;
  info.m_iType = 10001;
  info.m_StrBlockName = market->m_StrName;
  CBlockLikeMarket* block = AddBlockToCollection(&m_MarketBlocks, info, true);
  if (!block) return 0;
  CArray<CMerch*> members;
  // Borrows the pointers from the market, which goes on owning the instruments. The block is a
  // snapshot: instruments the market gains later are not in it.
  for (const auto& m : market->m_aMerchs) members.Add(m.get());
  block->m_blockInfo.SetMerchs(members);
  m_bMerchIndexDirty = true;
  // Appends without clearing, so a caller can gather the ids of several markets in one array.
  aIds.Add(info.m_iBlockId);
  return 1;
}

// Finds the market's instruments whose code fits a pattern with stars. All codes start as
// candidates, and each literal of the pattern filters them and strips what it matched. For 600*
// the literals 6, 0, 0 leave "519" of 600519, which the final star accepts, while 000001 drops out
// at the 6.
void CBlockConfig::ExpandCodePattern(const CString& StrPattern, int iMarketId, CArray<CMerch*>& aOut) const
{
  aOut.RemoveAll();
  const CMerchManager* model = Model();
  CMarket* market = nullptr;
  if (!model || !model->FindMarket(iMarketId, market) || !market) return;
  struct Candidate
  {
    CMerch* merch;
    // The part of the code that the pattern has not consumed yet.
    std::wstring rest;
  };
  std::vector<Candidate> candidates;
  candidates.reserve(market->m_aMerchs.size());
  for (const auto& m : market->m_aMerchs) candidates.push_back({m.get(), std::wstring(m->m_StrCode.Str())});
  bool star = false;
  const std::wstring pattern(StrPattern.Str());
  for (wchar_t c : pattern) {
    if (c == L'*') {
      // A star only sets this flag for the next literal, so several in a row act as one, and a
      // star at the end does nothing more.
      star = true;
      continue;
    }
    std::vector<Candidate> kept;
    kept.reserve(candidates.size());
    for (Candidate& cand : candidates) {
      if (star) {
        // After a star the literal may stand anywhere in the rest; its first occurrence is taken
        // and everything up to it is consumed. With 0*1 the code 000001 is down to "00001" after
        // the 0, and the 1 is found at its end.
        const size_t at = cand.rest.find(c);
        if (at == std::wstring::npos) continue;
        cand.rest.erase(0, at + 1);
      } else {
        // Every literal must match: a code that ran out before it does not fit (else "60" would join the
        // block of the pattern 600*, a member the block does not have: a wrong result in its figures).
        if (cand.rest.empty() || cand.rest[0] != c) continue;
        cand.rest.erase(0, 1);
      }
      kept.push_back(std::move(cand));
    }
    candidates.swap(kept);
    // The star is spent on one literal; the following one must again match directly at the front.
    star = false;
  }
  for (const Candidate& cand : candidates) aOut.Add(cand.merch);
}

void CBlockConfig::RegisterBlockHotKeys()
{
  if (!m_pHotKeys) return;
  // All hot keys of this kind go first, so a reload neither doubles them nor leaves keys of blocks
  // that no longer exist.
  m_pHotKeys->RemoveHotKeys(CHotKey::EHKTLogicBlock);
  for (CBlockCollection* c : m_aCollections) {
    if (!c->IsValid()) continue;
    for (CBlockLikeMarket* b : c->m_aBlocks) {
      if (!b->IsValid() || b->GetType() != 0) continue;
      CHotKey key;
      key.m_eHotKeyType = CHotKey::EHKTLogicBlock;
      // Blocks without stored initials get them worked out from the name, so the key is not left
      // empty merely because none were stored.
      key.m_StrKey = b->m_blockInfo.m_StrInitials.IsEmpty() ? GetPinyinInitials(b->m_blockInfo.m_StrBlockName)
                                                            : b->m_blockInfo.m_StrInitials;
      key.m_StrSummary = b->m_blockInfo.m_StrBlockName + L"[板块]";
      key.m_StrParam1 = b->m_blockInfo.m_StrBlockName;
      key.m_iParam1 = 4;
      key.m_iParam2 = b->m_blockInfo.m_iBlockId;
      m_pHotKeys->AddHotKey(key);
    }
  }
}
