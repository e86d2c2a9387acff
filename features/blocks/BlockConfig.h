#pragma once
// The block configuration: the table of delivered blocks (sectors) in collections, read from "BlockConfig.xml"
// of the shared configuration folder (delivered by the quote server, checked once per trading day), with the
// user's own groups mirrored as collection -200, so that every block is reached by one integer id.
//
// Ids: the file's ids for delivered blocks; -1 a second key of the default (Shanghai-Shenzhen A-share) block;
// -2 no block; -200 the user-group collection whose mirrors take ids from -2000 down (never reused in a run);
// -201 the market-block collection, whose blocks take ids from -5000 down.
//
// The file (GBK, read as bytes):
//   <XMLDATA version=".."> <b0 name="collection" id="1" s="0"> <b1 n="block" id="7000" s="0" t="1">
//     <m c="600000" m="1"/> <m c="60*" m="1"/> ... </b1> </b0> </XMLDATA>
// A member code holding '*' is a pattern over the codes of its market (ExpandCodePattern).
//
// Listeners learn of single blocks (OnBlockChanged: kind 0 added, 1 members or name changed, 2 removed)
// and of whole reloads (stage 0 before, while the old blocks exist; stage 1 after, when every block pointer
// taken before is gone). Everything runs on the UI thread; listeners are called synchronously in
// registration order.

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "features/userdata/UserBlockManager.h"
#include "model/GmtTime.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CBlockCollection;
class CHotKeyList;
class CMerch;
class CMerchKey;
class CMerchManager;
class CMmiCommBase;
class CMmiRespLogicBlockFile;
class CViewData;
class TiXmlDocument;

struct T_BlockInfo
{
  int m_iBlockId = -2;  // -2: invalid
  int m_iSort = 0;      // "s": the order within the collection
  CString m_StrBlockName;
  CString m_StrInitials;  // the keyboard wizard's abbreviation
  int m_iType = 0;        // the file's "t"; 10000 user-group mirrors, 10001 market blocks
  CArray<CMerch*> m_aSubMerchs;  // members in the order added; pointers into the model, not owned
  CArray<long> m_aValues;        // copied with the record, not read here
  std::map<long, int> m_mapMarketCounts;  // market id -> members of that market

  bool IsValid() const { return m_iBlockId != -2; }
  int IsClassification() const { return m_iType == 1 ? 1 : 0; }

  // The first member (in order) of that market id and code, compared exactly.
  CMerch* FindMerch(int iMarketId, const CString& StrCode) const;
  int HasMerch(const CMerchKey* pKey) const;
  int HasMerchPtr(const CMerch* pMerch) const { return pMerch && m_setMembers.count(pMerch) ? 1 : 0; }
  CMerch* FindMerchByCode(const CString& StrCode);
  CMerch* FindMerchByName(const CString& StrName);

  void SetMerchs(const CArray<CMerch*>& aMerchs);
  void AddMerchs(const CArray<CMerch*>& aMerchs);
  void AddMerch(CMerch* pMerch);
  void ReplaceMerchAt(int iIndex, CMerch* pMerch);
  void RemoveMerchAt(int iIndex);
  void ClearMerchs();
  // Counts (and the member set) always; the code and name indexes too when full.
  void RebuildIndex(bool bFull);
  // A default T_Block with the name, hot key := initials, the members and header type 1; 0 when invalid.
  int ToBlock(T_Block& out) const;

  int GetMerchCount() const { return (int)m_aSubMerchs.GetSize(); }

private:
  void Count(CMerch* pMerch, int iDelta);

  std::map<CString, CMerch*> m_mapCodeIndex;
  std::map<CString, CMerch*> m_mapNameIndex;
  std::unordered_multiset<const CMerch*> m_setMembers;
};

// The statistics of one block as the block report shows them.
struct T_BlockDataPseudo
{
  enum E_Header
  {
    EHNo = 0,
    EHName,
    EHAvgRise,
    EHWeightRise,
    EHCapitalFlow,
    EHTotalAmount,
    EHMarketRate,
    EHChangeRate,
    EHPeDynamic,
    EHRiseFallRate,
    EHLeadMerch,
    EHRiseCount,
    EHFallCount,
    EHCount
  };

  int m_iBlockId = INT_MIN;
  float m_fAvgRise = 0;
  float m_fWeightRise = 0;
  float m_fTotalAmount = 0;
  float m_fChangeRate = 0;
  float m_fPeDynamic = 0;
  CString m_StrLeadMerch;
  int m_iRiseCount = 0;
  int m_iFallCount = 0;
  float m_fMarketRate = 0;
  float m_fCapitalFlow = 0;
  int m_bHasStats = 0;  // 1 once a statistics record for the block has arrived

  // 0 when out is null or the column has no number.
  int GetValue(E_Header eHeader, CViewData* pHub, float* pOut) const;

