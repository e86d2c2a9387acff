// Entry point of the terminal: settles the data folder, sets up the GUI application and shows the
// main window.
//
// Command line: qlnx [--data <folder>]. The program works inside its data folder: the folder is
// created when missing and becomes the current directory before anything else reads or writes files.

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/DataFolder.h"
#include "platform/gui/DC.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Wnd.h"

namespace {

// The window shown until the main frame takes its place. Runs on the UI thread.
class CStartWnd : public CWnd
{
public:
  BOOL CreateStartWindow()
  {
    const int cx = 1024, cy = 700;
    const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2);
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2);
    return CreateEx(0, nullptr, L"qlnx", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(x, y, x + cx, y + cy), nullptr, 0);
  }

protected:
  void OnPaint(CDC* pDC) override
  {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_APPWORKSPACE));
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnDestroy() override { PostQuitMessage(0); }
};

}  // namespace

int main(int argc, char** argv)
{
  std::string folder;
  if (!ParseDataFolder(argc, argv, &folder)) {
    std::fprintf(stderr, "usage: qlnx [--data <folder>]\n");
    return 2;
  }
  if (!folder.empty() && !EnterDataFolder(folder)) return 1;

  platform::GuiApplication app(argc, argv);
  CStartWnd window;
  if (!window.CreateStartWindow()) {
    std::fprintf(stderr, "qlnx: cannot create the main window\n");
    return 1;
  }
  return app.Run();
}
