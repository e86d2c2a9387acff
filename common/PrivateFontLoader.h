#pragma once
// The program's own font files. At start-up, before the language table is loaded and before any window exists,
// the fonts listed in "font.xml" (shared configuration folder) are added to the program's font table from the
// private-font folder ("./font/"); they are withdrawn again when the program ends. The list file is the XML
// envelope with any number of <font file="name"/> elements (UTF-8 names relative to the font folder); elements
// without a file name and files the font table rejects are skipped.
//
// After fonts were added or removed WM_FONTCHANGE is sent once to every top-level window. UI thread only; needs
// the application object.

#include <vector>

#include "platform/core/String.h"

class CPrivateFontLoader
{
public:
  // Reads the list and installs it.
  CPrivateFontLoader();
  // Uninstalls.
  virtual ~CPrivateFontLoader();
  CPrivateFontLoader(const CPrivateFontLoader&) = delete;
  CPrivateFontLoader& operator=(const CPrivateFontLoader&) = delete;

  // Fills the pending list from the list file.
  void ReadFontList();
  // Adds every pending file; returns how many the font table accepted.
  int Install();
  // Removes every installed font.
  void Uninstall();

  const std::vector<CString>& GetInstalled() const { return m_aInstalled; }

private:
  std::vector<CString> m_aInstalled;  // full paths the font table accepted
  std::vector<int> m_aFontIds;        // the font table's ids, parallel to m_aInstalled
  std::vector<CString> m_aPending;    // names read from the list file
};

// Builds the one loader on the first call (later calls do nothing); it is destroyed by UninstallPrivateFonts,
// which the application calls before its application object goes, or at program exit.
void InstallPrivateFonts();
void UninstallPrivateFonts();