  static void InitHeaderNames();
  static void ReloadHeaderNames();
  static int GetHeaderName(E_Header eHeader, CString& StrOut);
  static int GetHeaderNames(const CArray<E_Header>& aHeaders, CStringArray& aOut);
  static void GetDefaultHeaders(CArray<E_Header>& aOut);
  static void GetDefaultHeaderNames(CStringArray& aOut);
  // 2 -> 201, 3 -> 202, 7 -> 203, 8 -> 204 (the server's sort fields); 0 for the others.
  static int GetSortField(E_Header eHeader, int& iOut);
};

class CBlockLikeMarket : public T_BlockDataPseudo
{
public:
  CBlockLikeMarket(const T_BlockInfo& info, CBlockCollection* pOwner);

  int IsValid() const { return m_iDeleted == 0 && m_blockInfo.IsValid(); }
  int GetType() const { return m_blockInfo.m_iType; }
  int IsUserBlock() const;
  int HasBlockData() const { return m_iBlockId != -2; }
  CMerch* FindMerch(int iMarketId, const CString& StrCode) const;
  int HasMerch(const CMerchKey* pKey) const;

  T_BlockInfo m_blockInfo;
  CBlockCollection* m_pCollection = nullptr;
  int m_iDeleted = 0;
};

class CBlockCollection
{
public:
  CBlockCollection(int iId, int iSort, const CString& StrName) : m_iId(iId), m_iSort(iSort), m_StrName(StrName) {}
  ~CBlockCollection();
  CBlockCollection(const CBlockCollection&) = delete;
  CBlockCollection& operator=(const CBlockCollection&) = delete;

  // Inserted before the first block of a greater sort key; null for an invalid collection or a repeated id.
  CBlockLikeMarket* AddBlock(const T_BlockInfo& info);
  void ClearBlocks();
  // Takes one block out and deletes it.
  void DeleteBlock(CBlockLikeMarket* pBlock);
  int IsValid() const { return m_iId != -2; }
  int IsUserCollection() const { return m_iId == -200; }
  CBlockLikeMarket* FindBlock(int iId) const;
  void FindBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*>& aOut) const;
  void FindBlocksOfMerch(const CMerchKey* pKey, CArray<CBlockLikeMarket*>& aOut) const;
  void FindBlocksOfMerch(int iMarketId, const CString& StrCode, CArray<CBlockLikeMarket*>& aOut) const;
  void GetBlocks(CArray<CBlockLikeMarket*>& aOut) const;
  void GetBlockIds(CArray<long>& aOut) const;
  int GetBlockCount() const;
  int HasClassificationBlock() const;

  int m_iId = -2;
  int m_iSort = 0;
  CString m_StrName;
  std::vector<CBlockLikeMarket*> m_aBlocks;  // owned, ascending by sort key
};

class CBlockConfigListener
{
public:
  virtual ~CBlockConfigListener();
  // Kind 0 a block was added, 1 its members (and maybe its name) changed, 2 it was removed.
  virtual void OnBlockChanged(int iBlockId, int iKind) = 0;
  // Stage 0 just before a reload, 1 after it.
  virtual void OnBlockConfigReload(int iStage) = 0;
};

class CBlockConfig : public CObserverUserBlock
{
public:
  // The process's configuration, made empty and unloaded on first call.
  static CBlockConfig* Instance();
  // The process's configuration, or null when none is made; never makes one.
  static CBlockConfig* Peek();
  // Deletes the process's configuration (the main frame at its end).
  static void DeleteInstance();

  // A configuration over a store of its own (tests); the process's uses the user's store.
  explicit CBlockConfig(CUserBlockManager* pUserBlocks);
  ~CBlockConfig() override;

  // Where members, markets, hot keys, the server time and requests come from. The hub gives all of them; a
  // model alone serves the file's parse.
  void SetViewData(CViewData* pHub);
  // Before the hub's model goes: the table is emptied (listeners hear a reload) and forgets the hub.
  void DetachModel();
  CViewData* GetViewData() const { return m_pHub; }
  void SetMerchModel(const CMerchManager* pModel) { m_pModel = pModel; }
  const CMerchManager* GetMerchModel() const { return Model(); }
  void SetHotKeyList(CHotKeyList* pHotKeys) { m_pHotKeys = pHotKeys; }
  void SetServerTimeSource(std::function<CGmtTime()> fn) { m_fnServerTime = std::move(fn); }
  // Where the request goes (the hub's request entry by default).
  void SetRequestSender(std::function<void(CMmiCommBase*)> fn) { m_fnSendRequest = std::move(fn); }
  // The local file (the shared configuration folder's "BlockConfig.xml" by default).
  void SetConfigFilePath(const CString& StrPath) { m_StrFilePath = StrPath; }
  CString GetLocalFilePath() const;

  static int GetConfigFilePath(CString& StrOut);
  int LoadFromFile(const CString& StrPath);
  // Reloads from bytes already read (the same steps as LoadFromFile).
  int LoadFromBytes(const std::string& bytes);
  int IsLoaded() const { return m_bLoaded; }

  int RequestLogicBlockFile(CViewData* pHub);
  int OnLogicBlockFile(const CMmiRespLogicBlockFile* pAnswer, int bReloadAnyway);
  int NeedsServerRefresh() const;
  void StampLoadTime();
  static int IsWaitingBlockFile();
  static void SetWaitingBlockFile(int bWaiting);
  // The CRC-32 of the whole local file, 0 when it cannot be read or is empty.
  uint32_t GetLocalFileCrc() const;

