#include "platform/db/Odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>

namespace platform::db {

namespace {

// SQLWCHAR is UTF-16 with the driver manager of this platform, wchar_t UTF-32.
void AppendUtf16(std::u16string& out, const std::wstring& text)
{
  for (wchar_t c : text) {
    const uint32_t cp = (uint32_t)c;
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      const uint32_t v = cp - 0x10000;
      out.push_back((char16_t)(0xD800 + (v >> 10)));
      out.push_back((char16_t)(0xDC00 + (v & 0x3FF)));
    } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\xFFFD');
    } else {
      out.push_back((char16_t)cp);
    }
  }
}

std::u16string ToUtf16(const std::wstring& text)
{
  std::u16string out;
  out.reserve(text.size());
  AppendUtf16(out, text);
  return out;
}

std::wstring FromUtf16(const SQLWCHAR* text, size_t length)
{
  std::wstring out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back((wchar_t)(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else {
      out.push_back((wchar_t)c);
    }
  }
  return out;
}

std::mutex g_EnvLock;
SQLHENV g_hEnv = SQL_NULL_HENV;
int g_iEnvUsers = 0;

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

SQLSMALLINT SqlTypeOf(ParamType type)
{
  switch (type) {
    case ParamType::Numeric: return SQL_NUMERIC;
    case ParamType::Timestamp: return SQL_TYPE_TIMESTAMP;
    case ParamType::Text: break;
  }
  return SQL_WVARCHAR;
}

}  // namespace

bool AcquireEnvironment()
{
  std::lock_guard<std::mutex> lock(g_EnvLock);
  if (g_iEnvUsers == 0) {
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &g_hEnv))) {
      g_hEnv = SQL_NULL_HENV;
      return false;
    }
    if (!Succeeded(SQLSetEnvAttr(g_hEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0))) {
      SQLFreeHandle(SQL_HANDLE_ENV, g_hEnv);
      g_hEnv = SQL_NULL_HENV;
      return false;
    }
  }
  ++g_iEnvUsers;
  return true;
}

void ReleaseEnvironment()
{
  std::lock_guard<std::mutex> lock(g_EnvLock);
  if (g_iEnvUsers <= 0) return;
  if (--g_iEnvUsers == 0) {
    SQLFreeHandle(SQL_HANDLE_ENV, g_hEnv);
    g_hEnv = SQL_NULL_HENV;
  }
}

int EnvironmentUsers()
{
  std::lock_guard<std::mutex> lock(g_EnvLock);
  return g_iEnvUsers;
}

std::wstring BraceConnectionValue(const std::wstring& value)
{
  std::wstring out = L"{";
  for (wchar_t c : value) {
    out += c;
    if (c == L'}') out += L'}';
  }
  out += L'}';
  return out;
}

bool IsPlainConnectionValue(const std::wstring& value)
{
  if (value.find_first_of(L";{}") != std::wstring::npos) return false;
  return value.empty() || (value.front() != L' ' && value.back() != L' ');
}

bool IsConnectionState(const std::string& sqlState)
{
  if (sqlState.size() != 5) return false;
  if (sqlState.compare(0, 2, "08") == 0) return true;
  return sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03";
}

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection()
{
  Close();
  if (m_bEnvironment) ReleaseEnvironment();
}

void OdbcConnection::FailWith(const char* state, const std::wstring& message)
{
  m_LastError.sqlState = state;
  m_LastError.nativeError = 0;
  m_LastError.message = message;
}

bool OdbcConnection::Fail(void* handle, int handleType)
{
  SQLWCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLWCHAR message[1024] = {};
  SQLSMALLINT length = 0;
  const SQLRETURN rc = SQLGetDiagRecW((SQLSMALLINT)handleType, handle, 1, state, &native, message,
                                      (SQLSMALLINT)(sizeof(message) / sizeof(message[0])), &length);
  if (Succeeded(rc)) {
    m_LastError.sqlState.clear();
    for (int i = 0; i < 5 && state[i]; ++i) m_LastError.sqlState += (char)state[i];
    m_LastError.nativeError = (int)native;
    const size_t max = sizeof(message) / sizeof(message[0]) - 1;
    m_LastError.message = FromUtf16(message, std::min<size_t>((size_t)std::max<SQLSMALLINT>(length, 0), max));
    // The driver ends its texts with line breaks; the error text is one line.
    while (!m_LastError.message.empty() &&
           (m_LastError.message.back() == L'\n' || m_LastError.message.back() == L'\r'))
      m_LastError.message.pop_back();
  } else {
    FailWith("HY000", L"no diagnostic record");
  }
  return false;
}

