#pragma once
// CTBWnd2: the common base of the small tool bars next to the main tool bar (view types, K-line periods,
// K-line tools, drag heads): one row of 24-pixel cells, a two-band gradient background in two
// configurable colours, the tool bars' context menu, and its buttons' clicks reflected back to itself by
// the notify window. A bar is made with new and deletes itself when its window is destroyed.
//
// CTBarStauts: the shown flag and the needed width of each of the three view tool bars of re-bar bands 2
// to 4, shared with the main frame.
//
// UI thread only.

#include <functional>
#include <utility>
#include <vector>

#include "common/UiNotifyCenter.h"
#include "controls/toolbar/TBWndBase.h"

class CNewMenu;
class IToolBarFrame;
class IToolBarView;

class CTBarStauts
{
public:
  virtual ~CTBarStauts() = default;
  bool m_bShow = true;
  CSize m_size{0, 0};  // only the width is used
};

extern CTBarStauts g_TBarStautsIoView;
extern CTBarStauts g_TBarStautsKLineCycle;
extern CTBarStauts g_TBarStautsKLineTool;

class CTBWnd2 : public CTBWndBase, public IUiNotifyMsg
{
public:
  // The view commands the chart tools look at.
  enum
  {
    kKLineView = 33351,
    kTickView = 33352,
    kReportView = 33357,
    kMerchListView = 33385,
    kSort20View = 33377,
  };
  // The custom tool bars of the main frame, in its order: (name, command id from 55601 up).
  using CustomBarList = std::vector<std::pair<CString, UINT>>;
  using CustomBarListProvider = std::function<CustomBarList()>;
  // Set by the main frame; without one the context menu has only its fixed items.
  static void SetCustomBarListProvider(CustomBarListProvider provider);

  CTBWnd2(CWnd* pNotifyWnd, int nBarId);
  ~CTBWnd2() override;

  void RecalcLayout(BOOL bRedraw) override;
  void GetButtons(CTBButtonArray& arr) override { arr.Copy(m_arrButtons); }
  // A derived bar that lists other buttons in GetButtons overrides this too.
  const CTBButtonArray* GetButtonList() override { return &m_arrButtons; }
  void GetGroupIds(CArray<int, int>& arr) override { arr.RemoveAll(); }
  CString GetGroupName(int) override { return CString(); }
  int GetButtonGroup(CTBWndButton*) override { return 0; }
  int GetColorSetId() override { return 1; }

  // Called once the window exists; derived bars make their buttons here.
  virtual void InitButtons() {}
  // Every NM_CLICK of the bar's own buttons; the answer goes back to the button (non-zero: a check or
  // radio button changes).
  virtual LRESULT OnButtonClick(NMHDR* pHeader) { return 0; }
  // For every command 32790-32802 and 266-279 that has a button: enabled and checked exactly when listed.
  virtual void UpdateKLineButtons(const std::vector<UINT>& enabled, const std::vector<UINT>& checked);
  // For every command first .. last that has a button: enabled and checked exactly when listed.
  void ApplyButtonRange(UINT first, UINT last, const std::vector<UINT>& enabled, const std::vector<UINT>& checked);

  CTBWndButton* FindButtonById(int nId);
  // A button's width in the row: 1 for a separator, else 24.
  static int ButtonWidth(CTBWndButton* pButton);
  // The view tool bar's button of a view command, or -1.
  static int GetViewButtonId(UINT nCommandId);

  bool OnLanguageChanged() override { return true; }

  // The context menu: menu 736 with the program's icons and one item per custom tool bar.
  static void BuildContextMenu(CNewMenu& menu);

  // The bars' background (the feature bar paints it too): a two-band gradient, one pixel row at a time,
  // edge colour at the top, centre colour in the middle row, back to the edge colour at the bottom.
  static void PaintGradient(CDC* pDC, const CRect& rc, COLORREF edge, COLORREF centre);
  int GetBarId() const { return m_nBarId; }
  CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }
  // The frame the bar asks for the active view; null: the application's main window when it is one.
  void SetViewFrame(IToolBarFrame* pFrame) { m_pViewFrame = pFrame; }

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  // The two-band gradient of the bar's colours over the rectangle.
  void FillBackground(CDC* pDC, const CRect& rc) const;
  void OnContextMenu(CWnd* pWnd, CPoint pos) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }

  IToolBarFrame* ViewFrame() const;
  IToolBarView* ActiveView() const;
  // The view command of the active view (0 without view or registry record).
  int ActiveViewCommand() const;
  // The states of the chart tools for the active view of a view command: the grid-line button is enabled
  // for the report, list and top-50 views and checked while the view shows grid lines; a K-line chart
  // enables the grid-line button and its tools; a tick chart only shows its grid state. FALSE when a chart
  // has no merchandise: then nothing is to be applied.
  BOOL AddChartToolStates(IToolBarView* view, int command, UINT gridId, const std::vector<UINT>& klineTools,
                          std::vector<UINT>& enabled, std::vector<UINT>& checked) const;
  // A K-line chart with a merchandise: every period enabled, its own period checked, and the three
  // continuous-line buttons from firstContinuous enabled when its market has continuous contracts.
  // FALSE for any other view.
  BOOL AddPeriodStates(IToolBarView* view, int command, UINT firstContinuous, std::vector<UINT>& enabled,
                       std::vector<UINT>& checked) const;

  CWnd* m_pNotifyWnd = nullptr;
  IToolBarFrame* m_pViewFrame = nullptr;
  int m_nBarId = 0;
  CTBButtonArray m_arrButtons;
  CMapPtrToWord m_radioGroup;
};
