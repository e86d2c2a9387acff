/*
 * Scrambles and unscrambles news bodies in place and keeps the current key behind a lock; callers
 * fetch a copy of the key and pass it in, so the byte loops run without the lock.
 */
#include "libs/feedhub/NewsScramble.h"

#include "platform/core/Sync.h"

namespace {

CCriticalSection& KeyLock()
{
  static CCriticalSection* lock = new CCriticalSection();  // used by library threads until the process ends
  return *lock;
}

NewsScrambleKey& CurrentKey()
{
  static NewsScrambleKey key = kDefaultNewsScrambleKey;
  return key;
}

uint8_t SwapHalves(uint8_t b) { return (uint8_t)((b << 4) | (b >> 4)); }

}  // namespace

void SetNewsScrambleKey(const NewsScrambleKey& key)
{
  platform::ScopedLock guard(KeyLock());
  CurrentKey() = key;
}

NewsScrambleKey GetNewsScrambleKey()
{
  platform::ScopedLock guard(KeyLock());
  return CurrentKey();
}

void ScrambleNewsBody(uint8_t* body, size_t length, const NewsScrambleKey& key)
{
  // With body byte 0x41 and key byte 0x0F, the exclusive or gives 0x4E and the swap 0xE4;
  // UnscrambleNewsBody swaps back to 0x4E and gets 0x41.
  for (size_t i = 0; i < length; ++i) body[i] = SwapHalves((uint8_t)(body[i] ^ key[i % key.size()]));
}

void UnscrambleNewsBody(uint8_t* body, size_t length, const NewsScrambleKey& key)
{
  for (size_t i = 0; i < length; ++i) body[i] = (uint8_t)(SwapHalves(body[i]) ^ key[i % key.size()]);
}
