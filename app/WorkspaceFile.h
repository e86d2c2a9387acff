#pragma once
// The workspace file (".wsp") outside the frame: the readers of its root attributes, the two texts the
// frame builds (a saved workspace from its parts, and the default workspace), and the writer that replaces
// a workspace file whole.
//
// Document of a saved workspace, UTF-8, no byte-order mark ("\n" is a line feed):
//   <?xml version ="1.0" encoding="utf-8" ?> \n
//   <XMLDATA version="V" app = "tavrin" data = "WorkSpace" FileShowName = "N" readonly = "0|1" >\n
//   <MainFrame WindowCounts="n" flag="f" showCmd="s" ptMinPosition.x=".." ptMinPosition.y=".."
//     ptMaxPosition.x=".." ptMaxPosition.y=".." NormalPosition.left=".." NormalPosition.right=".."
//     NormalPosition.top=".."  NormalPosition.bottom=".." FaceEffectRange = "r" >\n      (one line)
//   n ChildFrame elements, each with its "zindex" 0 (top page) .. n-1
//   </MainFrame> \n</XMLDATA>
//
// No state; the UI thread uses them.

#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

// The root's "FileShowName" / "version" (empty for a file that is missing, unreadable or has no root).
CString GetWorkspaceShowName(const CString& StrPath);
CString GetWorkspaceVersion(const CString& StrPath);
// TRUE when the root's "readonly" is a number above 0.
BOOL IsWorkspaceReadOnly(const CString& StrPath);

// The parts of a saved workspace's document.
struct T_WorkspaceText
{
  CString StrVersion;
  CString StrShowName;
  BOOL bReadOnly = FALSE;
  WINDOWPLACEMENT Placement;
  int iFaceEffectRange = 0;
  int iWindowCounts = 0;
  CString StrChildFrames;  // the ChildFrame elements, top page first
};
CString BuildWorkspaceText(const T_WorkspaceText& parts);

// The default workspace: one default page, the main window at (150, 50, 950, 650). StrChildFrame is the
// default page's element.
CString BuildDefaultWorkspaceText(const CString& StrChildFrame);

// Writes the text as UTF-8 to a temporary file and renames it over the path, so a failed write leaves the
// old file whole; false when nothing was written (an empty text writes nothing and is not a failure).
bool WriteWorkspaceFile(const CString& StrPath, const CString& StrText);
