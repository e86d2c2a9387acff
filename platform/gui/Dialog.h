#pragma once
// CDialog: a dialog window over a QDialog. There are no dialog templates: a dialog builds its controls
// in OnInitDialog (Qt widgets, optionally made windows with AttachWidget so GetDlgItem finds them by id)
// and sizes itself there or with SetInitialSize. DoModal runs the dialog until EndDialog and returns
// its result (IDOK, IDCANCEL or the value given to EndDialog); Create makes a modeless dialog that stays
// hidden until shown. Enter (without a default button) and the OK command end with OnOK; Escape, the
// close button and the Cancel command with OnCancel.
//
// Runs on the UI thread.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/CmdUI.h"
#include "platform/gui/Wnd.h"

class CDataExchange;
class CMenu;

class CDialog : public CWnd
{
public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  // For tests that drive code which opens dialogs: while a hook is set, DoModal makes the dialog without a
  // modal loop (initialised, not shown), hands it to the hook, which ends it, and returns the hook's answer.
  using ModalTestHook = std::function<INT_PTR(CDialog& dialog)>;
  static void SetModalTestHook(ModalTestHook hook);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  using CWnd::Create;
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // Moves data between the controls and the members through DoDataExchange (DataExchange.h); FALSE (a
  // value that failed) keeps the dialog open on OK. A dialog calls UpdateData(FALSE) itself once its
  // controls exist (they are made in OnInitDialog).
  virtual BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX) {}

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The client size the dialog opens with (default 320 x 200).
  void SetInitialSize(int cx, int cy) { m_initialSize = CSize(cx, cy); }
  CSize GetInitialSize() const { return m_initialSize; }
  UINT GetTemplateID() const { return m_nIDTemplate; }
  // Dialog units to pixels: x by a quarter of the dialog font's average character width, y by an eighth of
  // its height. The font is the one given with SetDialogFont, else "WenQuanYi Micro Hei" 9 points (the
  // stand-in of the templates' "宋体" 9).
  void MapDialogRect(LPRECT lpRect) const;
  void SetDialogFont(const wchar_t* face, int points);
  // The two base units in pixels (average character width, character height).
  CSize GetDialogBaseUnits() const;
  BOOL IsModal() const { return m_modal; }
  // EndDialog was called since the dialog was made (a dialog run by the modal test hook).
  BOOL HasEnded() const { return m_ended; }

  // A menu bar (a framed dialog only, platform/gui/WindowFrame.h: it lies in the frame between the caption and
  // the client area, so client coordinates stay as they were). The dialog shares the menu, which must outlive
  // the bar; null takes the bar away. FALSE for an unframed dialog or one without a window. Chosen items arrive
  // as WM_COMMAND; before a pop-up opens the dialog gets WM_INITMENUPOPUP, whose default (OnInitMenuPopup) runs
  // the update handlers over the pop-up's items and disables each item below 0xF000 that neither an update
  // handler nor a command handler knows, as a frame does.
  BOOL SetMenu(CMenu* pMenu);
  CMenu* GetMenu() const { return m_pMenu; }
  // Builds the bar again from the menu (after items were added, removed or re-texted).
  void DrawMenuBar();
  // The bar's widget (null without one).
  QWidget* GetMenuBarWidget() const;

  // Update handlers of the dialog's commands (menu items), for single ids or ranges; the first match wins.
  typedef std::function<void(CCmdUI*)> UpdateHandler;
  void AddUpdateHandler(UINT firstId, UINT lastId, UpdateHandler handler);
  // Runs the matching update handler; FALSE when none matches.
  virtual BOOL OnUpdateCmdUI(CCmdUI* pCmdUI);
  // The update handlers over every item of the menu (sub-menus too), disabling unknown items as above.
  void UpdateMenuItems(CMenu* pMenu);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;

  CWnd* m_pParentWnd = nullptr;

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;

private:
  struct MenuBar;
  struct UpdateEntry
  {
    UINT first;
    UINT last;
    UpdateHandler handler;
  };

  BOOL CreateDialogWindow();

  UINT m_nIDTemplate = 0;
  bool m_modal = false;
  bool m_ended = false;
  int m_nModalResult = -1;
  CSize m_initialSize{320, 200};
  CString m_strDialogFontFace = L"WenQuanYi Micro Hei";
  int m_nDialogFontPoints = 9;
  CMenu* m_pMenu = nullptr;  // shared, not owned
  std::unique_ptr<MenuBar> m_pMenuBar;
  std::vector<UpdateEntry> m_updateHandlers;
};
