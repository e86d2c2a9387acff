#pragma once
// CDlgRecentMerch "最新关注商品:": a small modeless window with the ten merchandise the user looked at last
// (the main frame's list, newest first) and their live prices: name, last price, previous close, change in
// per cent. A double click opens a row's merchandise in the active view. The window listens to the hub's
// prices and posts itself 1334 for a price of one of its entries, which refills that row. At most one is
// open: the main frame keeps it, and it deletes itself after its window is gone.
//
// Runs on the UI thread.

#include <functional>
#include <vector>

#include "common/UiNotifyCenter.h"
#include "controls/DialogEx.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "hub/ViewDataListner.h"

class CMerch;
class CViewData;

// What the window needs of the main frame.
struct T_RecentMerchHost
{
  // The frame's recent list, newest first.
  std::function<std::vector<CMerch*>()> GetRecentMerchs;
  // The hub that answers the price request and tells the prices; null when there is none.
  std::function<CViewData*()> GetHub;
  // Opens a merchandise in the active view.
  std::function<void(CMerch*)> OpenMerch;
  // The window is going: the frame lets go of it.
  std::function<void(const CWnd*)> Release;
};

class CDlgRecentMerch : public CDialogEx, public IUiNotifyMsg, public CViewDataListner
{
public:
  enum
  {
    IDD = 319,
    IDC_RECENT_GRID = 1000,
    IDC_RECENT_VERT = 10203,
    IDC_RECENT_HORZ = 10204,
  };
  static constexpr int KRows = 11;
  static constexpr int KCols = 4;

  CDlgRecentMerch(CWnd* pParent, T_RecentMerchHost host);
  ~CDlgRecentMerch() override;

  // Asks the prices of the whole list again and refills every row.
  void Refresh();
  // Refills the rows of one merchandise (message 1334).
  void RefreshMerch(CMerch* pMerch);
  // A double click on a grid row: row 1 and below open their entry.
  void OpenRow(int iRow);

  CGridCtrlSys& GetGrid() { return m_Grid; }
  const std::vector<CMerch*>& GetShownMerchs() const { return m_aMerchs; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool OnLanguageChanged() override;
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;

private:
  void SetHeaderTexts();
  void FillRow(int iEntry);
  void Layout();
  void FitColumns();

  T_RecentMerchHost m_Host;
  CViewData* m_pListenedHub = nullptr;
  std::vector<CMerch*> m_aMerchs;
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  bool m_bReleased = false;
};
