// libFuzzer target: the formula file reader. The input is taken as the bytes of a formula file (the stored
// form, plain XML with or without codetype) and as the Base64 cloud text of one: whatever parses goes
// through the download check, every "index" element is read into a definition, and a document the check
// lets through must read back from the stored form with the same formulas.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularDoc.h"

namespace {

std::vector<std::wstring> ReadFormulas(const TiXmlElement* root)
{
  std::vector<std::wstring> names;
  std::vector<const TiXmlElement*> stack{root};
  while (!stack.empty()) {
    const TiXmlElement* e = stack.back();
    stack.pop_back();
    if (e->ValueStr() == "index") {
      CFormularContent def;
      def.FromXml(e);
      (void)def.GetParamDefaultsText();
      (void)def.UsesScreenRange();
      names.push_back(def.m_strName.Str() + L"|" + def.m_strContent.Str());
    }
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) stack.push_back(c);
  }
  return names;
}

void ReadFile(const std::string& bytes)
{
  std::unique_ptr<TiXmlDocument> doc;
  EFormularDocForm form;
  std::string why;
  if (!ParseFormularDocBytes(bytes, doc, form, &why)) return;
  const std::vector<std::wstring> names = ReadFormulas(doc->RootElement());
  std::string stored;
  if (!PrepareStoredFormularText(*doc, stored, &why)) return;
  // A document the download check lets through reads back from the stored form with the same formulas.
  std::unique_ptr<TiXmlDocument> back;
  EFormularDocForm backForm;
  if (!ParseFormularDocBytes(stored, back, backForm, &why)) std::abort();
  if (ReadFormulas(back->RootElement()) != names) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadFile(bytes);
  std::string decoded;
  if (DecodeFormularBase64(bytes, decoded)) ReadFile(decoded);
  return 0;
}