bool OdbcConnection::Open(const std::wstring& connectionString, int loginTimeoutSeconds)
{
  Close();
  if (!m_bEnvironment) {
    if (!AcquireEnvironment()) {
      FailWith("HY000", L"the ODBC environment could not be allocated");
      return false;
    }
    m_bEnvironment = true;
  }
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHENV env;
  {
    std::lock_guard<std::mutex> lock(g_EnvLock);
    env = g_hEnv;
  }
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return Fail(env, SQL_HANDLE_ENV);
  if (loginTimeoutSeconds > 0)
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, (SQLPOINTER)(intptr_t)loginTimeoutSeconds, 0);
  std::u16string text = ToUtf16(connectionString);
  const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, (SQLWCHAR*)text.data(), (SQLSMALLINT)text.size(), nullptr,
                                         0, nullptr, SQL_DRIVER_NOPROMPT);
  // The string holds the password: it does not stay in memory longer than needed.
  std::fill(text.begin(), text.end(), u'\0');
  if (!Succeeded(rc)) {
    Fail(dbc, SQL_HANDLE_DBC);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return false;
  }
  m_hDbc = dbc;
  return true;
}

void OdbcConnection::FreeStatements()
{
  std::lock_guard<std::mutex> lock(m_RunningLock);
  for (auto& entry : m_mapStatements) SQLFreeHandle(SQL_HANDLE_STMT, entry.second);
  m_mapStatements.clear();
  m_hRunning = nullptr;
}

void OdbcConnection::Close()
{
  if (!m_hDbc) return;
  FreeStatements();
  SQLDisconnect(m_hDbc);
  SQLFreeHandle(SQL_HANDLE_DBC, m_hDbc);
  m_hDbc = nullptr;
}

