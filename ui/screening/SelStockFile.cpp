/*
 * Turns the screening settings into XML text and back, and moves that text to and from disk.
 * Saving builds the whole text in memory before anything is written; loading reads all bytes,
 * parses them and sets the file aside when the parse fails. Builder and parser must agree on each
 * element and attribute name, including the spellings fomularnow and formulars, because a name the
 * parser does not know is skipped without an error.
 */
#include "ui/screening/SelStockFile.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/DamagedFile.h"
#include "common/Utf8TextFile.h"
#include "common/XmlEnvelope.h"
#include "common/XmlText.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

namespace {

// An unset date is written as "0000-00-00", which reads back as three zeros.
CString SelStockDateText(const T_SelStockDate& d) { return CString::Formatted(L"%04d-%02d-%02d", d.m_iYear, d.m_iMonth, d.m_iDay); }

CString SelStockAttr(const CString& value) { return EscapeXmlText(value, true); }

// Year = the first four characters, month = the number after the first '-', day = after the second.
T_SelStockDate ReadSelStockDate(const char* text)
{
  // Parts that are missing stay 0: "2024-01" gives 2024, 1, 0. In "2024-01-09" the month is read
  // from "01-09", where atoi stops at the dash and returns 1.
  T_SelStockDate d;
  if (!text || std::strlen(text) < 4) return d;
  d.m_iYear = std::atoi(std::string(text, 4).c_str());
  const char* dash = std::strchr(text, '-');
  if (!dash) return d;
  d.m_iMonth = std::atoi(dash + 1);
  dash = std::strchr(dash + 1, '-');
  if (dash) d.m_iDay = std::atoi(dash + 1);
  return d;
}

std::filesystem::path SelStockNativePath(const CString& path) { return std::filesystem::path(platform::NativePath(path.GetString())); }

}  // namespace

CString BuildSelStockText(const T_SelStockState& s)
{
  CString text = L"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  text += L"<XMLDATA version=\"1.0.1.0\" data=\"selstock\">\n";
  // Both switches are written as 0 or 1, while the parser keeps whatever number it finds.
  text += CString::Formatted(
      L"<flags fomularnow=\"%d\" selCyc=\"%d\" selCondition=\"%d\" check=\"%d\" blockname=\"%s\" begintime=\"%s\" "
      L"endtime=\"%s\" />\n",
      s.m_iFormulaIndex, s.m_iIntervalIndex, s.m_bAnd ? 1 : 0, s.m_bHistory ? 1 : 0,
      SelStockAttr(s.m_StrBlockName).GetString(), SelStockDateText(s.m_Begin).GetString(), SelStockDateText(s.m_End).GetString());
  text += L"<selstockcondition>\n";
  for (const CString& name : s.m_aFormulaNames) text += L"<formulars name=\"" + SelStockAttr(name) + L"\" />\n";
  text += L"</selstockcondition>\n<merchinfo>\n";
  for (const auto& m : s.m_aMerchs)
    text += CString::Formatted(L"<merch code=\"%s\" id=\"%d\" />\n", SelStockAttr(m.m_StrCode).GetString(), m.m_iMarketId);
  text += L"</merchinfo>\n</XMLDATA>\n";
  return text;
}

bool ParseSelStockText(const std::string& utf8, T_SelStockState& s)
{
  // Clears the lists too; the loops below only append, so a reused state would otherwise keep its
  // old entries.
  s = T_SelStockState();
  TiXmlDocument doc;
  ParseXmlText(doc, utf8, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
  // Only a parse error or a missing root counts as failure. The root's name and version are not
  // compared, so other well-formed XML returns true.
  if (!root) return false;
  const auto text = [](const char* v) { return CString(platform::Utf8ToWide(v ? v : "")); };
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string name = e->Value() ? e->Value() : "";
    if (name == "flags") {
      // An absent attribute keeps its default, but one that is present and not a number becomes 0.
      if (const char* v = e->Attribute("fomularnow")) s.m_iFormulaIndex = std::atoi(v);
      if (const char* v = e->Attribute("selCyc")) s.m_iIntervalIndex = std::atoi(v);
      if (const char* v = e->Attribute("selCondition")) s.m_bAnd = std::atoi(v);
      if (const char* v = e->Attribute("check")) s.m_bHistory = std::atoi(v);
      if (const char* v = e->Attribute("blockname")) s.m_StrBlockName = text(v);
      if (const char* v = e->Attribute("begintime")) s.m_Begin = ReadSelStockDate(v);
      if (const char* v = e->Attribute("endtime")) s.m_End = ReadSelStockDate(v);
    } else if (name == "selstockcondition") {
      for (const TiXmlElement* f = e->FirstChildElement("formulars"); f; f = f->NextSiblingElement("formulars"))
        if (const char* v = f->Attribute("name")) s.m_aFormulaNames.push_back(text(v));
    } else if (name == "merchinfo") {
      for (const TiXmlElement* m = e->FirstChildElement("merch"); m; m = m->NextSiblingElement("merch")) {
        const char* code = m->Attribute("code");
        const char* id = m->Attribute("id");
        // An entry needs both attributes; with one missing it is left out and the rest still load.
        if (code && id) s.m_aMerchs.push_back({text(code), std::atoi(id)});
      }
    }
  }
  return true;
}

void LoadSelStockFile(const CString& StrPath, T_SelStockState& state, bool bTellDamaged)
{
  // Reset before the early returns, so an empty path or a file that cannot be opened gives
  // defaults, not the caller's old values.
  state = T_SelStockState();
  if (StrPath.IsEmpty()) return;
  const std::filesystem::path path = SelStockNativePath(StrPath);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed first so that this open handle does not get in the way of setting the file aside.
  in.close();
  // A zero-length file has no root element, so it is treated as damaged as well.
  if (!ParseSelStockText(bytes, state)) KeepDamagedFileAside(path, nullptr, bTellDamaged);
}

bool SaveSelStockFile(const CString& StrPath, const T_SelStockState& state)
{
  if (StrPath.IsEmpty()) return false;
  std::error_code ec;
  const std::filesystem::path path = SelStockNativePath(StrPath);
  // With ec a failure here does not throw; the result of the write below decides what the caller
  // gets.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return WriteUtf8TextFile(StrPath, BuildSelStockText(state));
}