  void AddListener(CBlockConfigListener* pListener);
  void RemoveListener(CBlockConfigListener* pListener);

  // Collections.
  CBlockCollection* FindCollection(int iId) const;
  CBlockCollection* FindUserCollection() const { return FindCollection(-200); }
  CBlockCollection* FindCollectionByName(const CString& StrName) const;
  int GetCollectionIds(CArray<long>& aOut) const;
  int GetCollectionNames(CStringArray& aOut) const;
  int GetCollectionName(int iId, CString& StrOut) const;
  int GetCollectionCount() const { return (int)m_aCollections.size(); }
  void GetCollectionBlocks(CArray<CBlockLikeMarket*>& aOut) const;
  int GetClassificationCollectionId(int& iOut) const;
  void GetClassificationBlocks(CArray<CBlockLikeMarket*>& aOut) const;
  void GetOrdinaryBlocks(CArray<CBlockLikeMarket*>& aOut) const;
  static int IsUserCollectionId(int iId) { return iId == -200; }
  static CString GetCollectionDisplayName(const CString& StrName, bool& bTranslated);
  const std::vector<CBlockCollection*>& GetCollections() const { return m_aCollections; }

  // Blocks. The default block's id (-1) finds the default block also where the file keeps it only under its
  // own id.
  CBlockLikeMarket* FindBlock(int iId) const;
  CBlockLikeMarket* FindBlockByName(const CString& StrName) const;
  void FindBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*>& aOut) const;
  void FindBlocksOfMerch(int iMarketId, const CString& StrCode, CArray<CBlockLikeMarket*>& aOut);
  void FindBlocksOfMerch(const CMerchKey* pKey, CArray<CBlockLikeMarket*>& aOut);
  void FindBlocksOfMerch(const CMerch* pMerch, CArray<CBlockLikeMarket*>& aOut);
  CString GetBlockName(int iId) const;
  int GetBlockCount() const { return (int)m_mapBlocks.size(); }
  void GetAllBlockIds(CArray<long>& aOut) const;
  void GetAllBlockNames(CStringArray& aOut) const;
  int IsUserBlock(int iId) const;
  int IsMerchInUserBlocks(const CMerch* pMerch) const;
  static int GetDefaultBlockId() { return -1; }
  CBlockLikeMarket* GetDefaultBlock() const;
  int LookupDefaultBlockId(int& iOut) const;
  static int GetUserBlockId() { return -2; }
  int AddMarketBlock(CArray<long>& aIds, int iMarketId);

  // Candidates of the market whose codes fit the pattern ('*' any run of characters, other characters in
  // order); a candidate stays only when every literal of the pattern matched.
  void ExpandCodePattern(const CString& StrPattern, int iMarketId, CArray<CMerch*>& aOut) const;
  // Replaces the hub's keyboard-wizard entries of kind 4 with one per type-0 block.
  void RegisterBlockHotKeys();

  const CString& GetVersion() const { return m_StrVersion; }

  void OnUserBlockUpdate(int iCode) override;

private:
  const CMerchManager* Model() const;
  void NotifyReloadStage(int iStage);
  void NotifyBlockChanged(int iId, int iKind);
  void Clear();
  int ParseXml(TiXmlDocument& doc);
  CBlockCollection* AddCollection(int iId, int iSort, const CString& StrName);
  CBlockLikeMarket* AddBlockToCollection(CBlockCollection* pCollection, const T_BlockInfo& info, bool bRegister);
  void UnregisterBlock(CBlockLikeMarket* pBlock);
  int BuildUserCollection();
  void EnsureMerchIndex();
  static bool SameMembers(const CArray<CMerch*>& a, const CArray<CMerch*>& b);

  CUserBlockManager* m_pUserBlocks = nullptr;
  std::vector<CBlockConfigListener*> m_aListeners;
  std::vector<CBlockCollection*> m_aCollections;  // owned, ascending by sort key
  std::map<long, CBlockLikeMarket*> m_mapBlocks;
  CString m_StrVersion;
  int m_bLoaded = 0;
  int m_iNextUserBlockId = -2000;
  CBlockCollection m_MarketBlocks{-201, 0, L"沪深A特殊子板块集合"};
  CGmtTime m_TimeLastServerLoad{-1};

  // merchandise -> (id, block) of the id-map entries holding it, ascending; rebuilt when the table changed.
  std::unordered_map<const CMerch*, std::vector<std::pair<long, CBlockLikeMarket*>>> m_mapMerchBlocks;
  bool m_bMerchIndexDirty = true;

  CViewData* m_pHub = nullptr;
  const CMerchManager* m_pModel = nullptr;
  CHotKeyList* m_pHotKeys = nullptr;
  std::function<CGmtTime()> m_fnServerTime;
  std::function<void(CMmiCommBase*)> m_fnSendRequest;
  CString m_StrFilePath;

  static std::unique_ptr<CBlockConfig> s_pInstance;
};
