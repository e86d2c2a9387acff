#pragma once
// CDlgTrendIntervalConfig: the big-trade threshold of the interval analysis in the user's "interval_trend.xml"
// (UTF-8), four lines when the program writes the file itself:
//
//   <?xml version ="1.0" encoding="utf-8" ?> \n
//   <XMLDATA version="1.0.1.0" app = "tavrin" data = "trend_interval">\n
//   <limit value = "500"/>\n
//   </XMLDATA>
//
// Reading takes the attribute "value" of the root's first child element whatever its name; writing changes
// that attribute and keeps the rest of the document, or writes the four lines anew when the file cannot be
// read. Every write replaces the file whole (a sibling file renamed over it).
//
// Runs on the UI thread.

#include <string>

#include "platform/core/String.h"

class CDlgTrendIntervalConfig
{
public:
  // The user's file: GetUserConfigPath() + "interval_trend.xml".
  static CString GetDefaultPath();
  // The threshold of the file, at least iMin; false (iLimit untouched) when the file, its child element or a
  // non-empty "value" is missing.
  static bool Load(const CString& StrPath, int iMin, int& iLimit);
  // Stores the threshold; false when nothing could be written (a document without root or child stays as it is).
  static bool Save(const CString& StrPath, int iLimit);
  // The four lines of a new file.
  static std::string MakeFileText(int iLimit);
};
