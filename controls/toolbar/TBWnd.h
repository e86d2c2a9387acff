#pragma once
// CTBWnd: the main tool bar (re-bar band 0, "tb", 4660). From left to right: the feature buttons (frame
// commands with pictures) with the merchandise code box among them, then the page menu button naming the
// current page, then one button per page marked for the bar, right-aligned, the page with the largest
// "system" value rightmost.
//
// A button click reaches the frame as WM_NOTIFY and is reflected back here; the answer decides whether a
// check button flips, and a non-zero answer (a page opened or closed) refreshes the states at once.
// Feature buttons post their command to the frame's queue or run the frame's handler at once (a sent
// WM_COMMAND); what the bar needs to know of the frame and of the page manager it asks its host
// (ITBWndHost), which the main frame implements and tests fake.
//
// The code box is an editable combo (id 99948, upper case, 152 wide) that keeps the last 20 codes entered
// (a message carrying the Enter key's code 13, or a double click) and hands typing to the frame's keyboard
// wizard, placed under the box.
//
// Made with new; deletes itself when its window is destroyed. UI thread only.

#include <functional>
#include <memory>
#include <vector>

#include "common/CfmFileInfo.h"
#include "common/UiNotifyCenter.h"
#include "controls/SysFace.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/TBWndBase.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Font.h"

class CIoViewBase;
class IToolBarView;

// What the main tool bar asks of the main frame and the page manager.
class ITBWndHost
{
public:
  virtual ~ITBWndHost() = default;
  // The page manager's system pages (a user copy in place of its system page) and the user's own pages,
  // each in name order.
  virtual std::vector<T_CfmFileInfo> GetSystemPages() = 0;
  virtual std::vector<T_CfmFileInfo> GetUserOnlyPages() = 0;
  // FALSE when the page manager does not know the name.
  virtual BOOL GetPageInfo(const CString& strName, T_CfmFileInfo& info) = 0;
  // The page name of the active page window, empty without one (or one without a name).
  virtual CString GetActivePageName() = 0;
  // Opens (or shows) a page by name; FALSE when no page window shows it.
  virtual BOOL OpenCfm(const CString& strName) = 0;
  // Closes every page window of the name, each saved first; the number closed.
  virtual int ClosePage(const CString& strName) = 0;
  // Shows the page of a view type (brought to the top); FALSE when none shows it.
  virtual BOOL ShowIoViewPage(int nViewType) = 0;
  // Activates the page window after the active one in window order, when there is one.
  virtual void ActivateNextPage() = 0;

  // The active business view as the tool bars see it, or null.
  virtual IToolBarView* GetActiveIoView() = 0;
  // The active page window's zoom and lock flags; FALSE without an active page window.
  virtual BOOL GetActivePageFlags(BOOL& bZoomed, BOOL& bLocked) = 0;
  virtual BOOL IsLockMode() = 0;
  virtual void SetLockMode(BOOL bLock) = 0;
  virtual void ToggleLockMode() = 0;
  virtual void ToggleMaximizeView(IToolBarView* pView) = 0;
  // A quote server and a news server connected.
  virtual void GetConnectionFlags(BOOL& bQuote, BOOL& bNews) = 0;
  // The name the page menu button shows without an active page.
  virtual CString GetAppName() = 0;
};

class CTBWnd : public CTBWndBase, public IUiNotifyMsg
{
public:
  static constexpr UINT kCodeBoxId = 99948;
  static constexpr int kCodeBoxWidth = 152;
  static constexpr int kCodeHistory = 20;
  static constexpr int kMaxPageButtons = 64;
  static constexpr WORD kFirstPageButtonId = 128;
  static constexpr WORD kCodeBoxSlotId = 65535;

  CTBWnd(CWnd* pNotifyWnd, UINT nNotifyMsg);
  ~CTBWnd() override;

  // Layout constants (pixels).
  enum
  {
    kRowHeight = 24,
    kLeftMargin = 4,
    kFeatureWidth = 24,
    kFeatureGap = 5,
    kPageWidth = 80,
    kPageGap = 10,
    kPageMenuWidth = 100,
    kPageMenuGap = 5,
  };

  void SetHost(ITBWndHost* pHost) { m_pHost = pHost; }
  ITBWndHost* GetHost() const { return m_pHost; }

