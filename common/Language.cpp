/*
 * Turns the language file named in the setup document into lookup tables and answers text requests
 * from them, falling back to the caller's default or the program's resources. Load,
 * SelectLanguageMenu and SwitchLanguage each pick a LanguageItem and pass its Name to
 * LoadLanguageFile, which empties the tables and fills them again. The last two also mark the
 * choice in the setup document and save it for the next Load. A non-empty m_strLanguageFile is the
 * shared sign that a language is loaded. A switch does not re-text open windows; TranslateWindow
 * and TranslateMenu must be called for that.
 */
#include "common/Language.h"

#include <cstdlib>

#include "common/MenuResources.h"
#include "common/PathTable.h"
#include "common/StringResources.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Menu.h"

namespace {

// A null element and a missing attribute both give an empty string, so callers need no check of
// their own, but they cannot tell these cases from an empty attribute.
CString Attr(const TiXmlElement* e, const char* name)
{
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? CString(platform::Utf8ToWide(v)) : CString();
}

// Decimal reading as the C library's atoi does: leading blanks and a sign, up to the first other character.
int AttrInt(const TiXmlElement* e, const char* name)
{
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? (int)std::strtol(v, nullptr, 10) : 0;
}

bool IsSelected(const TiXmlElement* item)
{
  CString s = Attr(item, "Selected");
  return s.CompareNoCase(L"true") == 0 || s == L"1";
}

// Language ids compare as 16-bit numbers.
int LanguageId16(int id)
{
  // Only the low 16 bits count: 67588 (0x10804) and 2052 (0x0804) are the same language, and -1
  // becomes 65535.
  return id & 0xFFFF;
}

void AddFirst(std::map<CString, CString>& map, const CString& key, const CString& text)
{
  map.emplace(key, text);  // the first entry of a key wins
}

// Every element named `name` below `parent`, at any depth of elements of that name.
template <class F>
void ForEachNested(const TiXmlElement* parent, const char* name, F&& f)
{
  // An element is visited before those nested in it, so with AddFirst an outer element wins over
  // an inner one of the same key. The parent must not be null.
  for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
    f(e);
    ForEachNested(e, name, f);
  }
}

// A key that starts with prefix gets text as its whole answer; whatever follows the prefix in the
// key is dropped.
struct T_TraditionalText
{
  const wchar_t* prefix;
  const wchar_t* text;
};

// Texts that older language files lack, in their traditional form.
const T_TraditionalText kTraditional[] = {
    {L"买入价/卖出价", L"買入價/賣出價"},
    {L"买价/卖价", L"買價/賣價"},
    {L"买/卖量", L"買/賣量"},
    {L"旧密码错误", L"舊密碼錯誤"},
    {L"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！",
     L"確認恢復系統頁面，確認將丟棄您以前對該頁面所做的修改！"},
    {L"总成交量/额", L"總成交量/額"},
    {L"正在请求数据，请稍等.......!", L"正在請求資料，請稍等.......!"},
};

}  // namespace

// The tables keep texts as the file has them, and the getters call this on each hit. A backslash
// cannot itself be escaped, so C:\temp in a language file comes out as "C:", a TAB and "emp".
CString UnescapeLanguageText(const CString& text)
{
  CString s = text;
  s.Replace(L"\\r\\n", L"\r\n");
  s.Replace(L"\\r", L"\r");
  s.Replace(L"\\n", L"\n");
  s.Replace(L"\\t", L"\t");
  return s;
}

CLanguage* CLanguage::Instance()
{
  // Construction loads nothing: until Load has run, no language counts as loaded and GetText
  // returns the caller's default.
  static CLanguage language;
  return &language;
}

CLanguage::CLanguage() = default;
CLanguage::~CLanguage() = default;

CString CLanguage::LanguageFilePath(const CString& name) const
{
  return CUtilTool::Instance()->GetModuleDirectory() + L"/language/" + name;
}

