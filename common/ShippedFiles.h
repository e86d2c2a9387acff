#pragma once
// The files an installation ships beside the program: the system formulas, the system pages and workspaces,
// the login notice's templates, the code-index home pages and the feature pictures. They lie in the folder
// "shipped" of the program's folder, laid out as in the data folder ("config/sys_index.xml",
// "workspace/K线分析.cfm", "image/资金流向.png"; the build puts them there from app/data/).
//
// At start the program copies into its data folder every shipped file the folder lacks; a file already there
// (put there by hand, or rewritten by the program since) stays as it is. A reader that finds its shipped file
// damaged keeps it aside as a damaged file (DamagedFile.h) and takes the shipped copy again, so a damaged
// file never leaves the terminal without what the installation gives every user, at this start or the next.
//
// Without a shipped folder (the default; the program sets one at start, a test sets its own) nothing is
// copied and the readers go on as for a file that is not shipped. UI thread.

#include <filesystem>

#include "platform/core/String.h"

// The folder of the shipped copies; an empty path sets none.
void SetShippedFolder(const std::filesystem::path& folder);
const std::filesystem::path& GetShippedFolder();
// "shipped" in the folder of the running program.
std::filesystem::path ProgramShippedFolder();

// The shipped copy of a file of the data folder (a path relative to the data folder, with or without "./",
// or an absolute one inside it); empty when none ships.
std::filesystem::path FindShippedCopy(const CString& dataPath);

// Copies every shipped file the data folder (the current directory) lacks, each through a temporary file;
// returns how many were copied.
int CopyMissingShippedFiles();

// For a reader whose shipped file is missing or does not read: the file there is kept aside as
// "<name>.broken-<n>" (keptAs, when given, receives its path; nothing is shown), then the shipped copy takes
// its place. True when the shipped copy is now in place; false when none ships or it could not be copied
// (the damaged file is then left where it was).
bool RestoreShippedFile(const CString& dataPath, std::filesystem::path* keptAs = nullptr);
// The message for a damaged shipped file taken back from the installation:
// "“a.xml”无法读取，原文件已保留为“a.xml.broken-1”，已换回安装时的文件。" (without a copy kept aside, only that
// the installation's file was taken back).
CString RestoredShippedFileMessage(const std::filesystem::path& path, const std::filesystem::path& keptAs);
// RestoreShippedFile, and when a damaged file was kept aside the user is told in a message box with the
// text above. True when the shipped copy is in place.
bool RestoreShippedFileAndTell(const CString& dataPath);
// For the shipped XML files a reader takes as they are (the workspaces): when the file does not parse as XML
// with a root element, RestoreShippedFileAndTell. True when the file read or was taken back.
bool RestoreUnreadableShippedXml(const CString& dataPath);
