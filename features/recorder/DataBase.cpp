/*
 * Wraps one ODBC connection and reads query results into a record set that is walked row by row.
 * SetConnectionInfo prepares the connection string and has to come before Open; a bad value is
 * noted there but reported only by Open. StoreError turns the driver's diagnostic into the texts
 * and state that the getters return. ReconnectOnError decides from the failure count and time
 * whether to call Open again, and a successful Open clears both.
 */
#include "features/recorder/DataBase.h"

#include "platform/core/Clock.h"

const wchar_t* const CDataBase::kDefaultDriver = L"PostgreSQL Unicode";

// ---- CRecordSet ----

bool CRecordSet::Close()
{
  // Fresh rows also clear the column names, so GetColumnCount is 0 after a close.
  m_Rows = platform::db::OdbcRows();
  m_bOpen = false;
  m_iRow = 0;
  return true;
}

bool CRecordSet::MoveNext()
{
  if (IsEOF()) return false;
  ++m_iRow;
  // False once the step leaves the last row: with two rows the first call returns true, the second
  // false. As the cursor already starts on the first row, calling this before reading skips that
  // row.
  return !IsEOF();
}

CString CRecordSet::GetCollect(int column) const
{
  if (IsEOF() || column < 0 || column >= (int)m_Rows.rows[m_iRow].size()) return CString();
  const auto& value = m_Rows.rows[m_iRow][(size_t)column];
  // NULL and an empty text look alike here; IsNull tells them apart.
  return value ? CString(value->c_str()) : CString();
}

CString CRecordSet::GetCollect(const CString& name) const
{
  for (size_t i = 0; i < m_Rows.columns.size(); ++i)
    if (CString(m_Rows.columns[i].c_str()).CompareNoCase(name) == 0) return GetCollect((int)i);
  return CString();
}

bool CRecordSet::IsNull(int column) const
{
  if (IsEOF() || column < 0 || column >= (int)m_Rows.rows[m_iRow].size()) return true;
  return !m_Rows.rows[m_iRow][(size_t)column].has_value();
}

// ---- CDataBase ----

CDataBase::~CDataBase() { Close(); }

bool CDataBase::InitCom() { return platform::db::AcquireEnvironment(); }
void CDataBase::UninitCom() { platform::db::ReleaseEnvironment(); }

bool CDataBase::SetConnectionInfo(const CString& server, const CString& /*instance*/, unsigned short port,
                                  const CString& database, const CString& user, const CString& password)
{
  using platform::db::BraceConnectionValue;
  using platform::db::IsPlainConnectionValue;
  const CString driver = m_StrDriver.IsEmpty() ? CString(kDefaultDriver) : m_StrDriver;
  // The driver's name and the password go in braces; the driver reads the other values as they stand, so
  // one that could end its value or add a keyword is refused at the open.
  m_StrConnectionFault.Empty();
  // The entries hold references, so the driver text above must outlive the loop. Only the first
  // bad value is named.
  const struct
  {
    const wchar_t* what;
    const CString& value;
  } plain[] = {{L"driver", driver}, {L"address", server}, {L"dbname", database}, {L"username", user}};
  for (const auto& p : plain)
    if (!IsPlainConnectionValue(p.value.GetString()) && m_StrConnectionFault.IsEmpty())
      m_StrConnectionFault.Format(L"\"%s\" holds \";\", \"{\", \"}\" or a blank at an end", p.what);
  m_StrConnection = L"Driver=" + BraceConnectionValue(driver.GetString()) + L";Server=" + server.GetString() +
                    L";Port=" + std::to_wstring(port) + L";Database=" + database.GetString() + L";Uid=" +
                    user.GetString() + L";Pwd=" + BraceConnectionValue(password.GetString()) + L";";
  m_StrPassword = password.GetString();
  return true;
}

