#pragma once
// The program's data folder: given on the command line, created when missing and made the current
// directory before anything reads or writes files.

#include <string>

// Returns the folder of "--data <folder>" or "--data=<folder>" (empty when not given); false on a
// malformed command line.
bool ParseDataFolder(int argc, char** argv, std::string* folder);

// Creates the folder when missing and makes it the current directory; false (with a line on stderr)
// when either fails.
bool EnterDataFolder(const std::string& folder);

// The data folder used when none is given: "qlnx" in $XDG_DATA_HOME, else in ~/.local/share; empty when
// neither is known.
std::string DefaultDataFolder();
