/*
 * Builds and reads the program's XML files and holds a few text and time helpers for them. Saving
 * starts with CreateXmlRoot, which fills a caller's document, and ends with SaveXmlFileW, which
 * prints the tree to memory and hands the text over for replacement of the target. Loading runs
 * from raw bytes over unified line ends to ParseXmlText, and the document's error flag decides the
 * result. The text converters report loss by converting back and comparing.
 */
#include "common/XmlEnvelope.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/XmlText.h"
#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Time.h"

const char* GetXmlRootName() { return "XMLDATA"; }
const char* GetXmlAttrApp() { return "app"; }
const char* GetXmlAppName() { return "tavrin"; }
const char* GetXmlAttrVersion() { return "version"; }
const char* GetXmlAttrData() { return "data"; }
const char* GetXmlAttrCodeType() { return "codetype"; }
const char* GetXmlAttrReadOnly() { return "readonly"; }

namespace {

// Null and "" count alike as not given, so a caller can skip a middle argument with either.
bool IsGiven(const char* text)
{
  return text && *text;
}

}  // namespace

TiXmlElement* CreateXmlRoot(TiXmlDocument& doc, const char* data, const char* version, const char* codeType,
                            const char* readOnly)
{
  // A reused document would otherwise keep its old nodes in front of the new declaration and root.
  doc.Clear();
  // LinkEndChild takes ownership of the node, so nothing made with new here is deleted here.
  // Children are printed in link order, so the declaration goes in before the root.
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  TiXmlElement* root = new TiXmlElement(GetXmlRootName());
  root->SetAttribute(GetXmlAttrVersion(), IsGiven(version) ? version : "1.0.0.1");
  root->SetAttribute(GetXmlAttrApp(), GetXmlAppName());
  root->SetAttribute(GetXmlAttrData(), IsGiven(data) ? data : GetXmlAppName());
  if (IsGiven(codeType))
    root->SetAttribute(GetXmlAttrCodeType(), codeType);
  root->SetAttribute(GetXmlAttrReadOnly(), IsGiven(readOnly) ? readOnly : "0");
  doc.LinkEndChild(root);
  return root;
}

bool LoadXmlFileW(TiXmlDocument& doc, const wchar_t* path, TiXmlEncoding encoding)
{
  if (!path || !*path)
    return false;
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  if (!file)
    return false;
  const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Line ends as TinyXML's own file reader leaves them (CR LF and a lone CR become LF); then the padded parse.
  std::string text;
  text.reserve(raw.size());
  // For example "a\r\n\rb" becomes "a\n\nb": the pair gives one line end, the lone CR another.
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') { text.push_back(raw[i]); continue; }
    text.push_back('\n');
    if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
  }
  // Parsing appends to the document, so it is emptied first. This comes after the read, so a file
  // that cannot be opened leaves the caller's document as it was.
  doc.Clear();
  ParseXmlText(doc, text, encoding);
  // An empty file is an error to TinyXML too and gives false. After a failure the document can
  // hold the nodes read before the error.
  return !doc.Error();
}

bool SaveXmlFileW(const TiXmlDocument& doc, const wchar_t* path)
{
  if (!path || !*path)
    return false;
  TiXmlPrinter printer;
  doc.Accept(&printer);
  // Through a sibling file renamed over the target: the old or the new file stays whole (truncating the file in
  // place, a crash or a full disk in the middle of the write would leave it cut: lost data).
  return platform::ReplaceFileContents(std::filesystem::path(platform::NativePath(path)), printer.Str());
}

char* WideToNewMultiByte(const wchar_t* text, UINT codePage)
{
  if (!text)
    return nullptr;
  std::wstring wide(text);
  std::string bytes = platform::WideToBytes(wide, codePage);
  // A replaced or dropped character shows up as a difference on the way back.
  if (platform::BytesToWide(bytes, codePage) != wide)
    return nullptr;  // the code page lacks a character
  char* out = new char[bytes.size() + 1];
  std::memcpy(out, bytes.c_str(), bytes.size() + 1);
  return out;
}

wchar_t* MultiByteToNewWide(const char* text, UINT codePage)
{
  if (!text)
    return nullptr;
  std::string bytes(text);
  std::wstring wide = platform::BytesToWide(bytes, codePage);
  if (platform::WideToBytes(wide, codePage) != bytes)
    return nullptr;  // undecodable bytes
  wchar_t* out = new wchar_t[wide.size() + 1];
  std::wmemcpy(out, wide.c_str(), wide.size() + 1);
  return out;
}

bool GetDayRange(CGmtTime time, CGmtTime& start, CGmtTime& end)
{
  const CGmtTimeSpan lastSecond(0, 23, 59, 59);
  struct tm local;
  if (CTime((time_t)time.GetTime()).GetLocalTm(&local)) {
    // The tm fields count years from 1900 and months from 0: 124, 0, 15 stands for 15 January
    // 2024.
    CTime midnight(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0);
    if (midnight.GetTime() != -1) {
      start = CGmtTime((int64_t)midnight.GetTime());
      end = start + lastSecond;
      return true;
    }
  }
  // Reached when there is no local reading or local midnight has no time value (-1); the day is
  // then cut in GMT.
  start = time;
  TruncateToDay(start);
  end = start + lastSecond;
  return false;
}

CString EscapeXmlText(const CString& text, bool apostrophe)
{
  const std::wstring& s = text.Str();
  if (s.find_first_of(apostrophe ? L"&<>\"'" : L"&<>\"") == std::wstring::npos)
    return text;
  std::wstring out;
  out.reserve(s.size() + 16);
  // Each character is looked at once and the output is never scanned again. Text that already
  // holds entities has their ampersands escaped a second time, so pass unescaped text.
  for (wchar_t ch : s)
  {
    switch (ch)
    {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'':
        // Without the flag an apostrophe still gets here when another special character is
        // present, and passes unchanged.
        if (apostrophe)
          out += L"&apos;";
        else
          out += ch;
        break;
      default: out += ch; break;
    }
  }
  return CString(std::move(out));
}
