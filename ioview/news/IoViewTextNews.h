#pragma once
// CIoViewTextNews: the news title list ("新闻资讯", type name "IoViewTextNews", command 33355). A two-column
// grid (time, title) of the news server's titles in the server's order: pages of 100 load as the user
// scrolls down, pushed titles go to the top and flash, a word filters the titles (search band with the
// edit 107 and the buttons "搜索" 105 and "返回" 106), and a double click asks for the article, which opens
// in the news pop-up (CDlgNews). Requests leave through CViewData::RequestNews; the hub's answers arrive as
// OnVDataNewsListUpdate, OnVDataNewsContentUpdate and OnVDataNewsPushUpdate on every view.
//
// - A full title list replaces the held titles, but not within 30 s of the last one while titles are held
//   (the platform's tick clock); a page answer (after a page request) appends the titles not held yet, and an
//   answer while a page is pending whose titles are all held already is a repeated full list, not the page.
// - The next page is asked for when the rows below the scroll position are shorter than twice the client
//   height, or when the last row becomes visible; one page request at a time.
// - Flash records are kept by news id: each paint finds the row of its record, so a search or a page refill
//   that moves the rows flashes the right ones, and every finished record is removed.
// - The article answer is not shown inside the hub's notice: the view keeps a copy and posts itself a
//   message, whose handler opens the pop-up (a view destroyed meanwhile opens nothing).
// - F1 zooms or restores the view's main view on every key press; a press offered twice (the view's own
//   pre-translation and its container's) counts once.
// - The count of news views is process-wide; the last one's window going removes the push registration.
//
// UI thread.

#include <memory>
#include <optional>
#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "hub/LandMineStruct.h"
#include "ioview/IoViewBase.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"

// A pushed title that flashes: its news id and the ticks left.
struct T_NewsInfoSAUpdate
{
  int iNewsId = 0;
  int iCountdown = 0;
};

class CIoViewTextNews : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewTextNews)

public:
  enum
  {
    KGridId = 73,
    KBarId = 10219,
    KSearchButtonId = 105,
    KBackButtonId = 106,
    KEditId = 107,
    KTimerFlash = 100109,
    KTimerPushRenew = 100111,
    KTimerFlashMs = 1000,
    KTimerPushRenewMs = 120000,
    KPageCount = 100,
    KFlashTicks = 7,
    KSearchBandHeight = 28,
    KBarHeight = 18,
    KFullListGapMs = 30000,
  };
  // The view's own message: show the article kept from the last answer.
  static constexpr UINT KMsgShowArticle = WM_APP + 0x0471;

  CIoViewTextNews();
  ~CIoViewTextNews() override;

  // ---- state for the owner and tests ----
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CEdit* GetSearchEdit() const { return m_pEdit.get(); }
  CButton* GetSearchButton() const { return m_pSearch.get(); }
  CButton* GetBackButton() const { return m_pBack.get(); }
  const std::vector<std::unique_ptr<T_NewsInfo>>& GetHeldNews() const { return m_aNews; }
  const std::vector<T_NewsInfoSAUpdate>& GetFlashRecords() const { return m_aFlash; }
  int GetLoadedRowCount() const { return m_iLoadedRows; }
  bool IsPagePending() const { return m_bPagePending; }
  bool IsSearchActive() const { return m_bSearch; }
  const CString& GetSearchText() const { return m_StrSearch; }
  int GetGap() const { return m_iGap; }
  int GetLabelCharWidth() const { return m_iCharWidth; }
  UINT_PTR GetFlashTimer() const { return m_nFlashTimer; }
  UINT_PTR GetPushTimer() const { return m_nPushTimer; }
  // The process-wide count of news views.
  static int GetViewCount();
  // The grid row of a news id (-1 when it is not shown).
  int FindNewsRow(int iNewsId) const;
  // The text colour of a row at a flash countdown.
  COLORREF GetFlashTextColor(COLORREF normal, int countdown) const;
  // The layout rule of the search band for a client width: the gap g and the button width.
  static void SearchBandLayout(int cx, int charWidth, int& gap, int& buttonWidth);

  // ---- requests ----
  void RequestViewData();
  void RequestNewsPage(int begin);
  void RequestNewsPush(bool renew);
  // Asks for the next page when the rows below `position` are short (or always when forced).
  void CheckLoadNextPage(int position, bool forced);
  // The search (command 105) and back (106) buttons.
  void OnSearch();
  void OnSearchBack();
  // A double click on a grid row: asks for its article.
  void OnGridDblClick(int row);
  // What the flash timer does once.
  void OnFlashTick();

  // ---- CIoViewBase ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnLanguageChanged() override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void OnIoViewCreatedFromXml() override { ForceRequestViewData(); }
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void ForceRequestViewData() override { RequestViewData(); }
  // A page opened before the news link was up asked nobody (the library sends nothing without a connection):
  // the first page and the push registration go out again whenever a news server connects.
  void OnVDataNewsServerNotify() override { RequestViewData(); }

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override {}
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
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
  void OnVDataConfigReloaded() override {}
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataNewsListUpdate(const CArray<T_NewsInfo, T_NewsInfo&>& aNews) override;
  void OnVDataNewsContentUpdate(const T_NewsInfo& News) override;
  void OnVDataNewsPushUpdate(const T_NewsInfo& News) override;

private:
  void CreateGrid();
  void SetupGridColumns();
  void LayoutGrid();
  void MeasureLabelChar();
  void ClearNews();
  void FillNewsGrid(const std::vector<T_NewsInfo*>& list);
  void FillNewsRow(const T_NewsInfo* info, int row);
  void ApplyCellFace(bool fonts);
  void PaintFlashRow(int row, int countdown);
  void SetBarColours();
  int GetRowsHeight() const;
  std::vector<T_NewsInfo*> HeldList() const;
  bool HoldsNews(int iNewsId) const;
  LRESULT OnShowArticle(WPARAM, LPARAM);

  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  std::unique_ptr<CEdit> m_pEdit;
  std::unique_ptr<CButton> m_pSearch;
  std::unique_ptr<CButton> m_pBack;
  CFont m_Font;

  std::vector<std::unique_ptr<T_NewsInfo>> m_aNews;
  std::vector<T_NewsInfo*> m_aSearch;
  T_NewsInfo m_Article;                      // the last double-clicked title
  std::optional<T_NewsInfo> m_PendingArticle;  // the answer to show (posted to itself)
  std::vector<T_NewsInfoSAUpdate> m_aFlash;
  int m_iLoadedRows = 0;
  bool m_bPagePending = false;
  DWORD m_dwLastFullList = 0;
  bool m_bHasFullList = false;
  bool m_bPushBusy = false;
  bool m_bSearch = false;
  CString m_StrSearch;
  int m_iCharWidth = 0;
  int m_iGap = 0;
  CRect m_rcSearchBand;
  CSize m_szSample{0, 0};
  UINT_PTR m_nFlashTimer = 0;
  UINT_PTR m_nPushTimer = 0;
  bool m_bCounted = false;
};
