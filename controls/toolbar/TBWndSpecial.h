#pragma once
// CTBWndSpecial: the feature-button bar of re-bar band 5 ("tbspecial", 4661). Eleven picture buttons in four
// colour groups with thin separators between the groups:
//   257-261  an indicator of the K-line page's chart on or off (the button's label is the formula name),
//   262      the capital-flow view of the active page shown or hidden,
//   263, 266 their page ("一箭三雕", "大单统计") opened, or closed when it is the active page,
//   265      a menu of three pages, the active one marked (choosing it closes it),
//   264, 267 a menu of screening types of kind 0 or 1 plus "打开股票池", then the screening page.
// Labels, tips and pictures come from the feature table (CFeatureImageTable), not from the language table.
// The check marks follow the program on every idle update. The colours are the colour store's set 2: in the user-colour mode a
// right click on a button recolours it and one on an empty part opens the colour menu.
//
// Made with new; deletes itself when its window is destroyed. UI thread only.

#include <map>
#include <vector>

#include "controls/toolbar/FeatureBarHost.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/TBWndBase.h"

class IStockSelectManager;

// The feature table's text of a feature id (empty when it has none), from a copy of the table taken on the
// first call.
CString GetFeatureString(int iFeatureId);

class CTBWndSpecial : public CTBWndBase
{
public:
  static constexpr int kFirstCommand = 257;
  static constexpr int kLastCommand = 267;
  static constexpr int kFeatureCount = 11;
  // The id of "打开股票池" in the screening menus.
  static constexpr UINT kOpenStockPool = 0xFFFF;

  // pNotifyWnd receives every button's notifications (the main frame, which reflects them back);
  // nBarId is the creator's number, kept only.
  CTBWndSpecial(CWnd* pNotifyWnd, int nBarId);
  ~CTBWndSpecial() override;

  // What the bar works with; without a frame and page manager the bar shows no state and clicks do nothing.
  void SetHost(IFeatureBarFrame* pFrame, IFeatureBarPages* pPages, IStockSelectManager* pSelect);

  void RecalcLayout(BOOL bRedraw) override;
  void GetButtons(CTBButtonArray& arr) override { arr.Copy(m_arrButtons); }
  const CTBButtonArray* GetButtonList() override { return &m_arrButtons; }
  void GetGroupButtons(int nGroupId, CTBButtonArray& arr) override;
  void GetGroupIds(CArray<int, int>& arr) override;
  CString GetGroupName(int nGroupId) override;
  int GetButtonGroup(CTBWndButton* pButton) override { return pButton ? pButton->GetGroupId() : -1; }
  int GetColorSetId() override { return 2; }
  void OnColorMenu() override { ShowColorMenu(); }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  void CreateButtons(BOOL bRelayout);
  void DeleteButtons();
  Gdiplus::Image* GetFeatureImage(int nCommand) const;
  CTBWndButton* FindButtonById(int nCommand) const;
  int GetBarId() const { return m_nBarId; }

  // TRUE when the page is there; a page without a file says so in a message box.
  BOOL OpenPageByName(const CString& StrName);
  // TRUE when at least one page of the name was closed (each saved first).
  BOOL ClosePageByName(const CString& StrName);

  // The pages of button 265's menu: the names of features 138, 136 and 137, each with the page manager's
  // record of that name when it has one (names compared ignoring case).
  virtual std::vector<T_TBWndWSP> BuildPageList() const;
  void ResolvePageList(std::vector<T_TBWndWSP>& aPages) const;

  // The answer of a reflected NM_CLICK of a feature button (non-zero: a check button flips).
  LRESULT OnNotifyClick(NMHDR* pHeader);
  // A reflected NM_RCLICK: in the user-colour mode the button's colour dialog.
  LRESULT OnNotifyRClick(NMHDR* pHeader);
  void ShowColorMenu();

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override { delete this; }

private:
  // The screening menu of kind 0 (264) or kind 1 (267); the answer of the click.
  LRESULT RunScreeningMenu(CTBWndButton* pButton, int iKind, const CString& StrPage);
  LRESULT RunPageMenu(CTBWndButton* pButton);
  LRESULT ToggleIndicatorOrCapitalFlow(CTBWndButton* pButton);
  // Shows a popup menu under the button; the chosen id, 0 for none.
  UINT TrackUnderButton(CMenu& menu, CTBWndButton* pButton);
  // Entries 8 and 9 of the colour menu: the stored colours read again.
  void ReloadColors(BOOL bUseDefault);

  CWnd* m_pNotifyWnd = nullptr;  // not owned
  int m_nBarId = 0;
  CTBButtonArray m_arrButtons;                  // display order, owned
  std::map<int, CTBWndButton*> m_mapButtons;    // the feature buttons by command, not owning
  std::vector<Gdiplus::Image*> m_arrImages;     // features 1..11, owned (null where a picture is missing)
  IFeatureBarFrame* m_pFrame = nullptr;         // not owned
  IFeatureBarPages* m_pPages = nullptr;         // not owned
  IStockSelectManager* m_pSelect = nullptr;     // not owned
};