// The element belongs to m_xmlSetup, so attributes set through it are what SaveSetup writes, and
// the pointer must not be kept across a reload of that document.
TiXmlElement* CLanguage::SetupLanguageElement()
{
  TiXmlElement* root = m_xmlSetup.FirstChildElement("XMLDATA");
  return root ? root->FirstChildElement("Language") : nullptr;
}

// The result is 0 on every path; IsLanguageLoaded tells whether a language file was chosen.
int CLanguage::Load(HMODULE module)
{
  m_hResource = module;
  m_bSetupLoaded = LoadXmlFileW(m_xmlSetup, GetLanguageSetupPath());
  TiXmlElement* language = m_bSetupLoaded ? SetupLanguageElement() : nullptr;
  if (!language)
    return 0;
  // The first marked item wins. Default is consulted only when no item is marked, which is how
  // SwitchLanguage and SelectLanguageMenu store a choice of the default language.
  const TiXmlElement* chosen = nullptr;
  for (const TiXmlElement* item = language->FirstChildElement("LanguageItem"); item;
       item = item->NextSiblingElement("LanguageItem")) {
    if (IsSelected(item)) {
      chosen = item;
      break;
    }
  }
  if (!chosen) {
    int defaultId = LanguageId16(AttrInt(language, "Default"));
    for (const TiXmlElement* item = language->FirstChildElement("LanguageItem"); item;
         item = item->NextSiblingElement("LanguageItem")) {
      if (LanguageId16(AttrInt(item, "Id")) == defaultId) {
        chosen = item;
        break;
      }
    }
  }
  if (!chosen)
    return 0;
  m_current = CMultiString(Attr(chosen, "DescriptionCH"), Attr(chosen, "DescriptionZH"), CString());
  LoadLanguageFile(Attr(chosen, "Name"));
  return 0;
}

void CLanguage::ClearTables()
{
  m_mapString.clear();
  m_mapMenu.clear();
  m_mapDialog.clear();
  m_mapExternDll.clear();
}

// With a name the file is read and parsed (a file that cannot be read leaves the tables empty); without one no
// language is loaded.
void CLanguage::LoadLanguageFile(const CString& name)
{
  ClearTables();
  if (name.IsEmpty()) {
    // The empty path makes IsLanguageLoaded false, and the id -1 makes the tests for a particular
    // language false as well.
    m_strLanguageFile.Empty();
    m_nLanguageId = -1;
    return;
  }
  // The path stays set even when the file cannot be read. IsLanguageLoaded is then true, but the
  // lookups find nothing and GetText ends at a built-in text or the default.
  m_strLanguageFile = LanguageFilePath(name);
  ParseLanguageFile();
}

