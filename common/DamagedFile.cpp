#include "common/DamagedFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include "common/DebugLog.h"
#include "common/XmlText.h"
#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"

CString DamagedFileMessage(const std::filesystem::path& path, const std::filesystem::path& keptAs)
{
  const CString name(platform::Utf8ToWide(path.filename().string()));
  const CString kept(platform::Utf8ToWide(keptAs.filename().string()));
  return L"“" + name + L"”无法读取，原文件已保留为“" + kept + L"”。";
}

namespace {

// "<name>.broken-<n>" beside the file, the first n from 1 that no earlier copy took; empty when all are taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& path)
{
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path target = path;
    target += ".broken-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) return target;
  }
  return {};
}

}  // namespace

bool KeepDamagedFileAside(const std::filesystem::path& path, std::filesystem::path* keptAs, bool bTell)
{
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  const std::filesystem::path target = FreeAsideName(path);
  if (target.empty()) return false;
  std::filesystem::rename(path, target, ec);
  if (ec) return false;
  if (keptAs) *keptAs = target;
  const CString text = DamagedFileMessage(path, target);
  CDebugLog::Instance()->Write(L"%s", text);
  if (bTell) ::MessageBox(nullptr, text, nullptr, MB_ICONWARNING | MB_OK);
  return true;
}

bool CopyDamagedFileAside(const std::filesystem::path& path, std::filesystem::path* keptAs)
{
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  const std::filesystem::path target = FreeAsideName(path);
  if (target.empty() || !std::filesystem::copy_file(path, target, ec) || ec) return false;
  if (keptAs) *keptAs = target;
  CDebugLog::Instance()->Write(L"%s", DamagedFileMessage(path, target));
  return true;
}

bool KeepUnparsableXmlFileAside(const CString& path)
{
  if (path.IsEmpty()) return false;
  const std::filesystem::path file = common_detail::ToFsPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  TiXmlDocument doc;
  ParseXmlText(doc, bytes);
  if (!doc.Error() && doc.RootElement()) return false;
  return KeepDamagedFileAside(file);
}
