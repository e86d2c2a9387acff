#pragma once
// CCustomToolScheme: the user's own tool bars (a name, a show flag and tools from a fixed catalogue of 48),
// kept in "custom_toolbar.xml" of the user's configuration folder. It answers the catalogue look-ups
// (index, pictures and command of a tool by its name) and tells its listeners, the custom tool-bar windows,
// when a tool bar they show was removed or changed.
//
// The document owns the one scheme and runs Initialize after the login, before the main frame; everything
// else reaches it through Instance.
//
// UI thread only.

#include <map>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CTavrinDoc;

struct T_ToolCatalogItem
{
  int m_iIndex;
  const wchar_t* m_pszName;  // also the default text and the language key of the text
  int m_iImage;
  int m_iDisabledImage;      // 0: the image serves every state
  int m_iCommand;
};

struct T_ToolBtnInfo
{
  CString m_StrName;  // as stored
  int m_iIndex = 48;  // catalogue index, 48: none
};

struct T_CustomToolBar
{
  std::vector<T_ToolBtnInfo> m_aButtons;
  int m_iShow = 1;
  CString m_StrName;

  // Same name and the same button names in the same order (Show and the indexes do not count).
  bool operator==(const T_CustomToolBar& other) const;
  // A "CustomTool" element's text: start tag, one line per button, end tag.
  CString ToXml() const;
};

// Ordered as the UTF-16 code units of the names compare (wcscmp).
struct CustomToolNameLess
{
  bool operator()(const CString& a, const CString& b) const;
};
using CCustomToolBarMap = std::map<CString, T_CustomToolBar, CustomToolNameLess>;

class CCustomToolSchemeNotify
{
public:
  virtual ~CCustomToolSchemeNotify() = default;
  virtual void OnToolBarRemoved(const CString& name) = 0;
  virtual void OnToolBarChanged(const CString& name) = 0;
};

class CCustomToolScheme
{
public:
  static constexpr int kToolCount = 48;
  static constexpr int kUnknownCommand = 276;

  CCustomToolScheme();
  virtual ~CCustomToolScheme();
  CCustomToolScheme(const CCustomToolScheme&) = delete;
  CCustomToolScheme& operator=(const CCustomToolScheme&) = delete;
  static CCustomToolScheme* Instance();

  int Initialize(CTavrinDoc* pDoc);
  // The file of the configuration folder (or the given one).
  int LoadXml();
  int SaveXml();
  int LoadXmlFrom(const CString& path);
  int SaveXmlTo(const CString& path) const;
  static CString GetFilePath();

  void GetToolBars(CCustomToolBarMap& out, int all) const;
  void SetToolBars(const CCustomToolBarMap& bars);
  void SetToolBarShow(const CString& name, int show);
  static void GetToolBarNames(CStringArray& out, const CCustomToolBarMap& bars);

  void AddNotify(CCustomToolSchemeNotify* listener);
  void RemoveNotify(CCustomToolSchemeNotify* listener);

  // Catalogue.
  static const T_ToolCatalogItem* GetCatalog();
  static int GetToolIndex(const CString& text);
  static void GetToolImages(const CString& text, int& image, int& disabledImage);
  static void GetToolCommand(const CString& text, int& command);
  static CString GetToolName(int index);
  static void GetAvailableToolNames(const CStringArray& used, CStringArray& out);

private:
  static bool Matches(const T_ToolCatalogItem& row, const CString& text);
  static bool ReadToolBar(const class TiXmlElement* element, T_CustomToolBar& bar);

  CTavrinDoc* m_pDoc = nullptr;
  CCustomToolBarMap m_mapBars;
  std::vector<CCustomToolSchemeNotify*> m_aListeners;  // not owned
};
