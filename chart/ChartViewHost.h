#pragma once
// IChartViewHost: what the chart engine reads of the chart view that owns it. The chart-view base implements it
// next to CChartRegionViewParam; the engine finds it by casting the view window (CChartRegionViewParam::GetView),
// and a view window that does not implement it counts as a plain window: no active cross cursor, view kind 0 for
// the rules that depend on it, the default face colours below. The view's own records (the merchandise data
// sets, their indicator instances and output lines) are read only through these operations.
//
// Runs on the UI thread.

#include <cstdint>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CChartCurve;
class CChartRegion;
class CDC;
class CFont;
class CMerch;
class CNodeData;
class CNodeSequence;
class CSelfDrawCurve;
class CWnd;
struct LOGFONT;
namespace Gdiplus {
class Image;
}

// The trend-signal record of one K-line node, as the K-line view answers it for the trend title.
struct T_ChartTrendSignal
{
  int m_iDirection = 1;  // 0 rising, 2 falling, any other value sideways
  int m_bStable = 0;
  float m_fStrength = 0.0f;
};

// What a view draws into one of its axis regions over the region's background, piece by piece, in drawing order:
// a fill of a rectangle, a one-pixel frame around it, or a text drawn into it (DrawText with the format). Two
// answers with equal pieces draw the same pixels. A repaint of a pushed change draws anew only the pieces that
// differ from the last paint's, where they stood and where they go.
struct T_ChartAxisPiece
{
  enum
  {
    KFill = 0,
    KFrame = 1,
    KText = 2,
  };
  int iKind = KFill;
  CRect rect{0, 0, 0, 0};  // client coordinates; a text's box, which its glyphs may overhang by a pixel or two
  COLORREF clr = 0;
  CString text;
  UINT nFormat = 0;
  bool operator==(const T_ChartAxisPiece& o) const
  {
    return iKind == o.iKind && rect == o.rect && clr == o.clr && nFormat == o.nFormat && text == o.text;
  }
};

// The pieces of an axis region. Filled anew for every paint: the slots and their texts' storage are kept, so an
// answer as long as the last allocates nothing.
class CChartAxisPieces
{
public:
  void Clear() { m_nCount = 0; }
  // Rectangles are kept normalised (a fill of an inverted rectangle fills the normalised one).
  void AddFill(const CRect& rect, COLORREF clr) { Next(T_ChartAxisPiece::KFill, rect, clr, 0); }
  void AddFrame(const CRect& rect, COLORREF clr) { Next(T_ChartAxisPiece::KFrame, rect, clr, 0); }
  void AddText(const CRect& rect, const CString& text, COLORREF clr, UINT nFormat)
  {
    Next(T_ChartAxisPiece::KText, rect, clr, nFormat).text = text;
  }
  size_t GetCount() const { return m_nCount; }
  const T_ChartAxisPiece& operator[](size_t i) const { return m_aPieces[i]; }
  void Swap(CChartAxisPieces& other)
  {
    m_aPieces.swap(other.m_aPieces);
    std::swap(m_nCount, other.m_nCount);
  }

private:
  T_ChartAxisPiece& Next(int iKind, const CRect& rect, COLORREF clr, UINT nFormat);
  std::vector<T_ChartAxisPiece> m_aPieces;
  size_t m_nCount = 0;
};

class IChartViewHost
{
public:
  // Chart kinds of the views.
  enum
  {
    KChartTrend = 0,
    KChartKLine = 1,
    KChartTick = 2,
    KChartExpTrend = 3,
    KChartKLineArbitrage = 4,
    KChartTrendArbitrage = 5,
  };

  virtual ~IChartViewHost();

