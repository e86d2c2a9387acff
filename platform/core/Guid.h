#pragma once
// GUIDs: random version-4 identifiers from the system's random source, in the Windows record layout.
// Any thread.

#include <cstdint>

#include "platform/core/String.h"

struct GUID
{
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
};

// A new random GUID (version 4, variant 1); false, the GUID untouched, when the system gives no random bytes.
bool CoCreateGuid(GUID* guid);
