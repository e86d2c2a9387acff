#pragma once
// CReportScheme: the one table every quote grid takes its columns from. It holds the catalogue of the 125
// report columns (ids 0..124, 125 for none) with their captions, column-list names and default widths, the
// fifteen report types, and the named column sets ("schemes") of the user, read from and written to the
// user's "grid_head.xml". Report views obtain their columns with GetHeadInfo, store resized widths with
// SetColumnWidth and are told through CReportSchemeNotify when the column settings replace the schemes.
//
// One instance per process, a member of the document (Instance() is null before it and after it).
// Initialize runs after the login; SaveGridHead when the main frame closes and when a page is saved.
//
// The file (one "HeadInfo" element per scheme, one "HeadItem" per column):
//   <?xml version ="1.0" encoding="utf-8" standalone="yes"?> \n
//   <XMLDATA version="1.0" app = "tavrin" data = "GridHead">\n
//   <HeadInfo Type="7" FixCol="2" Name="认股证" System="1" Show="1">\n
//   <HeadItem Name="代码" Width="70" Flag="0" HCType="1"/>\n
//   </HeadInfo>\n
//   </XMLDATA>            (no line feed after the root's end tag)
// A column is resolved by its column-list name, then its display name, then the HCType the file carries
// (0..124), so captions that are not column-list names ("仓差", "实际杠杆") survive a save and reload.
// Widths read are clamped to 0..2000 pixels.
//
// Runs on the UI thread; no locks. Listeners are called synchronously, after the file was written.

#include <map>

#include "platform/core/Array.h"
#include "platform/core/String.h"

// Report types 0, 2, 5, 8, 10 and 11 (ioview/report/ReportCellFill.cpp).
bool IsFuturesLikeReportType(int iReportType);

class TiXmlElement;

// One column of a scheme.
struct T_HeadInfo
{
  T_HeadInfo() = default;
  // A column with that caption and width, flag 0, and the id the caption names (125 when none).
  T_HeadInfo(const CString& name, int width);
  // The id's display name and default width, flag 0; true when the id is below 126.
  bool InitFromHeader(int id);

  CString m_StrHeadName;  // the caption the grid shows
  int m_iHeadWidth = 70;  // pixels
  int m_eReportHeader = 125;
  int m_iFlag = 0;        // carried through copies and the file, not interpreted
};

// One scheme: columns in display order, fixed-column count, flags, report type and name.
struct T_HeadInfoGroup
{
  CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfos;
  int m_iFixCol = 0;
  int m_iSystem = 0;
  int m_iShow = 1;
  int m_iType = 14;
  CString m_StrName;

  T_HeadInfoGroup() = default;
  T_HeadInfoGroup(const T_HeadInfoGroup& o) { *this = o; }
  T_HeadInfoGroup& operator=(const T_HeadInfoGroup& o);
  // Type, FixCol, System, Name and every column's id, width and caption; Show and flags take no part.
  bool operator==(const T_HeadInfoGroup& o) const;
  bool operator!=(const T_HeadInfoGroup& o) const { return !(*this == o); }

  // Fills a freshly constructed scheme from a "HeadInfo" element; false for a missing or foreign element,
  // a Type outside 0..14 or a missing FixCol or Name. A scheme without readable columns takes its type's
  // built-in set.
  bool FromXml(const TiXmlElement* pElement);
  // The element's text, ending with a line feed; an empty name is written as the type's name.
  CString ToXml() const;
};

typedef std::map<CString, T_HeadInfoGroup> T_ReportSchemeMap;

// Told when SetSchemes replaced the schemes.
class CReportSchemeNotify
{
public:
  virtual ~CReportSchemeNotify() = default;
  virtual void OnSchemeRemoved(const CString& StrName) = 0;
  virtual void OnSchemeChanged(int iReportType, const CString& StrName) = 0;
};

class CReportScheme
{
public:
  // Whether a report type is futures-like (0, 2, 5, 8, 10 and 11): prices against the previous settlement.
  static bool IsFuture(int iReportType) { return IsFuturesLikeReportType(iReportType); }
  enum E_ReportHeader
  {
    ERHRowNo = 0, ERHCode, ERHName, ERHPrevClose, ERHPrevBalance, ERHPriceOpen, ERHPriceNew, ERHPriceBalance,
    ERHPriceHigh, ERHPriceLow, ERHVolumeCur, ERHVolumeTotal, ERHAmount, ERHHold, ERHRiseFall, ERHRange, ERHSwing,
    ERHVolumeRate, ERHPowerDegree, ERHDKBallance, ERHDWin, ERHDLose, ERHKWin, ERHKLose, ERHRate, ERHSpeedRiseFall,
    ERHChangeRate, ERHMarketWinRate, ERHBuyPrice, ERHSellPrice, ERHBuyAmount, ERHSellAmount, ERHDifferenceHold,
    ERHTime, ERHBuySellPrice, ERHBuySellVolume, ERHYesterdayVolume, ERHPreDone1, ERHPreDone2, ERHPreDone3,
    ERHPreDone4, ERHPreDone5, ERHTargetStockCode, ERHTargetStockName, ERHSellOrBuy, ERHXQRate, ERHXQPrice,
    ERHMaturity, ERHDuration, ERHTheoreticalPrice, ERHPremium, ERHUsaOrEuro, ERHCirculateBallance,
    ERHDistributors, ERHWarrantType, ERHPriceInOut, ERHValueInside, ERHAmplitudeHistory, ERHAmplitudeExplicate,
    ERHDelta, ERHGAMMA, ERHLeverRate, ERHLeverTrue, ERHStockChangeRate, ERHVolumeWildGoods, ERHRateWildGoods,
    ERHBuild, ERHClear, ERHBuildPer, ERHClearPer, ERHAddPer, ERHBuyVolumn, ERHSellVolumn, ERHTrend,
    ERHShortLineSelect, ERHMidLineSelect, ERHCapitalFlow, ERHAllCapital, ERHCircAsset, ERHAllAsset, ERHFlowDebt,
    ERHPerFund, ERHBusinessProfit, ERHPerNoDistribute, ERHPerIncomeYear, ERHPerPureAsset, ERHChPerPureAsset,
    ERHDorRightRate, ERHCircMarketValue, ERHAllMarketValue, ERHBuySellRate, ERHPriceSell5, ERHPriceSell4,
    ERHPriceSell3, ERHPriceSell2, ERHPriceSell1, ERHVolSell5, ERHVolSell4, ERHVolSell3, ERHVolSell2, ERHVolSell1,
    ERHPriceBuy5, ERHPriceBuy4, ERHPriceBuy3, ERHPriceBuy2, ERHPriceBuy1, ERHVolBuy5, ERHVolBuy4, ERHVolBuy3,
    ERHVolBuy2, ERHVolBuy1, ERHPriceBuyStock, ERHPriceRegain, ERHDeltaRate, ERHDeltaSpeedRate, ERHTimeExpireRate,
    ERHAmpSensitiveRate, ERHVolWildGoodsM, ERHExchangeRate, ERHGrossOI, ERHNetOI, ERHIndexContribute,
    ERHPremiumsAndDiscounts, ERHBuySellAir, ERHSpotPrice,
    ERHCount  // 125: no column
  };
  static constexpr int kReportTypeCount = 15;
  static constexpr int kMaxColumnWidth = 2000;