void CLanguage::ParseLanguageFile()
{
  ClearTables();
  m_xmlLanguage.Clear();
  if (!LoadXmlFileW(m_xmlLanguage, m_strLanguageFile))
    return;
  const TiXmlElement* root = m_xmlLanguage.FirstChildElement("XMLDATA");
  const TiXmlElement* language = root ? root->FirstChildElement("Language") : nullptr;
  if (!language)
    return;
  // AttrInt alone would turn a missing attribute into id 0, so the id changes only when the
  // attribute has a value.
  if (!Attr(language, "LanguageID").IsEmpty())
    m_nLanguageId = AttrInt(language, "LanguageID");
  m_strFontName = Attr(language, "FontName");
  m_nFontSize = AttrInt(language, "FontSize");
  const TiXmlElement* resource = language->FirstChildElement("Resource");
  if (!resource)
    return;

  if (const TiXmlElement* group = resource->FirstChildElement("MenuGroup")) {
    for (const TiXmlElement* menu = group->FirstChildElement("Menu"); menu; menu = menu->NextSiblingElement("Menu")) {
      // The menu's own ResID is entered with an empty text. GetMenuText for that key then gives
      // the empty text, not the caller's default.
      AddFirst(m_mapMenu, Attr(menu, "ResID"), CString());
      // The items of all menus share one table without a menu prefix, so a command has one text
      // wherever it appears. A popup's ResID must therefore hold the full "parent|n" key.
      ForEachNested(menu, "MenuItem",
                    [&](const TiXmlElement* item) { AddFirst(m_mapMenu, Attr(item, "ResID"), Attr(item, "Content")); });
    }
  }
  if (const TiXmlElement* group = resource->FirstChildElement("StringGroup")) {
    ForEachNested(group, "String",
                  [&](const TiXmlElement* item) { AddFirst(m_mapString, Attr(item, "ResID"), Attr(item, "Content")); });
  }
  if (const TiXmlElement* group = resource->FirstChildElement("DialogGroup")) {
    for (const TiXmlElement* dialog = group->FirstChildElement("Dialog"); dialog;
         dialog = dialog->NextSiblingElement("Dialog")) {
      CString dialogKey = Attr(dialog, "ResID");
      AddFirst(m_mapDialog, dialogKey, CString());
      ForEachNested(dialog, "DialogItem", [&](const TiXmlElement* item) {
        CString itemKey = Attr(item, "ResID");
        // This must stay the form that MakeDialogKey builds: control 5 of dialog 102 is stored as
        // "102_5". Nested items take the key of the Dialog, not of the item around them.
        AddFirst(m_mapDialog, dialogKey.IsEmpty() ? itemKey : dialogKey + L"_" + itemKey, Attr(item, "Content"));
      });
    }
  }
  if (const TiXmlElement* group = resource->FirstChildElement("ExternDllGroup")) {
    for (const TiXmlElement* dll = group->FirstChildElement("ExternDll"); dll;
         dll = dll->NextSiblingElement("ExternDll")) {
      CString library = Attr(dll, "Name");
      ForEachNested(dll, "ResID", [&](const TiXmlElement* id) {
        // GetText returns null for an element without text; such an element is entered under the
        // empty key.
        const char* text = id->GetText();
        AddFirst(m_mapExternDll, CString(platform::Utf8ToWide(text ? text : "")), library);
      });
    }
  }
}

CString CLanguage::GetText(const CString& key, const CString& defaultText)
{
  if (!IsLanguageLoaded())
    return defaultText;
  auto it = m_mapString.find(key);
  if (it != m_mapString.end())
    return UnescapeLanguageText(it->second);
  // The built-in texts are tried only after the table has missed, so an entry in the language file
  // overrides them.
  if (IsTraditionalChinese()) {
    for (const T_TraditionalText& t : kTraditional) {
      if (key.Find(t.prefix) == 0)
        return CString(t.text);
    }
  }
  return defaultText;
}

// A table text is returned in full, while a resource text is cut to 1023 characters. An id found
// in neither place gives an empty string.
CString CLanguage::LoadString(UINT id)
{
  const int kBufferChars = 1024;
  CString text;
  if (IsLanguageLoaded()) {
    auto it = m_mapString.find(CString::Formatted(L"%u", id));
    if (it != m_mapString.end())
      return UnescapeLanguageText(it->second);
  }
  if (!LoadStringResource(id, text))
    return CString();
  return text.Left(kBufferChars - 1);
}

CString CLanguage::GetMenuText(const CString& key, const CString& defaultText)
{
  if (!IsLanguageLoaded())
    return defaultText;
  auto it = m_mapMenu.find(key);
  return it != m_mapMenu.end() ? UnescapeLanguageText(it->second) : defaultText;
}

CString CLanguage::MakeDialogKey(const CString& dialogKey, int controlId)
{
  // A negative control id counts as 0, so dialog 102 with control -1 gives "102_0".
  return CString::Formatted(L"%s_%s", dialogKey, CString::Formatted(L"%u", (UINT)(controlId < 0 ? 0 : controlId)));
}

CString CLanguage::MakePopupMenuKey(const CString& parentKey, UINT popupIndex)
{
  // Keys grow with the depth: the second popup inside the first popup of menu 128 is "128|0|1".
  return CString::Formatted(L"%s|%u", parentKey, popupIndex);
}

