#pragma once
// CRecordLog: the recorder's log file "DbLog_YYYYMMDDhhmmss.txt" in the data folder, named by the local time of
// its creation. Each line is appended (and the file closed again) with the local time before the text, in
// UTF-8. A line that cannot be written (a full disk, a folder in the file's place) is counted, and the first
// such failure is handed to the failure handler once; recording goes on without the log. The recorder's
// password, when set, is blanked out of every line.
//
// Threads: Write from any thread; the set-up operations before the writers start.

#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/core/String.h"

class CRecordLog
{
public:
  // Creates the (empty) file in the working folder; false when it cannot be made.
  bool Create();
  void Write(const CString& text);
  void SetSecret(const CString& secret);
  // Called on the writing thread, once, with the file's name.
  void SetFailureHandler(std::function<void(const CString&)> handler);

  const std::filesystem::path& GetPath() const { return m_Path; }
  int GetFailedLines() const;

private:
  mutable std::mutex m_Lock;
  std::filesystem::path m_Path;
  std::wstring m_StrSecret;
  std::function<void(const CString&)> m_fnFailure;
  bool m_bFailureReported = false;
  int m_iFailedLines = 0;
};
