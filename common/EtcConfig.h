#pragma once
// CEtcConfig: the key/value settings store of small preferences (window placements, shown tool bars, view
// options, dialog choices), kept in "etcConfig.xml" per user over a shared file of defaults with the same
// layout ("etcConfig.xml" in the shared configuration folder, never written):
//
//   <XMLDATA ... data="EtcConfig"> <Section> <Key v="value"/> </Section> </XMLDATA>     (UTF-8)
//
// Reads look in the user file, then in the defaults file. A value given without a section goes into
// "EtcConfigDefault". A value equal to its default, or empty, is removed (and its section when it becomes
// empty). Every change rewrites the whole user file at once; a change that cannot be written is reported as
// failure (0). Section and key names are element names and must be valid XML names; other names are refused.
//
// Built and loaded on first use, which comes after the login (the user file belongs to the logged-in user).
// UI thread; no lock.

#include <string>

#include <tinyxml.h>

#include "platform/core/String.h"

class CEtcConfig
{
public:
  static CEtcConfig* Instance();

  CEtcConfig();
  virtual ~CEtcConfig() = default;
  CEtcConfig(const CEtcConfig&) = delete;
  CEtcConfig& operator=(const CEtcConfig&) = delete;

  // Reads both files of the logged-in user (Instance does it once); missing files give empty documents.
  void Load();
  // Tests load other files.
  void Load(const CString& userFile, const CString& defaultsFile);

  // Nonzero when a value was found or a default was given; out is then set.
  BOOL GetValue(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, CString& out);
  BOOL GetValue(const char* section, const char* key, const char* defaultValue, std::string& out);
  // Nonzero when the change is in the file (or there was nothing to change).
  BOOL SetValue(LPCTSTR section, LPCTSTR key, LPCTSTR value);
  BOOL SetValue(const char* section, const char* key, const char* value);

  static const char* GetDefaultSection() { return "EtcConfigDefault"; }

private:
  static const char* FindValue(TiXmlElement* root, const char* section, const char* key);
  BOOL Save();

  TiXmlDocument m_docUser;
  TiXmlDocument m_docDefault;
  TiXmlElement* m_pRootUser = nullptr;
  TiXmlElement* m_pRootDefault = nullptr;
  CString m_strUserFile;
};