  CReportScheme();
  ~CReportScheme();
  CReportScheme(const CReportScheme&) = delete;
  CReportScheme& operator=(const CReportScheme&) = delete;

  static CReportScheme* Instance();

  // Empties schemes and listeners, writes the shared "config/grid_head.xml" when the data folder has none,
  // then loads the user's schemes.
  void Initialize();
  void RegisterNotify(CReportSchemeNotify* pListener);
  void UnregisterNotify(CReportSchemeNotify* pListener);

  // ---- catalogue ----
  static CString GetHeaderName(int id);
  static CString GetHeaderFullName(int id);
  static int GetDefaultColumnWidth(int id);
  // The id whose column-list name (or its language-table text) equals the text; 125 when none.
  static int GetReportHeaderByName(const CString& StrText);
  // The column of a caption read from a file: column-list name, then display name, then the given id when it
  // is 0..124; 125 when none.
  static int ResolveHeadItem(const CString& StrText, int iFileId);
  static CString GetFullNameByName(const CString& StrDisplayName);
  static CString GetNameByFullName(const CString& StrListName);
  // "name<width>": the width 500 for a width <= 0 or >= 500, the name "序" for one that is no display name.
  static void ParseHeadItemText(const CString& StrText, CString& StrName, int& iWidth);
  static void GetHiddenColumnNames(const CStringArray& aShown, CStringArray& aHidden);
  void GetSchemeColumnNames(const CString& StrName, CStringArray& aShown, CStringArray& aHidden) const;
  static CString GetFixColKey() { return CString(L"fixcol"); }

  // ---- report types ----
  static CString GetReportTypeName(int iType);
  static void GetDefaultHeadInfo(int iType, CArray<T_HeadInfo, const T_HeadInfo&>& aColumns, int& iFixCol);

  // ---- schemes ----
  void GetHeadInfo(int iType, CArray<T_HeadInfo, const T_HeadInfo&>& aColumns, int& iFixCol) const;
  void GetScheme(const CString& StrName, T_HeadInfoGroup& scheme) const;
  bool HasScheme(const CString& StrName) const;
  bool AddScheme(const CString& StrName, const T_HeadInfoGroup& scheme);
  bool ReplaceScheme(const CString& StrName, const T_HeadInfoGroup& scheme);
  bool RemoveScheme(const CString& StrName);
  int IsSystemScheme(const CString& StrName) const;
  void GetSchemeNames(CStringArray& aNames) const;
  void CopyTo(T_ReportSchemeMap& target, bool bAll) const;
  // Replaces all schemes, saves the file, then tells the listeners of removed and changed schemes.
  void SetSchemes(const T_ReportSchemeMap& schemes);
  void SetColumnWidth(int iType, int index, int width);
  void SetSchemeColumnWidth(const CString& StrName, int index, int width);

  // ---- the file ----
  static CString GetGridHeadPath();
  // Reads the user's copy, else the shared one. A user copy that exists but does not parse is renamed aside
  // ("grid_head.xml.broken-<n>") before the shared copy is read.
  bool LoadGridHead();
  // Writes the user's copy in one replacement; false when it could not be written or nothing was loaded.
  bool SaveGridHead();
  // The same against explicit paths (the shared path may be empty).
  bool LoadGridHeadFrom(const CString& StrUserPath, const CString& StrSharedPath);
  bool SaveGridHeadTo(const CString& StrPath);
  // The whole file text of a scheme map.
  static CString MakeGridHeadText(const T_ReportSchemeMap& schemes);
  // The file an installation ships: the 15 type schemes as system schemes without columns.
  static CString MakeShippedGridHeadText();
  // True once a load succeeded or schemes were set: only then does a save write the file.
  bool IsLoaded() const { return m_bLoaded; }

private:
  T_ReportSchemeMap m_mapSchemes;
  CArray<CReportSchemeNotify*, CReportSchemeNotify*> m_aListeners;
  bool m_bLoaded = false;
};
