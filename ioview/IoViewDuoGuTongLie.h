#pragma once
// CIoViewDuoGuTongLie: nine merchandise side by side in a 3 x 3 grid of small charts, either nine
// time-sharing charts (33350) or nine K-line charts (33351), switched with F5. The cells show consecutive
// merchandise of the view's order; PageUp/PageDown and the wheel page nine at a time. One cell is active:
// it carries the view's active state and answers for the whole view (GetMerch, GetActiveSubIoView).
//
// The view owns its eighteen cells (created in OnCreate, destroyed in OnDestroy and the destructor).
// UI thread.

#include "ioview/IoViewBase.h"

class CIoViewKLine;
class CIoViewTrend;

class CIoViewDuoGuTongLie : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewDuoGuTongLie)

public:
  CIoViewDuoGuTongLie();
  ~CIoViewDuoGuTongLie() override;

  static constexpr int KCellCount = 9;
  static constexpr int KChildTrend = 33350, KChildKLine = 33351;
  static constexpr UINT_PTR KTimerFirstFill = 1115, KTimerSubRegion = 1116;

  // The cell rectangles of a client rectangle in cell order (row x 3 + column).
  static void LayoutCells(const CRect& rcClient, CRect aCells[KCellCount]);

  void SetChildType(int iViewCmd, BOOL bCarryMerchs);
  int GetChildType() const { return m_iChildType; }
  void SetActiveChild(int iIndex);
  int GetActiveChild() const { return m_iActiveChild; }
  void GetCurrentChildren(CArray<CIoViewBase*, CIoViewBase*>& aViews) const;
  CIoViewKLine* GetKLineCell(int i) const;
  CIoViewTrend* GetTrendCell(int i) const;
  void ShowMerchList(CMerch* pMerch);
  // Takes over another view (null: the frame's active business view): its merchandise, and from a K-line view
  // its period, tips and indicators.
  void SyncFromView(CIoViewBase* pSource);
  // Hands the active cell's merchandise to the frame (the chart page of the cell's kind); a K-line view that is
  // then active takes the cell's period and indicators.
  void OpenActiveChild();
  // Message 1280: a keyboard wizard's choice (heap record, freed here or by the frame it is passed on to).
  LRESULT OnKeyboardWizardChoice(WPARAM wParam, LPARAM lParam);
  // Positive: backwards through the order, negative: forwards.
  void PageMerchs(int iPages);
  CMerch* GetFirstMerch() const { return m_pFirstMerch; }
  void CopyFaceToChildren();
  void DestroyChildren();

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  // PageUp and PageDown page the nine cells (also while a cell has the focus), not one merchandise.
  bool IsOwnPageKeys() override { return true; }
  BOOL IsMultiIoView() override { return TRUE; }
  CIoViewBase* GetActiveSubIoView() override;
  void LocateMerch(CMerch* pMerch) override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;

  void ForceRequestViewData() override { RequestViewData(); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}

private:
  CIoViewBase* CellAt(int i) const;
  // The cell whose window is or holds hWnd, -1 for none.
  int CellOfWindow(HWND hWnd) const;
  void FillCell(CIoViewBase* pCell, CMerch* pMerch);
  // The view whose merchandise order the grid follows: the global active list view, else this view.
  CIoViewBase* OrderView();
  void RegisterAsActiveMultiView(BOOL bOn);
  // The merchandise after (bPrev: before) one in the order; at an end of the order, the other end.
  static CMerch* StepThroughOrder(CIoViewBase* pOrder, CMerch* pMerch, BOOL bPrev);
  static constexpr int KOrderWalkLimit = 100000;
  void OnSubRegionTimer();

  CArray<CIoViewKLine*, CIoViewKLine*> m_aKLines;
  CArray<CIoViewTrend*, CIoViewTrend*> m_aTrends;
  int m_iActiveChild = 0;
  int m_iChildType = KChildTrend;
  CMerch* m_pFirstMerch = nullptr;
};
