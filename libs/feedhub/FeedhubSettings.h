#pragma once
// T_FeedhubSettings: the news link library's own settings, read from "config/feedhub.xml" in the
// working folder by whoever starts the news links:
//
//   <Feedhub ScrambleKey="16 hex digits" />
//
// ScrambleKey  the key of scrambled news answers; it must equal the news servers'. A secret: never log
//              or show it.
//
// A missing file or attribute, or a key that is not 16 hex digits, keeps the default
// (kDefaultNewsScrambleKey). Apply() makes the loaded key the library's current one.

#include <string>
#include <string_view>

#include "libs/feedhub/NewsScramble.h"

struct T_FeedhubSettings
{
  NewsScrambleKey Key = kDefaultNewsScrambleKey;

  static T_FeedhubSettings Load(const std::string& path = "config/feedhub.xml");
  // 16 hex digits to 8 bytes; false (key unchanged) when the text is not that.
  static bool ParseKey(std::string_view hex, NewsScrambleKey& key);
  void Apply() const { SetNewsScrambleKey(Key); }
};
