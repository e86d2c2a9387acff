// Entry point of the terminal: settles the data folder, sets up the GUI application and runs the application
// object's start-up (single instance, login, main frame) and message loop.
//
// Command line: qlnx [--data <folder>]. The program works inside its data folder: the folder is created when
// missing and becomes the current directory before anything else reads or writes files, so relative paths
// (and the clearing of "vipdata" at every start) never touch anything outside it. Without --data the folder
// is "qlnx" in the user's data folder ($XDG_DATA_HOME, else ~/.local/share). The files the installation ships
// ("shipped" beside the program: the system formulas, pages and workspaces, the notice templates, the
// code-index pages, the feature pictures) are copied in while the folder lacks them (common/ShippedFiles.h).

#include <cstdio>
#include <string>

#include "app/DataFolder.h"
#include "app/TavrinApp.h"
#include "common/ShippedFiles.h"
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
  SetShippedFolder(ProgramShippedFolder());
  CopyMissingShippedFiles();

  platform::GuiApplication app(argc, argv);
  theApp.m_StrProgramPath = platform::GetExecutablePath();
  if (!theApp.InitInstance()) return theApp.ExitInstance();
  app.Run();
  return theApp.ExitInstance();
}
