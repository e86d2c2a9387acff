#pragma once
// CKeyBoardDlg: the keyboard wizard, the small pop-up list with which the user reaches anything by typing
// (a merchandise code or the initials of its name, a command shortcut such as "99122", "." and a broker
// seat number). It never takes the focus: the code box (or a view, or a dialog's edit) keeps it and hands
// the typed text over with SetInputText; the main frame drives Up, Down, Enter and Esc. The chosen entry
// goes to the owner window as message 0x500 with a heap CHotKey, which the receiver deletes.
//
// Shown without activation by the main frame (ShowKeyboardWizard); at most one is open. Closed by a choice
// (one-shot), by Esc, by the application losing activation or by an empty input; a close request is
// ignored while the mouse pointer is over it. The object deletes itself once its window is gone.
//
// Runs on the UI thread.

#include <functional>
#include <vector>

#include "controls/ListBoxEx.h"
#include "hub/HotKeyList.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Dialog.h"

class CViewData;

class CKeyBoardDlg : public CDialog, public IKeyboardWizard
{
public:
  static const UINT IDD = 146;
  static const UINT IDC_LIST = 1703;
  // Posted to itself: choose the selected line.
  static const UINT UM_CHOOSE = 0x566;
  // Posted to the main frame: show the trades of the broker seat in wParam.
  static const UINT UM_BROKER_SEAT = 0x554;
  // At most this many matches plus one are listed.
  static const int MATCH_CAP = 200;

  // The command-shortcut action kinds.
  enum E_ShortcutKind
  {
    EskCommand = 0,    // WM_COMMAND with the id to the main frame
    EskCodeIndex = 1,  // the code-index view (the id) in the active page
    EskRanking = 2,    // the main frame's ranking-report command with the id
  };
  struct T_Shortcut
  {
    const wchar_t* pszKey;
    int iCommand;
    int iKind;
    const wchar_t* pszName;  // what the list line shows beside the key
  };
  static const std::vector<T_Shortcut>& GetShortcutTable();

  // Matches over a list the caller keeps (the hub's); with the shortcuts, and the seat numbers when the
  // parent is the main window and a hub is given.
  CKeyBoardDlg(const CHotKeyList* pSource, CWnd* pParent, CViewData* pHub);
  // Matches over its own copy of the hub's entries: every entry for a mode outside 0..5, else those of that
  // type; no shortcuts, no seat numbers.
  CKeyBoardDlg(int iMode, CWnd* pParent, CViewData* pHub);
  ~CKeyBoardDlg() override;

  // Creates the window (hidden) with the parent given at construction.
  BOOL CreateWizard();
  void SetPlacement(const RECT& rc) { m_rcPlacement = rc; }
  const CRect& GetPlacement() const { return m_rcPlacement; }
  void SetOneShot(BOOL b) { m_bOneShot = b; }
  // Closes it at once, also under the mouse (the frame opens another one).
  void RequestClose();

  // IKeyboardWizard
  CWnd* GetWizardWnd() override { return this; }
  void SetInputText(const CString& StrText) override;
  void MoveSelection(BOOL bUp) override;
  void SetClosing(BOOL bClosing) override { m_bClosing = bClosing; }
  void SetEditBound(BOOL bBound) override { m_bEditBound = bBound; }
  void SetAboveEdit(BOOL bAbove) override;
  void OnEnterKey() override;

  const CString& GetInputText() const { return m_StrInput; }
  // The entries listed, in list order; IsShortcutMatch tells the wizard's own command shortcuts among them
  // (the list constructor's wizard lists them with the entries, as named commands).
  const std::vector<CHotKey>& GetMatches() const { return m_aMatches; }
  bool IsShortcutMatch(int iLine) const { return iLine >= 0 && iLine < (int)m_aMatchIsShortcut.size() && m_aMatchIsShortcut[(size_t)iLine]; }
  const std::vector<CString>& GetSeatKeys() const { return m_aSeatKeys; }
  CListBoxEx& GetList() { return m_list; }

  // Called once the window is gone (the frame forgets its pointer).
  std::function<void(CKeyBoardDlg*)> m_fnGone;
  // Where the mouse pointer is (screen); tests replace it.
  std::function<CPoint()> m_fnCursorPos;

  // Where the wizard goes on the screen. rcPlacement empty: the lower right corner of the frame's client
  // area (rcFrameClient, screen) above the status bar; a rectangle reaching below the available area moves
  // up to end at the frame's bottom; then it is kept on the available area rcScreen. size is the
  // wizard's own size.
  static CRect ComputePlacement(const CRect& rcPlacement, CSize size, const CRect& rcFrameClient,
                                int iStatusBarHeight, int iFrameBottom, const CRect& rcScreen);

  // A wizard above its edit with this many lines of this height: the placed rectangle's bottom part, as tall
  // as the lines and the list's frame (never taller than the placed rectangle); empty without lines.
  static CRect FitAboveEdit(const CRect& rcPlaced, int iLines, int iLineHeight);

  // The colour of a list line's text by entry type (COLORREF).
  static COLORREF TypeColor(int iType);
  // The text of a list line.
  static CString LineText(const CHotKey& HotKey);

protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnEnterKey(); }
  void OnCancel() override { PostMessage(WM_CLOSE, 0, 0); }
  void OnClose() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void PostNcDestroy() override;

private:
  void FillShortcutsAndSeats(CViewData* pHub);
  LRESULT OnChoose(WPARAM, LPARAM);
  LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM);
  // Carries out the shortcut equal to the input; FALSE when there is none.
  BOOL RunShortcut(const CString& StrInput);
  // Posts the seat number to the main frame; FALSE when the input is no known seat of a frame wizard.
  BOOL RunSeat(const CString& StrInput);
  void ChooseSelected();
  // Above an edit: the window follows its lines (FitAboveEdit), shown only with lines.
  void FitToLines();
  // Closes unless the mouse is over it (bForce: the wizard's own decision after a choice).
  void CloseWizard(BOOL bForce);
  // Tells m_fnGone once.
  void NotifyGone();
  BOOL IsMouseOver() const;
  BOOL IsParentMainFrame() const;
  CWnd* GetOwnerWnd() const;

  BOOL m_bOneShot = TRUE;
  CRect m_rcPlacement;
  const CHotKeyList* m_pSource = nullptr;  // not owned, or &m_OwnList
  std::vector<CHotKey> m_aMatches;
  std::vector<bool> m_aMatchIsShortcut;  // parallel to m_aMatches
  CHotKeyList m_OwnList;
  CHotKeyList m_ShortcutList;  // the command shortcuts as named-command entries (list constructor only)
  std::vector<CString> m_aSeatKeys;  // ".n", one per seat number of the broker table
  CString m_StrInput;
  CListBoxEx m_list;
  CWnd* m_pParentWnd0 = nullptr;
  BOOL m_bClosing = FALSE;
  BOOL m_bEditBound = FALSE;
  BOOL m_bAboveEdit = FALSE;
  CRect m_rcPlaced;  // where OnInitDialog put it (screen)
  BOOL m_bGone = FALSE;
  BOOL m_bForceClose = FALSE;
};
