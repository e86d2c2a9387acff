/*
 * Reads single root attributes out of workspace files and turns window state into XML text,
 * keeping nothing between calls. A reader parses the whole document for its one attribute, so
 * asking for name, version and read-only flag parses the file three times. The builders format
 * strings instead of an XML tree, so escaping and closing tags rest on the code here. Saving is a
 * separate call to the writer.
 */
#include "app/WorkspaceFile.h"

#include <tinyxml.h>

#include <cstdlib>

#include "common/Utf8TextFile.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"

namespace {

// The root attribute of a workspace file, converted from UTF-8; found is false when the file or the
// attribute is missing.
CString RootAttribute(const CString& StrPath, const char* name, bool* found = nullptr)
{
  // Cleared first so that the early returns below report a missing attribute; one that is present
  // but empty still sets it to true.
  if (found) *found = false;
  if (StrPath.IsEmpty()) return CString();
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, StrPath.GetString())) return CString();
  const TiXmlElement* root = doc.RootElement();
  const char* value = root ? root->Attribute(name) : nullptr;
  if (!value) return CString();
  if (found) *found = true;
  CString text(platform::Utf8ToWide(value).c_str());
  // The readers hand out at most 1023 characters, as their callers' buffers hold.
  return text.GetLength() > 1023 ? text.Left(1023) : text;
}

// The cast matters on 64-bit Linux, where a long is wider than the int that %i reads.
CString Number(long v)
{
  CString text;
  text.Format(L"%i", (int)v);
  return text;
}

}  // namespace

CString GetWorkspaceShowName(const CString& StrPath) { return RootAttribute(StrPath, "FileShowName"); }

CString GetWorkspaceVersion(const CString& StrPath) { return RootAttribute(StrPath, "version"); }

// atoi reads leading digits, so "1" and "2x" give TRUE, while "0", "-1" and "true" give FALSE.
BOOL IsWorkspaceReadOnly(const CString& StrPath)
{
  bool found = false;
  const CString value = RootAttribute(StrPath, "readonly", &found);
  return found && std::atoi(platform::WideToUtf8(value.Str()).c_str()) > 0 ? TRUE : FALSE;
}

// The child frames go in verbatim and must already be well-formed XML. iWindowCounts is written as
// given, not counted from them, so the caller keeps the two in step.
CString BuildWorkspaceText(const T_WorkspaceText& parts)
{
  CString text;
  text.Format(L"<?xml version =\"%s\" encoding=\"utf-8\" ?> \n", L"1.0");
  CString root;
  root.Format(L"<XMLDATA version=\"%s\" app = \"tavrin\" data = \"WorkSpace\" %s = \"%s\" %s = \"%s\" >\n",
              EscapeXmlText(parts.StrVersion).GetString(), L"FileShowName",
              EscapeXmlText(parts.StrShowName).GetString(), L"readonly", parts.bReadOnly ? L"1" : L"0");
  text += root;
  CString head;
  // The start tag stays open here: the placement and range pieces add attributes to it before the
  // lone > closes it.
  head.Format(L"<%s %s=\"%d\"", L"MainFrame", L"WindowCounts", parts.iWindowCounts);
  text += head;
  const WINDOWPLACEMENT& p = parts.Placement;
  CString flag, show;
  flag.Format(L"%d", (int)p.flags);
  show.Format(L"%d", (int)p.showCmd);
  CString placement;
  placement.Format(L" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\"  %s=\"%s\" ",
                   L"flag", flag.GetString(), L"showCmd", show.GetString(), L"ptMinPosition.x",
                   Number(p.ptMinPosition.x).GetString(), L"ptMinPosition.y", Number(p.ptMinPosition.y).GetString(),
                   L"ptMaxPosition.x", Number(p.ptMaxPosition.x).GetString(), L"ptMaxPosition.y",
                   Number(p.ptMaxPosition.y).GetString(), L"NormalPosition.left",
                   Number(p.rcNormalPosition.left).GetString(), L"NormalPosition.right",
                   Number(p.rcNormalPosition.right).GetString(), L"NormalPosition.top",
                   Number(p.rcNormalPosition.top).GetString(), L"NormalPosition.bottom",
                   Number(p.rcNormalPosition.bottom).GetString());
  text += placement;
  CString range;
  range.Format(L"%s = \"%d\" ", L"FaceEffectRange", parts.iFaceEffectRange);
  text += range;
  text += L">\n";
  text += parts.StrChildFrames;
  text += L"</MainFrame> \n</XMLDATA>";
  return text;
}

// The root carries no FileShowName or readonly, so the readers give an empty name and FALSE for
// such a file.
CString BuildDefaultWorkspaceText(const CString& StrChildFrame)
{
  CString text = L"<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n";
  text += L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"WorkSpace\"> \n";
  CString head;
  head.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\"  %s=\"%s\">",
              L"MainFrame", L"WindowCounts", L"1", L"flag", L"1", L"showCmd", L"1", L"ptMinPosition.x", L"-1",
              L"ptMinPosition.y", L"-1", L"ptMaxPosition.x", L"-1", L"ptMaxPosition.y", L"-1", L"NormalPosition.left",
              L"150", L"NormalPosition.right", L"950", L"NormalPosition.top", L"50", L"NormalPosition.bottom", L"650");
  text += head + L"\n";
  text += StrChildFrame;
  text += L"</MainFrame>\n</XMLDATA>";
  return text;
}

// An empty path fails even with an empty text. True for an empty text does not prove that the file
// exists.
bool WriteWorkspaceFile(const CString& StrPath, const CString& StrText)
{
  if (StrPath.IsEmpty()) return false;
  return StrText.IsEmpty() || WriteUtf8TextFile(StrPath, StrText);
}
