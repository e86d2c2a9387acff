#pragma once
// file_system: a list of the files (and optionally folders) under a folder, with the file helpers that
// go with it. Paths are narrow UTF-8 texts. One owner thread; Stop may be called from another thread to
// end a listing early.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class file_system
{
public:
  struct Entry
  {
    std::string Path;
    int64_t WriteTime = 0; // seconds since 1970
    bool IsFolder = false;
  };

  // Adds one entry per item of the folder (not "." and ".."), in the order the system gives them;
  // folders are added with includeFolders and descended into with recursive. The stop flag, cleared at
  // the start, ends the listing early.
  bool List(const std::string& folder, bool recursive, bool includeFolders, bool clearFirst = true);
  void Stop() { m_stop = true; }
  void Clear() { m_entries.clear(); }
  size_t Count() const { return m_entries.size(); }
  const Entry& At(size_t i) const { return m_entries[i]; }
  // The current size of the entry's file; -1 when it is gone.
  int64_t SizeOf(size_t i) const;

  // Deletes every file below the folder, then the folders below it (deepest first); false at the first
  // failure.
  static bool DeleteFolderContents(const std::string& folder);
  // The contents, then the folder itself.
  static bool DeleteFolder(const std::string& folder);
  static bool FileExists(const std::string& path);
  static bool PathExists(const std::string& path);
  static bool IsFile(const std::string& path);
  static bool IsFolder(const std::string& path);
  // Seconds since 1970; 0 when the path does not exist.
  static int64_t ModificationTime(const std::string& path);
  static int64_t FileSize(const std::string& path);
  // Replaces the target.
  static bool Rename(const std::string& from, const std::string& to);
  static bool Copy(const std::string& from, const std::string& to);
  // Appends the names of every file in the folder and its sub-folders, each as exactly 50 characters
  // (cut or padded with spaces).
  static void AppendFolderListing(const std::string& folder, std::string& text);

private:
  std::vector<Entry> m_entries;
  std::atomic<bool> m_stop{false};
};
