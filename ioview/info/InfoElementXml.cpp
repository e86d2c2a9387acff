/*
 * Builds the "IoView" element from attribute pairs plus ready-made face text, and converts number
 * lists to and from comma text.
 */
#include "ioview/info/InfoElementXml.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "platform/core/CodePage.h"

CString WriteInfoViewElement(const T_InfoXmlAttrs& aAttrs, const CString& StrFaceAttrs)
{
  TiXmlElement element("IoView");
  for (const auto& [name, value] : aAttrs) element.SetAttribute(name, platform::WideToUtf8(value.GetString()));
  // The face attributes come as text; read back, they are written like every other attribute.
  TiXmlDocument face;
  // Bare attributes are not a document, so they are wrapped in a throwaway element for parsing.
  // SetAttribute replaces an existing name, so a face attribute wins over one of the same name in
  // aAttrs.
  const std::string wrapped = "<f " + platform::WideToUtf8(StrFaceAttrs.GetString()) + " />";
  face.Parse(wrapped.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (!face.Error() && face.RootElement())
    for (const TiXmlAttribute* a = face.RootElement()->FirstAttribute(); a; a = a->Next())
      element.SetAttribute(a->Name(), a->Value());
  TiXmlPrinter printer;
  element.Accept(&printer);
  return CString(platform::Utf8ToWide(std::string(printer.CStr(), printer.Size())));
}

std::vector<long> SplitInfoNumberList(const char* pszList)
{
  std::vector<long> out;
  if (!pszList) return out;
  std::string item;
  for (const char* p = pszList;; ++p) {
    // The terminator closes an item just as a comma does, so "5,x,7" gives 5, 0, 7 with the last
    // item kept.
    if (*p == ',' || *p == '\0') {
      if (!item.empty()) out.push_back(std::atol(item.c_str()));
      item.clear();
      if (*p == '\0') break;
    } else {
      item += *p;
    }
  }
  return out;
}

CString JoinInfoNumberList(const std::vector<long>& aValues)
{
  CString out;
  // Each value is followed by a comma, the last too: 10 and 20 give "10,20,", which
  // SplitInfoNumberList reads back as the same two.
  for (long v : aValues) out += CString::Formatted(L"%ld,", v);
  return out;
}