// On false, text is left untouched. An entry without Content still counts as found and gives an
// empty text, which TranslateWindow then sets on the control.
bool CLanguage::GetDialogText(const CString& dialogKey, int controlId, CString& text) const
{
  if (!IsLanguageLoaded())
    return false;
  auto it = m_mapDialog.find(MakeDialogKey(dialogKey, controlId));
  if (it == m_mapDialog.end())
    return false;
  text = UnescapeLanguageText(it->second);
  return true;
}

BOOL CLanguage::TranslateWindow(HWND hWnd, UINT dialogId)
{
  return TranslateWindowByKey(hWnd, CString::Formatted(L"%u", dialogId));
}

BOOL CLanguage::TranslateWindow(HWND hWnd, LPCTSTR dialogName)
{
  return TranslateWindowByKey(hWnd, CString(dialogName));
}

// The window and all its descendants are looked up under the one dialogKey, so the controls of a
// nested dialog need entries under the outer dialog's key.
BOOL CLanguage::TranslateWindowByKey(HWND hWnd, const CString& dialogKey)
{
  if (!IsLanguageLoaded())
    return TRUE;
  auto translate = [&](HWND h) {
    CWnd* wnd = CWnd::FromHandle(h);
    CString text;
    if (wnd && GetDialogText(dialogKey, wnd->GetDlgCtrlID(), text))
      wnd->SetWindowText(text);
    return true;
  };
  translate(hWnd);
  return platform::ForEachChildWindow(hWnd, translate) ? TRUE : FALSE;
}

// Translation overwrites the items in place, so without the reset a menu would keep the texts of a
// language that is no longer loaded.
void CLanguage::TranslateMenu(HMENU menu, UINT menuId)
{
  CString key = CString::Formatted(L"%u", menuId);
  if (IsLanguageLoaded())
    TranslateMenuByKey(menu, key);
  else
    ResetMenuTexts(menu, key);
}

void CLanguage::TranslateMenu(HMENU menu, LPCTSTR menuName)
{
  if (IsLanguageLoaded())
    TranslateMenuByKey(menu, CString(menuName));
  else
    ResetMenuTexts(menu, CString(menuName));
}

void CLanguage::TranslateMenuByKey(HMENU menu, const CString& menuKey)
{
  CMenu* m = CMenu::FromHandle(menu);
  if (!m)
    return;
  // Counts popups only. A menu 128 holding a popup, a separator, command 200 and another popup
  // uses the keys "128|0", none, "200" and "128|1".
  UINT popupIndex = 0;
  for (int pos = 0; pos < m->GetMenuItemCount(); ++pos) {
    UINT id = m->GetMenuItemID(pos);
    if (id == 0)
      continue;  // separator
    bool popup = id == (UINT)-1;
    // The index advances even when the popup has no entry, so one missing translation does not
    // shift the keys of the popups after it.
    CString key = popup ? MakePopupMenuKey(menuKey, popupIndex++) : CString::Formatted(L"%u", id);
    auto it = m_mapMenu.find(key);
    if (it != m_mapMenu.end())
      SetMenuItemText(menu, (UINT)pos, UnescapeLanguageText(it->second), TRUE);
    if (popup) {
      if (CMenu* sub = m->GetSubMenu(pos))
        TranslateMenuByKey(sub->m_hMenu, key);
    }
  }
}

namespace {

// Gathers the commands of the whole menu tree into one map; for a repeated id the first text
// stays. The null test in the loop ends the recursion where there is no submenu.
void CollectCommandTexts(CMenu* menu, std::map<UINT, CString>& texts)
{
  for (int pos = 0; menu && pos < menu->GetMenuItemCount(); ++pos) {
    UINT id = menu->GetMenuItemID(pos);
    if (id == (UINT)-1) {
      CollectCommandTexts(menu->GetSubMenu(pos), texts);
    } else if (id != 0) {
      CString text;
      menu->GetMenuString((UINT)pos, text, MF_BYPOSITION);
      texts.emplace(id, text);
    }
  }
}

}  // namespace

