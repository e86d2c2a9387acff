/*
 * Saves a list of screening conditions as a small XML text and reads it back. Writing formats the
 * whole list and hands it to the text file helper; reading loads the raw bytes, parses them and
 * replaces the caller's list only on success. Field ids are stored as plain numbers, so saved
 * schemes depend on the ids of the field table.
 */
#include "features/screening/CustomScheme.h"

#include <tinyxml.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

#include "common/Utf8TextFile.h"
#include "common/XmlText.h"
#include "platform/core/CodePage.h"

namespace {

// A decimal number of the whole attribute text (C locale); false for a missing or malformed one.
bool SchemeNumber(const char* text, double& out)
{
  if (!text) return false;
  const std::string_view s(text);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must fill the whole text: "12" passes, while "12abc", " 12" and an empty text fail.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

void ReadSchemeInt(const TiXmlElement* e, const char* name, int& out)
{
  double v = 0;
  // The range is checked first because casting a double outside int's range is undefined; NaN
  // fails both comparisons. Fractions are cut, so "2.7" reads as 2. A rejected value leaves out as
  // it was.
  if (SchemeNumber(e->Attribute(name), v) && v > -2147483648.0 && v < 2147483648.0) out = (int)v;
}

}  // namespace

CString FormatCustomScheme(const std::vector<T_BSSCell>& conditions)
{
  CString text = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  text += L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"CustomCondition\">\n";
  text += L"<CustomCondition>\r\n";
  for (const T_BSSCell& c : conditions)
    text += CString::Formatted(
        L"<CustomItem CustomID=\"%d\" CustomCmp=\"%d\" CustomIDToCmp=\"%d\" CustomfValue=\"%.3f\" CustomAndOr=\"%d\" />\r\n",
        c.m_iLeftId, c.m_iCompare, c.m_iRightId, (double)c.m_fValue, c.m_iLink);
  text += L"</CustomCondition>\r\n";
  text += L"</XMLDATA>";
  return text;
}

bool ParseCustomScheme(const std::string& bytes, std::vector<T_BSSCell>& out)
{
  TiXmlDocument doc;
  ParseXmlText(doc, bytes, TIXML_ENCODING_UTF8);
  if (doc.Error() || !doc.RootElement()) return false;
  std::vector<T_BSSCell> read;
  if (const TiXmlElement* list = doc.RootElement()->FirstChildElement("CustomCondition")) {
    // One record serves all items, so a missing or malformed attribute keeps the value of the item
    // before it, or the default of T_BSSCell in the first item.
    T_BSSCell record;
    for (const TiXmlElement* item = list->FirstChildElement("CustomItem"); item;
         item = item->NextSiblingElement("CustomItem")) {
      ReadSchemeInt(item, "CustomID", record.m_iLeftId);
      ReadSchemeInt(item, "CustomCmp", record.m_iCompare);
      ReadSchemeInt(item, "CustomIDToCmp", record.m_iRightId);
      ReadSchemeInt(item, "CustomAndOr", record.m_iLink);
      double v = 0;
      if (SchemeNumber(item->Attribute("CustomfValue"), v)) record.m_fValue = (float)v;
      read.push_back(record);
    }
  }
  // Reached only for well-formed XML, so a failed parse leaves the caller's list untouched. A root
  // without a CustomCondition element counts as success and gives an empty list.
  out.swap(read);
  return true;
}

bool WriteCustomScheme(const CString& StrPath, const std::vector<T_BSSCell>& conditions)
{
  return !StrPath.IsEmpty() && WriteUtf8TextFile(StrPath, FormatCustomScheme(conditions));
}

bool ReadCustomScheme(const CString& StrPath, std::vector<T_BSSCell>& out)
{
  if (StrPath.IsEmpty()) return false;
  std::ifstream in(platform::WideToUtf8(StrPath.GetString()), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseCustomScheme(bytes, out);
}
