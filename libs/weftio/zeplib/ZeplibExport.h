#pragma once
// Symbols of the Zeplib layer that Weftio exports to the other modules of the system. Everything else in
// the trading libraries stays hidden.
#define ZEPLIB_API __attribute__((visibility("default")))
