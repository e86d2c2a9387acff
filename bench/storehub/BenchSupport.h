#pragma once
// Shared set-up of the store's benchmarks: a temporary working folder for the process (the store works
// relative to the current directory), series of bars, and the floors: the same bytes read or written
// with the C library alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "libs/storehub/OfflineDataManager.h"
#include "platform/core/ByteIO.h"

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

}  // namespace storebench
