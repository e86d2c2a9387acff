#pragma once
// CIoViewSingleReport: the painted quote page of one Hong Kong merchandise. Three grids (the 14 × 5 quote grid
// on the left, the buy and sell broker queues on the right) stand in a surface the view paints itself: the
// header strip (date, code, name, lot size, currency, "I EP"/"I EV"), the valuation or warrant figures with the
// queue captions, and at the bottom the summary text, the summary figures and the linked merchandise as code
// cells paged with "前页"/"后页". Fonts shrink until the quote grid fits. A double click on a queued broker turns
// the page into the broker view: two grids of what that broker buys and sells, asked again every 15 s.
//
// A stock page shows a merchandise of market 2002 (or none), a warrant page any other. The view has no registry
// record: pages bring it back by its class ("IoViewSingleReport").
//
// UI thread; the hub calls it there.

#include <vector>

#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "ioview/quote/QuotePageShared.h"

class CIoViewSingleReport : public CIoViewBase, public IBrokerNameView
{
  DECLARE_DYNCREATE(CIoViewSingleReport)

public:
  // A linked merchandise with its cell; no merchandise: an empty slot.
  struct T_LinkMerchRect
  {
    CMerch* m_pMerch = nullptr;  // into the hub's model, not owned
    CRect m_Rect;
  };

  // A text of the painted panel: where and how it is drawn (font 0..3 of the view).
  struct T_PanelText
  {
    CString m_StrText;
    CRect m_Rect;
    UINT m_nFormat = 0;
    COLORREF m_Colour = 0;
    int m_iFont = 0;
  };
  struct T_PanelTexts
  {
    std::vector<T_PanelText> m_aTexts;
    COLORREF m_Colour = 0;
    int m_iFont = 0;
    void Add(const CString& StrText, const CRect* pRect, UINT nFormat)
    {
      m_aTexts.push_back(T_PanelText{StrText, *pRect, nFormat, m_Colour, m_iFont});
    }
    // The first text equal to the given one; null when none.
    const T_PanelText* Find(const CString& StrText) const
    {
      for (const T_PanelText& t : m_aTexts)
        if (t.m_StrText == StrText) return &t;
      return nullptr;
    }
  };

  CIoViewSingleReport();
  ~CIoViewSingleReport() override;

  static constexpr int KQuoteRows = 14;
  static constexpr int KQuoteCols = 5;
  static constexpr int KBrokerRows = 20;
  static constexpr int KBrokerCols = 5;
  // Grid ids: quote 1, buy queue 2, sell queue 3, broker buy 4, broker sell 5.
  enum { KIdQuote = 1, KIdBuyQueue = 2, KIdSellQueue = 3, KIdBrokerBuy = 4, KIdBrokerSell = 5 };

  // ---- state ----
  // True without a merchandise (the current one when none is given) or for market 2002.
  BOOL IsStockPage(const CMerch* pMerch = nullptr) const;
  CGridCtrlSys& GetQuoteGrid() { return m_GridQuote; }
  CGridCtrlSys& GetQueueGrid(BOOL bBuy) { return bBuy ? m_GridBuyQueue : m_GridSellQueue; }
  CGridCtrlSys& GetBrokerGrid(BOOL bBuy) { return bBuy ? m_GridBrokerBuy : m_GridBrokerSell; }
  int GetBrokerMode() const { return m_iBrokerMode; }
  int GetBrokerNumber() const { return m_iBrokerNumber; }
  const CRect& GetHeaderRect() const { return m_RectHeader; }
  const CRect& GetQuoteRect() const { return m_RectQuote; }
  const CRect& GetInfoRect() const { return m_RectInfo; }
  const CRect& GetBuyQueueRect() const { return m_RectBuyQueue; }
  const CRect& GetSellQueueRect() const { return m_RectSellQueue; }
  const CRect& GetBottomRect() const { return m_RectBottom; }
  const CRect& GetLinkArea() const { return m_RectLinkArea; }
  const CRect& GetBrokerTitleRect() const { return m_RectBrokerTitle; }
  const CRect& GetPrevButton() const { return m_RectPrevButton; }
  const CRect& GetNextButton() const { return m_RectNextButton; }
  const CArray<T_LinkMerchRect, const T_LinkMerchRect&>& GetLinkCells() const { return m_aLinkRects; }
  const CArray<CMerch*, CMerch*>& GetLinkList() const { return m_aLinkMerchs; }
  int GetFirstLink() const { return m_iFirstLink; }
  int GetLastLink() const { return m_iLastLink; }
  int GetLinkPageSize() const { return m_iLinkPageSize; }
  int GetHeaderLineHeight() const { return m_iHeaderLineHeight; }
  int GetBottomLineHeight() const { return m_iBottomLineHeight; }
  CMerch* GetUnderlying() const { return m_pUnderlying; }

