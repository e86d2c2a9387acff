#include "platform/core/ProcessStart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/CodePage.h"

extern char** environ;

namespace {

std::mutex& Lock()
{
  static std::mutex lock;
  return lock;
}

platform::ProcessStarter& Starter()
{
  static platform::ProcessStarter starter;
  return starter;
}

// A program file and its arguments as execve takes them, made before a fork (the child may only exec them).
class ExecArguments
{
public:
  ExecArguments(const CString& path, const std::vector<CString>& args)
  {
    m_texts.push_back(platform::WideToUtf8(path.GetString()));
    for (const CString& a : args) m_texts.push_back(platform::WideToUtf8(a.GetString()));
    for (std::string& t : m_texts) m_argv.push_back(t.data());
    m_argv.push_back(nullptr);
  }
  // The file exists and may be run.
  bool Runnable() const { return !m_texts[0].empty() && access(m_texts[0].c_str(), X_OK) == 0; }
  const char* File() const { return m_texts[0].c_str(); }
  char* const* Argv() const { return m_argv.data(); }

private:
  std::vector<std::string> m_texts;
  std::vector<char*> m_argv;
};

}  // namespace

namespace platform {

void SetProcessStarter(ProcessStarter starter)
{
  std::lock_guard<std::mutex> lock(Lock());
  Starter() = std::move(starter);
}

BOOL StartProcess(const CString& path, const std::vector<CString>& args, const CString& folder)
{
  ProcessStarter starter;
  {
    std::lock_guard<std::mutex> lock(Lock());
    starter = Starter();
  }
  if (starter) return starter(path, args, folder);

  ExecArguments command(path, args);
  if (!command.Runnable()) return FALSE;

  // The child changes into the working folder itself, so this process's folder stays as it is.
  const std::string dir = WideToUtf8(folder.GetString());
  pid_t pid = fork();
  if (pid < 0) return FALSE;
  if (pid == 0) {
    // A grandchild runs the program, so nothing is left to reap here.
    if (fork() == 0) {
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
      execve(command.File(), command.Argv(), environ);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return TRUE;
}

T_WatchedProcess StartWatchedProcess(const CString& path, const std::vector<CString>& args, int iWatchMs)
{
  T_WatchedProcess watched;
  ExecArguments command(path, args);
  if (!command.Runnable()) return watched;

  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return watched;
  // The watcher forks the program and waits for it with no more than async-signal-safe calls (this process
  // has threads); it writes the answer and ends, so the program, when it runs on, belongs to init.
  const pid_t watcher = fork();
  if (watcher < 0) {
    close(answer[0]);
    close(answer[1]);
    return watched;
  }
  if (watcher == 0) {
    close(answer[0]);
    int result = 127;
    const pid_t child = fork();
    if (child == 0) {
      execve(command.File(), command.Argv(), environ);
      _exit(127);
    }
    if (child > 0) {
      result = -1;
      const timespec step{0, 20 * 1000 * 1000};
      for (int waited = 0; waited <= iWatchMs; waited += 20) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
          result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          break;
        }
        nanosleep(&step, nullptr);
      }
    }
    ssize_t written;
    do written = write(answer[1], &result, sizeof result);
    while (written < 0 && errno == EINTR);
    _exit(0);
  }
  close(answer[1]);
  watched.m_iAnswerFd = answer[0];
  watched.m_iWatcherPid = watcher;
  return watched;
}

int ReadWatchedProcessAnswer(const T_WatchedProcess& watched)
{
  if (watched.m_iAnswerFd < 0) return -2;
  int result = 0;
  ssize_t got;
  do got = read(watched.m_iAnswerFd, &result, sizeof result);
  while (got < 0 && errno == EINTR);
  close(watched.m_iAnswerFd);
  if (watched.m_iWatcherPid > 0) {
    int status = 0;
    while (waitpid(watched.m_iWatcherPid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return got == (ssize_t)sizeof result ? result : -2;
}

CString FindProgramOnPath(const CString& name)
{
  const std::string file = WideToUtf8(name.GetString());
  if (file.empty()) return CString();
  if (file.find('/') != std::string::npos) return access(file.c_str(), X_OK) == 0 ? name : CString();
  const char* path = getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = folders.find(':', start);
    const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + file;
      if (access(candidate.c_str(), X_OK) == 0) return CString(Utf8ToWide(candidate));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return CString();
}

}  // namespace platform
