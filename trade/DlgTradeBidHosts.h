#pragma once
// The two hosts of the order entry form:
//
//   CDlgTradeBidContainer  the trading page of the trade container (child dialog 683): the form at its own
//                          width on the left, the etched separator 1338, and the query window taking the
//                          rest of the width
//   CDlgTradeBidModel      the modal "平仓" / "改单" window (dialog 685) with a second form in that mode; it
//                          cannot be closed while the form's order awaits its reply and closes itself once
//                          the reply box has been shown (the form posts WM_CLOSE)
//
// Runs on the UI thread.

#include <memory>

#include "controls/DialogEx.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeQuery.h"
#include "trade/TradeChildDialog.h"

class CDlgTradeBidContainer : public CTradeChildDialog
{
public:
  enum
  {
    IDD = 683,
    IDC_SEPARATOR = 1338,
    KTemplateWidth = 187,
    KTemplateHeight = 94,
  };
  explicit CDlgTradeBidContainer(CWnd* pParent = nullptr);
  ~CDlgTradeBidContainer() override;

  CDlgTradeBid* GetBidDialog() { return &m_DlgBid; }
  CDlgTradeQuery* GetQueryDialog() { return &m_DlgQuery; }
  // Binds the form and the query window to the trade container (null unbinds).
  void SetTradeBid(iTradeBid* trade);
  bool ReloadTexts();
  void Layout();

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;

private:
  CDlgTradeBid m_DlgBid;
  CDlgTradeQuery m_DlgQuery;
  CStatic m_Separator;
};

class CDlgTradeBidModel : public CDialogEx
{
public:
  enum
  {
    IDD = 685,
    KWidth = 207,
    KHeight = 121,
  };
  explicit CDlgTradeBidModel(CWnd* pParent = nullptr);
  ~CDlgTradeBidModel() override;

  CDlgTradeBid* GetBidDialog() { return &m_DlgBid; }
  void Layout();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;

private:
  CDlgTradeBid m_DlgBid;
};
