#include "common/DamagedFile.h"

#include "common/DebugLog.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"

CString DamagedFileMessage(const std::filesystem::path& path, const std::filesystem::path& keptAs)
{
  const CString name(platform::Utf8ToWide(path.filename().string()));
  const CString kept(platform::Utf8ToWide(keptAs.filename().string()));
  return L"“" + name + L"”无法读取，原文件已保留为“" + kept + L"”。";
}

bool KeepDamagedFileAside(const std::filesystem::path& path, std::filesystem::path* keptAs, bool bTell)
{
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path target = path;
    target += ".broken-" + std::to_string(n);
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) return false;
    if (keptAs) *keptAs = target;
    const CString text = DamagedFileMessage(path, target);
    CDebugLog::Instance()->Write(L"%s", text);
    if (bTell) ::MessageBox(nullptr, text, nullptr, MB_ICONWARNING | MB_OK);
    return true;
  }
  return false;
}
