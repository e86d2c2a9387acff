#include "platform/core/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/FileSystem.h"

namespace platform {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
char g_folder[1024];
char g_altStack[65536];
// Seconds east of UTC at installation: the handler turns the clock into local time by arithmetic, since the
// library's time conversion takes locks a crashing thread may hold.
long g_utcOffset = 0;

// Writers without allocation or locks, usable inside the signal handler.
void WriteText(int fd, const char* text) { (void)!::write(fd, text, std::strlen(text)); }

// Appends value with at least width digits at *out.
void AppendNumber(char*& out, long value, int width)
{
  char digits[24];
  int n = 0;
  if (value < 0) value = 0;
  do
  {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < (int)sizeof(digits));
  while (n < width && n < (int)sizeof(digits)) digits[n++] = '0';
  while (n > 0) *out++ = digits[--n];
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long days, long& year, long& month, long& day)
{
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

// Writes "%04d-%02d-%02d-%02d-%02d-%02d-%02d-%02d.dmp" of the eight fields at out (NUL included).
void WriteCrashName(char* out, const long fields[8])
{
  const int widths[] = {4, 2, 2, 2, 2, 2, 2, 2};
  for (int i = 0; i < 8; ++i)
  {
    if (i) *out++ = '-';
    AppendNumber(out, fields[i], widths[i]);
  }
  std::memcpy(out, ".dmp", 5);
}

void OnCrash(int sig, siginfo_t*, void*)
{
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long local = (long)now.tv_sec + g_utcOffset;
  long days = local / 86400, seconds = local % 86400;
  if (seconds < 0)
  {
    seconds += 86400;
    --days;
  }
  long year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  const long fields[] = {year, month, day, seconds / 3600, seconds / 60 % 60, seconds % 60,
                         (long)(now.tv_nsec / 1000000), (long)((now.tv_nsec / 1000) % 100)};

  char path[1200];
  char* out = path;
  const size_t folder = std::strlen(g_folder);
  std::memcpy(out, g_folder, folder);
  out += folder;
  *out++ = '/';
  WriteCrashName(out, fields);

  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0)
  {
    char head[64];
    char* h = head;
    std::memcpy(h, "signal ", 7);
    h += 7;
    AppendNumber(h, sig, 1);
    std::memcpy(h, ", pid ", 6);
    h += 6;
    AppendNumber(h, (long)::getpid(), 1);
    std::memcpy(h, "\nbacktrace:\n", 13);
    WriteText(fd, head);
    void* frames[128];
    const int n = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, n, fd);
    ::close(fd);
  }
  // The default action follows: the signal is raised again with the default handler.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

std::string CrashFileName(int year, int month, int day, int hour, int minute, int second, int millis, int random)
{
  const long fields[] = {year, month, day, hour, minute, second, millis, random};
  char name[96];
  WriteCrashName(name, fields);
  return name;
}

bool InstallCrashHandler(const CString& folder)
{
  std::string native = NativePathAsWritten(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.size() >= sizeof(g_folder)) return false;
  std::memcpy(g_folder, native.c_str(), native.size() + 1);

  const time_t now = ::time(nullptr);
  tm local{};
  if (::localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;

  // backtrace() loads its unwinder on first use; do it now rather than inside the handler.
  void* warm[2];
  ::backtrace(warm, 2);

  stack_t alt{};
  alt.ss_sp = g_altStack;
  alt.ss_size = sizeof(g_altStack);
  ::sigaltstack(&alt, nullptr);

  struct sigaction action{};
  action.sa_sigaction = OnCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  bool ok = true;
  for (int sig : kSignals)
    ok = ::sigaction(sig, &action, nullptr) == 0 && ok;
  return ok;
}

}  // namespace platform
