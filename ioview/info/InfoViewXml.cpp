/*
 * Prints one "IoView" element: the type first, then the trusted text's attributes, then the
 * caller's. All pass through SetAttribute, where a repeated name replaces the earlier value, so
 * the caller's attributes win.
 */
#include "ioview/info/InfoViewXml.h"

#include <tinyxml.h>

#include <string>

#include "platform/core/CodePage.h"

CString PrintIoViewElement(const CString& StrType, const CString& StrTrusted,
                           std::initializer_list<std::pair<const char*, CString>> attributes)
{
  TiXmlElement element("IoView");
  element.SetAttribute("IoViewType", platform::WideToUtf8(StrType.GetString()));
  if (!StrTrusted.IsEmpty()) {
    TiXmlDocument parsed;
    // The attribute text needs an element around it to be parsed; if no root element results, it
    // adds nothing.
    const std::string text = "<x " + platform::WideToUtf8(StrTrusted.GetString()) + "/>";
    parsed.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (const TiXmlElement* root = parsed.RootElement())
      for (const TiXmlAttribute* a = root->FirstAttribute(); a; a = a->Next()) element.SetAttribute(a->Name(), a->Value());
  }
  for (const auto& attribute : attributes)
    element.SetAttribute(attribute.first, platform::WideToUtf8(attribute.second.GetString()));
  TiXmlPrinter printer;
  // With no indent or line break the printed text ends exactly in " />", which the replacement
  // below looks for.
  printer.SetIndent("");
  printer.SetLineBreak("");
  element.Accept(&printer);
  std::string out = printer.Str();
  // An element without children prints as "<IoView ... />": written as start and end tag like every view.
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, " />") == 0) out.replace(out.size() - 3, 3, ">\n</IoView>\n");
  return CString(platform::Utf8ToWide(out).c_str());
}