  void RecalcLayout(BOOL bRedraw) override;
  void GetButtons(CTBButtonArray& arr) override;
  void GetPageButtons(CTBButtonArray& arr) { arr.Copy(m_arrPageButtons); }
  void GetGroupIds(CArray<int, int>& arr) override;
  CString GetGroupName(int nGroupId) override;
  int GetButtonGroup(CTBWndButton* pButton) override;
  int GetColorSetId() override { return 1; }
  void OnColorMenu() override {}
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  bool OnLanguageChanged() override;
  // The code history, then the base.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void SetCodeText(LPCTSTR lpszText);
  BOOL GetBold() const { return m_bBold; }
  void SetBold(BOOL bBold) { m_bBold = bBold; }
  CComboBox* GetCodeBox() const { return m_pCodeBox && m_pCodeBox->m_hWnd ? m_pCodeBox.get() : nullptr; }
  const CRect& GetCodeBoxRect() const { return m_rcCodeBox; }
  CTBWndButton* GetCodeBoxSlot() const { return m_pCodeBoxSlot; }
  CTBWspMenuButton* GetPageMenuButton() const { return m_pPageMenuButton; }
  CTBWndButton* FindFeatureButton(int nId) const;
  const CTBButtonArray& GetFeatureButtons() const { return m_arrFeatureButtons; }

  // Frame hooks that change nothing on this bar.
  void OnChildFrameZoomed() {}
  void OnAllChildFramesClosed() {}
  BOOL OnActiveViewChanged(CIoViewBase*) { return TRUE; }
  BOOL OnActiveViewCleared() { return TRUE; }

  // ---- pages and commands ----
  void RebuildPageButtons(BOOL bRecalc);
  void RemovePageButtons();
  BOOL GetActivePageInfo(T_TBWndWSP& wsp);
  BOOL UpdateCurrentPage();
  BOOL ShowPageMenu(T_TBWndNotify* pNotify);
  BOOL DoButtonCommand(T_TBWndNotify* pNotify);
  BOOL OpenPage(const CString& strName);
  BOOL LeavePage(const CString& strName);
  BOOL OpenSpecialPage(const CString& strName);
  BOOL ShowSpecialPage(int nButtonId);
  static int GetSpecialPageButtonId(const CString& strName);
  // The kind of a page name as the page manager knows it: the index of a built-in page (0 "报价列表" to 7),
  // 8 for any other name. The page manager's owner registers it at start; without it no page is special.
  using PageKindSource = std::function<int(const CString& strName)>;
  static void SetPageKindSource(PageKindSource source);
  // The view type a special page button opens, 0 for any other id.
  static int GetSpecialPageViewType(int nButtonId);

  // The stored trading program when a file of that path still exists (unless bForceChoose); else, with
  // bAllowChoose, the user's choice, stored. FALSE when there is none.
  BOOL GetTradeProgram(CString& strPath, BOOL bAllowChoose, BOOL bForceChoose);
  // Stores the path (settings "TBWnd", "trade"); FALSE when the settings store did not take it.
  static BOOL SetTradeProgram(LPCTSTR lpszPath);
  // TRUE when a file (not a folder) of that path exists.
  static BOOL IsTradeProgramFile(const CString& strPath);

  // The file chooser of GetTradeProgram (tests answer it): TRUE with the chosen path. Default: the open-file dialog.
  std::function<BOOL(CString& strPath)> m_fnChooseFile;
  // The page menu's choice (tests answer it): the chosen command id, 0 for none. Default: the tracked popup.
  std::function<UINT(CMenu& menu, CPoint anchor)> m_fnTrackPageMenu;
  // The missing-page message (tests count it). Default: a message box owned by the bar.
  std::function<void(const CString& strText, const CString& strCaption)> m_fnShowError;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnContextMenu(CWnd* pWnd, CPoint pos) override;
  void PostNcDestroy() override { delete this; }

private:
  void CreateFeatureButtons();
  // The reflected NM_CLICK / NM_RCLICK of the bar's buttons; TRUE when the header was one of them.
  BOOL HandleButtonNotify(NMHDR* pHeader, LRESULT* pResult);
  void OnNotifyClick(NMHDR* pHeader, LRESULT* pResult);
  void OnNotifyRClick(NMHDR* pHeader, LRESULT* pResult);
  void OnCodeEditChange();
  void OnCodeSetFocus();
  void OnCodeSelEndOk();
  void CloseWizard();
  // Enter (13 in a message's wParam) or a double click: the text goes to the front of the history.
  void AddCodeToHistory();
  // Sends (runs at once) or posts a command to the frame.
  void CallCommand(UINT nId);
  void PostCommand(UINT nId);
  CWnd* CommandTarget() const;
  void ApplyFeatureStates();

  T_SysFont m_lfCodeFont;
  CFont m_fontCode;
  CWnd* m_pNotifyWnd = nullptr;
  UINT m_nNotifyMsg = 0;
  ITBWndHost* m_pHost = nullptr;
  CTBButtonArray m_arrPageButtons;
  CTBWspMenuButton* m_pPageMenuButton = nullptr;
  CTBButtonArray m_arrFeatureButtons;
  std::unique_ptr<CComboBox> m_pCodeBox;
  CRect m_rcCodeBox;
  CTBWndButton* m_pCodeBoxSlot = nullptr;
  BOOL m_bBold = FALSE;
  BOOL m_bSettingCode = FALSE;  // the frame sets the text: no wizard
};
