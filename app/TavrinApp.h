#pragma once
// CTavrinApp: the one application object of the program. It owns the start-up order (single-instance
// guard, crash handler, the clearing of "vipdata", fonts, language table, system configuration, the one
// document and its login, the user's folders, the main frame) and the shut-down with its optional restart.
// It keeps the settings of the system configuration, the logged-in user's workspace list and the
// key-routing count that lets typed characters reach the keyboard wizard.
//
// The program works inside its data folder: main() makes it the current directory before InitInstance
// runs, so every relative path here (the deletion of "vipdata" included) stays inside it.
//
// Runs on the UI thread; the crash handler runs on whatever thread crashed.

#include <memory>

#include "app/SysConfig.h"
#include "common/AppCaption.h"
#include "common/WspFileInfo.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/WinApp.h"

class CViewData;
class CTavrinDoc;
class CMPIDocTemplate;
class CWnd;
class CSingleInstanceGuard;

class CTavrinApp : public CWinApp
{
public:
  CTavrinApp();
  ~CTavrinApp();
  CTavrinApp(const CTavrinApp&) = delete;
  CTavrinApp& operator=(const CTavrinApp&) = delete;

  // The start-up sequence; FALSE ends the program (through ExitInstance).
  BOOL InitInstance();
  // Runs the restart when asked (after the single-instance lock is released), then destroys the main frame and
  // the document with its engine chain; returns the exit code.
  int ExitInstance();
  // The first step of InitInstance: takes the single-instance guard of the program folder; FALSE when another
  // instance of that folder runs (the program then ends with exit code 0 and shows nothing).
  BOOL CheckSingleInstance();
  // The application profile (an INI file of the data folder; section "NewMenu": "Style", "Selection",
  // "Gloom").
  static constexpr const wchar_t* kAppProfileFile = L"./profile.ini";
  // Start-up: the owner-drawn menus take style 2, then the profile's style (default 2), selection mode
  // (default 1) and gloom setting (default 1).
  static void ApplyMenuSettings();
  // Qt's own dialogs (print, preview, files, colours) speak the language of the language table: traditional
  // Chinese for it, Qt's English for English, simplified Chinese otherwise (also without a language file). At
  // start and after every language switch. FALSE when Qt's catalogues of that language are not installed.
  static BOOL ApplyQtTranslations();
  // TRUE when InitInstance ended because another instance of the same program folder runs.
  BOOL IsSecondInstance() const { return m_bSecondInstance; }
  // Lets a new instance start while this one is still ending.
  void ReleaseInstanceGuard();

  // Reads "config/sys_config.xml" into m_SysConfig. When it returns TRUE the configured name becomes the
  // program's application name. A file that does not parse as XML is kept aside with a message box and the
  // installation's copy takes its place (the built-in defaults when none ships).
  BOOL LoadSystemConfig();

  // The workspace list of a user (empty user: nothing happens). bFromSystem is set when the user's folder
  // held no workspace and the list shows the system's workspaces at the paths their copies will have.
  void LoadUserWorkspaceList(const CString& user, bool& bFromSystem);
  // The login dialog's form: iDefault receives the index of the default workspace, the first (0).
  void LoadUserWorkspaceList(const CString& user, int& iDefault);
  T_WspFileInfo* FindWorkspaceByPath(const CString& path);
  // The list entry of a path ("./" and either separator accepted); null for none or an empty path.
  T_WspFileInfo* FindWspFileInfo(const CString& path) { return FindWorkspaceByPath(path); }
  T_WspFileInfo* FindWorkspaceByPath(const char* path);
  int GetWorkspaceShowNames(CStringArray& out) const;
  int GetWorkspacePaths(CStringArray& out) const;
  // A free view-group number 1 to 16 (the smallest not used by a view of the hub: the given one, else the
  // document's), or 0 with a warning.
  int GetNextFreeViewGroup(CViewData* pHub = nullptr);