bool OdbcConnection::Execute(const std::wstring& sql, const std::vector<OdbcParam>& params, OdbcRows* rows,
                             int64_t* rowCount)
{
  if (rows) *rows = OdbcRows();
  if (rowCount) *rowCount = -1;
  if (!m_hDbc) {
    FailWith("08003", L"the connection is not open");
    return false;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  auto found = m_mapStatements.find(sql);
  if (found != m_mapStatements.end()) {
    stmt = found->second;
  } else {
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, m_hDbc, &stmt))) return Fail(m_hDbc, SQL_HANDLE_DBC);
    std::u16string text = ToUtf16(sql);
    if (!Succeeded(SQLPrepareW(stmt, (SQLWCHAR*)text.data(), (SQLINTEGER)text.size()))) {
      Fail(stmt, SQL_HANDLE_STMT);
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      return false;
    }
    std::lock_guard<std::mutex> lock(m_RunningLock);
    m_mapStatements.emplace(sql, stmt);
  }
  SQLFreeStmt(stmt, SQL_CLOSE);
  SQLFreeStmt(stmt, SQL_RESET_PARAMS);
  // Every value in one buffer, each ended by a NUL (a NULL holds one blank), made whole before anything is
  // bound: the bound addresses stay put until the statement has run.
  std::u16string values;
  std::vector<size_t> starts(params.size() + 1);
  std::vector<SQLLEN> indicators(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    starts[i] = values.size();
    if (params[i].isNull) {
      indicators[i] = SQL_NULL_DATA;
      values.push_back(u' ');
    } else {
      AppendUtf16(values, params[i].text);
      indicators[i] = (SQLLEN)((values.size() - starts[i]) * sizeof(SQLWCHAR));
      values.push_back(u'\0');
    }
  }
  starts[params.size()] = values.size();
  // Bound from the last to the first: the driver grows its table of bindings to the highest number bound so
  // far, so in this order it grows once instead of once per parameter (a statement of a few thousand
  // parameters spent most of its binding time moving that table).
  for (size_t i = params.size(); i-- > 0;) {
    const OdbcParam& p = params[i];
    const size_t length = starts[i + 1] - starts[i];  // in characters, the NUL included
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    switch (p.type) {
      case ParamType::Numeric: size = 38; digits = 10; break;
      case ParamType::Timestamp: size = 19; break;
      case ParamType::Text: size = std::max<SQLULEN>(1, length); break;
    }
    const SQLRETURN rc = SQLBindParameter(stmt, (SQLUSMALLINT)(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                                          SqlTypeOf(p.type), size, digits, (SQLPOINTER)(values.data() + starts[i]),
                                          (SQLLEN)(length * sizeof(SQLWCHAR)), &indicators[i]);
    if (!Succeeded(rc)) return Fail(stmt, SQL_HANDLE_STMT);
  }
  {
    std::lock_guard<std::mutex> lock(m_RunningLock);
    m_hRunning = stmt;
  }
  SQLRETURN rc = SQLExecute(stmt);
  {
    std::lock_guard<std::mutex> lock(m_RunningLock);
    m_hRunning = nullptr;
  }
  if (!Succeeded(rc) && rc != SQL_NO_DATA) return Fail(stmt, SQL_HANDLE_STMT);
  if (rowCount) {
    SQLLEN count = -1;
    if (Succeeded(SQLRowCount(stmt, &count))) *rowCount = (int64_t)count;
  }
  if (rows) {
    SQLSMALLINT columns = 0;
    if (!Succeeded(SQLNumResultCols(stmt, &columns))) return Fail(stmt, SQL_HANDLE_STMT);
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      SQLWCHAR name[256] = {};
      SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
      SQLULEN columnSize = 0;
      SQLDescribeColW(stmt, (SQLUSMALLINT)c, name, 255, &nameLength, &type, &columnSize, &decimals, &nullable);
      rows->columns.push_back(FromUtf16(name, (size_t)std::min<SQLSMALLINT>(std::max<SQLSMALLINT>(nameLength, 0), 255)));
    }
    while (columns > 0) {
      rc = SQLFetch(stmt);
      if (rc == SQL_NO_DATA) break;
      if (!Succeeded(rc)) return Fail(stmt, SQL_HANDLE_STMT);
      std::vector<std::optional<std::wstring>> row;
      for (SQLSMALLINT c = 1; c <= columns; ++c) {
        std::u16string value;
        bool isNull = false;
        SQLWCHAR chunk[512];
        for (;;) {
          SQLLEN length = 0;
          rc = SQLGetData(stmt, (SQLUSMALLINT)c, SQL_C_WCHAR, chunk, sizeof(chunk), &length);
          if (rc == SQL_NO_DATA) break;
          if (!Succeeded(rc)) return Fail(stmt, SQL_HANDLE_STMT);
          if (length == SQL_NULL_DATA) {
            isNull = true;
            break;
          }
          const size_t capacity = sizeof(chunk) / sizeof(chunk[0]) - 1;
          const size_t got = length == SQL_NO_TOTAL || (size_t)length / sizeof(SQLWCHAR) > capacity
                                 ? capacity
                                 : (size_t)length / sizeof(SQLWCHAR);
          value.append((const char16_t*)chunk, got);
          if (rc == SQL_SUCCESS) break;  // with info: truncated, more to read
        }
        if (isNull)
          row.emplace_back(std::nullopt);
        else
          row.emplace_back(FromUtf16((const SQLWCHAR*)value.data(), value.size()));
      }
      rows->rows.push_back(std::move(row));
    }
  }
  SQLFreeStmt(stmt, SQL_CLOSE);
  return true;
}

bool OdbcConnection::SetAutoCommit(bool on)
{
  if (!m_hDbc) {
    FailWith("08003", L"the connection is not open");
    return false;
  }
  const SQLRETURN rc = SQLSetConnectAttrW(m_hDbc, SQL_ATTR_AUTOCOMMIT,
                                          (SQLPOINTER)(intptr_t)(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
  return Succeeded(rc) || Fail(m_hDbc, SQL_HANDLE_DBC);
}

bool OdbcConnection::Commit()
{
  if (!m_hDbc) {
    FailWith("08003", L"the connection is not open");
    return false;
  }
  return Succeeded(SQLEndTran(SQL_HANDLE_DBC, m_hDbc, SQL_COMMIT)) || Fail(m_hDbc, SQL_HANDLE_DBC);
}

bool OdbcConnection::Rollback()
{
  if (!m_hDbc) {
    FailWith("08003", L"the connection is not open");
    return false;
  }
  return Succeeded(SQLEndTran(SQL_HANDLE_DBC, m_hDbc, SQL_ROLLBACK)) || Fail(m_hDbc, SQL_HANDLE_DBC);
}

bool OdbcConnection::IsDead()
{
  if (!m_hDbc) return true;
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (Succeeded(SQLGetConnectAttrW(m_hDbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE)
    return true;
  return IsConnectionState(m_LastError.sqlState);
}

void OdbcConnection::Cancel()
{
  std::lock_guard<std::mutex> lock(m_RunningLock);
  if (m_hRunning) SQLCancel(m_hRunning);
}

}  // namespace platform::db
