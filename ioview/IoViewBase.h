#pragma once
// CIoViewBase: the base of every business view (quote reports, time-sharing and K-line charts, panels,
// trade-flow and news views). A child control window (CControlBase) that takes the UI-wide notices
// (IUiNotifyMsg), is the data hub's view (IHubView), offers its face to the controls inside it
// (IControlFace) and is the tool bars' view (IToolBarView).
//
// Towards the hub: SetViewData registers the view; the attend list (merchandise and data-kind bits: 1
// public file, 2 K-lines, 4 time-and-sales, 8 real-time price, 16 level-2, 32 ticks) decides which
// per-merchandise notices reach it, through IsAttendData, which is a hash look-up rebuilt whenever the list
// changes (the hub asks every view on every notice); every request leaves through DoRequestViewData.
// Towards the frame (IIoViewMainFrame): the view id, the keyboard wizard, the active view.
// Towards the face-scheme store (CFaceScheme): the view keeps its own 73 colours and 4 fonts, chosen by
// the store's effect range (InitialIoViewFace).
//
// Life: constructed, SetViewData, window created (OnCreate takes the view id, makes the key-repeat limiter
// for PageUp/PageDown and posts 1358, which runs after every message queued during creation: it sets
// m_bCreateFinished and calls OnVDataForceUpdate), data notices while registered, PostNcDestroy, destructor
// (unregisters, clears the global active list view when it is this view).
//
// The virtual operations below follow the contract's declaration order; the pure ones are pure.
//
// Runs on the UI thread; the statics need no lock.

#include <memory>
#include <unordered_map>

#include "controls/ControlBase.h"
#include "controls/FaceInterface.h"
#include "controls/toolbar/ToolBarView.h"
#include "common/UiNotifyCenter.h"
#include "hub/HubView.h"
#include "platform/core/Object.h"
#include "ioview/SysFace.h"
#include "model/GmtTime.h"
#include "model/MerchKey.h"
#include "platform/core/Array.h"
#include "platform/gui/Font.h"

class CCmdUI;
struct T_CellMark;
struct T_MarkData;
class CDC;
class CWeightData;
class CNewMenu;
class CIoViewManager;
class CKeyRepeatLimiter;
class CMmiCommBase;
class TiXmlElement;

// Message 1358: the deferred initialisation a view posts to itself in OnCreate.
constexpr UINT UM_IoView_DeferredInit = 1358;
// Timer 4625: re-sends a deferred request (runs only while one is pending).
constexpr UINT_PTR KTimerIdDelayRequest = 4625;
constexpr UINT KTimerPeriodDelayRequest = 100;
// The keyboard wizard's owner mode of views.
constexpr int KKeyboardWizardModeView = 6;
// The single-merchandise quote view, opened for a merchandise chosen while a list view is active.
constexpr int KIoViewCmdSingleReport = 33374;

// A colour of the view that differs from the store's system colour, as last written to XML.
// How a user's mark is drawn beside a merchandise name.
struct T_MerchMarkDrawParam
{
  BOOL m_bValid = FALSE;
  COLORREF m_clr = 0;
  CString m_StrText;
};

struct T_SysColorSave
{
  CString m_StrKeyName;
  COLORREF m_Color = 0;
};

// A font of the view that differs from the store's system font, as last written to XML.
struct T_SysFontSave
{
  int m_iIndex = 0;
  LOGFONT m_Font;
};

