/*
 * Fills gaps in the data folder from the shipped folder and replaces damaged files with their
 * shipped copies. Both folders share one layout, so a path relative to the data folder also names
 * the shipped copy; DataRelative produces that path and refuses whatever lies outside. The restore
 * functions build on each other: RestoreShippedFile does the work, RestoreShippedFileAndTell adds
 * the message box, and RestoreUnreadableShippedXml first checks whether the file parses. Relative
 * targets resolve against the current directory, which must be the data folder.
 */
#include "common/ShippedFiles.h"

#include <fstream>
#include <iterator>
#include <string>

#include "common/DamagedFile.h"
#include "common/DebugLog.h"
#include "common/XmlText.h"
#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/MessageBox.h"

namespace {

std::filesystem::path& ShippedFolderSlot()
{
  static std::filesystem::path folder;
  return folder;
}

// The path of a data-folder file relative to the data folder (the current directory); empty when it lies
// outside.
std::filesystem::path DataRelative(const CString& dataPath)
{
  if (dataPath.IsEmpty()) return {};
  std::filesystem::path path = common_detail::ToFsPath(dataPath);
  std::error_code ec;
  // If the current directory cannot be read, the path stays absolute and is refused below.
  if (path.is_absolute()) path = path.lexically_proximate(std::filesystem::current_path(ec));
  path = path.lexically_normal();
  // Normalising comes first so that a leading ".." reveals each way out: "./config/a.xml" becomes
  // "config/a.xml" and passes, "config/../../a.xml" becomes "../a.xml" and is refused.
  if (path.empty() || path.is_absolute() || *path.begin() == "..") return {};
  return path;
}

bool CopyShippedFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  // The whole source is in memory before the target is touched.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::error_code ec;
  if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), ec);
  return platform::ReplaceFileContents(to, bytes);
}

}  // namespace

void SetShippedFolder(const std::filesystem::path& folder) { ShippedFolderSlot() = folder; }

const std::filesystem::path& GetShippedFolder() { return ShippedFolderSlot(); }

std::filesystem::path ProgramShippedFolder()
{
  const CString folder = platform::GetExecutableFolder();
  if (folder.IsEmpty()) return {};
  return std::filesystem::path(platform::NativePath(folder.GetString())) / "shipped";
}

std::filesystem::path FindShippedCopy(const CString& dataPath)
{
  const std::filesystem::path& shipped = GetShippedFolder();
  const std::filesystem::path relative = DataRelative(dataPath);
  if (shipped.empty() || relative.empty()) return {};
  std::error_code ec;
  const std::filesystem::path copy = shipped / relative;
  return std::filesystem::is_regular_file(copy, ec) ? copy : std::filesystem::path();
}

int CopyMissingShippedFiles()
{
  const std::filesystem::path& shipped = GetShippedFolder();
  std::error_code ec;
  if (shipped.empty() || !std::filesystem::is_directory(shipped, ec)) return 0;
  int copied = 0;
  // An error while stepping ends the walk; files copied until then stay and are counted.
  for (auto it = std::filesystem::recursive_directory_iterator(shipped, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path target = it->path().lexically_relative(shipped);
    std::error_code missing;
    // A target whose existence cannot be determined is skipped like one that exists, so it is not
    // overwritten.
    if (std::filesystem::exists(target, missing) || missing) continue;
    if (CopyShippedFile(it->path(), target)) ++copied;
  }
  return copied;
}

bool RestoreShippedFile(const CString& dataPath, std::filesystem::path* keptAs)
{
  // Looked up before anything is moved: a damaged file with no shipped copy keeps its name.
  const std::filesystem::path copy = FindShippedCopy(dataPath);
  if (copy.empty()) return false;
  const std::filesystem::path target = DataRelative(dataPath);
  std::error_code ec;
  // Stays empty when there was no file to keep, which selects the shorter message and leaves out
  // the message box.
  std::filesystem::path kept;
  // The damaged file is kept before the shipped one takes its name; one that cannot be kept stays.
  if (std::filesystem::exists(target, ec) && !KeepDamagedFileAside(target, &kept, false)) return false;
  if (keptAs) *keptAs = kept;
  if (!CopyShippedFile(copy, target)) return false;
  CDebugLog::Instance()->Write(L"%s", RestoredShippedFileMessage(target, kept));
  return true;
}

CString RestoredShippedFileMessage(const std::filesystem::path& path, const std::filesystem::path& keptAs)
{
  const CString restored = L"已换回安装时的文件。";
  if (keptAs.empty()) return L"“" + CString(platform::Utf8ToWide(path.filename().string())) + L"”" + restored;
  CString text = DamagedFileMessage(path, keptAs);
  // "…保留为“x”。" and then what was done about it.
  if (!text.IsEmpty() && text[text.GetLength() - 1] == L'。') text = text.Left(text.GetLength() - 1) + L"，";
  return text + restored;
}

bool RestoreShippedFileAndTell(const CString& dataPath)
{
  std::filesystem::path kept;
  if (!RestoreShippedFile(dataPath, &kept)) return false;
  // A file that was merely missing comes back without a box; just the debug log records it.
  if (!kept.empty())
    ::MessageBox(nullptr, RestoredShippedFileMessage(DataRelative(dataPath), kept), nullptr, MB_ICONWARNING | MB_OK);
  return true;
}

bool RestoreUnreadableShippedXml(const CString& dataPath)
{
  const std::filesystem::path file = common_detail::ToFsPath(dataPath);
  std::ifstream in(file, std::ios::binary);
  if (in) {
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TiXmlDocument doc;
    ParseXmlText(doc, bytes);
    // An empty or truncated file fails this test and falls through to the restore, as does one
    // that cannot be opened.
    if (!doc.Error() && doc.RootElement()) return true;
  }
  return RestoreShippedFileAndTell(dataPath);
}
