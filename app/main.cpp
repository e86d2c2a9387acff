// Entry point of the terminal: settles the data folder, sets up the GUI application and runs the application
// object's start-up (single instance, login, main frame) and message loop.
//
// Command line: qlnx [--data <folder>]. The program works inside its data folder: the folder is created when
// missing and becomes the current directory before anything else reads or writes files, so relative paths
// (and the clearing of "vipdata" at every start) never touch anything outside it. Without --data the folder
// is "qlnx" in the user's data folder ($XDG_DATA_HOME, else ~/.local/share).

#include <cstdio>
#include <string>

#include "app/DataFolder.h"
#include "app/TavrinApp.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/GuiApplication.h"

int main(int argc, char** argv)
{
  std::string folder;
  if (!ParseDataFolder(argc, argv, &folder))
  {
    std::fprintf(stderr, "usage: qlnx [--data <folder>]\n");
    return 2;
  }
  if (folder.empty()) folder = DefaultDataFolder();
  if (folder.empty() || !EnterDataFolder(folder)) return 1;

  platform::GuiApplication app(argc, argv);
  theApp.m_StrProgramPath = platform::GetExecutablePath();
  if (!theApp.InitInstance()) return theApp.ExitInstance();
  app.Run();
  return theApp.ExitInstance();
}
