#pragma once
// The recorder's configuration "sqlconfig.xml" in the working folder, UTF-8 XML whose elements are taken by
// position: the root's first child the connection ("address", "dbname", "dbport", "username", "password" and
// an optional "driver"), the next the instruments ("code", "id"), the next the periods ("value", "reqtime"),
// the next the three moving averages ("value"). Names of elements are not examined.
//
// The reading accepts a period's "reqtime" of "0" (the last bars), "-1" (the table is rewritten) or a market
// time of 14 digits that exists and lies before the server time; an accepted one is rewritten to "0" and the
// file saved back whole, owner-only (it holds the password). A refused one keeps its text and its period is
// skipped.
//
// Value types and functions of one thread (the UI thread's start).

#include <vector>

#include "features/recorder/RecordRows.h"
#include "platform/core/String.h"

class CRecordLog;

struct T_RecordConfigMerch
{
  CString m_StrCode;
  int m_iMarketId = -1;
};

struct T_RecordConfig
{
  CString m_StrAddress;
  CString m_StrDatabase;
  unsigned short m_usPort = 1433;
  CString m_StrUser;
  CString m_StrPassword;
  CString m_StrDriver;                          // empty: the default driver
  std::vector<T_RecordConfigMerch> m_aMerchs;   // as listed (duplicates are the caller's to drop)
  std::vector<T_RecordPeriod> m_aPeriods;       // ordered by value, then request time; one of each pair
  bool m_bMinutePeriod = false;                 // a period of value 1 is configured
  int m_aiMaParams[3] = {0, 0, 0};              // each 0..200
};

// The request time of a "reqtime" text: "0" gives 0, "-1" gives -1, else 14 digits of a market time (year
// 1..2999, day 1..29 in February and 1..31 in the other months, a day past the month's end running into the
// next) not after serverTime. False for anything else.
bool ParseRequestTime(const CString& text, CGmtTime serverTime, CGmtTime& out);

// Reads the file (and rewrites it when it was read whole); false with the reason in the log when it cannot
// be read or lacks a required element or attribute. A file that fails is not rewritten.
bool ReadRecordConfig(const char* path, CGmtTime serverTime, CRecordLog& log, T_RecordConfig& out);
