#pragma once
// Shared helpers of the store's tests: a temporary working folder (the store works relative to the
// current directory), bar and tick builders, raw file access and a writer that counts or fails saves.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "libs/storehub/OfflineDataManager.h"
#include "platform/core/ByteIO.h"
#include "platform/core/File.h"

namespace storetest {

namespace fs = std::filesystem;

// 2015-06-01 00:00:00 UTC and friends.
constexpr int64_t kDay = 86400;
constexpr int64_t kBaseDay = 1433116800;
inline CGmtTime Day(int n) { return CGmtTime(kBaseDay + n * kDay); }
// Minutes of day 0, from 00:00.
inline CGmtTime At(int hour, int minute, int second = 0) { return CGmtTime(kBaseDay + hour * 3600 + minute * 60 + second); }

inline CKLine Bar(CGmtTime time, float close = 10.0f)
{
  CKLine k;
  k.m_TimeCurrent = time;
  k.m_fPriceOpen = 9.5f;
  k.m_fPriceClose = close;
  k.m_fPriceHigh = 11.0f;
  k.m_fPriceLow = 9.0f;
  k.m_fVolume = 1000.0f;
  k.m_sExtra1 = -3;
  k.m_sExtra2 = 7;
  return k;
}

// Bars of days first..last; close marks which write a bar came from.
inline std::vector<CKLine> Days(int first, int last, float close = 10.0f)
{
  std::vector<CKLine> bars;
  for (int d = first; d <= last; ++d) bars.push_back(Bar(Day(d), close));
  return bars;
}

inline CTick Tick(int64_t seconds, uint32_t ms = 0, uint32_t seq = 0, float price = 10.0f)
{
  CTick t;
  t.m_TimeCurrent = CMsTime(CGmtTime(kBaseDay + seconds), ms, seq);
  t.m_fPrice = price;
  t.m_fVolume = 100.0f;
  t.m_iTradeKind = 1;
  return t;
}

template <class Record>
CArray<Record, Record> ArrayOf(const std::vector<Record>& records)
{
  CArray<Record, Record> a;
  for (const Record& r : records) a.Add(r);
  return a;
}

inline std::string ReadBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

// The stored image of records, as the files hold them.
template <class Record>
std::string Image(const std::vector<Record>& records)
{
  std::string bytes;
  platform::ByteWriter w(bytes);
  for (const Record& r : records) r.Encode(w);
  return bytes;
}

// Every file below a folder, relative to it, sorted.
inline std::vector<std::string> FilesBelow(const fs::path& root)
{
  std::vector<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// Counts the saves that reach the disk; fails every write from the failAfter-th byte on when set.
class CTestFileWriter : public COfflineFileWriter
{
public:
  std::atomic<int> m_saves{0};
  std::atomic<int64_t> m_failAfter{-1};  // -1: never fail

protected:
  bool WriteBytes(CFile& file, const uint8_t* data, size_t size) override
  {
    ++m_saves;
    const int64_t limit = m_failAfter.load();
    if (limit < 0 || (int64_t)size <= limit) return COfflineFileWriter::WriteBytes(file, data, size);
    COfflineFileWriter::WriteBytes(file, data, (size_t)limit);  // the disk filled up after limit bytes
    return false;
  }
};

// Runs each test in a fresh folder below a fresh parent, so files that escape the working folder show
// up in the parent.
class StoreFolderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::random_device random;
    m_old = fs::current_path();
    m_parent = fs::temp_directory_path() / ("storehub-test-" + std::to_string(random()) + std::to_string(random()));
    m_work = m_parent / "work" / "data";
    fs::create_directories(m_work);
    fs::current_path(m_work);
  }
  void TearDown() override
  {
    fs::current_path(m_old);
    fs::remove_all(m_parent);
  }

  fs::path m_old;
  fs::path m_parent;
  fs::path m_work;
};

}  // namespace storetest
