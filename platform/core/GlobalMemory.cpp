#include "platform/core/GlobalMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Block
{
  std::vector<unsigned char> bytes;
  int locks = 0;
};

struct Table
{
  std::mutex mutex;
  std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

Table& Blocks()
{
  static auto* table = new Table;
  return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t dwBytes)
{
  auto block = std::make_unique<Block>();
  try {
    block->bytes.assign(dwBytes ? dwBytes : 1, 0);
    block->bytes.resize(dwBytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  Table& t = Blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  HGLOBAL h = block.get();
  t.blocks.emplace(h, std::move(block));
  return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT)
{
  Table& t = Blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(hMem);
  if (it == t.blocks.end()) return nullptr;
  try {
    it->second->bytes.resize(dwBytes, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
  Table& t = Blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(hMem);
  if (it == t.blocks.end()) return nullptr;
  ++it->second->locks;
  // An empty block still has an address to lock.
  if (it->second->bytes.empty()) it->second->bytes.reserve(1);
  return it->second->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
  Table& t = Blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(hMem);
  if (it == t.blocks.end() || it->second->locks == 0) return FALSE;
  return --it->second->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL hMem)
{
  Table& t = Blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(hMem);
  return it == t.blocks.end() ? 0 : it->second->bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
  Table& t = Blocks();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.blocks.erase(hMem) ? nullptr : hMem;
}