// Puts back the program's own texts: popups by position within their parent, commands by command id.
void CLanguage::ResetMenuTexts(HMENU menu, const CString& menuKey)
{
  CMenu original;
  if (!LoadMenuResource(menuKey, original))
    return;
  // Commands are matched by id over the whole resource, so one that has moved to another popup
  // still gets its text back. Commands the resource lacks keep the text they have.
  std::map<UINT, CString> commands;
  CollectCommandTexts(&original, commands);
  // The lambda calls itself for submenus, which needs a named std::function; a lambda held by auto
  // could not refer to itself.
  std::function<void(CMenu*, CMenu*)> reset = [&](CMenu* target, CMenu* source) {
    for (int pos = 0; target && pos < target->GetMenuItemCount(); ++pos) {
      UINT id = target->GetMenuItemID(pos);
      if (id == (UINT)-1) {
        CString text;
        if (source && source->GetMenuItemID(pos) == (UINT)-1 && source->GetMenuString((UINT)pos, text, MF_BYPOSITION) >= 0)
          SetMenuItemText(target->m_hMenu, (UINT)pos, text, TRUE);
        // Without a matching popup in the resource the walk goes on with a null source: popups
        // below keep their texts, but commands are still restored by id.
        reset(target->GetSubMenu(pos), source && source->GetMenuItemID(pos) == (UINT)-1 ? source->GetSubMenu(pos)
                                                                                       : nullptr);
      } else if (id != 0) {
        auto it = commands.find(id);
        if (it != commands.end())
          SetMenuItemText(target->m_hMenu, (UINT)pos, it->second, TRUE);
      }
    }
  };
  reset(CMenu::FromHandle(menu), &original);
}

void CLanguage::SetMenuItemText(HMENU menu, UINT item, const CString& text, BOOL byPosition)
{
  CMenu* m = CMenu::FromHandle(menu);
  if (!m)
    return;
  // Only the text changes: the item keeps its kind, state and item data (an owner-drawn item stays one).
  MENUITEMINFO info;
  // The type is read first only to leave separators alone; the mask is then narrowed so that the
  // type is not written back.
  info.fMask = MIIM_FTYPE;
  if (!m->GetMenuItemInfo(item, &info, byPosition) || (info.fType & MFT_SEPARATOR))
    return;
  // dwTypeData takes a writable pointer, hence the copy. Its buffer must stay valid until
  // SetMenuItemInfo has returned, so ReleaseBuffer comes last.
  CString copy = text;
  info.fMask = MIIM_STRING;
  info.dwTypeData = copy.GetBuffer(copy.GetLength());
  m->SetMenuItemInfo(item, &info, byPosition);
  copy.ReleaseBuffer();
}

int CLanguage::BuildLanguageMenu(HMENU popup)
{
  std::vector<std::pair<UINT, CString>> items = PrepareLanguageMenu();
  CMenu* m = CMenu::FromHandle(popup);
  if (m) {
    // No separator is added when there are no languages, so the popup does not end in a bare line.
    if (!items.empty())
      m->AppendMenu(MF_SEPARATOR);
    for (const auto& item : items)
      m->AppendMenu(MF_STRING, item.first, item.second);
    // The range starts at the default item, so checking one entry clears the check mark of the
    // others, the default item included.
    m->CheckMenuRadioItem(LANGUAGE_MENU_DEFAULT, (UINT)m_nLastMenuId, (UINT)m_nCheckedMenuId, MF_BYCOMMAND);
  }
  return m_nCheckedMenuId;
}

