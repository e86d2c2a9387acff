#pragma once
// CDlgZhongCangChiGu "在以下基金的最新十大持股中出现" (dialog 541): the funds that hold a merchandise among the ten
// largest positions of their latest report, listed with their holdings, and their shares drawn as a pie.
// The data are the hub's fund-holding store: while it is empty the dialog sends the fund-holding request
// (once for the whole program, again when the store is still empty 30 seconds after the last one) and checks
// the store every 500 ms; once there are data it fills the list and the pie and stops checking.
//
// Modal: every view runs it from its menu (command 46074) with the view's merchandise. Closed with Escape or
// the close box (there is no OK button).
//
// Runs on the UI thread.

#include <cstdint>

#include "controls/DialogEx.h"
#include "controls/PieChartCtrl.h"
#include "platform/core/Array.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CMerch;

// One fund holding as the dialog keeps it.
struct _ZhongCangChiGuPseudo
{
  int m_iRow = -1;  // not used
  CString m_StrSpare;  // not used
  CString m_StrFundName;
  float m_fHoldNow = 0;         // shares held this period
  float m_fShareOfCompany = 0;  // fraction of 1
  float m_fShareOfFund = 0;     // fraction of the fund's net value
  float m_fHoldBefore = 0;      // shares held the period before
  float m_fPieShare = 0;        // the fund's share of the holdings listed
};

class CDlgZhongCangChiGu : public CDialogEx
{
public:
  enum
  {
    IDD = 541,
    IDC_FUND_LIST = 1048,
    IDC_FUND_PIE = 1450,
    IDC_FUND_TITLE = 1331,
    IDC_LEGEND_LABEL_FIRST = 1396,
    IDC_LEGEND_BOX_FIRST = 1452,
    KTimerCheck = 10000,
    KCheckMs = 500,
  };
  static constexpr int KPieColours = 10;
  static const COLORREF KPieColour[KPieColours];

  explicit CDlgZhongCangChiGu(CWnd* pParent);
  ~CDlgZhongCangChiGu() override;

  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy() override;

  CListCtrl& GetList() { return m_List; }
  CPieChartCtrl& GetPie() { return m_Pie; }
  const CArray<_ZhongCangChiGuPseudo>& GetHoldings() const { return m_aHoldings; }
  BOOL IsReady() const { return m_bReady; }
  int GetSortColumn() const { return m_iSortColumn; }
  BOOL IsSortDescending() const { return m_bDescending; }
  // The text of label 1331 and of the pie's title.
  CString GetTitleText() const;

  // The process-wide request state, for a fresh start (tests).
  static void ResetRequestState();

private:
  void CreateControls();
  void SetUpList();
  void Refresh();
  void FillPie();
  void SortByColumn(int iColumn);

  CArray<_ZhongCangChiGuPseudo> m_aHoldings;
  BOOL m_bReady = FALSE;
  int m_iSortColumn = -1;
  BOOL m_bDescending = TRUE;
  BOOL m_bDataPresent = FALSE;
  CMerch* m_pMerch = nullptr;  // not owned
  CPieChartCtrl m_Pie;
  CListCtrl m_List;
  CStatic m_PiePlace;
  CStatic m_Title;
  CStatic m_aLegendLabels[KPieColours];
  CStatic m_aLegendBoxes[KPieColours];
};

// Runs the dialog for a merchandise with a parent; nothing without a merchandise. The dialog's result.
INT_PTR ShowFundHoldingsDialog(CWnd* pParent, CMerch* pMerch);
