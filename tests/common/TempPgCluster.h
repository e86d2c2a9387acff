#pragma once
// CTempPgCluster: a throw-away PostgreSQL server for the tests and benchmarks of one executable, never the
// machine's own cluster. Start makes a folder per run (under the build folder when the server's user can reach
// it, else with mkdtemp in the system's temporary folder), runs initdb there (UTF-8, C locale, one user with a
// password drawn per run and kept in the folder's "password" file, scram-sha-256) and starts the server with
// pg_ctl on a free loopback port (listening on 127.0.0.1 only, no Unix socket, fsync off, its log in the
// folder). Stop ends the server (pg_ctl stop -m fast) and removes the folder; the destructor stops too.
//
// initdb and the server refuse to run as root: as root the cluster runs as the package's "postgres" user
// (runuser -u postgres --) on a folder that user owns. A folder left by a killed run (its owner process is
// gone) is found by the next Start under the same roots and its server stopped.
//
// The binaries are those of the folder `pg_config --bindir` names; psql connects over TCP with the password
// in its environment only. A missing binary or an unregistered ODBC driver is an error naming the package.
//
// Threads: the test's main thread.

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestPaths.h"

class CTempPgCluster
{
public:
  CTempPgCluster() = default;
  ~CTempPgCluster() { Stop(); }
  CTempPgCluster(const CTempPgCluster&) = delete;
  CTempPgCluster& operator=(const CTempPgCluster&) = delete;

  static constexpr const char* kDriver = "PostgreSQL Unicode";
  static constexpr const char* kAdmin = "qlnx";

