#pragma once
// COfflineBufferCache: one of the store's caches (K-line, tick or price files): at most kMaxCachedFiles
// buffers, each the image of one file, and a lock per file for the changes of that file.
//
// Threads: every member may be called from any thread. A cached buffer is never changed in place: a change
// copies the file's current version (or loads it), changes and saves the copy and then publishes it in the
// place of the old one. So a reader only takes the cache lock for its look-up and reads the version it found
// with no lock held, while changes of its file or of any other one run (a save flushes the file to the disk,
// 10-50 ms): it sees the old version or the new one, never a mix, and never waits for a save. Changes of one
// file wait for each other on that file's lock (held from the copy to the publication, so that none is lost);
// changes of different files run side by side. The cache lock is held only to look up, publish or drop a
// buffer, never across a load, a save or a read.
//
// A buffer not cached is loaded outside every lock. A reader's loaded buffer joins the cache when the lock is
// free at once and nothing was published or dropped since its look-up (else the load may be older than the
// cache must be; the reader keeps its copy to itself and the next read loads the file again). A read is never
// older than a change that ended before it began: that change published its version before it ended, and its
// file was saved before that. A save replaces a file whole by a rename, so a load outside the locks sees one
// version of the file or the other.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace storehub {

struct T_FileLockEntry
{
  std::mutex lock;  // held by the change of the file
  int users = 0;    // threads holding or waiting for lock
};

// Locks of files by key, made when a thread first asks for one and dropped when the last one leaves it, so that
// a pass over thousands of files keeps none of them. Runs on any thread.
class CFileLockTable
{
public:
  // Holds the lock of one key for its lifetime.
  class CHold
  {
  public:
    CHold(CFileLockTable& table, const std::wstring& key);
    ~CHold();
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

  private:
    CFileLockTable& m_table;
    std::unordered_map<std::wstring, T_FileLockEntry>::iterator m_entry;
  };

  // Keys with a lock now (held or waited for).
  size_t GetLockCount();

private:
  friend class CHold;
  std::mutex m_lock;  // guards m_entries and every entry's user count
  std::unordered_map<std::wstring, T_FileLockEntry> m_entries;
};

inline CFileLockTable::CHold::CHold(CFileLockTable& table, const std::wstring& key) : m_table(table)
{
  {
    std::lock_guard<std::mutex> guard(table.m_lock);
    m_entry = table.m_entries.try_emplace(key).first;  // nodes stay in place while the map grows
    ++m_entry->second.users;
  }
  m_entry->second.lock.lock();
}

inline CFileLockTable::CHold::~CHold()
{
  m_entry->second.lock.unlock();
  std::lock_guard<std::mutex> guard(m_table.m_lock);
  if (--m_entry->second.users == 0) m_table.m_entries.erase(m_entry);
}

inline size_t CFileLockTable::GetLockCount()
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries.size();
}

template <class Buffer>
class COfflineBufferCache
{
public:
  using Version = std::shared_ptr<const Buffer>;

  explicit COfflineBufferCache(size_t capacity) : m_capacity(capacity) {}

  // The cached version of the first buffer that matches, or null.
  template <class Match>
  Version Find(Match match)
  {
    std::shared_lock<std::shared_mutex> shared(m_lock);
    return FindLocked(match);
  }

  // Runs read on the current version of a file: the cached one, or one made by make and loaded outside the
  // lock (see the class comment for when it joins the cache).
  template <class Match, class Make, class ReadFn>
  void Read(Match match, Make make, const ReadFn& read)
  {
    uint64_t seen;
    {
      std::shared_lock<std::shared_mutex> shared(m_lock);
      if (Version found = FindLocked(match)) {
        shared.unlock();
        read(*found);
        return;
      }
      seen = m_uChanges;
    }
    std::shared_ptr<Buffer> loaded = make();
    loaded->Load();
    read(*loaded);
    Version evicted;  // freed after the lock is left
    std::unique_lock<std::shared_mutex> alone(m_lock, std::try_to_lock);
    if (!alone.owns_lock() || m_uChanges != seen || FindLocked(match)) return;
    evicted = AddLocked(std::move(loaded));
  }

  // Changes one file under its lock (key names the file; equal keys for the buffers match matches): change
  // runs on a copy of the current version, or on a buffer made by make and loaded, and saves it; the copy
  // then takes the place of the old version, evicting the buffer used longest ago when the cache is full.
  template <class Match, class Make, class ChangeFn>
  void Change(const std::wstring& key, Match match, Make make, const ChangeFn& change)
  {
    CFileLockTable::CHold file(m_fileLocks, key);
    std::shared_ptr<Buffer> next;
    if (Version current = Find(match))
      next = std::make_shared<Buffer>(*current);
    else {
      next = make();
      next->Load();
    }
    change(*next);
    Version replaced;  // freed after the lock is left
    std::unique_lock<std::shared_mutex> alone(m_lock);
    ++m_uChanges;
    auto place = std::find_if(m_buffers.begin(), m_buffers.end(), [&](const Version& b) { return match(*b); });
    if (place != m_buffers.end())
      replaced = std::exchange(*place, std::move(next));
    else
      replaced = AddLocked(std::move(next));
  }

  // Drops a file under its lock: remove runs first with the cached version or null (it deletes the file), then
  // the buffer leaves the cache, so that no reader caches the deleted file's records again.
  template <class Match, class RemoveFn>
  void Drop(const std::wstring& key, Match match, const RemoveFn& remove)
  {
    CFileLockTable::CHold file(m_fileLocks, key);
    remove(Find(match).get());
    Version dropped;  // freed after the lock is left
    std::unique_lock<std::shared_mutex> alone(m_lock);
    ++m_uChanges;
    auto place = std::find_if(m_buffers.begin(), m_buffers.end(), [&](const Version& b) { return match(*b); });
    if (place == m_buffers.end()) return;
    dropped = std::move(*place);
    m_buffers.erase(place);
  }

  // Keys whose file lock exists now: none once every change has ended.
  size_t GetFileLockCount() { return m_fileLocks.GetLockCount(); }

private:
  template <class Match>
  Version FindLocked(Match match) const
  {
    for (const Version& buffer : m_buffers)
      if (match(*buffer)) return buffer;
    return nullptr;
  }

  // Appends a buffer; when the cache is full, the buffer with the oldest last-use stamp (the first of equal
  // ones) leaves it and is returned, so that the caller frees it after leaving the lock. Nothing is written on
  // eviction: every buffer's file is current. Called with the lock held alone.
  Version AddLocked(Version buffer)
  {
    Version evicted;
    if (m_buffers.size() >= m_capacity) {
      auto oldest = std::min_element(m_buffers.begin(), m_buffers.end(),
                                     [](const Version& a, const Version& b) { return a->m_uStamp < b->m_uStamp; });
      evicted = std::move(*oldest);
      m_buffers.erase(oldest);
    }
    m_buffers.push_back(std::move(buffer));
    return evicted;
  }

  const size_t m_capacity;
  std::shared_mutex m_lock;       // guards m_buffers and m_uChanges
  std::vector<Version> m_buffers;  // in insertion order
  uint64_t m_uChanges = 0;        // publications and drops so far
  CFileLockTable m_fileLocks;
};

}  // namespace storehub