  // Texts of the system configuration used by the login and the frame.
  const CString& GetAppName() const { return m_SysConfig.m_StrAppName; }
  const CString& GetDefUser() const { return m_SysConfig.m_StrDefUser; }
  const CString& GetDefPwd() const { return m_SysConfig.m_StrDefPwd; }
  const CString& GetLoginError() const { return m_SysConfig.m_StrLoginError; }
  const CString& GetLoginPrompt() const { return m_SysConfig.m_StrLoginPrompt; }

  // Key routing to the keyboard wizard.
  void AddKeyRoutingScope() { ++m_iKeyRoutingScopes; }
  void RemoveKeyRoutingScope() { --m_iKeyRoutingScopes; }
  bool IsKeyRoutingActive() const { return m_bKeyRouting && m_iKeyRoutingScopes > 0; }
  // While a key-routing scope is held, the keys of its dialog pass the main frame too.
  BOOL RoutesKeysToMainWnd(const MSG* pMsg) const override { return IsKeyRoutingActive() ? TRUE : FALSE; }
  // While a key-routing scope is held, a character typed in a window of the main frame's (a block dialog it
  // owns) goes to the main tool bar's code box first, which opens the keyboard wizard.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The page template every page is made from (made before the document, kept to the end).
  std::unique_ptr<CMPIDocTemplate> m_pDocTemplate;
  // The document, once created (GetAppDocument).
  CTavrinDoc* m_pDocument = nullptr;
  // The main window after login (the main frame) is CWinApp::m_pMainWnd.
  int m_iKeyRoutingScopes = 0;
  BOOL m_bKeyRouting = TRUE;
  CString m_StrCurWsp;
  CArray<T_WspFileInfo, T_WspFileInfo&> m_aWspFileInfo;
  CSysConfig m_SysConfig;
  // The program's application name (message box captions, titles): the configured name once the
  // configuration was read to its end, else "qlnx".
  CString m_StrProgramName;
  // Start the program again when this instance ends (the trading window sets it for a new login).
  BOOL m_bRestartAtExit = FALSE;
  // The program file started by the restart; main() sets it.
  CString m_StrProgramPath;

  // The windows the process keeps outside the main frame (login notice, browser dialog, note pad) go, and the
  // K-line's diary services with them. Runs while the GUI application exists: at the end of the program, and
  // at the end of a test run that opened them.
  static void DestroyLooseWindows();

private:
  // Creates the main frame, makes it the owner window of the hub and of the server ranking, sends it the
  // start message and shows it.
  BOOL CreateMainFrame();
  void ReleaseFrameAndDocument();

  CTavrinApp* m_pPreviousApp;
  std::unique_ptr<CSingleInstanceGuard> m_pGuard;
  BOOL m_bSecondInstance = FALSE;
  std::unique_ptr<CTavrinDoc> m_OwnedDocument;
  std::unique_ptr<CWnd> m_OwnedMainWnd;
};

// The one application object.
extern CTavrinApp theApp;
// The application object in charge: theApp, or one that a test made for a while.
CTavrinApp* AfxGetTavrinApp();

// The application's one document (null before it exists). The program reaches the hub and the engines
// through it.
CTavrinDoc* GetAppDocument();

// Seeds the user's workspace folder from the system's (page files ".cfm" excluded); existing files are
// never overwritten. An empty user means the user name stored in the document.
void CopyUserWorkspaceFiles(const CString& user);

// Writes text as UTF-8 without byte-order mark, replacing the file whole through a temporary file renamed over
// it; nothing for a null path or an empty text; a file that cannot be written is skipped (the old one stays).
void WriteUtf8TextFile(const char* path, const CString& text);

// Standard reflected CRC-32 (0xEDB88320, initial value and final XOR 0xFFFFFFFF); null gives 0xFFFFFFFF.
unsigned crc32(const void* bytes, size_t length);
