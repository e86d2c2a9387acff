#pragma once
// Shared set-up of the store's benchmarks: a temporary working folder for the process (the store works
// relative to the current directory), series of bars, and the floors: the same bytes read or written
// with the C library alone.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "libs/storehub/OfflineDataManager.h"
#include "libs/storehub/detail/OfflineFilePaths.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ByteIO.h"
#include "platform/core/Processors.h"

namespace storebench {

namespace fs = std::filesystem;

constexpr int64_t kFirstDay = 1136073600;  // 2006-01-01 00:00:00 UTC

// Changes into a fresh temporary folder once per process and removes it at exit.
inline void UseTemporaryWorkingFolder()
{
  struct Folder
  {
    fs::path old, path;
    Folder()
    {
      std::random_device random;
      old = fs::current_path();
      path = fs::temp_directory_path() / ("storehub-bench-" + std::to_string(random()) + std::to_string(random()));
      fs::create_directories(path);
      fs::current_path(path);
    }
    ~Folder()
    {
      std::error_code ignored;
      fs::current_path(old, ignored);
      fs::remove_all(path, ignored);
    }
  };
  static Folder folder;
}

// The cores the process may run on: taskset -c 0-7 makes a run on eight.
inline int UsableCores() { return platform::GetUsableProcessorCount(); }

// Wall time and the processor time of the whole process (every thread, ended ones too), in seconds: on a shared
// machine the processor time over the wall time of a run tells how many cores the run really had.
struct T_Clocks
{
  double wall = 0, cpu = 0;
  static T_Clocks Now()
  {
    T_Clocks c;
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    c.cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 + (double)usage.ru_stime.tv_sec +
            (double)usage.ru_stime.tv_usec * 1e-6;
    return c;
  }
};

inline CKLine Bar(int64_t time, float close)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(time);
  k.m_fPriceOpen = close - 0.1f;
  k.m_fPriceClose = close;
  k.m_fPriceHigh = close + 0.2f;
  k.m_fPriceLow = close - 0.2f;
  k.m_fVolume = 1000.0f;
  k.m_fAmount = close * 1000.0f;
  return k;
}

// count day bars from 2006-01-01, one per calendar day.
inline CArray<CKLine, CKLine> DayBars(int count)
{
  CArray<CKLine, CKLine> bars;
  for (int d = 0; d < count; ++d) bars.Add(Bar(kFirstDay + (int64_t)d * 86400, 10.0f + d % 7));
  return bars;
}

// 240 one-minute bars per day (09:30-11:29, 13:00-14:59) for days first..first+days-1.
inline CArray<CKLine, CKLine> MinuteBars(int firstDay, int days, float close = 10.0f)
{
  CArray<CKLine, CKLine> bars;
  for (int d = firstDay; d < firstDay + days; ++d) {
    const int64_t day = kFirstDay + (int64_t)d * 86400;
    for (int m = 0; m < 120; ++m) bars.Add(Bar(day + 9 * 3600 + 30 * 60 + m * 60, close));
    for (int m = 0; m < 120; ++m) bars.Add(Bar(day + 13 * 3600 + m * 60, close));
  }
  return bars;
}

inline std::string ImageOf(const CArray<CKLine, CKLine>& bars)
{
  std::string bytes;
  platform::ByteWriter w(bytes);
  for (const CKLine& k : bars) k.Encode(w);
  return bytes;
}

// The floor of a read: the whole file into memory with fopen/fread.
inline size_t PlainRead(const char* path, std::vector<char>& buffer)
{
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long length = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  buffer.resize((size_t)length);
  const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
  std::fclose(f);
  return got;
}

// The floor of a write: the bytes over the file with fopen/fwrite/fclose (no flush to the disk).
inline void PlainWrite(const char* path, const std::string& bytes)
{
  FILE* f = std::fopen(path, "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Puts a series' file where the store looks for it, with the bytes the store would write, without the store's
// safe replacement (a temporary file flushed to the disk and renamed): a market of thousands of files is set
// up in seconds. Only for a store that has not read the file yet.
inline void PlantKLineFile(long market, const CString& code, int period, int fileClass,
                           const CArray<CKLine, CKLine>& bars)
{
  const CString path = storehub::MakeKLineFilePath(market, code, period, fileClass);
  const fs::path file(platform::NativePathAsWritten(path.GetString()));
  fs::create_directories(file.parent_path());
  PlainWrite(file.string().c_str(), ImageOf(bars));
}

}  // namespace storebench
