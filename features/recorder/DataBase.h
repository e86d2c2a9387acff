#pragma once
// CDataBase and CRecordSet: the recorder's database connection and one query's rows, over the ODBC layer
// (platform/db). CDataBase holds the connection string it builds from the configuration, runs statements whose
// outside values are all bound parameters, keeps the last failure as one text ("ADO 错误：0x%8x，%s" with the
// driver's native error and "SQLSTATE: message") and its SQLSTATE, and reopens on request. Neither the
// connection string nor the password ever appears in an error text.
//
// Threads: an object belongs to the thread that opens it (the recorder's writer); Cancel may be called from
// another thread. InitCom and UninitCom (the process's ODBC environment, counted) from any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "features/recorder/RecordRows.h"
#include "platform/core/String.h"
#include "platform/db/Odbc.h"

class CRecordSet
{
public:
  CRecordSet() = default;
  virtual ~CRecordSet() = default;
  CRecordSet(const CRecordSet&) = delete;
  CRecordSet& operator=(const CRecordSet&) = delete;

  // Drops the rows; true also when none were held.
  virtual bool Close();
  bool IsOpen() const { return m_bOpen; }
  long GetRecordCount() const { return m_bOpen ? (long)m_Rows.rows.size() : 0; }

  // Reading the rows in order: the cursor starts on the first row.
  bool IsEOF() const { return !m_bOpen || m_iRow >= m_Rows.rows.size(); }
  bool MoveNext();
  int GetColumnCount() const { return (int)m_Rows.columns.size(); }
  // The column of the current row as text; empty for NULL, an unknown column or past the end.
  CString GetCollect(int column) const;
  CString GetCollect(const CString& name) const;
  bool IsNull(int column) const;

  const CString& GetLastErrorText() const { return m_StrLastError; }

private:
  friend class CDataBase;
  platform::db::OdbcRows m_Rows;
  bool m_bOpen = false;
  size_t m_iRow = 0;
  CString m_StrLastError;
};

class CDataBase
{
public:
  // The driver name the PostgreSQL ODBC package registers.
  static const wchar_t* const kDefaultDriver;
  static constexpr int kDefaultLoginTimeout = 5;  // seconds
  static constexpr unsigned kErrorLimit = 10;
  static constexpr int kErrorInterval = 10;  // seconds

  CDataBase() = default;
  virtual ~CDataBase();
  CDataBase(const CDataBase&) = delete;
  CDataBase& operator=(const CDataBase&) = delete;

  // Closes first, then connects within the login time-out; error count and time 0 after success.
  virtual bool Open(long options = -1);
  virtual bool Close();
  // Counts the failure; reopens when forced, on a second failure within 10 s or past the error limit, and
  // then returns what Open returns; false when it does not reopen.
  virtual bool ReconnectOnError(bool force);
  // Builds the connection string: driver, server, port, database, user and password (the driver's name and
  // the password in braces). A server, database or user that holds ";", "{", "}" or a blank at an end makes
  // the open fail with a text saying which one.
  // PostgreSQL has no instance: the argument is accepted and ignored. Always true.
  virtual bool SetConnectionInfo(const CString& server, const CString& instance, unsigned short port,
                                 const CString& database, const CString& user, const CString& password);
  // The connection is missing, or the driver or the last failure says it is gone.
  virtual bool IsConnectionLost();
  // Runs the statement ("?" markers for the values, in order); with a record set, its rows are read into it.
  virtual bool Execute(const CString& sql, const std::vector<T_DbValue>& values, CRecordSet* recordSet = nullptr);
  bool Execute(const CString& sql, CRecordSet* recordSet = nullptr) { return Execute(sql, {}, recordSet); }

  // One transaction: Begin turns auto-commit off, Commit and Rollback end it and turn it back on.
  bool Begin();
  bool Commit();
  bool Rollback();
  // Any thread: cancels the statement that runs now.
  void Cancel() { m_Connection.Cancel(); }

  const CString& GetLastErrorText() const { return m_StrLastError; }
  const std::string& GetLastSqlState() const { return m_LastSqlState; }
  // The server's own text of the last failure (without the number and state), for the user's boxes.
  const CString& GetLastServerText() const { return m_StrLastServerText; }
  int64_t GetLastRowCount() const { return m_iLastRowCount; }
  bool IsOpen() const { return m_Connection.IsOpen(); }

  // The driver named by the configuration (empty: the default one) and the login time-out in seconds.
  void SetDriver(const CString& driver) { m_StrDriver = driver; }
  void SetLoginTimeout(int seconds) { m_iLoginTimeout = seconds; }
  // For the tests of the string's form only; nothing prints it.
  const std::wstring& GetConnectionString() const { return m_StrConnection; }
  unsigned GetErrorCount() const { return m_uErrorCount; }

  static bool InitCom();
  static void UninitCom();

private:
  bool StoreError(const char* fallbackState = nullptr);

  platform::db::OdbcConnection m_Connection;
  std::wstring m_StrConnection;
  CString m_StrConnectionFault;  // a value the connection string cannot carry
  std::wstring m_StrPassword;  // only to keep it out of error texts
  CString m_StrDriver;
  int m_iLoginTimeout = kDefaultLoginTimeout;
  CString m_StrLastError;
  CString m_StrLastServerText;
  std::string m_LastSqlState;
  int64_t m_iLastRowCount = -1;
  unsigned m_uErrorCount = 0;
  int64_t m_iLastErrorTime = 0;  // tick milliseconds of the last counted failure; 0 none
};
