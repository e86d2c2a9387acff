#pragma once
// The user's K-line axis settings per merchandise: the top and bottom of the price axis, the axis step, the
// blank space right of the newest bar and a start day and time. A chart view holds one CKLineBParam for its
// merchandise (with a few fields of its own for drawing); CKLineBParamMgr keeps one entry per merchandise that
// has any setting and writes them to "UseKLineConfig.xml" in the logged-in user's configuration folder.
//
// The file is written by hand, line by line (the layout other readers of the file expect, spacing included):
//
//   <?xml version ="1.0" encoding="utf-8" standalone="yes"?> LF
//   <XMLDATA version="1.0" app = "tavrin" data = "KLineBParam">LF
//   <KLine_Param_Item_Group>CR LF
//   <KLine_Param_Item iMarketId="0"  MerchCode="600000" UseDefYMaxTop="12.500" ... UseDay ="0" ... />CR LF
//   </KLine_Param_Item_Group>CR LF
//   </XMLDATA>
//
// Floats "%.3f" in the C locale, dates as "2015-03-07 09:30:00" in local time, attribute values escaped (a
// code of letters and digits is written as it is). A file that exists but does not parse is kept aside and
// reported (DamagedFile.h), so the next save cannot drop the other merchandise's settings.
//
// UI thread only, no lock.

#include <string>
#include <vector>

#include "chart/NodeData.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"

class CChartCurve;

// One overlaid merchandise of a K-line chart: its reference bar, whether the slot is in use and the curve
// that draws it (not owned). Never stored.
class CSuperimposedKLlineParam
{
public:
  CSuperimposedKLlineParam() = default;
  CSuperimposedKLlineParam(const CSuperimposedKLlineParam&) = default;
  CSuperimposedKLlineParam& operator=(const CSuperimposedKLlineParam&) = default;
  virtual ~CSuperimposedKLlineParam() { m_pCurve = nullptr; }

  CNodeData m_NodeData;  // the reference bar: m_iID its time, m_fOpen its open
  int m_bUsed = 0;
  CChartCurve* m_pCurve = nullptr;
};

class CKLineBParam
{
public:
  static constexpr int KOverlaySlots = 10;
  static constexpr float KDefaultRightSpace = 5.0f;
  using T_OverlaySlot = CSuperimposedKLlineParam;

  // The default right-hand space, in bar widths.
  static int GetDefaultRightSpace() { return 5; }

  CKLineBParam();
  // A copy carries the stored fields, the raised axis top and the start-position state; the other view
  // fields of a new copy take their defaults, those of an assigned-to object keep their values.
  CKLineBParam(const CKLineBParam& other);
  CKLineBParam& operator=(const CKLineBParam& other);
  virtual ~CKLineBParam() = default;

  // ---- stored ----
  int m_iMarketId = -1;               // "iMarketId"
  CString m_StrMerchCode;             // "MerchCode"
  float m_fUseDefYMaxTop;             // "UseDefYMaxTop": the user's axis top (largest float by default)
  float m_fUseDefYMinLow;             // "UseDefYMinLow": the user's axis bottom (smallest normal float)
  float m_fUseDefXRightSpace = KDefaultRightSpace;  // "UseDefXRightSpace", bar widths
  float m_fUseDefYClip = 0.0f;        // "UseDefYClip": the axis step
  int m_bUseMaxTop = 0;               // "UseMaxTop"
  int m_bUseMinLow = 0;               // "UseMinLow"
  int m_bUseRightSpace = 0;           // "UseRightSpace"
  int m_bUseYClip = 0;                // "UseYClip"
  int m_bUseDay = 0;                  // "UseDay": the chart starts at m_UseDayStr's date
  int m_bUseTime = 0;                 // "UseTime": and at m_UseTimeStr's time of day
  CTime m_UseDayStr;                  // "UseDayStr", local time; the time of construction by default
  CTime m_UseTimeStr;                 // "UseTimeStr"