  // Empty on success, else what went wrong (naming the package to install where one is missing).
  std::string Start(const std::string& name = "qlnx-pg")
  {
    if (m_bRunning) return {};
    std::string error;
    if (!FindBinaries(error)) return error;
    if (!DriverRegistered()) return std::string("the ODBC driver \"") + kDriver +
                                    "\" is not registered: install the Debian package odbc-postgresql";
    m_bRoot = ::geteuid() == 0;
    if (m_bRoot) {
      const passwd* pw = ::getpwnam("postgres");
      if (!pw) return "no user \"postgres\": install the Debian package postgresql";
      m_uid = pw->pw_uid;
      m_gid = pw->pw_gid;
    }
    const std::filesystem::path buildRoot = std::filesystem::path(testpaths::ImageDir()).parent_path() / "test-pg";
    const std::filesystem::path tempRoot = std::filesystem::temp_directory_path();
    RemoveStaleFolders(buildRoot, "");
    RemoveStaleFolders(tempRoot, "qlnx-pg-");
    std::error_code ec;
    std::filesystem::create_directories(buildRoot, ec);
    std::filesystem::path root = buildRoot;
    if (m_bRoot && !ReachableByServerUser(buildRoot)) root = tempRoot;
    std::string pattern = (root / ((root == tempRoot ? "qlnx-pg-" : "") + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return "mkdtemp failed for " + pattern;
    m_Folder = pattern;
    m_Where = root == buildRoot ? "the build folder" : "the system's temporary folder";
    WriteFile(m_Folder / "owner.pid", std::to_string(::getpid()) + "\n");
    m_Password = DrawSecret();
    WriteFile(m_Folder / "password", m_Password + "\n");
    ::chmod((m_Folder / "password").c_str(), 0600);
    if (m_bRoot) {
      ChownTree(m_Folder);
      ::chmod(m_Folder.c_str(), 0700);
    }
    std::string output;
    if (RunAsServer({m_Bin + "/initdb", "-D", DataDir(), "-U", kAdmin, "--auth=scram-sha-256",
                     "--pwfile=" + (m_Folder / "password").string(), "-E", "UTF8", "--locale=C", "--no-sync"},
                    output) != 0)
      return "initdb failed: " + output;
    for (int attempt = 0; attempt < 8; ++attempt) {
      m_Port = FreeLoopbackPort();
      if (m_Port == 0) return "no free loopback port";
      if (StartServer(output)) {
        m_bRunning = true;
        return {};
      }
      // Another process took the port between the probe and the start: draw again.
      if (output.find("could not bind") == std::string::npos && ReadLog().find("could not bind") == std::string::npos)
        break;
    }
    return "the server did not start: " + output + "\n" + ReadLog();
  }

  void Stop()
  {
    if (m_Folder.empty()) return;
    if (m_bRunning) StopServer();
    m_bRunning = false;
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
    m_Folder.clear();
  }

  // The server alone, on the same folder and port (the tests' restart).
  bool StopServer()
  {
    std::string output;
    return RunAsServer({m_Bin + "/pg_ctl", "stop", "-D", DataDir(), "-m", "fast", "-w"}, output) == 0;
  }
  bool StartServer(std::string& output)
  {
    const std::string options = "-c port=" + std::to_string(m_Port) +
                                " -c listen_addresses=127.0.0.1 -c unix_socket_directories='' -c fsync=off"
                                " -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=16MB"
                                " -c max_connections=40";
    return RunAsServer({m_Bin + "/pg_ctl", "start", "-w", "-t", "60", "-D", DataDir(), "-l", LogPath(), "-o", options},
                       output) == 0;
  }

  // psql on a database over TCP: one command (or a file with file set), unaligned and tuples only; its output
  // (stdout and stderr) in output. True when psql exits with 0.
  bool Psql(const std::string& database, const std::string& command, std::string& output, bool file = false) const
  {
    return RunAs(false, {m_Bin + "/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-At", "-h", "127.0.0.1", "-p",
                         std::to_string(m_Port), "-U", kAdmin, "-d", database, file ? "-f" : "-c", command},
                 {"PGPASSWORD=" + m_Password, "PGCONNECT_TIMEOUT=10"}, output) == 0;
  }
  // The first line psql printed for a query, or "" on failure.
  std::string Query(const std::string& database, const std::string& sql) const
  {
    std::string output;
    if (!Psql(database, sql, output)) return "";
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
  }

  // A database of its own with the recorder's tables (tools/recorder/schema.sql) and a login role that may
  // write them. Empty on success.
  std::string CreateDatabase(const std::string& database, const std::string& role, const std::string& password)
  {
    std::string output;
    if (!Psql("postgres", "CREATE DATABASE " + database, output)) return "CREATE DATABASE failed: " + output;
    const std::string schema = std::string(testpaths::SourceDir()) + "/tools/recorder/schema.sql";
    if (!Psql(database, schema, output, true)) return "schema.sql failed: " + output;
    if (!Psql(database, "CREATE ROLE " + role + " LOGIN PASSWORD " + Literal(password), output))
      return "CREATE ROLE failed: " + output;
    if (!Psql(database, "GRANT ALL ON ALL TABLES IN SCHEMA public TO " + role, output)) return "GRANT failed: " + output;
    return {};
  }

  // A text as an SQL literal (test statements only; the product binds every value).
  static std::string Literal(const std::string& text)
  {
    std::string out = "'";
    for (char c : text) {
      out += c;
      if (c == '\'') out += '\'';
    }
    return out + "'";
  }

  bool IsRunning() const { return m_bRunning; }
  uint16_t Port() const { return m_Port; }
  const std::string& Password() const { return m_Password; }
  const std::filesystem::path& Folder() const { return m_Folder; }
  const std::string& Where() const { return m_Where; }
  const std::string& BinDir() const { return m_Bin; }
  std::string DataDir() const { return (m_Folder / "data").string(); }
  std::string LogPath() const { return (m_Folder / "server.log").string(); }
  std::string ReadLog() const
  {
    std::ifstream in(LogPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // A secret of 32 hexadecimal digits from the system's random source.
  static std::string DrawSecret()
  {
    unsigned char bytes[16] = {};
    std::ifstream in("/dev/urandom", std::ios::binary);
    in.read((char*)bytes, sizeof(bytes));
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
      out += digits[b >> 4];
      out += digits[b & 15];
    }
    return out;
  }

private:
  bool FindBinaries(std::string& error)
  {
    std::string output;
    if (RunAs(false, {"pg_config", "--bindir"}, {}, output) != 0) {
      error = "pg_config is missing: install the Debian packages libpq-dev and postgresql";
      return false;
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    m_Bin = output;
    for (const char* tool : {"initdb", "pg_ctl", "postgres", "psql"})
      if (::access((m_Bin + "/" + tool).c_str(), X_OK) != 0) {
        error = m_Bin + "/" + tool + " is missing: install the Debian package postgresql";
        return false;
      }
    return true;
  }

  static bool DriverRegistered()
  {
    std::string output;
    if (RunAs(false, {"odbcinst", "-q", "-d"}, {}, output) != 0) return false;
    return output.find(std::string("[") + kDriver + "]") != std::string::npos;
  }

  // Every folder from the root down to path lets the server's user through.
  bool ReachableByServerUser(const std::filesystem::path& path) const
  {
    for (std::filesystem::path p = path; !p.empty(); p = p.parent_path()) {
      struct stat st {};
      if (::stat(p.c_str(), &st) != 0) return false;
      const bool through = (st.st_mode & S_IXOTH) || (st.st_uid == m_uid && (st.st_mode & S_IXUSR)) ||
                           (st.st_gid == m_gid && (st.st_mode & S_IXGRP));
      if (!through) return false;
      if (p == p.parent_path()) break;
    }
    return true;
  }

  void ChownTree(const std::filesystem::path& path) const
  {
    if (::chown(path.c_str(), m_uid, m_gid) != 0) return;
    std::error_code ec;
    for (auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
      if (::chown(entry.path().c_str(), m_uid, m_gid) != 0) return;
  }

  void RemoveStaleFolders(const std::filesystem::path& root, const std::string& prefix)
  {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return;
    for (auto& entry : std::filesystem::directory_iterator(root, ec)) {
      const std::string leaf = entry.path().filename().string();
      if (!prefix.empty() && leaf.rfind(prefix, 0) != 0) continue;
      const std::filesystem::path ownerFile = entry.path() / "owner.pid";
      if (!std::filesystem::exists(ownerFile, ec)) continue;
      std::ifstream in(ownerFile);
      long pid = 0;
      in >> pid;
      if (pid > 0 && (::kill((pid_t)pid, 0) == 0 || errno == EPERM)) continue;  // its run goes on
      if (std::filesystem::exists(entry.path() / "data" / "postmaster.pid", ec)) {
        std::string output;
        RunAsServer({m_Bin + "/pg_ctl", "stop", "-D", (entry.path() / "data").string(), "-m", "immediate", "-w"},
                    output);
      }
      std::filesystem::remove_all(entry.path(), ec);
    }
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& text)
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  static uint16_t FreeLoopbackPort()
  {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (::bind(fd, (sockaddr*)&address, sizeof(address)) == 0 && ::getsockname(fd, (sockaddr*)&address, &length) == 0)
      port = ntohs(address.sin_port);
    ::close(fd);
    return port;
  }

  int RunAsServer(const std::vector<std::string>& argv, std::string& output) const
  {
    return RunAs(m_bRoot, argv, {}, output);
  }

  // Runs the program (as the "postgres" user when asServer) with extra environment entries; its exit code
  // (-1 when it could not run), its standard output and error in output.
  static int RunAs(bool asServer, const std::vector<std::string>& program, const std::vector<std::string>& env,
                   std::string& output)
  {
    output.clear();
    std::vector<std::string> words;
    if (asServer) words = {"runuser", "-u", "postgres", "--"};
    words.insert(words.end(), program.begin(), program.end());
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      return -1;
    }
    if (child == 0) {
      ::dup2(pipeFds[1], 1);
      ::dup2(pipeFds[1], 2);
      const int devNull = ::open("/dev/null", O_RDONLY);
      if (devNull >= 0) ::dup2(devNull, 0);
      for (const std::string& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> argv;
      for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
      if (n > 0) {
        output.append(buffer, (size_t)n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string m_Bin;
  std::filesystem::path m_Folder;
  std::string m_Where;
  std::string m_Password;
  uint16_t m_Port = 0;
  bool m_bRoot = false;
  bool m_bRunning = false;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
};
