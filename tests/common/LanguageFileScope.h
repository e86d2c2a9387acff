#pragma once
// Test helper: switches the program's language to a language file written into a folder of the test's own for the
// scope's length, and back to the built-in texts afterwards.

#include "common/Language.h"
#include "common/UtilTool.h"
#include "platform/core/FileSystem.h"
#include "tests/common/TempWorkDir.h"

class CLanguageFileScope
{
public:
  // languageXml is the content of "app/language/en.xml"; setupXml that of "config/LanguageSetup.xml", which
  // selects it.
  CLanguageFileScope(const char* languageXml, const char* setupXml)
      : m_previousModule(CUtilTool::Instance()->GetModuleDirectory())
  {
    TempWorkDir::WriteFile("app/language/en.xml", languageXml);
    TempWorkDir::WriteFile("config/LanguageSetup.xml", setupXml);
    CUtilTool::Instance()->SetModuleDirectory(platform::WindowsPath((m_dir.Path() / "app").string()));
    CLanguage::Instance()->Load(nullptr);
  }
  ~CLanguageFileScope()
  {
    CLanguage::Instance()->SelectLanguageMenu(CLanguage::LANGUAGE_MENU_DEFAULT, CString());
    CUtilTool::Instance()->SetModuleDirectory(m_previousModule);
  }
  CLanguageFileScope(const CLanguageFileScope&) = delete;
  CLanguageFileScope& operator=(const CLanguageFileScope&) = delete;

private:
  TempWorkDir m_dir;
  CString m_previousModule;
};
