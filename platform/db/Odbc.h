#pragma once
// The ODBC layer: one process-wide environment (ODBC 3, counted), connections opened from a connection string
// with a login time-out, statements prepared once per connection and run again with new values, every value
// bound as a parameter (wide text with the SQL type of its column, or NULL), result columns read back as wide
// text, the row count of an update, the diagnostics of the last failure and the connection-dead test.
//
// The driver manager's headers stay inside Odbc.cpp (they define Windows type names of their own), so this
// header uses the standard library only.
//
// Threads: a connection belongs to the thread that opens it; only Cancel may be called from another thread
// (it cancels the statement running at that moment). The environment functions are thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {

// The SQL type a value is bound with (the type of the column it goes into).
enum class ParamType
{
  Text,       // SQL_WVARCHAR
  Numeric,    // SQL_NUMERIC
  Timestamp,  // SQL_TYPE_TIMESTAMP, the text "YYYY-MM-DD hh:mm:ss"
};

// One bound value: wide text sent as it is, or NULL.
struct OdbcParam
{
  ParamType type = ParamType::Text;
  bool isNull = false;
  std::wstring text;

  static OdbcParam Text(std::wstring value) { return OdbcParam{ParamType::Text, false, std::move(value)}; }
  static OdbcParam Numeric(std::wstring value) { return OdbcParam{ParamType::Numeric, false, std::move(value)}; }
  static OdbcParam Timestamp(std::wstring value) { return OdbcParam{ParamType::Timestamp, false, std::move(value)}; }
  static OdbcParam Null(ParamType type) { return OdbcParam{type, true, {}}; }
};

// The first diagnostic record of a failure; an empty state before any failure. Failures of this layer itself
// (no environment, a value that cannot be converted) carry the state "HY000" and native error 0.
struct OdbcDiagnostic
{
  std::string sqlState;   // five characters, e.g. "08006", "53100"
  int nativeError = 0;
  std::wstring message;
};

// Rows of a query: every column as text, NULL as no value.
struct OdbcRows
{
  std::vector<std::wstring> columns;
  std::vector<std::vector<std::optional<std::wstring>>> rows;
};

// The environment of the process, allocated by the first Acquire and freed by the Release that balances the
// last one. False when the driver manager refuses it.
bool AcquireEnvironment();
void ReleaseEnvironment();
int EnvironmentUsers();

// A value of a connection string in braces, every "}" doubled, so that no character of it (";", "=", "{")
// can end the value or add a keyword. The driver manager reads the driver's name this way; the PostgreSQL
// driver reads only its password so and takes every other value as it stands, braces included.
std::wstring BraceConnectionValue(const std::wstring& value);
// A value the PostgreSQL driver takes as it stands: no ";", "{" or "}" and no blank at either end.
bool IsPlainConnectionValue(const std::wstring& value);

// True for the states that say the link to the server is gone: class "08", and the server's "57P01"-"57P03"
// (the server is shutting down or restarting: the session ends with that answer).
bool IsConnectionState(const std::string& sqlState);

class OdbcConnection
{
public:
  OdbcConnection();
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  // Closes first, then connects with the string (never logged by this layer) within the time-out in seconds.
  bool Open(const std::wstring& connectionString, int loginTimeoutSeconds);
  void Close();
  bool IsOpen() const { return m_hDbc != nullptr; }

  // Runs the statement (text with "?" markers) with the values in order. With rows given, the result set is
  // read into it; with rowCount given, it receives the rows the statement changed (-1 when the driver cannot
  // tell). The statement is prepared at its first run on this connection and kept.
  bool Execute(const std::wstring& sql, const std::vector<OdbcParam>& params, OdbcRows* rows = nullptr,
               int64_t* rowCount = nullptr);

  // Transactions: with auto-commit off, Commit or Rollback ends the one that runs.
  bool SetAutoCommit(bool on);
  bool Commit();
  bool Rollback();

  // The connection-dead attribute of the driver (true also when not open), else whether the last failure
  // carried a connection state.
  bool IsDead();
  // Any thread: cancels the statement that runs now (nothing when none runs).
  void Cancel();

  const OdbcDiagnostic& LastError() const { return m_LastError; }
  // Statements prepared on this connection so far.
  size_t PreparedCount() const { return m_mapStatements.size(); }

private:
  bool Fail(void* handle, int handleType);
  void FailWith(const char* state, const std::wstring& message);
  void FreeStatements();

  void* m_hDbc = nullptr;
  bool m_bEnvironment = false;
  std::map<std::wstring, void*> m_mapStatements;
  OdbcDiagnostic m_LastError;
  std::mutex m_RunningLock;       // guards m_hRunning against Cancel
  void* m_hRunning = nullptr;
};

}  // namespace platform::db
