#include "common/Utf8TextFile.h"

#include <tinyxml.h>

#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"

namespace {

bool WriteBytes(const CString& StrPath, const std::string& bytes)
{
  if (StrPath.IsEmpty()) return false;
  return platform::ReplaceFileContents(common_detail::ToFsPath(StrPath), bytes);
}

}  // namespace

bool WriteUtf8TextFile(const CString& StrPath, const CString& StrText)
{
  return WriteBytes(StrPath, platform::WideToUtf8(StrText.GetString()));
}

bool WriteXmlDocumentFile(const TiXmlDocument& doc, const CString& StrPath)
{
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return WriteBytes(StrPath, printer.Str());
}
