#pragma once
// The ".cus" scheme files of 定制选股器: a condition list as UTF-8 XML, written in one exact text form and read
// back leniently (one record reused from item to item, so an attribute an item lacks keeps the previous
// item's value).
//
//   <?xml version ="1.0" encoding="utf-8" standalone="yes"?> LF
//   <XMLDATA version="1.0" app = "tavrin" data = "CustomCondition">LF
//   <CustomCondition>CR LF
//   <CustomItem CustomID="28" CustomCmp="0" CustomIDToCmp="-1" CustomfValue="12.500" CustomAndOr="0" />CR LF   (per condition)
//   </CustomCondition>CR LF
//   </XMLDATA>                                                                                                 (no line end)
//
// Stateless; any thread.

#include <vector>

#include "features/screening/BarSelectStock.h"
#include "platform/core/String.h"

// The file's text for the conditions, in list order.
CString FormatCustomScheme(const std::vector<T_BSSCell>& conditions);
// Parses a scheme text (UTF-8 bytes). False for a text that is not XML: out is left as it was. A document
// without a CustomCondition element under its root gives no condition.
bool ParseCustomScheme(const std::string& bytes, std::vector<T_BSSCell>& out);

// Writes the file whole (a sibling file renamed over it, so a failed write leaves the old file); false when
// the path is empty or the write failed.
bool WriteCustomScheme(const CString& StrPath, const std::vector<T_BSSCell>& conditions);
// Reads a file; false (out untouched) when it cannot be read or is not XML.
bool ReadCustomScheme(const CString& StrPath, std::vector<T_BSSCell>& out);
