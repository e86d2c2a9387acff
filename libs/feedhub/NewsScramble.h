#pragma once
// The scrambling of news answer bodies. A server scrambles a body (flags byte high bits 1) by combining
// byte i with key byte (i mod 8) by exclusive or and then swapping the two 4-bit halves of every byte;
// the client undoes the two steps in reverse order. It hides the text from a casual look, nothing more.
//
// The 8-byte key is a setting shared with the news servers (FeedhubSettings.h loads it; the default is
// kDefaultNewsScrambleKey). The library holds one current key for all its connections.
//
// Threads: the key is set on the UI thread at start and read on the socket library's threads; both take
// the key's own lock. Scramble and Unscramble are reentrant.

#include <array>
#include <cstddef>
#include <cstdint>

using NewsScrambleKey = std::array<uint8_t, 8>;

// The key of a fresh installation; the local news server uses the same default.
inline constexpr NewsScrambleKey kDefaultNewsScrambleKey = {0x3B, 0xA7, 0x1C, 0xE9, 0x52, 0x8D, 0x06, 0xF4};

void SetNewsScrambleKey(const NewsScrambleKey& key);
NewsScrambleKey GetNewsScrambleKey();

// The server's step (exclusive or, then swap the halves) and the client's (swap, then exclusive or).
void ScrambleNewsBody(uint8_t* body, size_t length, const NewsScrambleKey& key);
void UnscrambleNewsBody(uint8_t* body, size_t length, const NewsScrambleKey& key);
