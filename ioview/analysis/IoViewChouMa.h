#pragma once
// CIoViewChouMa: the chip distribution of one merchandise beside a K-line chart: a horizontal profile of the
// chips held at each price, drawn on the price scale of the chart's main region for the bar under the
// chart's cursor, with the older chips (mode 1, "远期成本分布") or the recent ones (mode 2, "近期成本分布")
// as coloured profiles, and the cost ranges, average cost, profit ratios and date beneath.
//
// It fetches no K-lines: it copies them from a linked K-line view, which tells it of activation, new axes,
// cursor moves and new bars through its message 1466 and NotifyChouMaViews. The link is a guarded pointer:
// when the K-line view goes, the link clears and the next size change or notice looks again.
//
// The view has no registry record; pages hold it by the type name "IoViewChouMa". UI thread only.

#include <cfloat>
#include <functional>

#include "chart/PriceToAxisYObject.h"
#include "ioview/IoViewBase.h"
#include "ioview/analysis/ChouMaCalc.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/gui/ImageList.h"

class CIoViewKLine;

// A link to a window that clears itself when the window goes: it keeps the window's handle and answers the
// object only while that handle is still a window of this very object.
class CChouMaKLineLink
{
public:
  void Set(CIoViewKLine* pView);
  CIoViewKLine* Get() const;

private:
  CIoViewKLine* m_pView = nullptr;
  HWND m_hWnd = nullptr;
};

// The notice a K-line view posts to itself (message 1466) for its chip views.
struct T_KLineChouMaNotify
{
  CIoViewKLine* m_pKLineView = nullptr;
  int32_t m_iKind = 0;   // 0 activated, 1 axis changed, 2 cursor moved, 3 bars updated, 4 cursor left
  float m_fPrice = 0.0f;  // kind 2: the price at the cursor
  int32_t m_iTime = 0;    // kind 2: the time of the bar under the cursor (CGmtTime seconds)
};

// Applies a K-line view's notice to every chip view of the same page frame and group.
void NotifyChouMaViews(const T_KLineChouMaNotify& notice);
// Tests: sees every notice before the chip views get it (an empty function: none).
void SetChouMaNoticeObserver(std::function<void(const T_KLineChouMaNotify&)> observer);

class CIoViewChouMa : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewChouMa)