// The text is read from the menu because SelectLanguageMenu finds the language by its description,
// not by the command id. The items must therefore go on showing exactly the description.
void CLanguage::OnLanguageMenu(HMENU popup, UINT commandId)
{
  CMenu* m = CMenu::FromHandle(popup);
  CString text;
  if (m)
    m->GetMenuString(commandId, text, MF_BYCOMMAND);
  UINT checked = SelectLanguageMenu(commandId, text);
  if (m)
    m->CheckMenuRadioItem(LANGUAGE_MENU_DEFAULT, (UINT)m_nLastMenuId, checked, MF_BYCOMMAND);
}

void CLanguage::SaveSetup()
{
  // If the setup file was not loaded, saving would replace it with a document that lacks its
  // contents.
  if (m_bSetupLoaded)
    SaveXmlFileW(m_xmlSetup, GetLanguageSetupPath());
}

std::vector<std::pair<UINT, CString>> CLanguage::PrepareLanguageMenu()
{
  std::vector<std::pair<UINT, CString>> items;
  m_aLanguageMenu.clear();
  m_nCheckedMenuId = LANGUAGE_MENU_DEFAULT;
  // The command ids go on from the last one handed out (the frame builds its language menu once).
  TiXmlElement* language = m_bSetupLoaded ? SetupLanguageElement() : nullptr;
  if (!language)
    return items;
  m_nDefaultLanguageId = AttrInt(language, "Default");
  for (const TiXmlElement* item = language->FirstChildElement("LanguageItem"); item;
       item = item->NextSiblingElement("LanguageItem")) {
    CString shown = Attr(item, IsTraditionalChinese() ? "DescriptionZH" : "DescriptionCH");
    // An item without a description in the shown language is left out and uses up no command id.
    if (shown.IsEmpty())
      continue;
    if (m_nLastMenuId >= LANGUAGE_MENU_LAST)
      break;
    // Counting up before use makes the first language 46911, as 46910 belongs to the default item.
    // After 46960 no more are handed out.
    ++m_nLastMenuId;
    items.emplace_back((UINT)m_nLastMenuId, shown);
    bool selected = AttrInt(item, "Selected") == 1;
    if (selected)
      m_nCheckedMenuId = m_nLastMenuId;
    // The command id is stored as text in the form SelectLanguageMenu later compares with, so both
    // must use the same format.
    m_aLanguageMenu.emplace_back(CString::Formatted(L"%u", (UINT)m_nLastMenuId), selected ? L"1" : L"0",
                                 CString::Formatted(L"%d", LanguageId16(AttrInt(item, "Id"))));
  }
  return items;
}

UINT CLanguage::SelectLanguageMenu(UINT commandId, const CString& itemText)
{
  TiXmlElement* language = m_bSetupLoaded ? SetupLanguageElement() : nullptr;
  CString name;
  // Any id outside those handed out is treated as the default command. With two languages, 46911
  // and 46912 are choices, and 46913 selects the default.
  bool useDefault = commandId == LANGUAGE_MENU_DEFAULT || (int)commandId <= LANGUAGE_MENU_DEFAULT ||
                    (int)commandId > m_nLastMenuId;
  if (useDefault) {
    m_strLanguageFile.Empty();
    ClearTables();
    m_nCheckedMenuId = LANGUAGE_MENU_DEFAULT;
    // A null language element is allowed here: the id reads as 0, the loop does not run, name
    // stays empty and LoadLanguageFile unloads the language.
    int defaultId = LanguageId16(AttrInt(language, "Default"));
    for (TiXmlElement* item = language ? language->FirstChildElement("LanguageItem") : nullptr; item;
         item = item->NextSiblingElement("LanguageItem")) {
      item->SetAttribute("Selected", "0");
      if (name.IsEmpty() && LanguageId16(AttrInt(item, "Id")) == defaultId)
        name = Attr(item, "Name");
    }
    for (CMultiString& record : m_aLanguageMenu)
      record.m_aStr[1] = L"0";
  } else {
    m_nCheckedMenuId = (int)commandId;
    for (TiXmlElement* item = language ? language->FirstChildElement("LanguageItem") : nullptr; item;
         item = item->NextSiblingElement("LanguageItem")) {
      // Both descriptions are compared because the menu may have been built while the other one
      // was being shown.
      bool chosen = Attr(item, "DescriptionCH").CompareNoCase(itemText) == 0 ||
                    Attr(item, "DescriptionZH").CompareNoCase(itemText) == 0;
      item->SetAttribute("Selected", chosen ? "1" : "0");
      if (chosen)
        name = Attr(item, "Name");
    }
    CString command = CString::Formatted(L"%u", commandId);
    for (CMultiString& record : m_aLanguageMenu)
      record.m_aStr[1] = record.m_aStr[0] == command ? L"1" : L"0";
  }
  // The marks are saved whether or not the language file can then be read. An empty name leaves
  // the program with no language loaded.
  SaveSetup();
  LoadLanguageFile(name);
  return (UINT)m_nCheckedMenuId;
}

