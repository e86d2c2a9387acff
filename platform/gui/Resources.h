#pragma once
// The program's resources (bitmaps, PNG and JPG pictures, icons) by numeric id and type, in place of the
// resources of an executable. A resource is found first among those the program registered in code,
// then as a file of the resource folder: "<folder>/<type in lower case>/<id>.<png|bmp|jpg|ico>", for
// example "res/bitmap/147.png" or "res/png/553.png". The folder is "res" beside the program unless set.
//
// Registration and look-up may happen on any thread.

#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// Resource types.
#define RT_BITMAP L"BITMAP"
#define RT_ICON L"ICON"
#define RT_PNG L"PNG"
#define RT_JPG L"JPG"

namespace platform {

void SetResourceFolder(const wchar_t* folder);
CString GetResourceFolder();
// Keeps a copy of the bytes (an encoded picture) as resource id of the type; replaces an earlier one.
void RegisterResource(UINT id, const wchar_t* type, const std::vector<unsigned char>& bytes);
void UnregisterResource(UINT id, const wchar_t* type);
// The bytes of a resource; false when there is none.
bool FindResourceBytes(UINT id, const wchar_t* type, std::vector<unsigned char>* bytes);

}  // namespace platform
