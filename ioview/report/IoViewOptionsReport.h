#pragma once
// CIoViewOptionsReport: the options T-board ("期权", command 33388, type name "IoViewOptionsReport"). For one
// option class and expiry month it lists the calls (left), the strike (middle) and the puts (right), one line
// per strike, on a virtual board grid of 17 columns under a two-row header ("认购期权" / "认估期权" spanning
// their sides, then the column titles). Above the board a small grid shows the underlying spot and the
// futures of the same class and month; left of it sit the code box (bound to the keyboard wizard), the month
// spinner and the mode combo (a disabled placeholder); below the board a status line shows the call and put
// volume totals and their ratios.
//
// The chain is rebuilt only by BuildOptionChain: 50 ms after Enter in the code box (timer 1008), after a
// spinner step and at the deferred initialisation (message 1622). Only the lines on screen plus five rows, with
// spot and futures, are attended and pushed (timer 1006 after the vertical bar rests, growth of the visible
// rows, timer 100005 during trading). Cells are formatted on demand into a cache; a push reformats one side of
// the one row that shows the merchandise and repaints only the cells that changed.
//
// A keyboard wizard choice arrives as a heap CHotKey (messages 0x500 and 1280); this view is its final
// receiver and deletes it on every path.
//
// Runs on the UI thread.

#include <map>

#include "controls/BindKeySpiritEdit.h"
#include "ioview/report/IoViewBoardFrame.h"
#include "ioview/report/OptionBoardCells.h"
#include "ioview/report/OptionChain.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Font.h"
#include "platform/gui/SpinButtonCtrl.h"

constexpr UINT KOptionsSpotGridId = 131590;
constexpr UINT KOptionsSpotBarId = 10206;
constexpr UINT KOptionsCodeEditId = 131845;
constexpr UINT KOptionsModeComboId = 131846;
constexpr UINT KOptionsSpinId = 131847;
constexpr UINT KOptionsMenuId = 641;
constexpr UINT UM_Options_WizardChoice = 1280;
constexpr UINT UM_Options_WizardClosed = 1335;
constexpr UINT_PTR KTimerIdOptionsConfirm = 1008;
constexpr UINT KTimerPeriodOptionsConfirm = 50;
constexpr int KOptionsBoardColumns = 17;
constexpr int KOptionsSpotColumns = 11;
constexpr int KOptionsMinDataRows = 150;
constexpr int KOptionsStrikeColumn = 8;

struct T_OptionReportHeader
{
  CString m_StrText;
  int m_iId = 0;
  int m_iWidth = 0;  // pixels at font scale 1
  int m_iFormat = EOBFormatCenter;
};

class CIoViewOptionsReport : public CIoViewBoardFrame
{
  DECLARE_DYNCREATE(CIoViewOptionsReport)

public:
  CIoViewOptionsReport();
  ~CIoViewOptionsReport() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- chain ----
  // Rebuilds the chain from the code box (an empty box leaves the board empty).
  void BuildOptionChain();
  void ClearOptionChain();
  // The code box's month one step up or down (completed first); the text is written back, all selected.
  void StepInputMonth(bool bUp);
  // What Enter confirms (timer 1008): the completed code, the volume title, then the build.
  void ConfirmInput();
  // The month a typed code of this class completes with: the server's, or the class's next expiry once the
  // server month's options have stopped trading.
  int GetCompletionMonth(const CString& StrCode) const;
  const T_OptionChain& GetChain() const { return m_Chain; }
  CString GetInputText() const;
  void SetInputText(const CString& StrText);

  // ---- requests ----
  void RequestVisiblePrices();
  void RequestMissingPrices(bool bAll);
  // The lines of the visible data rows plus five, cut at the board's last row and the chain's end.
  void GetVisibleLines(CArray<int, int>& aLines);

  // ---- display ----
  void SetupGridColumns(bool bReset);
  void ResetBoardRows();
  void FillSpotFuturesRow(CMerch* pMerch, int iRow);
  void SetVolumeColumnTitle(bool bWithAmount);
  void ReloadColumnTitles();
  void ScaleBoardColumns(float f);
  void ScaleSpotColumns(float f);
  void GetFontScale(float& x, float& y);
  void RecalcLayout();
  void RedrawAll();
  // The board's cell description of a data row and column, as the cell provider answers it (striping and the
  // strike tint applied).
  T_OptionCell GetBoardCell(int iRow, int iCol);
  // Background plus (r, g, b), each channel mirrored at 0 and 255.
  COLORREF TintBackground(int r, int g, int b) const;
  const T_OptionCell* FindCachedCell(int iLine, int iColumnId) const;

  CGridCtrlNormalSys& GetSpotGrid() { return m_GridSpot; }
  CBindKeySpiritEdit& GetCodeEdit() { return m_EditCode; }
  CSpinButtonCtrl& GetSpin() { return m_Spin; }
  CComboBox& GetModeCombo() { return m_ComboMode; }
  const CRect& GetTitleRect() const { return m_RectTitle; }
  const CRect& GetNameRect() const { return m_RectName; }
  const CRect& GetTotalsRect() const { return m_RectTotals; }
  const CArray<T_OptionReportHeader>& GetSpotColumns() const { return m_aSpotColumns; }

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override { return CString(); }
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  bool IsAttendData(CMerch* pMerch, int iKinds) override;
  void OnIoViewActive() override;
  void OnIoViewColorChanged() override;
  void OnIoViewFontChanged() override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void LocateMerch(CMerch*) override {}
  bool OnLanguageChanged() override;
  void OnFixedRowClick(CCellID&) override {}

protected:
  void InitColumns() override {}
  void RequestVisibleData() override { RequestVisiblePrices(); }
  void OnGetDisplayInfo(T_GridItem& item) override;
  void GetRefreshMerchs(CArray<CMerch*, CMerch*>& aMerchs) override;
  void ShowBoardMenu(CPoint ptScreen) override;
  CMerch* GetRowMerch(int) override { return nullptr; }

private:
  LRESULT OnDeferredInit(WPARAM, LPARAM);
  LRESULT OnWizardChoice(WPARAM wParam, LPARAM);
  LRESULT OnWizardClosed(WPARAM, LPARAM) { return 1; }
  void CreateSpotGrid();
  void SetupBoardGrid();
  void ApplyFontToGrids();
  void UpdateOwnFont();
  CSize MeasureViewFont(const CString& StrText);
  CSize MeasureBoardFontSample();
  // The merchandise to price: calls then puts of the given lines, then futures, then spot.
  void CollectLineMerchs(const CArray<int, int>& aLines, bool bWithoutPriceOnly, CArray<CMerch*, CMerch*>& aMerchs);
  void PaintTotals(CDC& dc);

  CGridCtrlNormalSys m_GridSpot;
  CXScrollBar m_XSBSpot;
  CSize m_SizeFontSample;  // the board's font sample in view font 0, as last measured
  CBindKeySpiritEdit m_EditCode;
  CSpinButtonCtrl m_Spin;
  CComboBox m_ComboMode;
  CFont m_FontOwn;
  CRect m_RectTitle;
  CRect m_RectName;
  CRect m_RectTotals;
  T_OptionChain m_Chain;
  CArray<T_OptionReportHeader> m_aBoardColumns;
  CArray<T_OptionReportHeader> m_aSpotColumns;
  std::map<int, std::map<int, T_OptionCell>> m_CellCache;  // line index, then column id
};
