#pragma once
// Main frames in the page tests: one over a test hub, shown at a size, and taken down again.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TestPaths.h"

namespace frametest {

// A shown main frame of the given size over the hub, which also becomes the views' document hub; nullptr when
// the frame could not be made.
inline std::unique_ptr<CMainFrame> StartFrame(CViewData* hub, int width = 1000, int height = 760)
{
  CIoViewBase::SetDocumentViewData(hub);
  // A new page takes the group of the page made last in the process: a page made here puts it back to group 1,
  // as at the program's start (a page file of group 0 read by an earlier test left it 0).
  { CMPIChildFrame fresh; }
  T_MainFrameEnv env;
  env.GetViewData = [hub] { return hub; };
  env.GetAppName = [] { return CString(L"qlnx"); };
  auto frame = std::make_unique<CMainFrame>(env);
  if (!frame->LoadFrame()) return nullptr;
  frame->MoveWindow(0, 0, width, height);
  frame->ShowWindow(SW_SHOW);
  return frame;
}

// Takes the frame down and clears the document hub and the message-box hook the test set.
inline void StopFrame(std::unique_ptr<CMainFrame>& frame)
{
  if (frame) frame->DestroyWindow();
  frame.reset();
  platform::SetMessageBoxHook(nullptr);
  CIoViewBase::SetDocumentViewData(nullptr);
}

// Copies the named system pages the program ships into "workspace/" of the current folder.
inline void CopyShippedPages(std::initializer_list<const char*> names)
{
  namespace fs = std::filesystem;
  fs::create_directories("workspace");
  for (const char* name : names)
    fs::copy_file(fs::path(testpaths::SourceDir()) / "app/data/workspace" / (std::string(name) + ".cfm"),
                  fs::path("workspace") / (std::string(name) + ".cfm"));
}

}  // namespace frametest
