#pragma once
// File names the exports propose in their save dialogs. They hold the merchandise's and the block's names,
// which come from the server: such a text must never lead the file outside the chosen folder nor be refused
// by the desktop's file systems.

#include "platform/core/String.h"

// Path separators, "..", control characters and the characters desktop file systems refuse (< > : " | ? *)
// become "_"; leading and trailing blanks and dots go; an empty result becomes "_".
CString MakeSafeExportFileName(const CString& StrName);