bool CDataBase::StoreError(const char* fallbackState)
{
  const platform::db::OdbcDiagnostic& d = m_Connection.LastError();
  m_LastSqlState = d.sqlState.empty() && fallbackState ? std::string(fallbackState) : d.sqlState;
  std::wstring message = d.message;
  // The driver may quote what it was given; the password never leaves this object.
  if (!m_StrPassword.empty())
    for (size_t at = message.find(m_StrPassword); at != std::wstring::npos; at = message.find(m_StrPassword, at))
      message.replace(at, m_StrPassword.size(), L"***");
  m_StrLastServerText = message.c_str();
  CString detail;
  detail.Format(L"%s: %s", std::wstring(m_LastSqlState.begin(), m_LastSqlState.end()), message);
  m_StrLastError.Format(L"ADO 错误：0x%8x，%s", (unsigned)d.nativeError, detail);
  if (m_StrLastError.GetLength() > 1023) m_StrLastError = m_StrLastError.Left(1023);
  return false;
}

bool CDataBase::Open(long /*options*/)
{
  Close();
  if (!m_StrConnectionFault.IsEmpty()) {
    m_LastSqlState = "08001";
    m_StrLastServerText = m_StrConnectionFault;
    m_StrLastError.Format(L"ADO 错误：0x%8x，08001: %s", 0u, m_StrConnectionFault);
    return false;
  }
  if (!m_Connection.Open(m_StrConnection, m_iLoginTimeout)) return StoreError("08001");
  m_uErrorCount = 0;
  m_iLastErrorTime = 0;
  return true;
}

bool CDataBase::Close()
{
  m_Connection.Close();
  return true;
}

bool CDataBase::ReconnectOnError(bool force)
{
  const int64_t now = (int64_t)platform::TickMilliseconds();
  bool reconnect = force;
  // With the last failure at 50000 ms, one at 59999 reopens and one at 60000 does not.
  if (!reconnect && m_iLastErrorTime != 0 && now < m_iLastErrorTime + (int64_t)kErrorInterval * 1000) reconnect = true;
  // The count is tested before it grows: failures spaced further apart pass eleven times, and the
  // twelfth finds 11 and reopens.
  if (!reconnect && m_uErrorCount > kErrorLimit) reconnect = true;
  ++m_uErrorCount;
  // 0 stands for no failure yet, so a tick of 0 is stored as 1. Count and time are set before
  // Open, which clears them on success.
  m_iLastErrorTime = now == 0 ? 1 : now;
  if (!reconnect) return false;
  return Open(-1);
}

bool CDataBase::IsConnectionLost()
{
  if (!m_Connection.IsOpen()) return true;
  return m_Connection.IsDead();
}

bool CDataBase::Execute(const CString& sql, const std::vector<T_DbValue>& values, CRecordSet* recordSet)
{
  if (recordSet) recordSet->Close();
  int64_t count = -1;
  platform::db::OdbcRows* rows = recordSet ? &recordSet->m_Rows : nullptr;
  if (!m_Connection.Execute(sql.GetString(), values, rows, &count)) {
    StoreError();
    if (recordSet) {
      // Drops any rows read before the failure, so the record set shows none beside its error
      // text.
      recordSet->Close();
      recordSet->m_StrLastError = m_StrLastError;
    }
    return false;
  }
  m_iLastRowCount = count;
  if (recordSet) {
    recordSet->m_bOpen = true;
    recordSet->m_iRow = 0;
  }
  return true;
}

// StoreError returns false, so a failed switch both records the error and makes the result false.
bool CDataBase::Begin() { return m_Connection.SetAutoCommit(false) || StoreError(); }

bool CDataBase::Commit()
{
  const bool ok = m_Connection.Commit();
  // Stored before auto-commit is turned back on, because that call on the same connection could
  // replace the last error.
  if (!ok) StoreError();
  m_Connection.SetAutoCommit(true);
  return ok;
}

bool CDataBase::Rollback()
{
  const bool ok = m_Connection.Rollback();
  if (!ok) StoreError();
  m_Connection.SetAutoCommit(true);
  return ok;
}
