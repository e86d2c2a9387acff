#pragma once
// What the page dialogs share: the rows of the page lists (own pages, then the system pages with the
// user's copies in their place, each in list order, secret pages left out; marker 10 for a system page or
// a user copy, 11 for an own page) and the "%s" of their texts.
//
// Runs on the UI thread.

#include <functional>

#include "platform/core/String.h"

class CCfmManager;

void AddPageRows(const CCfmManager& manager, const std::function<void(const CString&, int)>& addRow);

// The text with its "%s" replaced by the value (a "%" in the value stays as it is).
CString FormatPageText(const CString& StrFormat, const CString& StrValue);