// Unlike the language menu, the list keeps items without a description, so an index is the item's
// position in the setup file. GetLanguageDescription and GetLanguageIdText use that index.
void CLanguage::LoadLanguageList()
{
  m_aLanguageItems.clear();
  TiXmlElement* language = m_bSetupLoaded ? SetupLanguageElement() : nullptr;
  for (const TiXmlElement* item = language ? language->FirstChildElement("LanguageItem") : nullptr; item;
       item = item->NextSiblingElement("LanguageItem"))
    m_aLanguageItems.emplace_back(Attr(item, "DescriptionCH"), Attr(item, "DescriptionZH"), Attr(item, "Id"));
}

CString CLanguage::GetLanguageDescription(int index) const
{
  if (index < 0 || index >= GetLanguageCount())
    return CString();
  const CMultiString& item = m_aLanguageItems[(size_t)index];
  // The choice is made at each call, so the list follows a language switch without being loaded
  // again.
  return IsTraditionalChinese() ? item.m_aStr[1] : item.m_aStr[0];
}

CString CLanguage::GetLanguageIdText(int index) const
{
  if (index < 0 || index >= GetLanguageCount())
    return CString();
  return m_aLanguageItems[(size_t)index].m_Str3;
}

CString CLanguage::GetCurrentDescription() const
{
  return IsTraditionalChinese() ? m_current.m_aStr[1] : m_current.m_aStr[0];
}

void CLanguage::SwitchLanguage(int languageId)
{
  TiXmlElement* language = m_bSetupLoaded ? SetupLanguageElement() : nullptr;
  if (!language)
    return;
  int wanted = LanguageId16(languageId);
  bool isDefault = wanted == LanguageId16(AttrInt(language, "Default"));
  CString name;
  bool found = false;
  for (TiXmlElement* item = language->FirstChildElement("LanguageItem"); item;
       item = item->NextSiblingElement("LanguageItem")) {
    // A separate flag is needed because the matching item may have an empty Name. If no item
    // matches, all marks are cleared and no language is loaded.
    bool chosen = !found && LanguageId16(AttrInt(item, "Id")) == wanted;
    // The default language is stored as no mark at all. With Default 2052, switching to 3076 marks
    // that item "1" and the others "0", while switching to 2052 leaves every item at "0".
    item->SetAttribute("Selected", chosen && !isDefault ? "1" : "0");
    if (chosen) {
      found = true;
      name = Attr(item, "Name");
      // The current item follows the switch: the login dialog checks the language in use by it when it opens
      // again (left at the start-up item it would check a language that is no longer loaded).
      m_current = CMultiString(Attr(item, "DescriptionCH"), Attr(item, "DescriptionZH"), CString());
    }
  }
  SaveSetup();
  LoadLanguageFile(name);
}

CString GetLanguageText(const CString& key, const CString& defaultText)
{
  return CLanguage::Instance()->GetText(key, defaultText);
}

// The text serves as its own key, so changing its wording in the code also cuts it off from its
// entry in the language file.
CString GetLanguageText(const CString& keyAndDefault)
{
  return CLanguage::Instance()->GetText(keyAndDefault, keyAndDefault);
}
