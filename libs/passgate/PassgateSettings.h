#pragma once
// T_PassgateSettings: the library's own settings, read from "config/passgate.xml" in the working folder
// when the client object is created:
//
//   <Passgate ScrambleKey="16 hex digits" DisguiseHost="host name" OfflineResultFile="0|1" />
//
// ScrambleKey    the body scrambler's key; it must equal the authentication server's. Obfuscation only.
// DisguiseHost   the host named in the Host line of the HTTP-looking disguise (used only when the client
//                switches the disguise on).
// OfflineResultFile  1 lets LoadResultFile stand in a stored reply for a login (offline and test runs);
//                    0, the default, refuses it.
//
// A missing file or attribute keeps the default; an unusable key (not 16 hex digits) keeps the default.

#include "libs/passgate/AuthPacket.h"

#include <string>
#include <string_view>

struct T_PassgateSettings
{
  static constexpr passgate::ScrambleKey DEFAULT_KEY = {0x5A, 0x3C, 0x96, 0xE1, 0x27, 0x8B, 0x4D, 0xF0};

  passgate::ScrambleKey Key = DEFAULT_KEY;
  std::string DisguiseHost = "www.example.com";
  bool OfflineResultFile = false;

  // Reads the file; defaults for whatever is missing.
  static T_PassgateSettings Load(const std::string& path = "config/passgate.xml");
  // 16 hex digits to 8 bytes; false when the text is not that.
  static bool ParseKey(std::string_view hex, passgate::ScrambleKey& key);
};