class CIoViewBase : public CControlBase, public IUiNotifyMsg, public IHubView, public IControlFace,
                    public IToolBarView
{
  DECLARE_DYNAMIC(CIoViewBase)
  friend class CIoViewManager;  // keeps the back/forward ranks of its views

public:
  CIoViewBase();
  ~CIoViewBase() override;

  // ---- lifetime and binding ----
  // Leaves the hub it was bound to, then registers with the new one (null: none).
  void SetViewData(CViewData* pViewData);
  CViewData* GetViewData() const { return m_pViewData; }
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // Blue while the view sits in a collapsed pane, else black (every concrete view paints itself).
  void OnPaint(CDC* pDC) override;
  void PostNcDestroy() override;

  // IUiNotifyMsg: the base answers false.
  bool OnLanguageChanged() override { return false; }

  // ---- attend list and requests ----
  const CSmartAttendMerchArray& GetSmartAttendMerchs() const override { return m_aSmartAttendMerchs; }
  // The only way a view sends a request: to the hub with communication id -1. The message stays the
  // caller's. TRUE (nothing is sent without a hub).
  BOOL DoRequestViewData(CMmiCommBase& req);
  // Re-requests when a deferred re-request is pending; TRUE then.
  BOOL RequestLastIgnoredReqData();
  void SetDelayRequest(BOOL b);
  BOOL IsDelayRequest() const { return m_bDelayRequest; }
  // The redraw-lock flag, for views that lock the redrawing of windows they own.
  BOOL IsRedrawLocked() const { return m_bLockRedraw; }
  void SetRedrawLockedFlag(bool b) { m_bLockRedraw = b ? TRUE : FALSE; }
  // Re-requests everything when the flag goes from set to clear.
  void SetHideInCollapsedPane(BOOL b);
  BOOL IsHideInCollapsedPane() const { return m_bHideInCollapsedPane; }
  // The scatter chart follows every price: IsAttendData(any merchandise, exactly 8) is then true.
  void SetAttendAllPrices(BOOL b) { m_bAttendAllPrices = b; }

  // ---- merchandise ----
  CMerch* FindMerch(int iMarketId, const CString& StrCode) const;
  // Appends the found merchandise per key (null for a missing one unless skipped); returns the number found.
  int FindMerchsByKeys(const CArray<CMerchKey, const CMerchKey&>& aKeys, CArray<CMerch*, CMerch*>& aMerchs,
                       BOOL bSkipMissing) const;
  void LinkSingleReportMerch(CMerch* pMerch);
  const CMerchKey& GetMerchXml() const { return m_MerchXml; }

  // ---- container, group, page ----
  CIoViewManager* GetIoViewManager() const { return m_pIoViewManager; }
  void SetIoViewManager(CIoViewManager* pManager) { m_pIoViewManager = pManager; }
  int GetGroupId() override;
  // The group the view's container belongs to, whether or not lock mode puts it in force (GetGroupId is 0
  // while lock mode is off); -1 without a container.
  int GetMemberGroupId() const;
  // The views of the view's container (the view among them); empty without a container.
  void GetIoViewManagerViews(CArray<IHubView*, IHubView*>& out) override;
  // As the tool bars see it: the command of its registry record, a command posted to its window, and its
  // container's steps and bold state.
  int GetViewCommand() const override;
  void PostViewCommand(UINT nId) override;
  BOOL GetContainerState(T_ToolBarContainer& state) const override;
  // The page main view (CTavrinView) above the view, or null outside a page.
  CWnd* GetParentTavrinView() const;
  // The page main view is tracking a split drag: views then paint with their redraw locked.
  BOOL IsParentInSplitDrag() const;
  BOOL IsLockSplit() const;
  // Whether the view is its container's current view inside the page's active main view.
  BOOL IsActiveIoView() const;
  // The drawn active state, set by a multi-view on the cell that answers for it.
  void SetActiveFlag(BOOL b) { m_bActive = b; }
  BOOL GetActiveFlag() const { return m_bActive; }
  BOOL IsChildOfIoView() const;
  int GetViewId() const { return m_iViewId; }
  BOOL IsCreatedFromXml() const { return m_bCreatedFromXml; }
  void SetCreatedFromXml(BOOL b) { m_bCreatedFromXml = b; }
  BOOL IsCreateFinished() const { return m_bCreateFinished; }
  // A view that shows no single merchandise of its own (a list board): the frame hands it none when it
  // makes it on a command.
  BOOL IsNoMerchOnCreate() const { return m_bNoMerchOnCreate; }
  void SetIndexPreNext(int i);
  int GetIndexPreNext() const { return m_iIndexPreNext; }
  void SetKeyboardWizardOwner(BOOL bSet);
  // Makes the view visible and current: its tab in a tabbed pane, a zoomed other pane restored, its tab in the
  // container, a quote report's block (when named) and merchandise, then its page and main view activated.
  // Nothing outside a page or without the main frame.
  void BringToTop(const CString& StrBlockName = CString());

  // ---- face ----
  // Chooses the view's colours and fonts by the store's effect range (views call it with themselves).
  void InitialIoViewFace(CWnd* pWnd);
  void UpdateFrameColor(BOOL bActive);
  COLORREF GetIoViewColor(int iKey) const;
  // Font i (outside 0..3: font 0).
  const LOGFONT* GetIoViewFont(int i) const;
  // A font object of font i (outside 0..3: font 0), kept by this view and rebuilt only when this view's
  // font i changed.
  CFont* GetIoViewFontObject(int i);
  void SetIoViewFont(int i, const LOGFONT& lf);
  void SetIoViewColor(int iKey, COLORREF color);
  int GetUseFaceCheme() const { return m_iUseFaceCheme; }
  void SetUseFaceCheme(int id) { m_iUseFaceCheme = id; }
  // IControlFace.
  COLORREF GetFaceColor(int iSysColorKey) const override;
  LOGFONT GetFaceFont(int iSysFontIndex) const override;

  // ---- statics ----
  static CIoViewBase* GetIoViewActive() { return s_pIoViewActive; }
  static void SetIoViewActive(CIoViewBase* pView) { s_pIoViewActive = pView; }
  static void PushMerchHistory(CMerch* pMerch);
  // Null with fewer than two entries; else the entry before the last, the last two removed when bRemove.
  static CMerch* PopMerchHistory(BOOL bRemove);
  static const CArray<CMerch*, CMerch*>& GetMerchHistory() { return s_aMerchHistory; }
  static void ClearMerchHistory() { s_aMerchHistory.RemoveAll(); }
  // Ex-rights adjustment shared by the K-line and detail views: 0 forward, 1 backward, 2 none (also for
  // any other value given).
  static int GetWeightType() { return s_iWeightType; }
  static void SetWeightType(int iType) { s_iWeightType = iType >= 0 && iType <= 2 ? iType : 2; }
  // The address of the news pages (set by the login dialog); an empty text keeps the address.
  static CString GetNewsUrl() { return s_StrNewsAddress; }
  static void SetNewsUrl(const CString& StrUrl)
  {
    if (!StrUrl.IsEmpty()) s_StrNewsAddress = StrUrl;
  }

  // ---- helpers shared by the views ----
  // The document's hub (set by the document while it has one): the static helpers' model and clock.
  static void SetDocumentViewData(CViewData* pViewData) { s_pDocumentViewData = pViewData; }
  static CViewData* GetDocumentViewData() { return s_pDocumentViewData; }
  // The ex-rights records of a merchandise from the offline store's published file (1..102400 bytes,
  // whole 36-byte records) and the CRC-32 of its bytes; FALSE when there is none to read.
  static BOOL LoadMerchWeightData(CMerch* pMerch, CArray<CWeightData, const CWeightData&>& aWeights, UINT& uiCrc);
  // The trading day of the merchandise's market has closed: never before its last close; after it when
  // the date changed or 60 s have passed.
  static BOOL IsTradeDayClosed(CMerch* pMerch);
  static BOOL IsTradeDayClosedAt(CMerch* pMerch, CGmtTime t);
  BOOL GetViewDataServerTime(CGmtTime& t) const;
  // Sessions as open/close pairs; TRUE when open <= t <= close + 4 minutes for one of them.
  static BOOL IsTimeInTradeSessions(const CArray<CGmtTime, CGmtTime>& aSessions, CGmtTime t);
  BOOL IsNowInTradeSessions(const CArray<CGmtTime, CGmtTime>& aSessions) const;
  // The sessions of the distinct markets' trading days for t, overlapping pairs merged.
  static void CollectTradeSessions(CGmtTime t, const CArray<CMerch*, CMerch*>& aMerchs,
                                   CArray<CGmtTime, CGmtTime>& aSessions);
  static BOOL IsAnyMarketOnTradeDay(const CArray<CMerch*, CMerch*>& aMerchs, CGmtTime t);
  BOOL IsInTradeTime(const CArray<CMerch*, CMerch*>& aMerchs, BOOL bCheckDay) const;
  BOOL IsInTradeTime(CMerch* pMerch, BOOL bCheckDay) const;
  // The index of the merchandise's exchange in the view's hub (the static twin: the document's hub).
  CMerch* GetIndexMerch(CMerch* pMerch) const;
  static CMerch* GetIndexMerchOf(CViewData* pViewData, CMerch* pMerch);
  // "000001" of market 0, "399001", "399102", "399101" of market 1000, those found.
  static void GetMainIndexMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  // The kind of the merchandise's market; 4 for none.
  static int GetMerchKind(CMerch* pMerch);
  // The name (and code) centred in rc in the block colour or Volume, with the user's mark after it in a
  // smaller font. pRcMark receives the mark's rectangle (empty without one).
  void DrawMerchNameWithMark(CDC* pDC, CMerch* pMerch, const CRect& rc, BOOL bWithCode, CRect* pRcMark);
  // A mark as a cell shows it: kinds 0..6 valid, coloured GuideLine16 (kind 0) down to GuideLine10 (kind 6),
  // text "T" for a text mark, else its circled digit. FALSE (the cell mark untouched) for any other kind.
  BOOL MarkToCellMark(const T_MarkData& mark, T_CellMark& cellMark) const;
  // The same as colour and text: valid 0 and FALSE for a kind outside 0..6.
  BOOL GetMarkDrawParam(const T_MarkData& mark, T_MerchMarkDrawParam& param) const;
  // The user's mark on the merchandise; FALSE when it has none.
  BOOL GetMerchMarkDrawParam(CMerch* pMerch, T_MerchMarkDrawParam& param) const;
  // Set by the frame only while it applies a merchandise chosen in the keyboard wizard to the active view.
  static void SetWizardLink(BOOL b) { s_bWizardLink = b; }
  static BOOL IsWizardLink() { return s_bWizardLink; }
  static void SetBackspace(BOOL b) { s_bBackspace = b; }
  // The menu 417 resource (registered once; ShowDefaultMenu loads it).
  static void RegisterDefaultMenu();
  // The page items every view menu starts with: split, delete, copy and paste of a view, zoom.
  static void AppendPageEditItems(CMenu& popup);
  // A context menu of the view loses its layout entries while the view's page has its split locked.
  void RemoveLockedLayoutItems(CMenu* pMenu);
  // The sub-menu "标记当前商品" of the mark commands: 46012 remove, 46013 text mark, 46014..46019 ① to ⑥, 46020 the
  // mark manager.
  static void AppendMarkSubMenu(CMenu& popup);
  static BOOL IsBackspace() { return s_bBackspace; }

  // ---- keys, menus and commands ----
  // Mouse and key rules of every view (right button menu, merchandise stepping, Esc, block and mark
  // short-cuts, font zoom); what no rule takes goes on to CControlBase's routing. Ctrl and Shift are the
  // key state at the message, Alt bit 29 of its lParam. A key-up the window system marks as auto-repeat
  // never arrives (the platform drops it), so a held PageDown ends its change once, on release.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Menu 417 at the cursor, owned by the frame.
  void ShowDefaultMenu();
  // The standard entries of views with their own context menu.
  void AppendIoViewMenu(CNewMenu* pMenu);
  // Every view font one size step larger or smaller, handed to the store and spread (1284).
  void ZoomFont(BOOL bBigger);
  void SetIoViewFontBold(BOOL bBold);
  // Esc: back to the previous page; TRUE when the key is consumed.
  BOOL EscBack(BOOL bFromKey);
  bool IsChartCrossShown() const;
  void OnMerchCommand(UINT nID);
  // 46012 removes the merchandise's mark, 46013 edits its text mark, 46014..46019 set ① to ⑥, 46020 opens
  // the mark manager.
  void OnMarkCommand(UINT nID);
  void OnBlockCommand(UINT nID);
  // Adds the merchandise to the user group (display names accepted) with one save and one notice.
  static bool AddMerchToUserBlock(CMerch* pMerch, const CString& StrBlockName);
  // The merchandise the block commands act on (the view's, or a report's selected rows); false when there is
  // none or the last is null. Alt+Z and Ctrl+Z add them all, Alt+D removes the last.
  bool GetBlockCommandMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  // Adds the missing ones of them, with one save and one notice.
  static bool AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlockName);
  // The server group's display name, empty without one.
  static CString ServerBlockDisplayName();
  // The view, page and layout command ranges go on to the frame; the block and mark commands are the view's.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // ---- the view element of page and view-group files ----
  // The shared names: element "IoView", attributes "IoViewType", "MakretId" (spelt so in the files) and
  // "MerchCode".
  static const char* GetXmlElmValue() { return "IoView"; }
  static const char* GetXmlAttrIoViewType() { return "IoViewType"; }
  static const char* GetXmlAttrMarketId() { return "MakretId"; }
  static const char* GetXmlAttrMerchCode() { return "MerchCode"; }
  // The colour attributes that differ from the store's system colours, then "UseFaceCheme" (always).
  CString SaveColorsToXml();
  // The five stored fields of each font that differs from the store's system font (whole record compared).
  CString SaveFontsToXml();
  // Both ignore a null element; absent attributes leave the view's values as they are.
  void SetColorsFromXml(TiXmlElement* pElement);
  void SetFontsFromXml(TiXmlElement* pElement);
  // The default element of a view type: type, empty code, market id -1.
  static CString MakeDefaultXml(const CString& StrXmlName);
  // The start tag up to the view's own attributes: "<IoView IoViewType=.. MakretId=.. MerchCode=..".
  CString BeginXmlElement() const;
  // The whole element of a view with no attributes of its own: "IoViewType", "MerchCode", "MakretId" (the
  // key's, in this order), the colours and fonts, closed at once.
  CString ToMerchXml();
  // TRUE for an "IoView" element whose "IoViewType" is this view's type name.
  BOOL IsOwnIoViewElement(const TiXmlElement* pElement) const;
  // The common reading of an element: fonts and colours, then FALSE for a null or foreign element or
  // another type; else the merchandise key and its merchandise in the model (null when missing).
  BOOL ReadCommonXml(TiXmlElement* pElement, int& iMarketId, CString& StrCode, CMerch*& pMerch);

  // ================= the operations contract, in declaration order =================
  // Queries of the hub and of the frame.
  bool IsAttendData(CMerch* pMerch, int iKinds) override;
  virtual BOOL IsAttendDataInMask(CMerch* pMerch, int iKinds);
  bool IsAttendNews(CMerch* pMerch) override;
  int GetSupportedDataKinds() override { return -1; }

  // Persistence.
  virtual BOOL FromXml(TiXmlElement* pElement) = 0;
  virtual CString ToXml() = 0;
  virtual CString GetDefaultXML() = 0;

  // Creation, display and activation.
  virtual void OnVDataForceUpdate() {}
  virtual void OnIoViewCreatedFromXml() {}
  void SetChildFrameTitle() override = 0;
  virtual void OnIoViewActive();
  virtual void OnIoViewDeactive();

  // Merchandise of the view.
  virtual CMerch* GetNextMerch(CMerch* pMerch, BOOL bPrev);
  // The merchandise PageUp/PageDown step from: the one shown, unless the view shows another merchandise for its
  // group's (the expanded trend view shows the index of the group's stock).
  virtual CMerch* GetPageStepMerch() const { return m_pMerchXml; }
  CMerch* GetMerch() override { return m_pMerchXml; }
  virtual void GetShowingMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  void GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends) override;
  bool IsOwnPageKeys() override { return false; }
  virtual void LocateMerch(CMerch* pMerch) {}
  virtual void OnUpdateMerchCmdUI(CCmdUI* pCmdUI);

  // Multi-view hosts and escape.
  virtual BOOL IsMultiIoView() { return FALSE; }
  virtual CIoViewBase* GetActiveSubIoView() { return this; }
  virtual BOOL CanEscBack() { return TRUE; }
  bool IsNeedPriceDetail() override { return false; }
  virtual BOOL IsEnableRightMenu(MSG* pMsg) { return TRUE; }

  // Drawing.
  virtual void LockRedraw() {}
  virtual void UnLockRedraw() {}

  // Requests.
  void ForceRequestViewData() override = 0;
  virtual void RequestViewData() {}

  // Merchandise change and overlays.
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override = 0;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override = 0;
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override = 0;
  void OnVDataClearCompareMerchs() override = 0;
  virtual void OnIoViewGroupIdChanged(int iNewGroupId) {}
  void OnVDataGridHeaderChanged(int iReportType) override = 0;

  // Faces and formulas.
  virtual void OnIoViewFontChanged();
  virtual void OnIoViewColorChanged();
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override {}

  // Data notifications.
  void OnVDataMarketInfoUpdate(int iMarketId) override = 0;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override = 0;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override = 0;
  void OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override = 0;
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override = 0;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override = 0;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override = 0;
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override = 0;
  virtual void OnVDataConfigReloaded() = 0;
  void OnVDataGeneralNormalUpdate(CMerch* pMerch) override {}
  void OnVDataGeneralFinanceUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTrendIndexUpdate(CMerch* pMerch) override {}
  void OnVDataMerchAuctionUpdate(CMerch* pMerch) override {}
  void OnVDataMinuteBSUpdate(CMerch* pMerch) override {}
  void OnVDataPluginMerchUpdate(CMerch* pMerch) override {}
  void OnVDataBlockOverViewUpdate(int iValue) override {}
  void OnVDataBlockHLMerchsUpdate(int iKey, int iKind, const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataF10ListUpdate() override {}
  void OnVDataF10ContentUpdate() override {}
  void OnVDataLandMineUpdate(CMerch* pMerch) override {}
  void OnVDataCodeIndexUpdate(const CString& StrKey) override {}
  void OnVDataNewsListUpdate(const CArray<T_NewsInfo, T_NewsInfo&>& aNews) override {}
  void OnVDataNewsContentUpdate(const T_NewsInfo& News) override {}
  void OnVDataNewsPushUpdate(const T_NewsInfo& News) override {}
  void OnVDataNewsServerNotify() override {}
  void OnVDataOddLotUpdate(CMerch* pMerch) override {}
  void OnVDataLinkMerchsUpdate(CMerch* pMerch) override {}
  void OnVDataMerchNewsTitleUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTextUpdate(CMerch* pMerch) override {}
  void OnVDataAHConfigUpdate() override {}
  void OnVDataSpreadTableUpdate(int iMarketId) override {}
  void OnVDataBrokerUpdate(CMerch* pMerch) override {}
  void OnVDataMarketSnapshotUpdate(int iMarketId) override {}
  void OnVDataBlockSortUpdate(int iKey, int iSortType, int iDesc, int iStart, int iKeyCount,
                              const CArray<CMerch*, CMerch*>& aMerchs) override {}
  bool IsPluginPushAttended() override { return false; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override {}
  void OnVDataReportUpdate() override {}

  // Font zoom and ex-rights.
  virtual BOOL CanZoomInFont();
  virtual BOOL CanZoomOutFont();
  virtual void OnWeightTypeChanged() {}

protected:
  // The attend list: derived views change it only through these, so the look-up hash stays current.
  void ClearAttendMerchs();
  void AddAttendMerch(const CSmartAttendMerch& entry);
  void SetAttendMerchs(const CSmartAttendMerchArray& entries);

  // The shown merchandise: key and pointer (null when it is not in the model).
  void SetMerchXml(int iMarketId, const CString& StrCode, CMerch* pMerch);

  CMerch* m_pMerchXml = nullptr;  // into the hub's model, not owned
  CMerchKey m_MerchXml;
  T_SysFont m_aIoViewFont[ESFCount];
  COLORREF m_aIoViewColor[ESCCount] = {};
  CArray<T_SysFontSave, const T_SysFontSave&> m_aSysFontSave;
  CArray<T_SysColorSave, const T_SysColorSave&> m_aSysColorSave;
  int m_iUseFaceCheme = 1;
  CViewData* m_pViewData = nullptr;            // not owned
  CIoViewManager* m_pIoViewManager = nullptr;  // not owned
  int m_iViewId = 0;
  BOOL m_bHideInCollapsedPane = FALSE;
  BOOL m_bLockRedraw = FALSE;
  BOOL m_bActive = FALSE;
  BOOL m_bDelayRequest = FALSE;
  std::unique_ptr<CKeyRepeatLimiter> m_pKeyRepeatLimiter;
  CPoint m_ptInsetLeftTop{3, 0};
  CPoint m_ptInsetRightBottom{4, 0};
  BOOL m_bCreatedFromXml = FALSE;
  BOOL m_bCreateFinished = FALSE;
  BOOL m_bNoMerchOnCreate = FALSE;
  int m_iIndexPreNext = -1;

private:
  // PageUp/PageDown: steps the merchandise through the global active list view; FALSE when not stepped.
  BOOL StepMerchByKey(UINT nKey, BOOL& bDropped);
  // Whether PageUp/PageDown step this view's own merchandise: not in a view that pages itself, nor in a view
  // that lies inside one (the cells of the multi-merchandise view, whose keys page the whole grid).
  bool StepsMerchByPageKeys();
  void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam);
  void SpreadFonts();

  struct T_AttendBits
  {
    int m_iKinds = 0;
    bool m_bNews = false;
  };
  void RebuildAttendHash();
  LRESULT OnDeferredInit(WPARAM, LPARAM);
  void CopyFaceFrom(const COLORREF* colors, const T_SysFont* fonts);

  CSmartAttendMerchArray m_aSmartAttendMerchs;
  std::unordered_map<CMerch*, T_AttendBits> m_mapAttend;  // merchandise -> OR-ed kinds of its entries
  BOOL m_bAttendAllPrices = FALSE;
  CFont m_aFontObjects[ESFCount];  // built from m_aIoViewFont on demand

  static CIoViewBase* s_pIoViewActive;
  static CArray<CMerch*, CMerch*> s_aMerchHistory;
  static int s_iWeightType;
  static CString s_StrNewsAddress;
  static CViewData* s_pDocumentViewData;
  static BOOL s_bWizardLink;
  static BOOL s_bBackspace;
};

// Appends the insertable view types (registry order, command ids below 33358) to a menu.
void AppendIoViewTypeMenu(CNewMenu* pMenu, BOOL bLockSplit);
