#pragma once
// CIoViewBrokerIO: the broker in/out statistics ("券商进出") of one merchandise: for the day, the last five and
// the last twenty days, the brokers that traded it in the server's ranking, with how often each bought and sold,
// and the period totals. The counts are the server's; the view asks for them every 15 seconds and colours each
// count by how it changed since the view last showed it (Rise grown, Fall fallen, Text unchanged or new).
//
// Runs on the UI thread: requests leave through the hub, answers arrive as the hub's broker notice, the timer as
// WM_TIMER.

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/tradeflow/IoViewTradeFlow.h"
#include "model/MmiCommExtend.h"

class CIoViewBrokerIO : public CIoViewTradeFlow
{
  DECLARE_DYNCREATE(CIoViewBrokerIO)

public:
  CIoViewBrokerIO();
  ~CIoViewBrokerIO() override;

  static constexpr int KColumns = 9;
  static constexpr int KFixedRows = 4;
  static constexpr UINT_PTR KTimerIdRequest = 100105;
  static constexpr UINT KTimerPeriodRequest = 15000;

  // The fixed part (time, code and name, title, captions, column widths) and the broker rows with the totals.
  void RebuildGrid();
  void FillGrid();
  void SetColumnWidths();
  // The context menu (565 without the broker-name switch and the separator after zoom) at a screen point.
  void ShowBrokerMenu(CPoint ptScreen);
  static void EditMenu565(CMenu& popup);
  // The time cell's text of a server time: its fields as they stand, "%02d/%02d/%04d %02d:%02d" (day, month,
  // year, hour, minute).
  static CString TimeText(CGmtTime t);

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  int GetShownBrokerRows() const { return m_iShownBrokerRows; }
  const CArray<T_BrokerIOItem, const T_BrokerIOItem&>& GetRememberedCounts() const { return m_aRemembered; }

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnLanguageChanged() override;

  // ---- the view contract ----
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataBrokerUpdate(CMerch* pMerch) override;

protected:
  CWnd* RedrawGrid() override { return &m_GridCtrl; }
  void OnElementRead() override;

private:
  void SetBarColours();
  void SetFixedCell(int iRow, int iCol, const CString& StrText, UINT nFormat, int iColorKey);
  void FillBrokerRow(int iPosition, const T_BrokerIO& broker, int iRow, int iFirstCol);
  void ClearBrokerCells(int iFromRow, int iFirstCol);

  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CRect m_rcGrid;
  // Per position in the merchandise's period list, every broker's counts as last shown (kinds left 0).
  CArray<T_BrokerIOItem, const T_BrokerIOItem&> m_aRemembered;
  int m_iShownBrokerRows = 0;
  CString m_StrLastTime;
  float m_afLastTotals[KColumns] = {};
};
