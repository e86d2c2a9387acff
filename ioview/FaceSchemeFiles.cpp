// CFaceScheme: its two files. default_face.ini (read only) gives the standard style's colours and fonts;
// ioviewface.xml keeps the effect range, one face per view type and the styles.
//
// ioviewface.xml is written as exact text (one element per line) with names and face names escaped, and
// replaced whole through a temporary file so a failed write never leaves half a file.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>

#include <tinyxml.h>

#include "common/AppAccount.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Ini.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/WinApp.h"

namespace {

constexpr int KIniDefault = 9999;  // a key with this value counts as missing

// The order default_face.ini's fonts are read in, and the system font each becomes.
const E_SysFont kIniFontOrder[ESFCount] = {ESFBig, ESFNormal, ESFSmall, ESFText};

bool ReadInt(const TiXmlElement* element, const CString& key, long& value)
{
  const char* text = element->Attribute(platform::WideToUtf8(key.GetString()).c_str());
  if (!text) return false;
  value = std::strtol(text, nullptr, 10);
  return true;
}

// The 73 colours of a face or style; false when one is missing.
bool ReadColors(const TiXmlElement* element, COLORREF* colors)
{
  for (int i = 0; i < ESCCount; ++i)
  {
    long value = 0;
    if (!ReadInt(element, CFaceScheme::GetSysColorKey(i).KeyName, value)) return false;
    colors[i] = (COLORREF)(int)value;
  }
  return true;
}

// The four fonts; a slot without its name keeps what it has; false when a named slot lacks a number.
bool ReadFonts(const TiXmlElement* element, T_SysFont* fonts)
{
  for (int s = 0; s < ESFCount; ++s)
  {
    CString name, height, weight, charset, precision;
    CFaceScheme::GetFontKeyNames(s, name, height, weight, charset, precision);
    const char* face = element->Attribute(platform::WideToUtf8(name.GetString()).c_str());
    if (!face) continue;
    LOGFONT lf{};
    const CString faceName(face);
    std::wmemcpy(lf.lfFaceName, faceName.GetString(), std::min(faceName.GetLength(), LF_FACESIZE - 1));
    long h = 0, w = 0, c = 0, p = 0;
    if (!ReadInt(element, height, h) || !ReadInt(element, weight, w) || !ReadInt(element, charset, c) ||
        !ReadInt(element, precision, p))
      return false;
    lf.lfHeight = h;
    lf.lfWeight = w;
    lf.lfCharSet = (BYTE)c;
    lf.lfOutPrecision = (BYTE)p;
    fonts[s] = lf;
  }
  return true;
}

// The colour and font attributes of one line, and its closing.
CString FaceAttributes(const COLORREF* colors, const T_SysFont* fonts)
{
  CString text;
  for (int i = 0; i < ESCCount; ++i)
  {
    CString one;
    one.Format(L" %s=\"%i\" ", CFaceScheme::GetSysColorKey(i).KeyName, (int)colors[i]);
    text += one;
  }
  for (int s = 0; s < ESFCount; ++s)
  {
    CString name, height, weight, charset, precision;
    CFaceScheme::GetFontKeyNames(s, name, height, weight, charset, precision);
    CString one;
    one.Format(L" %s=\"%s\" %s=\"%i\" %s=\"%i\" %s=\"%i\" %s=\"%i\"", name,
               EscapeXmlText(CString(fonts[s].lfFaceName)), height, (int)fonts[s].lfHeight, weight,
               (int)fonts[s].lfWeight, charset, (int)fonts[s].lfCharSet, precision, (int)fonts[s].lfOutPrecision);
    text += one;
  }
  return text + L" />\n ";
}

}  // namespace

// ---- default_face.ini ----

CString CFaceScheme::GetFaceIniPath() const
{
  return L"./config/" + MakeUserFolderName(GetLoggedInAccountName()) + L"/default_face.ini";
}

int CFaceScheme::GetFaceIniInt(int iStyle, const CString& StrKey) const
{
  const CString path = GetFaceIniPath();
  const int value = (int)GetPrivateProfileInt(GetStyleName(iStyle), StrKey, KIniDefault, path);
  if (value != KIniDefault) return value;
  for (int i = 0; i < ESCCount; ++i)
    if (s_aSysColorKeys[i].KeyName == StrKey) return s_aSysColorKeys[i].Color;
  for (const T_FontKeyDefault& entry : s_aSysFontDefaults)
    if (StrKey == entry.Key) return entry.Value;
  return 0;
}

void CFaceScheme::LoadSysColors(int iStyle)
{
  m_OutOfRangeColor = 0xFFFFFF;
  for (int i = 0; i < ESCCount; ++i) m_aSysColors[i] = (COLORREF)GetFaceIniInt(iStyle, s_aSysColorKeys[i].KeyName);
}

