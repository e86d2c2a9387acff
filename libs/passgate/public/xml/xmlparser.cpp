#include "libs/passgate/public/xml/xmlparser.h"

#include "libs/passgate/public/public_function.h"

#include <tinyxml.h>

#include <cstring>

namespace {

bool IsXmlSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Index just past the end marker, or the end of the text when it is missing.
size_t SkipPast(std::string_view xml, size_t from, std::string_view marker)
{
  const size_t at = xml.find(marker, from);
  return at == std::string_view::npos ? xml.size() : at + marker.size();
}

}  // namespace

xmlparser::xmlparser() = default;
xmlparser::~xmlparser() = default;

std::string xmlparser::KeepTextWhiteSpace(std::string_view xml)
{
  std::string out;
  out.reserve(xml.size() + xml.size() / 8);
  size_t i = 0;
  while (i < xml.size())
  {
    if (xml[i] == '<')
    {
      size_t end;
      if (xml.substr(i, 4) == "<!--")
        end = SkipPast(xml, i + 4, "-->");
      else if (xml.substr(i, 9) == "<![CDATA[")
        end = SkipPast(xml, i + 9, "]]>");
      else if (xml.substr(i, 2) == "<?")
        end = SkipPast(xml, i + 2, "?>");
      else
      {
        // A tag: up to its '>', skipping quoted attribute values that may contain one.
        end = i + 1;
        char quote = 0;
        while (end < xml.size())
        {
          const char c = xml[end++];
          if (quote)
          {
            if (c == quote)
              quote = 0;
          }
          else if (c == '"' || c == '\'')
            quote = c;
          else if (c == '>')
            break;
        }
      }
      out.append(xml.substr(i, end - i));
      i = end;
      continue;
    }
    size_t end = xml.find('<', i);
    if (end == std::string_view::npos)
      end = xml.size();
    const std::string_view text = xml.substr(i, end - i);
    bool blank = true;
    for (char c : text)
      blank = blank && IsXmlSpace(c);
    if (blank)
      out.append(text);
    else
    {
      for (char c : text)
      {
        switch (c)
        {
        case ' ': out += "&#32;"; break;
        case '\t': out += "&#9;"; break;
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        default: out += c; break;
        }
      }
    }
    i = end;
  }
  return out;
}

bool xmlparser::ParseText(std::string_view text)
{
  m_doc = std::make_unique<TiXmlDocument>();
  const std::string prepared = KeepTextWhiteSpace(text);
  m_doc->Parse(prepared.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return Root() != nullptr;
}

bool xmlparser::ParseFile(const std::string& path)
{
  std::string bytes;
  if (!passgate::ReadWholeFile(path, bytes))
    return false;
  return ParseText(bytes);
}

TiXmlElement* xmlparser::Root() const
{
  return m_doc && !m_doc->Error() ? m_doc->RootElement() : nullptr;
}

TiXmlElement* xmlparser::Child(const TiXmlElement* parent, const char* name)
{
  if (!parent || !name)
    return nullptr;
  return const_cast<TiXmlElement*>(parent)->FirstChildElement(name);
}

std::vector<TiXmlElement*> xmlparser::Children(const TiXmlElement* parent, const char* name)
{
  std::vector<TiXmlElement*> list;
  if (!parent)
    return list;
  TiXmlElement* p = const_cast<TiXmlElement*>(parent);
  for (TiXmlElement* e = name ? p->FirstChildElement(name) : p->FirstChildElement(); e;
       e = name ? e->NextSiblingElement(name) : e->NextSiblingElement())
    list.push_back(e);
  return list;
}

std::string xmlparser::ChildText(const TiXmlElement* parent, const char* name)
{
  return Text(Child(parent, name));
}

std::string xmlparser::Attribute(const TiXmlElement* element, const char* name)
{
  if (!element || !name)
    return std::string();
  const char* v = element->Attribute(name);
  return v ? std::string(v) : std::string();
}

std::string xmlparser::Text(const TiXmlElement* element)
{
  if (!element)
    return std::string();
  const char* t = element->GetText();
  return t ? std::string(t) : std::string();
}

std::string xmlparser::Name(const TiXmlElement* element)
{
  return element && element->Value() ? std::string(element->Value()) : std::string();
}
