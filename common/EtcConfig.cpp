#include "common/EtcConfig.h"

#include <memory>

#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"

namespace {

const char kKind[] = "EtcConfig";
const char kValueAttr[] = "v";

// Names that are not XML names are refused: written as elements they would leave a settings file that no longer
// parses, and every setting in it would be lost at the next start.
// A name TinyXML can read back as an element name: a letter, "_" or ":" (or any non-ASCII byte) first, then
// also digits, "-" and ".".
bool IsXmlName(const char* name)
{
  if (!name || !*name)
    return false;
  for (const unsigned char* p = (const unsigned char*)name; *p; ++p) {
    unsigned char c = *p;
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
    bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!letter && (p == (const unsigned char*)name || !other))
      return false;
  }
  return true;
}

// UTF-8 of a wide text; false when it holds something that has no UTF-8 form.
bool ToUtf8(LPCTSTR text, std::string& out)
{
  std::unique_ptr<char[]> bytes(WideToNewMultiByte(text, CP_UTF8));
  if (!bytes)
    return false;
  out = bytes.get();
  return true;
}

TiXmlElement* LoadRoot(TiXmlDocument& doc, const CString& path)
{
  if (!LoadXmlFileW(doc, path, TIXML_ENCODING_UTF8) || !doc.RootElement())
    return CreateXmlRoot(doc, kKind);  // written only with the first change
  return doc.RootElement();
}

}  // namespace

CEtcConfig* CEtcConfig::Instance()
{
  static CEtcConfig* config = [] {
    CEtcConfig* c = new CEtcConfig();  // lives until the program ends
    c->Load();
    return c;
  }();
  return config;
}

CEtcConfig::CEtcConfig() = default;

void CEtcConfig::Load()
{
  Load(GetUserConfigPath() + L"etcConfig.xml", GetSysConfigPath() + L"etcConfig.xml");
}

void CEtcConfig::Load(const CString& userFile, const CString& defaultsFile)
{
  m_strUserFile = userFile;
  m_pRootUser = LoadRoot(m_docUser, userFile);
  // The first change saves the user's document whole: a file that did not parse is kept aside, else that save
  // would overwrite every setting it still held (lost data).
  if (!m_pRootUser->FirstChild()) KeepUnparsableXmlFileAside(userFile);
  m_pRootDefault = LoadRoot(m_docDefault, defaultsFile);
}

const char* CEtcConfig::FindValue(TiXmlElement* root, const char* section, const char* key)
{
  TiXmlElement* s = root ? root->FirstChildElement(section) : nullptr;
  TiXmlElement* k = s ? s->FirstChildElement(key) : nullptr;
  return k ? k->Attribute(kValueAttr) : nullptr;
}

BOOL CEtcConfig::GetValue(const char* section, const char* key, const char* defaultValue, std::string& out)
{
  if (!m_pRootUser || !key || !*key)
    return FALSE;
  if (!section || !*section)
    section = GetDefaultSection();
  const char* value = FindValue(m_pRootUser, section, key);
  if (!value)
    value = FindValue(m_pRootDefault, section, key);
  if (!value)
    value = defaultValue;
  if (!value)
    return FALSE;
  out = value;
  return TRUE;
}

BOOL CEtcConfig::GetValue(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, CString& out)
{
  if (!m_pRootUser || !key || !*key)
    return FALSE;
  std::string s, k, d, value;
  if ((section && *section && !ToUtf8(section, s)) || !ToUtf8(key, k) || (defaultValue && !ToUtf8(defaultValue, d)))
    return FALSE;
  if (!GetValue(s.c_str(), k.c_str(), defaultValue ? d.c_str() : nullptr, value))
    return FALSE;
  out = CString(platform::Utf8ToWide(value));
  return TRUE;
}

BOOL CEtcConfig::SetValue(LPCTSTR section, LPCTSTR key, LPCTSTR value)
{
  std::string s, k, v;
  bool hasSection = section && *section, hasKey = key && *key, hasValue = value && *value;
  if ((hasSection && !ToUtf8(section, s)) || (hasKey && !ToUtf8(key, k)) || (hasValue && !ToUtf8(value, v)))
    return FALSE;
  return SetValue(hasSection ? s.c_str() : nullptr, hasKey ? k.c_str() : nullptr, hasValue ? v.c_str() : nullptr);
}

BOOL CEtcConfig::SetValue(const char* section, const char* key, const char* value)
{
  if (!m_pRootUser)
    return FALSE;
  if (!section || !*section)
    section = GetDefaultSection();
  if (!IsXmlName(section) || (key && *key && !IsXmlName(key)))
    return FALSE;

  TiXmlElement* s = m_pRootUser->FirstChildElement(section);
  if (!key || !*key) {
    // No key: the whole section goes.
    if (!s)
      return TRUE;
    m_pRootUser->RemoveChild(s);
    return Save();
  }

  const char* defaultValue = FindValue(m_pRootDefault, section, key);
  bool remove = !value || !*value || (defaultValue && std::string(defaultValue) == value);
  if (remove) {
    TiXmlElement* k = s ? s->FirstChildElement(key) : nullptr;
    if (!k)
      return TRUE;
    s->RemoveChild(k);
    if (!s->FirstChildElement())
      m_pRootUser->RemoveChild(s);
    return Save();
  }

  if (!s)
    s = m_pRootUser->LinkEndChild(new TiXmlElement(section))->ToElement();
  TiXmlElement* k = s ? s->FirstChildElement(key) : nullptr;
  if (s && !k)
    k = s->LinkEndChild(new TiXmlElement(key))->ToElement();
  if (!k)
    return FALSE;
  k->SetAttribute(kValueAttr, value);
  return Save();
}

// A change that cannot be written reports 0: reporting success would tell the caller a setting is kept that the
// next start does not find (a failure reported as success).
BOOL CEtcConfig::Save()
{
  return SaveXmlFileW(m_docUser, m_strUserFile) ? TRUE : FALSE;
}
