/*
 * Finds the bytes of a picture by id and type, first in a map filled by the program and then in
 * files of a resource folder. One mutex guards the map and the folder name; files are read outside
 * it. Types are compared in lower case, which is also the spelling of their folders.
 */
#include "platform/gui/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::mutex g_mutex;
std::wstring g_folder;  // empty: "res" beside the program
// Created on first use and never destroyed, so callers do not depend on the order of static
// construction or destruction.
std::map<std::pair<UINT, std::wstring>, std::vector<unsigned char>>& Registered()
{
  static auto* registered = new std::map<std::pair<UINT, std::wstring>, std::vector<unsigned char>>;
  return *registered;
}

std::wstring Lower(const wchar_t* s)
{
  // A null type becomes the empty string.
  std::wstring out = s ? s : L"";
  for (wchar_t& c : out) c = (wchar_t)std::towlower(c);
  return out;
}

QString Folder()
{
  std::wstring folder;
  {
    // The lock covers only the copy. The mutex is not recursive, so Folder must be called without
    // holding it, as FindResourceBytes does.
    std::lock_guard<std::mutex> lock(g_mutex);
    folder = g_folder;
  }
  if (!folder.empty()) return QString::fromStdWString(folder);
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return program + QStringLiteral("/res");
}

}  // namespace

namespace platform {

void SetResourceFolder(const wchar_t* folder)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  g_folder = folder ? folder : L"";
}

CString GetResourceFolder() { return CString(Folder().toStdWString()); }

void RegisterResource(UINT id, const wchar_t* type, const std::vector<unsigned char>& bytes)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  Registered()[{id, Lower(type)}] = bytes;
}

void UnregisterResource(UINT id, const wchar_t* type)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  Registered().erase({id, Lower(type)});
}

bool FindResourceBytes(UINT id, const wchar_t* type, std::vector<unsigned char>* bytes)
{
  const std::wstring kind = Lower(type);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Registered().find({id, kind});
    if (it != Registered().end()) {
      // A null output pointer turns the look-up into a test for existence.
      if (bytes) *bytes = it->second;
      return true;
    }
  }
  // Only digits and the type's own letters make up the path.
  for (wchar_t c : kind)
    if (!std::iswalnum(c)) return false;
  const QString base = Folder() + QLatin1Char('/') + QString::fromStdWString(kind) + QLatin1Char('/') + QString::number(id);
  // The first file that opens wins, so a .png hides a .bmp of the same id.
  for (const char* ext : {".png", ".bmp", ".jpg", ".ico"}) {
    QFile file(base + QLatin1String(ext));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray data = file.readAll();
    if (bytes) bytes->assign(data.begin(), data.end());
    return true;
  }
  return false;
}

}  // namespace platform
