#include "controls/toolbar/CustomToolScheme.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <cwchar>
#include <filesystem>

#include "common/Language.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"

namespace {

CCustomToolScheme* g_pScheme = nullptr;

const T_ToolCatalogItem kCatalog[CCustomToolScheme::kToolCount] = {
    {0, L"盈亏试算表", 574, 0, 257},    {1, L"连线", 566, 606, 258},        {2, L"结束连线", 565, 607, 259},
    {3, L"更新屏幕", 572, 0, 260},      {4, L"栏目设置", 570, 0, 261},      {5, L"风格设置", 571, 0, 262},
    {6, L"水平切割", 568, 0, 263},      {7, L"垂直切割", 579, 0, 264},      {8, L"删除", 567, 0, 265},
    {9, L"放大/还原", 573, 0, 266},     {10, L"锁定", 580, 0, 267},         {11, L"输入框", 392, 0, 299},
    {12, L"前一页", 578, 626, 268},     {13, L"后一页", 575, 627, 269},     {14, L"寻找", 563, 0, 270},
    {15, L"放大字型", 577, 0, 271},     {16, L"缩小字型", 576, 0, 272},     {17, L"粗体", 748, 0, 273},
    {18, L"交易", 687, 0, 274},         {19, L"个股报价", 590, 0, 277},     {20, L"券商进出", 593, 0, 278},
    {21, L"基本数据", 591, 0, 279},     {22, L"商品报价", 603, 0, 280},     {23, L"K线图", 587, 0, 281},
    {24, L"闪电图", 604, 0, 282},       {25, L"分时查价图", 589, 0, 283},   {26, L"量价图", 592, 0, 284},
    {27, L"新闻", 596, 0, 285},         {28, L"网格线", 595, 618, 291},     {29, L"十字光标", 605, 621, 292},
    {30, L"放大", 600, 624, 293},       {31, L"缩小", 601, 617, 294},       {32, L"往左边移动", 673, 674, 295},
    {33, L"往右边移动", 675, 676, 296}, {34, L"自画线", 602, 615, 297},     {35, L"1分钟线", 581, 608, 32790},
    {36, L"5分钟线", 583, 610, 32792},  {37, L"10分钟线", 584, 611, 32793}, {38, L"15分钟线", 585, 612, 32794},
    {39, L"30分钟线", 586, 613, 32795}, {40, L"60分钟线", 582, 609, 32796}, {41, L"自定义分钟线", 588, 614, 32797},
    {42, L"日线", 597, 619, 32791},     {43, L"周线", 599, 622, 32799},     {44, L"月线", 598, 620, 32800},
    {45, L"日连续线", 628, 629, 287},   {46, L"周连续线", 634, 635, 288},   {47, L"月连续线", 630, 631, 289},
};

std::string Utf8(const CString& text) { return platform::WideToUtf8(std::wstring_view(text.GetString(), text.GetLength())); }

CString FromUtf8(const char* text) { return text ? CString(platform::Utf8ToWide(text).c_str()) : CString(); }

std::u16string Utf16(const CString& text)
{
  std::u16string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const uint32_t c = (uint32_t)text[i];
    if (c > 0xFFFF) {
      out.push_back((char16_t)(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back((char16_t)(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back((char16_t)c);
    }
  }
  return out;
}

}  // namespace

bool CustomToolNameLess::operator()(const CString& a, const CString& b) const
{
  // UTF-16 code units: a character beyond the first plane sorts by its surrogates, before U+E000..U+FFFF.
  return Utf16(a) < Utf16(b);
}

bool T_CustomToolBar::operator==(const T_CustomToolBar& other) const
{
  if (m_StrName != other.m_StrName || m_aButtons.size() != other.m_aButtons.size()) return false;
  for (size_t i = 0; i < m_aButtons.size(); ++i)
    if (m_aButtons[i].m_StrName != other.m_aButtons[i].m_StrName) return false;
  return true;
}

CString T_CustomToolBar::ToXml() const
{
  // Names are escaped, so a name with a quotation mark, "<" or "&" comes back from the file unchanged.
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%d\">\n", L"CustomTool", L"Name", (LPCTSTR)EscapeXmlText(m_StrName), L"Show", m_iShow);
  for (const T_ToolBtnInfo& b : m_aButtons) {
    CString line;
    line.Format(L"<%s %s=\"%s\" />\n", L"ToolButton", L"Name", (LPCTSTR)EscapeXmlText(b.m_StrName));
    text += line;
  }
  text += L"</CustomTool>\n";
  return text;
}

CCustomToolScheme::CCustomToolScheme() { g_pScheme = this; }

CCustomToolScheme::~CCustomToolScheme()
{
  if (g_pScheme == this) g_pScheme = nullptr;
}

CCustomToolScheme* CCustomToolScheme::Instance() { return g_pScheme; }

int CCustomToolScheme::Initialize(CTavrinDoc* pDoc)
{
  m_pDoc = pDoc;
  m_mapBars.clear();
  m_aListeners.clear();
  return LoadXml();
}

CString CCustomToolScheme::GetFilePath() { return GetConfigFilePath(L"custom_toolbar.xml"); }

int CCustomToolScheme::LoadXml()
{
  // The bars are saved whole at the next change: a damaged file is kept aside rather than replaced, so the
  // user's bars in it are not lost.
  const CString path = GetFilePath();
  const int loaded = LoadXmlFrom(path);
  if (!loaded) KeepUnparsableXmlFileAside(path);
  return loaded;
}

int CCustomToolScheme::SaveXml() { return SaveXmlTo(GetFilePath()); }

bool CCustomToolScheme::ReadToolBar(const TiXmlElement* element, T_CustomToolBar& bar)
{
  if (strcmp(element->Value(), "CustomTool") != 0) return false;
  const char* name = element->Attribute("Name");
  if (!name) return false;
  bar.m_StrName = FromUtf8(name);
  if (const char* show = element->Attribute("Show")) bar.m_iShow = atoi(show);
  for (const TiXmlElement* b = element->FirstChildElement(); b; b = b->NextSiblingElement()) {
    if (strcmp(b->Value(), "ToolButton") != 0) break;
    const char* text = b->Attribute("Name");
    if (!text) continue;
    T_ToolBtnInfo info;
    info.m_StrName = FromUtf8(text);
    info.m_iIndex = GetToolIndex(info.m_StrName);
    if (info.m_iIndex >= 0 && info.m_iIndex < kToolCount) bar.m_aButtons.push_back(info);
  }
  return true;
}

int CCustomToolScheme::LoadXmlFrom(const CString& path)
{
  TiXmlDocument doc;
  if (path.IsEmpty() || !LoadXmlFileW(doc, path, TIXML_ENCODING_UTF8)) return 0;
  const TiXmlElement* root = doc.FirstChildElement();
  if (!root) return 0;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    T_CustomToolBar bar;
    if (ReadToolBar(e, bar)) m_mapBars[bar.m_StrName] = bar;
  }
  return 1;
}

int CCustomToolScheme::SaveXmlTo(const CString& path) const
{
  CString text = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  text += L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"CustomToolBar\">\n";
  for (const auto& [name, bar] : m_mapBars) text += bar.ToXml();
  text += L"</XMLDATA>";
  const std::filesystem::path file(platform::NativePath(path));
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Saving reports nothing; a save that fails leaves the earlier file whole.
  platform::ReplaceFileContents(file, Utf8(text));
  return 1;
}

void CCustomToolScheme::GetToolBars(CCustomToolBarMap& out, int all) const
{
  if (all) {
    out = m_mapBars;
    return;
  }
  out.clear();
  for (const auto& [name, bar] : m_mapBars)
    if (bar.m_iShow) out[name] = bar;
}

void CCustomToolScheme::SetToolBars(const CCustomToolBarMap& bars)
{
  const CCustomToolBarMap old = m_mapBars;
  m_mapBars = bars;
  SaveXml();
  for (const auto& [name, bar] : old) {
    const auto it = m_mapBars.find(name);
    const bool removed = it == m_mapBars.end();
    if (!removed && it->second == bar) continue;
    // A listener may leave the list while it is told (its window goes): walk a copy and skip those gone.
    const std::vector<CCustomToolSchemeNotify*> listeners = m_aListeners;
    for (CCustomToolSchemeNotify* l : listeners) {
      if (std::find(m_aListeners.begin(), m_aListeners.end(), l) == m_aListeners.end()) continue;
      if (removed)
        l->OnToolBarRemoved(name);
      else
        l->OnToolBarChanged(bar.m_StrName);
    }
  }
}

void CCustomToolScheme::SetToolBarShow(const CString& name, int show)
{
  const auto it = m_mapBars.find(name);
  if (it != m_mapBars.end()) it->second.m_iShow = show;
}

void CCustomToolScheme::GetToolBarNames(CStringArray& out, const CCustomToolBarMap& bars)
{
  out.RemoveAll();
  for (const auto& [name, bar] : bars) out.Add(bar.m_StrName);
}

void CCustomToolScheme::AddNotify(CCustomToolSchemeNotify* listener)
{
  if (listener) m_aListeners.push_back(listener);
}

void CCustomToolScheme::RemoveNotify(CCustomToolSchemeNotify* listener)
{
  if (!listener) return;
  const auto it = std::find(m_aListeners.begin(), m_aListeners.end(), listener);
  if (it != m_aListeners.end()) m_aListeners.erase(it);
}

const T_ToolCatalogItem* CCustomToolScheme::GetCatalog() { return kCatalog; }

bool CCustomToolScheme::Matches(const T_ToolCatalogItem& row, const CString& text)
{
  // An empty name is no tool, even where the language has no text for a row: it would match the first row
  // and put a 盈亏试算表 button that nobody chose on the bar.
  if (text.IsEmpty()) return false;
  return text == row.m_pszName || text == GetLanguageText(row.m_pszName, L"");
}

int CCustomToolScheme::GetToolIndex(const CString& text)
{
  for (const T_ToolCatalogItem& row : kCatalog)
    if (Matches(row, text)) return row.m_iIndex;
  return kToolCount;
}

void CCustomToolScheme::GetToolImages(const CString& text, int& image, int& disabledImage)
{
  image = disabledImage = 0;
  for (const T_ToolCatalogItem& row : kCatalog)
    if (Matches(row, text)) {
      image = row.m_iImage;
      disabledImage = row.m_iDisabledImage;
    }
}

void CCustomToolScheme::GetToolCommand(const CString& text, int& command)
{
  command = kUnknownCommand;
  for (const T_ToolCatalogItem& row : kCatalog)
    if (Matches(row, text)) command = row.m_iCommand;
}

CString CCustomToolScheme::GetToolName(int index)
{
  return index >= 0 && index < kToolCount ? CString(kCatalog[index].m_pszName) : CString();
}

void CCustomToolScheme::GetAvailableToolNames(const CStringArray& used, CStringArray& out)
{
  out.RemoveAll();
  for (const T_ToolCatalogItem& row : kCatalog) {
    bool taken = false;
    for (INT_PTR i = 0; i < used.GetSize() && !taken; ++i) taken = used[i] == row.m_pszName;
    if (!taken) out.Add(row.m_pszName);
  }
}
