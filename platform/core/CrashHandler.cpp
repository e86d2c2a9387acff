#include "platform/core/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/FileSystem.h"

namespace platform {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
char g_folder[1024];
char g_altStack[65536];

// Small writer without allocation, usable inside the signal handler.
void WriteText(int fd, const char* text) { (void)!::write(fd, text, std::strlen(text)); }

void OnCrash(int sig, siginfo_t*, void*)
{
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const int millis = (int)(now.tv_nsec / 1000000);
  const int random = (int)((now.tv_nsec / 1000) % 100);

  char path[1200];
  std::snprintf(path, sizeof(path), "%s/%04d-%02d-%02d-%02d-%02d-%02d-%02d-%02d.dmp", g_folder,
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                millis, random);
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0)
  {
    char head[128];
    std::snprintf(head, sizeof(head), "signal %d (%s), pid %d\nbacktrace:\n", sig, ::strsignal(sig), (int)::getpid());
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
  char name[96];
  std::snprintf(name, sizeof(name), "%04d-%02d-%02d-%02d-%02d-%02d-%02d-%02d.dmp", year, month, day, hour, minute,
                second, millis, random);
  return name;
}

bool InstallCrashHandler(const CString& folder)
{
  std::string native = NativePathAsWritten(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.size() >= sizeof(g_folder)) return false;
  std::memcpy(g_folder, native.c_str(), native.size() + 1);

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
