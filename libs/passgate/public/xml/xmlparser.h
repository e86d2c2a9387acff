#pragma once
// xmlparser: the XML reader every reply goes through (TinyXML underneath).
//
// Element texts keep their spaces and line breaks (the Msg text, the Base64 texts of Dt items). TinyXML's
// own switch for that is process-wide and the rest of the program relies on its default, so the reader
// does not touch it: before parsing it writes the white space of every text that is not blank as
// character references, which TinyXML keeps as they are.
//
// One reader per parse; not shared between threads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

class xmlparser
{
public:
  xmlparser();
  ~xmlparser();
  xmlparser(const xmlparser&) = delete;
  xmlparser& operator=(const xmlparser&) = delete;

  // Succeeds when the document has a root element.
  bool ParseText(std::string_view text);
  // False when the file is missing or empty.
  bool ParseFile(const std::string& path);

  TiXmlElement* Root() const;
  static TiXmlElement* Child(const TiXmlElement* parent, const char* name);
  // Every child element with that name in document order; every child element when name is null.
  static std::vector<TiXmlElement*> Children(const TiXmlElement* parent, const char* name);
  static std::string ChildText(const TiXmlElement* parent, const char* name);
  static std::string Attribute(const TiXmlElement* element, const char* name);
  static std::string Text(const TiXmlElement* element);
  static std::string Name(const TiXmlElement* element);

  // The text with the white space of non-blank character data written as character references.
  static std::string KeepTextWhiteSpace(std::string_view xml);

private:
  std::unique_ptr<TiXmlDocument> m_doc;
};
