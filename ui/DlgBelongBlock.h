#pragma once
// CDlgBelongBlock "所属板块": a modeless window listing the configured blocks (ordinary blocks and the user's
// groups) that hold one merchandise, with each block's collection and member count. While "随个股联动。" is
// ticked it follows the merchandise of the active view (a window timer of 300 ms on the UI thread); a double
// click shows the block in a quote report with the merchandise's row selected. At most one is open: the main
// frame keeps it, and it deletes itself after its window is gone.
//
// Runs on the UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "model/MerchKey.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CMerch;
class CBlockConfig;
class CBlockLikeMarket;
class CIoViewReport;
struct T_BlockDesc;

// What the window needs of the main frame.
struct T_BelongBlockHost
{
  // The merchandise of the active view; null without a view or when it shows none.
  std::function<CMerch*()> GetActiveMerch;
  // Shows the block in a quote report and returns it (null when none could be had).
  std::function<CIoViewReport*(const T_BlockDesc&)> ShowBlockInReport;
  // Whether the frame still holds this window, and letting it go when it closes.
  std::function<bool(const CWnd*)> IsHeld;
  std::function<void(const CWnd*)> Release;
};

class CDlgBelongBlock : public CDialogEx
{
public:
  enum
  {
    IDD = 499,
    IDC_BLOCK_LIST = 1327,
    IDC_FOLLOW = 1328,
    IDC_HINT = 1329,
  };
  static constexpr UINT_PTR KFollowTimer = 1000001;
  static constexpr UINT KFollowPeriod = 300;

  // config null: the process's block configuration.
  CDlgBelongBlock(CMerch* pMerch, CWnd* pParent, T_BelongBlockHost host, CBlockConfig* config = nullptr);
  ~CDlgBelongBlock() override;

  CListCtrl& GetList() { return m_List; }
  CButton& GetFollowBox() { return m_Follow; }
  CMerch* GetMerch() const { return m_pMerch; }
  BOOL IsFollowing() const { return m_bFollow; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override;

  // One follow step: the active view's merchandise, or the empty list without one.
  void OnFollowTick();
  // Opens the block of a row in a report.
  void OpenRow(int iRow);

private:
  CBlockConfig* Config() const;
  CRect DialogRect(int x, int y, int cx, int cy) const;
  void UpdateTitle();
  void FillBlocks();
  void AddBlockRow(const CBlockLikeMarket& block);
  void FollowMerch(CMerch* pMerch);
  void ClearForNoMerch();
  void FitLastColumn();

  CMerch* m_pMerch = nullptr;
  CMerchKey m_Shown;
  BOOL m_bFollow = TRUE;
  T_BelongBlockHost m_Host;
  CBlockConfig* m_pConfig = nullptr;
  CStringArray m_aNames;
  CListCtrl m_List;
  CImageList m_Images;
  CStatic m_Hint;
  CButton m_Follow;
  CButton m_Close;
};