void CFaceScheme::LoadSysFonts()
{
  const int dpi = GetLogPixelsY();
  for (E_SysFont index : kIniFontOrder)
  {
    CString name, height, weight, charset, precision;
    GetFontKeyNames(index, name, height, weight, charset, precision);
    LOGFONT lf{};
    std::wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
    lf.lfHeight = PointsToFontHeight(GetFaceIniInt(1, height), dpi);
    lf.lfWeight = GetFaceIniInt(1, weight);
    lf.lfCharSet = (BYTE)GetFaceIniInt(1, charset);
    lf.lfOutPrecision = (BYTE)GetFaceIniInt(1, precision);
    m_aSysFonts[index] = lf;
  }
  m_iFontsLogPixelsY = dpi;
}

// ---- ioviewface.xml ----

BOOL CFaceScheme::LoadIoViewFace()
{
  CString path;
  if (!FindConfigFile(path, GetIoViewFaceFileName())) return FALSE;
  if (LoadIoViewFaceFrom(path)) return TRUE;
  // The save at the next close replaces the file whole, so what was not read would be lost. A file that is no
  // XML at all is moved aside and the trader told, and the next file found (a shared one) is read instead; one
  // whose reading stopped part way keeps what was read, with a copy of it kept beside it.
  const std::filesystem::path file(platform::NativePath(path.GetString()));
  TiXmlDocument probe;
  if (LoadXmlFileW(probe, path.GetString()) && probe.RootElement()) {
    CopyDamagedFileAside(file);
    return FALSE;
  }
  if (!KeepDamagedFileAside(file)) return FALSE;
  return FindConfigFile(path, GetIoViewFaceFileName()) && LoadIoViewFaceFrom(path);
}

BOOL CFaceScheme::LoadIoViewFaceFrom(const CString& StrPath)
{
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, StrPath.GetString())) return FALSE;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return FALSE;
  long range = 0;
  if (ReadInt(root, L"FaceEffectRange", range) && range >= EFERSingleIoView && range <= EFERSameChildFrame)
    FaceEffectRange = (int)range;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
  {
    if (std::strcmp(e->Value(), "IoviewFace") == 0)
    {
      const char* type = e->Attribute("IoviewType");
      if (!type) return FALSE;
      const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByXmlName(CString(type));
      if (!record || !record->m_pIoViewClass) continue;
      T_IoViewTypeFaceObject face;
      face.RuntimeClass = record->m_pIoViewClass;
      if (!ReadColors(e, face.Colors) || !ReadFonts(e, face.Fonts)) return FALSE;
      SetIoViewTypeFace(face);
    }
    else if (std::strcmp(e->Value(), "StyleData") == 0)
    {
      const char* name = e->Attribute("SDName");
      long index = 0;
      if (!name || !*name || !ReadInt(e, L"SDIndex", index) || index < 0) continue;
      T_StyleData style;
      style.Name = CString(name);
      style.Index = (int)index;
      if (!ReadColors(e, style.Colors) || !ReadFonts(e, style.Fonts)) continue;
      auto same = std::find_if(m_aStyles.begin(), m_aStyles.end(),
                               [&](const T_StyleData& s) { return s.Name == style.Name; });
      if (same != m_aStyles.end())
        *same = style;
      else
        m_aStyles.push_back(style);
    }
  }
  return TRUE;
}

CString& CFaceScheme::SaveIoViewFace(CString& out)
{
  out = L"<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n";
  CString root;
  root.Format(L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"IoViewFace\" %s=\"%d\" >\n", L"FaceEffectRange",
              FaceEffectRange);
  out += root;
  for (const T_IoViewTypeFaceObject& face : m_aIoViewTypeFaces)
  {
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByRuntimeClass(face.RuntimeClass);
    CString start;
    start.Format(L"<%s %s=\"%s\" ", L"IoviewFace", L"IoviewType",
                 EscapeXmlText(record ? record->m_StrXmlName : CString()));
    out += start + FaceAttributes(face.Colors, face.Fonts);
  }
  for (const T_StyleData& style : m_aStyles)
  {
    CString start;
    start.Format(L"<%s %s=\"%s\" %s=\"%d\" ", L"StyleData", L"SDName", EscapeXmlText(style.Name), L"SDIndex",
                 style.Index);
    out += start + FaceAttributes(style.Colors, style.Fonts);
  }
  out += L"</XMLDATA>";
  if (AfxGetMainWnd())
  {
    const CString path(GetIoViewFaceXmlPath());
    m_StrLastWriteFailure = WriteIoViewFaceFile(path, out) ? CString() : path;
  }
  return out;
}

BOOL CFaceScheme::WriteIoViewFaceFile(const CString& StrPath, const CString& StrText)
{
  if (StrPath.IsEmpty() || StrText.IsEmpty()) return FALSE;
  return platform::ReplaceFileContents(platform::WideToUtf8(StrPath.GetString()),
                                       platform::WideToUtf8(StrText.GetString()))
             ? TRUE
             : FALSE;
}