  // ---- requests ----
  virtual void RequestQuoteData(int iForce);
  void RebuildLinkMerchs();

  // ---- layout (mode 0 full with font fitting, 1 after a font step, 2 after a font change, 3 after a switch
  // between the normal and the broker view) ----
  void RecalcLayout(int iMode);
  void SplitQuoteArea(const CRect& R, int iHalf);
  void MeasureLineHeights();
  CSize GetGridFitSize(CGridCtrlSys& grid);
  BOOL IsQuoteGridFit();
  // All four fonts one size smaller (0) or larger (1) and the layout again; 0 when they cannot step.
  int StepFonts(int iDirection);

  // ---- quote grid ----
  void BuildLabels();
  void UpdateQuoteCells();
  void UpdateLatestTicks();
  void UpdateFreeTextCells();
  static CString FormatOrderCount(int iCount, int iWidth) { return quotepage::FormatOrderCount(iCount, iWidth); }
  // The change of the latest price against the reference; "-" while either is 0 (no change to show yet).
  static CString ChangeText(float fLatest, float fReference, int iDecimals);
  // The change in percent with "%"; empty without a reference or without a latest price.
  static CString ChangePercentText(float fLatest, float fReference, int iDecimals);
  // The mark after a latest trade's time: "T" for a special trade of the market, else "B" at the bid (an active
  // sell, direction 1), "A" at the ask (2), else none.
  static CString LatestTradeMark(const CTick& tick, int iMarketId);

  // ---- queues and the broker view ----
  int AdjustQueueGrids();
  void UpdateBrokerQueue(int iBuySide);
  void EnterBrokerMode(int iBrokerNumber);
  void LeaveBrokerMode(int iMarketId, const CString& StrCode, BOOL bNotify);
  void UpdateBrokerList(int iBuySide);
  void DrawBrokerTitle(CDC* pDC);
  CString GetBrokerTitle() const;

  // IBrokerNameView (the frame's command 46963).
  BOOL IsShowBrokerNumbers() const override { return m_bShowBrokerNumbers; }
  void ToggleBrokerNames() override;

  // ---- the painted panel and the link cells ----
  void DrawInfoPanel(CDC* pDC);
  // Every text the panel paints in the normal view, measured with pDC (header, information lines, bottom lines,
  // page buttons and link cells).
  void BuildPanelTexts(CDC* pDC, T_PanelTexts& texts);
  // The area of the link cells: stored, and the first page of cells placed when it differs or none is placed.
  void SetLinkArea(const CRect& rcArea);
  void PlaceLinkMerchRects(int iWhich);
  void TurnLinkPage(BOOL bPrevious);
  CMerch* LinkMerchFromPoint(CPoint pt) const;
  // The queue captions as painted: "买入经纪编号" cut to 4, 2 or 1 characters while it is wider than its half, the
  // sell caption cut alike.
  void FitQueueCaptions(CDC* pDC, int iHalfWidth, CString& StrBuy, CString& StrSell) const;

