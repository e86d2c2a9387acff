#pragma once
// CIoViewBlockOverView: the Hong Kong market overview ("市场统计", command 33392, type name
// "CIoViewBlockOverView"): a title bar, a strip with the live quotes of four indices (HSI, HSCACI, HSCEI, GEM)
// and a fixed grid of 19 rows by 10 columns, one row per block (the whole market, the main and growth boards,
// warrants, callable bull/bear contracts, H shares, four index constituent sets, six price bands) with its
// counts, volume, amount, buy and sell amounts and net inflow. The figures come from the block overview request
// (plug-in 1047), sent at creation and every 10 s (timer 1); the title and the strip are drawn while the
// background is erased, through a memory DC, and the grid paints itself.
//
// Not bound to a merchandise. Runs on the UI thread.

#include <map>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "model/MmiCommPlugIn.h"

constexpr int KBlockOverViewCmd = 33392;
constexpr UINT_PTR KTimerIdOverViewRefresh = 1;
constexpr UINT KTimerPeriodOverViewRefresh = 10000;
constexpr int KOverViewRows = 19;
constexpr int KOverViewColumns = 10;
constexpr int KOverViewIndexCount = 4;
constexpr COLORREF KOverViewTitleColour = RGB(64, 224, 208);
constexpr COLORREF KOverViewStripColour = RGB(192, 255, 255);
constexpr COLORREF KOverViewLabelColour = RGB(255, 255, 0);
constexpr COLORREF KOverViewHeaderCornerColour = RGB(248, 248, 248);
constexpr COLORREF KOverViewValueTextColour = RGB(1, 0, 0);

struct T_OverViewIndex
{
  CRect m_Rect;
  CMerch* m_pMerch = nullptr;  // not owned
  CString m_StrName;
};

class CIoViewBlockOverView : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewBlockOverView)

public:
  CIoViewBlockOverView();
  ~CIoViewBlockOverView() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- own operations ----
  // 0: the index prices too (at creation only).
  virtual void RequestOverViewData(int iWithoutIndex);
  void RecalcLayout(bool bKeepWidths);
  void SetDefaultColumnWidths();
  void SetColumnWidthsByFont(bool bInvalidate);
  void InitGridContent(bool bSetCounts);
  void UpdateOverViewMap();
  int GetOverViewData(int iBlockId, T_BlockOverViewData* pOut) const;

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  const CRect& GetGridRect() const { return m_RectGrid; }
  const CRect& GetTitleRect() const { return m_RectTitle; }
  const T_OverViewIndex& GetIndexEntry(int i) const { return m_aIndex[i]; }
  // The block id of a grid row (0 for the header rows).
  static int BlockIdOfRow(int iRow);

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override { return CString(); }
  void SetChildFrameTitle() override {}
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataBlockOverViewUpdate(int) override;
  void OnIoViewActive() override {}
  void OnIoViewDeactive() override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
  bool OnLanguageChanged() override;

private:
  void ReadTexts();
  void SetLabelCell(int iRow, int iCol, const CString& StrText);
  // Draws the title and the index strip into a memory DC copied to pDC.
  void DrawHeader(CDC* pDC);

  CString m_StrTitle;
  CGridCtrlSys m_GridCtrl;
  CRect m_RectGrid;
  CRect m_RectTitle;
  CRect m_RectClient;
  T_OverViewIndex m_aIndex[KOverViewIndexCount];
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  std::map<int, T_BlockOverViewData> m_mapOverView;
};
