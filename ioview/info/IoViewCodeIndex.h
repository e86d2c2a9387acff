#pragma once
// CIoViewCodeIndex: the exchange's information pages ("联交所索引", type name "IoViewCodeIndex", command 33386) as
// fixed-width text in a read-only rich edit. A page is named by a code ("788", "FX01"); the view asks the news
// server for it (CMmiNewsReqCodeIndex through CViewData::RequestNews) and shows the hub's answer text
// (OnVDataCodeIndexUpdate, CViewData::GetCodeIndexText). The four live pages 788, 782, 783 and 8788 are asked
// for again every second (timer 788, showing a waiting text until the first answer); when an answer changes
// cells of the page (CLiveIndexPage) those cells are drawn in colour 60 for 500 ms (timers 1788, 1782, 1783,
// 8788 put the plain text back). Without a page the view shows the home page "CodeIndex_ch.txt" (or
// "CodeIndex_zh.txt" under traditional Chinese, language 3076) of the shared configuration folder with its
// "<%...$text$...#number#...%>" links; a click on a link opens the page of that number in the active or a new
// code-index view.
//
// Offsets: a cell's start is a character offset in the page text as the server sent it; the pane holds the
// same text, and CAutoRichEditCtrl::SetSelection maps the offset to the control's positions (where "\r\n" and
// every character of code 0x80 or above count two), so highlights sit on their characters after Chinese text.
//
// The page element carries "CodeIndex" (the code shown); a restored view shows the home page first and opens
// the saved code through its message 1377 (a heap copy of the code in wParam, deleted by the handler).
//
// UI thread.

#include <array>
#include <memory>
#include <vector>

#include "controls/AutoRichEditCtrl.h"
#include "ioview/IoViewBase.h"
#include "ioview/info/LiveIndexPage.h"

class CIoViewCodeIndex : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewCodeIndex)

public:
  enum
  {
    KPaneId = 1,
    KTimerPoll = 788,
    KTimerPollMs = 1000,
    KTimerRestoreMs = 500,
    KMsgOpenCode = 1377,
    KViewCmd = 33386,
    KMenuId = 417,
  };

  CIoViewCodeIndex();
  ~CIoViewCodeIndex() override;

  // Shows one page and keeps asking for it while it is live.
  void OpenCode(const CString& StrCode);
  // Shows the home page of links.
  void ShowIndexHome();

  // The home page file of a language (3076: "CodeIndex_zh.txt", else "CodeIndex_ch.txt"), relative path.
  static CString HomePagePath(int iLanguageId);
  // The restore timer of a live page (1788, 1782, 1783, 8788); 0 for another page.
  static UINT_PTR RestoreTimerOf(int iPage);

  // ---- state for the owner and tests ----
  const CString& GetCode() const { return m_StrCode; }
  const CString& GetPageText() const { return m_StrPageText; }
  bool IsLinksShown() const { return m_bLinks; }
  CAutoRichEditCtrl& GetPane() { return m_Pane; }
  const CLiveIndexPage* GetLivePage(int iPage) const;
  // The ranges lit up by the last highlight (empty once restored).
  const std::vector<T_LiveIndexRange>& GetLitRanges() const { return m_aLit; }
  // The right-button menu (menu 417 less its sixth item) at a screen point.
  void ShowViewMenu(CPoint ptScreen);

  // ---- CIoViewBase ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override {}
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnLanguageChanged() override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void ForceRequestViewData() override {}
  void OnVDataCodeIndexUpdate(const CString& StrKey) override;

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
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
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  LRESULT OnOpenCodeMessage(WPARAM wParam, LPARAM lParam);
  void RequestPage();
  // The pane's text, hidden while it is replaced.
  void PutText(const CString& StrText);
  void ApplyTextFormat();
  // After a face change: the home page's links placed again in the link format.
  void PlaceLinksAgain();
  void ApplyPaneColors();
  CHARFORMAT PaneFormat(COLORREF color) const;
  void HighlightChangedCells(const CLiveIndexPage& page);
  CLiveIndexPage* LivePageOf(int iPage);

  CString m_StrCode;
  CString m_StrPageText;
  CAutoRichEditCtrl m_Pane;
  bool m_bLinks = false;
  // This view's own cell tables, one per live page (788, 782, 783, 8788).
  std::array<std::unique_ptr<CLiveIndexPage>, 4> m_aLivePages;
  std::vector<T_LiveIndexRange> m_aLit;
};
