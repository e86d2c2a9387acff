#pragma once
// CIoViewTimeSaleRank: eight ranked lists side by side, each the ten merchandise with the highest value of
// one big-order figure of the day (extra-large and large turnover, extra-large and large buy amount, number
// of trades, amount and shares per trade, buy ratio). The server ranks (1004 over all merchandise, ten
// each); the view then asks the records of each list's ten and registers their pushes, and shows each
// list's figure from its cache. Four lists per row over a content at least 1000 pixels wide, scrolled by a
// horizontal bar of the host. The lists refresh every 120 s.
//
// Lives in a host (the big-order ranking board); UI thread only.

#include <memory>
#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "ioview/tradeflow/IoViewBigOrderBase.h"

constexpr UINT KTimeSaleRankGridFirst = 1792;
constexpr int KTimeSaleRankLists = 8;
constexpr int KTimeSaleRankCount = 10;
constexpr int KTimeSaleRankMinWidth = 1000;
constexpr int KTimeSaleRankTitleHeight = 30;

class CIoViewTimeSaleRank : public CIoViewBigOrderBase
{
  DECLARE_DYNCREATE(CIoViewTimeSaleRank)

public:
  struct T_ListInfo
  {
    CString m_StrTitle;
    CString m_StrValueTitle;
    int m_iSortKind = KBigOrderSortNone;
  };
  // The list's title, value title and sort kind in the language active now; beyond the table an empty
  // title and 135.
  static T_ListInfo GetListInfo(int iIndex);
  // The value column's text of a record for list iIndex (" -" for a zero, except the number of trades).
  static CString FormatListValue(int iIndex, const T_TickEx& tick);

  class T_Tab : public CGridCtrlCB
  {
  public:
    T_Tab(CIoViewTimeSaleRank* pOwner, int iIndex);
    BOOL CreateGrid(UINT nId);
    void RequestSort();
    void OnSortResult(std::vector<CMerch*> aMerchs);
    void SetMerchs(const std::vector<CMerch*>& aMerchs);
    void RequestTickEx();
    void GetDispInfo(T_GridItem& item);
    void Layout(const CRect& rc);
    void DrawTitle(CDC* pDC);
    int RowOf(CMerch* pMerch) const;

    void OnFixedRowClick(CCellID&) override {}
    void OnFixedColumnClick(CCellID&) override {}
    void OnHScrolled() override {}
    void OnVScrolled() override {}
    void OnGridMove(int, int) override {}
    int OnEndEdit(int, int, CString, CString) override { return 0; }

    int m_iIndex = 0;
    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CRect m_rcList;
    CRect m_rcTitle;
    CIoViewTimeSaleRank* m_pOwner = nullptr;
    std::vector<CMerch*> m_aMerchs;
    CMmiReqMerchSort m_ReqSort;
  };

  CIoViewTimeSaleRank();
  ~CIoViewTimeSaleRank() override;

  void OpenBlock(int iBlockId);
  void RequestSortAll();
  void RecalcLayout();
  // The attached bar (none: a bar that is not a window detaches); returns the previous one.
  CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
  CXScrollBar* AttachHorzScrollBar(CXScrollBar* pBar) { return SetHScrollBar(pBar); }
  BOOL UpdateHScrollBar();
  BOOL ShowHorzScrollBarIfNeeded() { return UpdateHScrollBar(); }
  void ShowMerchMenu(CPoint point);

  int GetContentWidth() const;
  T_Tab* GetList(int i) { return i >= 0 && i < (int)m_aTabs.size() ? m_aTabs[(size_t)i].get() : nullptr; }
  int GetListCount() const { return (int)m_aTabs.size(); }
  CGridCtrlNormalSys* GetFocusGrid() const { return m_pFocusGrid; }

  void OnMerchSortAnswer(const CMmiRespMerchSort& answer) override;
  void OnTickExAnswer(const CMmiRespTickEx& answer) override;
  int GetBigOrderBlockId() const override { return m_iBlockId; }

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT, UINT, UINT) override { return FALSE; }

  // ---- view contract ----
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  void ForceRequestViewData() override { RequestSortAll(); }
  void OnIoViewFontChanged() override;

private:
  T_Tab* ListOfGrid(HWND hGrid);

  int m_iBlockId = -1;
  std::vector<std::unique_ptr<T_Tab>> m_aTabs;
  CGridCtrlNormalSys* m_pFocusGrid = nullptr;
  CXScrollBar* m_pHBar = nullptr;
};