  // ---- the view's own, never stored ----
  T_OverlaySlot m_aOverlays[KOverlaySlots];
  float m_fTopValue = 0.0f;           // the axis top raised to a whole step (copied)
  float m_fBarPixelWidth = 8.0f;      // pixels per bar
  int m_iShowCountAdjust = 0;         // shown-bars adjustment
  int m_iLocateState = 0;             // 0 idle, 2 waiting for the start bar, 3 start bar present (copied)
  int m_bEnable = 0;                  // right-margin parameters in force
  float m_fDefaultRightSpace = KDefaultRightSpace;  // the right-hand gap without the user's, bars
  int m_bRightSpaceOn = 0;            // the layout keeps a right-hand gap (K-line views switch it on)

  // Pixels per bar of the right-hand gap (the bar width the gap's bars are counted in).
  static constexpr int KGapBarWidth = 8;

  // The right-hand gap in bars: the user's when set, else the default; none while switched off.
  float GetRightSpace() const
  {
    if (!m_bRightSpaceOn) return 0.0f;
    return m_bUseRightSpace ? m_fUseDefXRightSpace : m_fDefaultRightSpace;
  }
  // The same gap in pixels, the right margin the chart layout keeps beside the newest bar: its bars times the
  // gap's bar width, truncated; none while switched off.
  int GetRightSpacePixels() const { return (int)(GetRightSpace() * (float)KGapBarWidth); }

private:
  void CopyStored(const CKLineBParam& other);
};

// The text of "UseKLineConfig.xml" for a list of parameters, byte for byte.
std::string FormatKLineBParamFile(const std::vector<CKLineBParam>& list);
// Reads the items of a file's text into out, in file order (later items of one merchandise are not merged
// here). The root is the first element whatever its name; under it the first "KLine_Param_Item_Group"; a
// missing attribute leaves its default. -1: not well-formed XML; 0: no root element; 1: read (a root without
// the group gives no items).
int ParseKLineBParamFile(const std::string& text, std::vector<CKLineBParam>& out);

class CKLineBParamMgr
{
public:
  CKLineBParamMgr() = default;
  CKLineBParamMgr(const CKLineBParamMgr&) = delete;
  CKLineBParamMgr& operator=(const CKLineBParamMgr&) = delete;
  virtual ~CKLineBParamMgr() = default;

  // The program's manager, made at the first call. Its file is the logged-in user's; before a login it has no
  // file (Load and Save answer 0) until a later call finds the user.
  static CKLineBParamMgr* Instance();

  // Index of the entry of (market id, code), compared exactly; -1 when none.
  int Find(int iMarketId, const CString& StrCode) const;
  // 1 and out assigned the entry; 0 and out assigned a default object.
  int Get(int iMarketId, const CString& StrCode, CKLineBParam& out) const;
  // Replaces the entry of the same merchandise or appends one; the entry's index. Marks the manager modified.
  int Set(CKLineBParam param);
  // Reads the file: 0 when it cannot be read or parsed (the list and the loaded flag stay; a file that exists
  // but does not parse is kept aside and reported) or has no root element (the list emptied); else 1 with the
  // list replaced by the file's items and the loaded flag set.
  int Load();
  // Writes the whole list to the file (through a sibling file renamed over it); whether that worked.
  int Save();
  bool IsLoaded() const { return m_bLoaded; }
  bool IsModified() const { return m_bModified; }
  const std::vector<CKLineBParam>& GetList() const { return m_aParams; }

  // The file read and written (tests, or a second manager); empty: none.
  void SetFile(const CString& StrPath) { m_StrFile = StrPath; }
  const CString& GetFile() const { return m_StrFile; }
  // Show a message box for a damaged file (tests switch it off).
  void SetTellDamaged(bool bTell) { m_bTellDamaged = bTell; }
  // Empties the list and clears both flags; the file stays (tests).
  void Reset();

private:
  std::vector<CKLineBParam> m_aParams;
  bool m_bLoaded = false;
  bool m_bModified = false;
  bool m_bTellDamaged = true;
  CString m_StrFile;
};
