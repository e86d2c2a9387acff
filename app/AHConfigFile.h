#pragma once
// The A/H pair file ("AHcfg.xml" in the shared configuration folder) as the server's answer leaves it: the
// text is checked before it replaces the file, and the views are told in every case, so that they read the
// file again (the new one, or the old one when the text was refused).
//
// Runs on the UI thread.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/String.h"

// The largest answer written.
constexpr size_t KAHConfigMaxBytes = 1024 * 1024;

// Replaces the file at path (UTF-8) with text when the text is a well-formed XML document with a root element
// and at most KAHConfigMaxBytes long; the file is written whole through a sibling file. False, and the file
// untouched, otherwise.
bool WriteAHConfigText(const std::string& text, const std::string& path);

// The hub's A/H answer: an empty text changes nothing and tells nobody (false); otherwise the text is offered to
// WriteAHConfigText and notify runs whether it was written or not (true).
bool HandleAHConfigAnswer(const std::string& text, const std::string& path, const std::function<void()>& notify);