  virtual int GetChartKind() const = 0;
  virtual CChartRegion* GetMainRegion() const = 0;
  virtual CChartRegion* GetPriceMarkerRegion() const = 0;
  // The curve the view keeps as picked; the engine clears it when a curve is removed.
  virtual CChartCurve* GetHotCurve() const = 0;
  virtual void SetHotCurve(CChartCurve* pCurve) = 0;
  // The sub-charts, by the region each is shown in.
  virtual int GetSubChartCount() const = 0;
  virtual CChartRegion* GetSubChartRegion(int nIndex) const = 0;
  // The merchandise data sets (main merchandise first): the node sequence of each set's main curve, null when
  // the set has none. The first one is the reference for rise and fall.
  virtual int GetDataSetCount() const = 0;
  virtual CNodeSequence* GetDataSetNodes(int nIndex) const = 0;
  // The text of the indicator output line drawn by pCurve: pOwnerRecord is the data set a node sequence points
  // to (CNodeSequence::GetUserData); only indicator instances shown in pRegion count. False when none is found.
  virtual BOOL GetIndexLineText(void* pOwnerRecord, const CChartRegion* pRegion, const CChartCurve* pCurve,
                                CString& text) const = 0;
  virtual int IsPriceRising() const = 0;
  virtual int IsCrossReportSuppressed() const = 0;
  // A chart region of the view goes: the view drops what it keeps for it.
  virtual void OnChartRegionRemoved(CChartRegion* pRegion) = 0;

  // Face: colours by face key (0..72) and fonts 0..3 (Big, Normal, Small, Text).
  virtual COLORREF GetIoViewColor(int nKey) const = 0;
  virtual CFont* GetIoViewFontObject(int nIndex) = 0;
  virtual const LOGFONT* GetIoViewFont(int nIndex) const = 0;

  // The setting that colours volume sticks of non-K-line views by buy and sell.
  virtual BOOL IsShowVolBuySellColor() const { return FALSE; }
  // The view is the main frame's active view (the latest-price marker shows only there).
  virtual BOOL IsActiveIoView() const { return FALSE; }
  // The page the view belongs to is being built: screen flushes wait.
  virtual BOOL IsPageLoading() const { return FALSE; }

  // What the title line, the cross cursor and the user-drawn lines read of the view. The defaults are those of a
  // view that shows no merchandise, no indicators and no K-line extras.
  // The view's current merchandise, null when none.
  virtual CMerch* GetCurrentMerch() const { return nullptr; }
  // The merchandise's name as the title line shows it (name kind 0).
  virtual CString GetMerchDisplayName(CMerch* pMerch) const;
  // The chart view sits inside another view: the main region's title shows the merchandise line.
  virtual BOOL IsEmbeddedView() const { return FALSE; }
  // The view is the current view of the active page's main view.
  virtual int GetActiveFlag() const { return 0; }
  // The K-line interval of a data set (7 user minutes, 8 user days) with its minute and day counts; false when
  // the set does not exist.
  virtual BOOL GetDataSetInterval(int nIndex, int& nInterval, int& nUserMinutes, int& nUserDays) const
  {
    return FALSE;
  }
  // The text of a data set's K-line interval as the title line shows it ("日线", "3分钟" …); false when the set
  // does not exist.
  virtual BOOL GetDataSetIntervalText(int nIndex, CString& text) const { return FALSE; }
  // The first shown node index of the main data and the end (first + count); 0 and 0 when there is none.
  virtual void GetShowRange(int& nFirst, int& nEnd) const { nFirst = nEnd = 0; }
  // The index of a node id in the main data set's full K-line list; false when the id lies outside the list.
  virtual BOOL FindKLineIndex(int64_t id, int& nIndex) const { return FALSE; }
  // The indicator instance a curve draws a line of (opaque to the engine), null when none; and the first curve
  // drawn from each node sequence of an instance.
  virtual void* GetCurveIndex(const CChartCurve* pCurve) const { return nullptr; }
  virtual void GetIndexCurves(void* pIndex, CArray<CChartCurve*, CChartCurve*>& curves) const {}
  // K-line views: the trend-index mode of the main region, the trend-signal record of a node index with its text
  // (market kind of the merchandise applied by the view), the 13 trend icons in the title's order, and the notice
  // (bMagenta chooses 0xFF00FF over 0xFFFF00).
  virtual int IsTrendIndexMode() const { return 0; }
  virtual BOOL GetTrendSignal(int nIndex, T_ChartTrendSignal& signal) const { return FALSE; }
  virtual CString GetTrendSignalText(const T_ChartTrendSignal& signal) const { return CString(); }
  virtual Gdiplus::Image* GetTrendIcon(int nIcon) const { return nullptr; }
  virtual BOOL GetKLineNotice(BOOL& bMagenta, CString& text) const { return FALSE; }
  // Time-sharing views: the limit prices while their display is on and they are known; the sub-chart text.
  virtual BOOL GetTitleLimitPrices(float& fUpper, float& fLower) const { return FALSE; }
  virtual CString GetSubChartText() const { return CString(); }
  // A text drawn first in a region's title line (view colour GuideLine1), e.g. the chosen sub-chart button.
  virtual BOOL GetRegionLeadingTitle(const CChartRegion* pRegion, CString& text) const { return FALSE; }
  // The region of the time axis under the charts (the cross's time box goes there) and the time text of a node
  // as the cross shows it; null and empty when the view has none.
  virtual CChartRegion* GetTimeAxisRegion() const { return nullptr; }
  virtual CString GetCrossTimeText(const CNodeData& node) const { return CString(); }
  // The user-drawn line the view keeps as selected.
  virtual CSelfDrawCurve* GetSelectedSelfDraw() const { return nullptr; }
  virtual void SetSelectedSelfDraw(CSelfDrawCurve* pLine) {}
  // The text of a new text note, asked of the user; false when the user gave none (the note is then not made).
  virtual BOOL AskSelfDrawNoteText(CString& text) { return FALSE; }
  // A title button of the region was clicked: the region becomes the view's picked region.
  virtual void SetPickedRegion(CChartRegion* pRegion) {}
  // A drag over the nodes: zoom to [nFirst, nEnd] (K-line views) or interval statistics (Ctrl held).
  virtual void ZoomToRange(int nFirst, int nEnd) {}
  virtual void IntervalStatistics(int nFirst, int nEnd) {}
  // K-line views recompute their layout and axes when a drawing press found no node.
  virtual void CalcLayoutRegions(BOOL bRecalcAxes) {}
  // What the view draws into an axis region (flag KVertAxisRegion) of its own, as the next paint would draw it
  // on pDC (the chart buffer, its font as the paint leaves it), nothing drawn; false when the view cannot tell,
  // and then the region is drawn anew whole on every repaint of a pushed change.
  virtual BOOL GetAxisRegionPieces(CChartRegion* pAxis, CDC* pDC, CChartAxisPieces& pieces) { return FALSE; }
};

