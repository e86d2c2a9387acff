#pragma once
// CLanguage: the one language table of the program. Code asks for a text by a key with its own (Simplified
// Chinese) default; dialogs are re-texted by their resource number when they open, menus by theirs, numbered
// strings by their id. The table answers from the language file that "LanguageSetup.xml" (shared configuration
// folder) selects, found in the folder "language" of the program folder; without a language file every request
// gets the caller's default or the program's own resources, so the program runs unchanged in Chinese.
//
// Files (XML under the root XMLDATA):
//   setup:    Language[Default] > LanguageItem[Name, DescriptionCH, DescriptionZH, Selected, Id]*
//   language: Language[LanguageID, FontName, FontSize] > Resource > MenuGroup > Menu > MenuItem* (nested),
//             StringGroup > String* (nested), DialogGroup > Dialog > DialogItem* (nested),
//             ExternDllGroup > ExternDll[Name] > ResID* (nested); items carry ResID and Content.
// Keys: string table by ResID (text keys "File_line_n", string ids "%u"); menu table by "%u" command id or
// "parent|n" for the n-th popup; dialog table by "dialog_control" ("%s_%s"; control 0 is the caption). Within a
// table the first entry of a key wins; keys are case-sensitive.
//
// Threads: loaded and switched on the UI thread; no lock.

#include <map>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "common/MultiString.h"
#include "platform/gui/Wnd.h"
#include "platform/core/String.h"

// "\r\n", "\r", "\n" and "\t" written as two characters become CR LF, CR, LF and TAB, in that order.
CString UnescapeLanguageText(const CString& text);

class CLanguage
{
public:
  enum
  {
    LANGUAGE_MENU_DEFAULT = 46910,  // "默认语言", the popup's own item
    LANGUAGE_MENU_LAST = 46960,     // at most 50 language commands, 46911..46960
    LANGUAGE_SIMPLIFIED_CHINESE = 2052,
    LANGUAGE_TRADITIONAL_CHINESE = 3076,
    LANGUAGE_ENGLISH = 1033,
  };

  static CLanguage* Instance();

  CLanguage();
  virtual ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // Start-up load: the selected (else the default) item of the setup file. Returns 0.
  int Load(HMODULE module);

  CString GetText(const CString& key, const CString& defaultText);
  CString LoadString(UINT id);
  CString GetMenuText(const CString& key, const CString& defaultText);
  // The dialog table's text of a control of a dialog (dialogKey: its number "%u" or name), if any.
  bool GetDialogText(const CString& dialogKey, int controlId, CString& text) const;
  static CString MakeDialogKey(const CString& dialogKey, int controlId);
  // Key of the n-th popup (counting popups only, from 0) of the menu with key parentKey.
  static CString MakePopupMenuKey(const CString& parentKey, UINT popupIndex);

  // Re-texts a dialog and all its descendant windows from the dialog table (key "dialog_control"; windows
  // without an entry keep their text). TRUE at once when no language is loaded.
  BOOL TranslateWindow(HWND hWnd, UINT dialogId);
  BOOL TranslateWindow(HWND hWnd, LPCTSTR dialogName);
  // Re-texts a menu from the menu table; without a language puts back the program's own texts (from the
  // registered menu resource of that number or name).
  void TranslateMenu(HMENU menu, UINT menuId);
  void TranslateMenu(HMENU menu, LPCTSTR menuName);
  // Sets an item's text, keeping its kind (command or popup) and its check and enable state.
  void SetMenuItemText(HMENU menu, UINT item, const CString& text, BOOL byPosition);
  // Appends the language items to the popup "语言设置" after a separator and radio-checks the selected one;
  // returns the checked command id.
  int BuildLanguageMenu(HMENU popup);
  // Handler of the language commands 46910..46960 (see SelectLanguageMenu).
  void OnLanguageMenu(HMENU popup, UINT commandId);
  // The status-bar prompt of a language command: always empty (the caller shows its idle prompt).
  CString GetLanguageMenuPrompt(HMENU menu, UINT commandId) const { return CString(); }

  // The language menu. PrepareLanguageMenu fills the menu records and returns the items to append after a
  // separator (command id, text), in file order; the checked id is GetCheckedMenuId. SelectLanguageMenu handles
  // a command whose item shows itemText: marks the setup items, writes the setup file and loads the language;
  // returns the id to radio-check.
  std::vector<std::pair<UINT, CString>> PrepareLanguageMenu();
  UINT SelectLanguageMenu(UINT commandId, const CString& itemText);
  int GetCheckedMenuId() const { return m_nCheckedMenuId; }
  int GetLastMenuId() const { return m_nLastMenuId; }

  // The language list of the login dialog.
  void LoadLanguageList();
  int GetLanguageCount() const { return (int)m_aLanguageItems.size(); }
  CString GetLanguageDescription(int index) const;
  CString GetLanguageIdText(int index) const;
  CString GetCurrentDescription() const;
  void SwitchLanguage(int languageId);

  bool IsLanguageLoaded() const { return !m_strLanguageFile.IsEmpty(); }
  int GetLanguageId() const { return m_nLanguageId; }
  bool IsSimplifiedChinese() const { return m_nLanguageId == LANGUAGE_SIMPLIFIED_CHINESE; }
  bool IsTraditionalChinese() const { return m_nLanguageId == LANGUAGE_TRADITIONAL_CHINESE; }
  bool IsEnglish() const { return m_nLanguageId == LANGUAGE_ENGLISH; }

  // The interface font the language file names (no window applies it yet).
  CString GetFontName() const { return m_strFontName; }
  int GetFontSize() const { return m_nFontSize; }

private:
  typedef std::map<CString, CString> T_TextMap;

  CString LanguageFilePath(const CString& name) const;
  void LoadLanguageFile(const CString& name);
  void ClearTables();
  void ParseLanguageFile();
  TiXmlElement* SetupLanguageElement();
  void SaveSetup();
  BOOL TranslateWindowByKey(HWND hWnd, const CString& dialogKey);
  void TranslateMenuByKey(HMENU menu, const CString& menuKey);
  void ResetMenuTexts(HMENU menu, const CString& menuKey);

  int m_nLanguageId = -1;
  int m_nCheckedMenuId = LANGUAGE_MENU_DEFAULT;
  int m_nDefaultLanguageId = 0;
  int m_nLastMenuId = LANGUAGE_MENU_DEFAULT;
  CString m_strLanguageFile;
  HMODULE m_hResource = nullptr;
  TiXmlDocument m_xmlSetup;
  TiXmlDocument m_xmlLanguage;
  bool m_bSetupLoaded = false;
  T_TextMap m_mapString;
  T_TextMap m_mapMenu;
  T_TextMap m_mapDialog;
  T_TextMap m_mapExternDll;
  std::vector<CMultiString> m_aLanguageMenu;   // command id, "1"/"0" selected, language id
  CMultiString m_current;                      // DescriptionCH, DescriptionZH of the selected item
  std::vector<CMultiString> m_aLanguageItems;  // DescriptionCH, DescriptionZH, Id
  CString m_strFontName;
  int m_nFontSize = 0;
};

// The text of a key from the language table, with the caller's default (or the key itself as default).
CString GetLanguageText(const CString& key, const CString& defaultText);
CString GetLanguageText(const CString& keyAndDefault);
