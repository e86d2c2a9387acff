/*
 * Adds the program's font files to Qt's font table and withdraws them again. Building the loader
 * moves names from the list file through the pending list into two parallel lists, paths and ids,
 * and destroying it empties both. A single loader sits behind TheLoader, so installing and
 * uninstalling come down to filling and resetting one pointer.
 */
#include "common/PrivateFontLoader.h"

#include <memory>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <tinyxml.h>

#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/TopLevelWindows.h"

namespace {

// The top-level windows hear of the changed font table as of any other (a sent, not a posted, message).
void NotifyFontChange()
{
  platform::SendMessageToTopLevelWindows(WM_FONTCHANGE, 0, 0);
}

std::unique_ptr<CPrivateFontLoader>& TheLoader()
{
  static std::unique_ptr<CPrivateFontLoader> loader;
  return loader;
}

}  // namespace

CPrivateFontLoader::CPrivateFontLoader()
{
  ReadFontList();
  Install();
}

CPrivateFontLoader::~CPrivateFontLoader()
{
  Uninstall();
}

void CPrivateFontLoader::ReadFontList()
{
  m_aPending.clear();
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, GetSysConfigPath() + L"font.xml", TIXML_ENCODING_UTF8))
    return;
  const TiXmlElement* root = doc.FirstChildElement(GetXmlRootName());
  if (!root)
    return;
  for (const TiXmlElement* font = root->FirstChildElement("font"); font; font = font->NextSiblingElement("font")) {
    const char* file = font->Attribute("file");
    if (file && *file)
      m_aPending.emplace_back(platform::Utf8ToWide(file));
  }
}

int CPrivateFontLoader::Install()
{
  int added = 0;
  // Without an application object nothing is added, yet the pending names are still dropped below;
  // another try needs ReadFontList first.
  if (QGuiApplication::instance()) {
    for (const CString& name : m_aPending) {
      CString path = GetFontPath() + name;
      std::string native = platform::NativePath(path);
      int id = QFontDatabase::addApplicationFont(QString::fromStdString(native));
      if (id < 0)
        continue;
      m_aInstalled.push_back(path);
      m_aFontIds.push_back(id);
      ++added;
    }
  }
  m_aPending.clear();
  if (added > 0)
    NotifyFontChange();
  return added;
}

void CPrivateFontLoader::Uninstall()
{
  // Makes a repeated call harmless: the destructor after an explicit Uninstall removes nothing and
  // sends no second message.
  if (m_aInstalled.empty())
    return;
  // A loader destroyed at program exit may outlive the application object; its ids are then just
  // forgotten.
  if (QGuiApplication::instance()) {
    for (int id : m_aFontIds)
      QFontDatabase::removeApplicationFont(id);
  }
  m_aInstalled.clear();
  m_aFontIds.clear();
  NotifyFontChange();
}

void InstallPrivateFonts()
{
  if (!TheLoader())
    TheLoader() = std::make_unique<CPrivateFontLoader>();
}

void UninstallPrivateFonts()
{
  TheLoader().reset();
}