public:
  CIoViewChouMa();
  ~CIoViewChouMa() override;

  static constexpr int KMaxBars = 600;
  static constexpr COLORREF KFarStart = RGB(225, 0, 0), KFarEnd = RGB(255, 255, 0);
  static constexpr COLORREF KNearStart = RGB(64, 255, 0), KNearEnd = RGB(0, 0, 255);

  // ---- link with the K-line view ----
  void AttachKLineView(CIoViewKLine* pKLineView);
  void OnKLineDataChanged(CIoViewKLine* pKLineView);
  void OnKLineAxisChanged(CIoViewKLine* pKLineView);
  void OnKLineCursorMoved(CIoViewKLine* pKLineView, float fPrice, int32_t iTime);
  void SetCursorPrice(float fPrice);
  void FindKLineView();
  CIoViewKLine* GetKLineView() const { return m_KLineView.Get(); }
  void OnChouMaSettingChanged();

  // ---- computation and layout ----
  void RecalcChouMa();
  void RecalcLayout();
  // The share base of the merchandise: circulating shares in the bars' volume unit (the market's volume
  // scale); 0 without finance data.
  static float GetShareBase(const CMerch* pMerch);

  // ---- state, for the drawing and the tests ----
  int GetMode() const { return m_iMode; }
  void SetMode(int iMode);
  const CChouMaMap& GetChouMa() const { return m_mapChouMa; }
  const CArray<CKLine>& GetKLines() const { return m_aKLines; }
  CGmtTime GetCursorTime() const { return m_TimeCursor; }
  float GetCursorPrice() const { return m_fCursorPrice; }
  bool IsRecalcPending() const { return m_bRecalcPending != 0; }
  int GetUsedFirstBar() const { return m_iUsedFirst; }
  int GetUsedBarCount() const { return m_iUsedCount; }
  const CRect& GetTitleRect() const { return m_rectTitle; }
  const CRect& GetChartRect() const { return m_rectChart; }
  const CRect& GetButtonRect(int i) const { return m_aRectButtons[i]; }
  float GetLowestPrice() const { return m_fMinPrice; }
  float GetHighestPrice() const { return m_fMaxPrice; }
  int GetProfitLineDraws() const { return m_iProfitLineDraws; }
  int GetFullPaints() const { return m_iFullPaints; }
  // Sets the price range and the chart rectangle directly (a view without a K-line chart behind it).
  void SetPriceRange(float fMin, float fMax, const CRect& rectChart);

  // The drawing's values of one paint.
  struct T_ChouMaFigures
  {
    double dTotal = 0;   // T
    double dDivisor = 1; // D
    float fMaxVol = 0, fMinVol = 0;
    double dOthers = 0;  // O
    float fCurrent = 0;  // P
    float fProfit = 0;   // R
    float fAverage = 0;  // A
    int xAverage = 0, yAverage = 0;
  };
  T_ChouMaFigures CalcFigures() const;
  // The price bounds of a cost range of share p (0.7, 0.9): false when a bound is never reached (0 then).
  void CalcCostRange(double dDivisor, float p, float& fLow, float& fHigh) const;
  float CalcProfitRatio(float fPrice, double dDivisor) const;
  // P: the close (or average price) of the bar whose distribution is shown; 0 without bars.
  float CurrentPrice() const;
  // The top of the statistics lines.
  int GetStatisticsTop();
  int PriceToY(float fPrice) const;
  // The texts of the statistics lines (formats from the language table, checked).
  CString CostRangeText(float p, float fLow, float fHigh) const;
  CString AverageText(float fAverage) const;
  CString ProfitText(float fPrice, float fRatio) const;
  CString DateText() const;
  CString LegendText(int iPeriod, float fRatio) const;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnButton(int iButton);

  // ---- CIoViewBase ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG*) override { return TRUE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override { RequestViewData(); }
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnIoViewFontChanged() override;
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

  void DrawProfitLine(CDC* pDC);
  void DrawChouMaShape(CDC* pDC, const CChouMaLevels& levels, float fMinVol, float fMaxVol, float fCurrent,
                       int yAverage, int xAverage, bool bSplit);

private:
  void DrawAll(CDC* pDC);
  void DrawPeriodProfile(CDC* pDC, const CChouMaLevels& levels, float fMinVol, float fMaxVol, COLORREF clr);
  int LevelX(float fVolume, float fMinVol, float fMaxVol) const;
  int LineHeight(CDC* pDC);
  int StatisticsLineCount() const;
  int StatisticsTop(const CRect& client, int K) const;
  int Decimals() const;
  // The index of the last bar whose time is not after t; -1 when none.
  int FindKLineAtOrBefore(CGmtTime t) const;

  CRect m_rectTitle;
  CRect m_rectChart;
  CRect m_aRectButtons[4];
  int m_iMode = 1;
  CImageList m_Images;
  float m_fCursorPrice = 0.0f;  // the price last told by the K-line view's pointer; kept when it leaves
  CArray<CKLine> m_aKLines;
  CChouMaMap m_mapChouMa;
  CChouMaKLineLink m_KLineView;
  CGmtTime m_TimeCursor{0};
  CRect m_rectRegion;  // screen coordinates
  float m_fMinPrice = FLT_MAX;
  float m_fMaxPrice = -FLT_MAX;
  CPriceToAxisYObject m_Axis;
  int m_bRecalcPending = 0;
  int m_iUsedFirst = 0;
  int m_iUsedCount = 0;
  int m_iProfitLineDraws = 0;
  int m_iFullPaints = 0;
};