// Face colour keys the engine uses.
enum E_ChartColor
{
  ECC_Background = 0,
  ECC_Text = 1,
  ECC_ChartAxisLine = 2,
  ECC_KLineRise = 5,
  ECC_KLineKeep = 6,
  ECC_KLineFall = 7,
  ECC_Rise = 8,
  ECC_Keep = 9,
  ECC_Fall = 10,
  ECC_Volume = 11,
  ECC_Amount = 12,
  ECC_Volume2 = 18,
  ECC_GuideLine1 = 19,
  ECC_SubChartText = 19,
  ECC_TitleBackground = 34,
  ECC_MouseCursor = 46,
};

// Window message posted to a chart view when a region's title button is clicked (wParam: the button id).
constexpr UINT KMsgChartTitleButton = 1339;
// Title buttons of sub-chart regions.
enum E_ChartTitleButton
{
  ECTB_AddSubChart = -5,   // "+" 增加副图
  ECTB_DelSubChart = -6,   // "×" 删除当前副图
  ECTB_PrevIndex = -7,     // 前一指标
  ECTB_NextIndex = -8,     // 后一指标
  ECTB_ChooseIndex = -9,   // "指" 选择指标
};

IChartViewHost* ChartViewHostOf(CWnd* pView);
// The view's colour for a face key, or the default face's when the view is not a chart view.
COLORREF ChartViewColor(CWnd* pView, int nKey);
// The view's font object 0..3, or null (the DC's current font stays).
CFont* ChartViewFont(CWnd* pView, int nIndex);
// The default face: black background, red for rising, green for falling.
COLORREF DefaultChartColor(int nKey);
// 0xFFFFFF minus the colour: what XOR marks and finished user-drawn lines are drawn in.
inline COLORREF InverseColor(COLORREF clr) { return 0xFFFFFFu - (clr & 0xFFFFFFu); }
