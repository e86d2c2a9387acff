#pragma once
// The user's own tool bars of re-bar bands 7 and up.
//
// CTBWndCustom: the custom tool bars' window on the common small-bar base (gradient background in the
// two bar colours of colour set 1, the tool bars' context menu with one item per custom tool bar, clicks
// reflected back to the bar, one row of 24-pixel cells).
//
// CTBCustomToolsBar ("tb6", 4664): one window per tool bar of the scheme (CCustomToolScheme). It shows a
// button per tool with the tool's pictures (a short caption where a picture is missing), flows them in
// rows of 24 pixels, runs the tools (most hand a command to the main frame, some act on the active view),
// enables and checks the buttons from the active view while the program is idle, and turns the tool
// "输入框" into an input box with a history of 20 entries that feeds the keyboard wizard. It rebuilds
// itself when the scheme changes its tool bar and destroys itself when the tool bar is removed.
//
// The frame is reached through IToolBarFrame (the application's main window, or SetViewFrame for tests)
// and through the frame link below, which the main frame installs; tests install a recorder.
//
// Made with new; deletes itself when its window is destroyed. UI thread only.

#include <functional>
#include <vector>

#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/TBWnd2.h"

class CComboBox;
class CFont;

class CTBWndCustom : public CTBWnd2
{
public:
  CTBWndCustom(CWnd* pNotifyWnd, int nBarId) : CTBWnd2(pNotifyWnd, nBarId) {}
  bool OnLanguageChanged() override { return true; }
};

// What a custom tool bar asks of the main frame beyond IToolBarFrame. Empty members fall back to the
// application's main window (commands) or to "nothing" (states).
struct T_CustomBarFrameLink
{
  // A command posted to the frame (runs later).
  std::function<void(UINT command)> PostCommand;
  // A command the frame carries out at once.
  std::function<void(UINT command)> RunCommand;
  // The status bar's flags: quote servers connected, news servers connected.
  std::function<void(BOOL& quote, BOOL& news)> GetConnections;
  // The drawing tool bar (band 6) is shown.
  std::function<BOOL()> IsDrawingBarShown;
  // FALSE without an active page; else its maximised state and lock flag.
  std::function<BOOL(BOOL& maximised, BOOL& locked)> GetActivePage;
  // The frame's lock mode follows the active page.
  std::function<void(BOOL locked)> SetLockMode;
  // The frame's typing flag (characters are being typed into an input box).
  std::function<void(BOOL typing)> SetTyping;
  // The tool bar of this name was removed from the scheme: the frame gives up its band and rebuilds the
  // table of custom tool-bar commands. Runs before the window goes.
  std::function<void(const CString& name)> OnBarRemoved;
};

class CTBCustomToolsBar : public CTBWndCustom, public CCustomToolSchemeNotify
{
public:
  static constexpr int kInputBoxId = 99947;
  static constexpr int kInputCommand = 299;
  static constexpr int kInputButtonId = 0xFFFF;
  static constexpr int kHistorySize = 20;
  // Widths the rows are counted with (the frame uses them too).
  static constexpr int kButtonCell = 29;  // 24 + 5
  static constexpr int kInputCell = 157;  // 152 + 5

  CTBCustomToolsBar(CWnd* pNotifyWnd, int nBarId, const CString& name);
  ~CTBCustomToolsBar() override;

  static void SetFrameLink(T_CustomBarFrameLink link);
  static T_CustomBarFrameLink& FrameLink();
  // Rows the tool bar of that name needs at a width (1 when the width is 0 or the bar is unknown).
  static int CountRows(const T_CustomToolBar& bar, int width);

  // The view command of a view tool (277..285), else 0; and the tool of a view command, else -1.
  static int ToolToViewCommand(int tool);
  static int ViewTypeToTool(int viewCommand);

  const CString& GetName() const { return m_StrName; }
  int GetBold() const { return m_iBold; }
  void SetBold(int bold) { m_iBold = bold; }
  CComboBox* GetInputBox() const { return m_pInputBox; }
  CTBWndButton* GetInputButton() const { return m_pInputButton; }
  const CRect& GetInputBoxRect() const { return m_rcInputBox; }

  void RecalcLayout(BOOL bRedraw) override;
  void InitButtons() override;
  LRESULT OnButtonClick(NMHDR* pHeader) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void UpdateKLineButtons(const std::vector<UINT>& enabled, const std::vector<UINT>& checked) override;
  bool OnLanguageChanged() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void OnToolBarRemoved(const CString& name) override;
  void OnToolBarChanged(const CString& name) override;

  // Enter in the input box: the text goes to the top of the history (or its entry is selected).
  void CommitInputText();
  // A character typed while the focus is outside the input box: the box takes the focus, gives up its old
  // text and types the character. FALSE (nothing done) without an input box or with the focus in it.
  BOOL TakeTypedChar(const MSG* pMsg);

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void PostFrameCommand(UINT command);
  void RunFrameCommand(UINT command);
  void DestroyButtons();
  void CreateInputBox();
  void DestroyInputBox();
  void OnInputTextChanged();

  CString m_StrName;
  CComboBox* m_pInputBox = nullptr;
  CTBWndButton* m_pInputButton = nullptr;
  CRect m_rcInputBox;
  int m_iEditFollowsTyping = 0;
  int m_iFocusFollowsTyping = 0;
  int m_iBold = 0;
  CFont* m_pFont = nullptr;
};