  // ---- input (the messages' handlers, also called by tests; points in client coordinates) ----
  void OnQueueGridDblClick(BOOL bBuy, int iRow, int iCol);
  void OnBrokerGridDblClick(BOOL bBuy, int iRow, int iCol);
  void OnLeftButtonDown(CPoint pt);
  BOOL OnLeftDoubleClick(CPoint pt);
  // The cursor over a point: the hand over a page button or a link cell, else the arrow.
  BOOL IsHandAt(CPoint pt) const;
  void ShowQuoteMenu(CPoint ptScreen);
  BOOL OnEscapeKey();

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnLanguageChanged() override;

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override {}
  void UnLockRedraw() override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  BOOL CanZoomInFont() override;
  BOOL CanZoomOutFont() override;

  void ForceRequestViewData() override { RequestQuoteData(1); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}
  void OnVDataLinkMerchsUpdate(CMerch* pMerch) override;
  void OnVDataMerchNewsTitleUpdate(CMerch* pMerch) override;
  void OnVDataMerchTextUpdate(CMerch* pMerch) override;
  void OnVDataSpreadTableUpdate(int iMarketId) override;
  void OnVDataMarketSnapshotUpdate(int iBrokerNumber) override;

private:
  void CreateGrid(CGridCtrlSys& grid, UINT nId);
  void SetLabel(int iRow, int iCol, const CString& StrText, UINT nFormat, COLORREF clr);
  void SetValue(int iRow, int iCol, const CString& StrText, UINT nFormat, COLORREF clr, BOOL bFlash);
  void FitFonts(int iMode);
  void AdjustQuoteColumns();
  void PlaceBrokerGrids(const CRect& R);
  void PlaceNormalGrids(const CRect& R);
  void PlaceLinkArea();
  void SendBrokerRequest();
  void RefreshDisplay();
  void RepaintNow(const CRect* pRect);
  void RebuildAttendList();
  void AddHeaderTexts(CDC* dc, T_PanelTexts& out);
  void AddInfoTexts(CDC* dc, T_PanelTexts& out);
  void AddBottomTexts(CDC* dc, T_PanelTexts& out);
  void DrawSeparators(CDC* dc);
  // The line-4 label's cell of the bottom rectangle and its text (stock or warrant page).
  CRect LinkLabelCell(CString* pText) const;
  CString LinkLabelText() const;
  CSize TextExtent(int iFont, const CString& StrText);

  CGridCtrlSys m_GridQuote;
  CGridCtrlSys m_GridBuyQueue;
  CGridCtrlSys m_GridSellQueue;
  CRect m_RectHeader;
  CRect m_RectQuote;
  CRect m_RectInfo;
  CRect m_RectBuyQueue;
  CRect m_RectSellQueue;
  CRect m_RectBottom;
  CRect m_RectLinkArea;
  CArray<T_LinkMerchRect, const T_LinkMerchRect&> m_aLinkRects;
  CArray<CMerch*, CMerch*> m_aLinkMerchs;
  int m_iBrokerMode = 0;
  int m_iBrokerNumber = -1;
  CRect m_RectBrokerTitle;
  CRect m_RectBrokerBuy;
  CRect m_RectBrokerSell;
  CGridCtrlSys m_GridBrokerBuy;
  CGridCtrlSys m_GridBrokerSell;
  BOOL m_bShowBrokerNumbers = TRUE;
  CRect m_RectPrevButton;
  CRect m_RectNextButton;
  // The page of link cells shown: entries first .. last − 1 of the linked merchandise.
  int m_iFirstLink = -1;
  int m_iLastLink = -1;
  int m_iLinkPageSize = -1;
  int m_iHeaderLineHeight = -1;
  int m_iBottomLineHeight = -1;
  CMerch* m_pUnderlying = nullptr;  // a warrant page's first linked merchandise, not owned
};

constexpr UINT_PTR KTimerIdSingleReportBrokerList = 1;
constexpr UINT KTimerPeriodSingleReportBrokerList = 15000;
