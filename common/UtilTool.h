#pragma once
// CUtilTool: the stateless helper object of the program, reached through one shared instance: the program
// folder, list-column titles, the date-time text of saved K-line parameter sets and news times, whole text files
// with byte-order-mark detection, and the scrambled text record of the profit/loss calculator's saved tables.
// UI thread.

#include <string>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CListCtrl;

class CTime;
class CGmtTime;
class CFile;
class CMerchInfo;
struct T_BrokerInfo;

class CUtilTool
{
public:
  // Encodings of text files, from their first bytes.
  enum E_TextEncoding { ETEAnsi = 0, ETEUtf16Le = 1, ETEUtf8 = 2 };

  static CUtilTool* Instance();
  virtual ~CUtilTool() = default;

  // The program's folder without a closing separator (the language files live in its folder "language").
  CString GetModuleDirectory();
  // Points the program folder elsewhere (tests, and a program run from a build tree); empty restores it.
  void SetModuleDirectory(const CString& folder);

  // The display name of a merchandise in the interface language. Name kind 0 (the only one the views use)
  // takes the first name group (texts 6, 8, 4), then the second (texts 5, 7, 3), then the plain name; of a
  // group the simplified field, or the traditional one under language 3076 and the English one under 1033.
  // Empty for a null merchandise.
  static CString GetMerchName(const CMerchInfo* pMerch, int iNameKind = 0);
  static BOOL GetMerchName(CString& out, const CMerchInfo* pMerch, int iNameKind = 0)
  {
    out = GetMerchName(pMerch, iNameKind);
    return pMerch != nullptr;
  }

  // Renames one column of a list (at most 259 characters), keeping its format and sub-item; nothing for a column
  // the header does not have or that cannot be read.
  void SetListColumnText(CListCtrl* list, int column, CString text);

  // "0%d" below 10, else "%d" of the value modulo 100; buffer holds at least 4 characters.
  void FormatTwoDigits(int value, LPWSTR buffer);
  // "2015-10-19 09:05:00" of a local time.
  CString& FormatDateTime(const CTime& time, CString& out);
  // Decimal text to int as the C library reads it (blanks and a sign first; 0 without digits); width unused.
  int ToInt(LPCWSTR text, int width);
  // Reads back the text of FormatDateTime as that local time; an empty text leaves out unchanged.
  void ParseDateTime(CString text, CTime& out);

  // News times ("2010-05-06 09:30:00": titles, articles and information mines) are readings of the
  // exchange clock, as every time on the market wire. They are read and shown by their own fields, on the
  // market scale: out gets a CGmtTime whose fields are the text's (none depends on the machine's time
  // zone). The text is cut at the first "-", the next "-", the first " ", the first ":" and the next ":";
  // fields out of their range carry over. An empty text, or one whose six fields are not all decimal
  // numbers, leaves out unchanged and gives false.
  static bool ParseTimeText(const CString& text, CGmtTime& out);
  // A news list's time cell: "05/06 09:30" of a 19-character time text; any other text unchanged.
  static CString NewsListTimeText(const CString& text);
  // An article's time: "05/06/2010 09:30" of the text's fields; the text unchanged when it does not read.
  static CString NewsArticleTimeText(const CString& text);
  // The news day of a time on the market scale: its day's 00:00:00 to 23:59:59, as time texts.
  static void NewsDayRange(const CGmtTime& day, CString& start, CString& end);

  // 0 (GBK, also for a missing or empty file), 1 (FF FE: UTF-16LE) or 2 (EF BB BF: UTF-8). path is UTF-8.
  int DetectTextEncoding(const std::string& path);
  // The whole file decoded by its encoding, without the byte-order mark; empty when it cannot be opened.
  CString ReadTextFile(const std::string& path);
  // Creates or truncates the file and writes the text in GBK, without mark or terminator.
  BOOL WriteTextFile(const std::string& path, CString text);

  // One scrambled record at the file's position: a signed 32-bit little-endian count n, then n capital letters.
  BOOL WriteScrambledText(CFile* file, CString text);
  // FALSE, text unchanged, for a negative count or one larger than the bytes left.
  BOOL ReadScrambledText(CFile* file, CString& text);

  // The record's scrambling: each byte becomes two capital letters (the first from A to J).
  std::string ScrambleText(std::string plain, WORD key);
  std::string UnscrambleText(std::string letters, WORD key);

  // A broker's name in the interface language: the short name of the language (simplified Chinese, traditional
  // Chinese under 3076, English under 1033, none under any other language), else the simplified, the
  // traditional and the English full name, the first that is not empty.
  static CString GetBrokerName(const T_BrokerInfo& Broker);
  // The same under a given language id.
  static CString GetBrokerName(const T_BrokerInfo& Broker, int iLanguageId);

  // Initial key of the scrambled records the program writes.
  static constexpr WORD kScrambleKey = 0x5A3C;

private:
  CString m_moduleDirectory;  // set by SetModuleDirectory; empty: the executable's folder
};
