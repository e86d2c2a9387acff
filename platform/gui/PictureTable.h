#pragma once
// The program's pictures by resource number. There are no resource files: every bitmap, PNG picture
// and cursor picture the program loads by number is drawn by the program itself, by a painter
// registered here under its number and kind. A picture is painted on its first use and kept for the
// rest of the run. A number the table lacks loads nothing (the callers' failure result).
//
// CBitmap::LoadBitmap(id) looks up the bitmaps here.
//
// Runs on the UI thread (registration may also happen while libraries load, before any window exists).

#include <functional>
#include <map>
#include <utility>

#include "platform/core/WinTypes.h"

class QImage;

namespace platform {

enum class PictureKind
{
  Bitmap,  // a "BITMAP" resource: 24-bit pixels, no transparency
  Png,     // a "PNG" resource: 32-bit pixels with alpha
  Cursor,  // a cursor picture (its hot spot is the cursor's own business)
};

class PictureTable
{
public:
  static PictureTable& Instance();

  // Fills the picture it is given (a null image on entry).
  typedef std::function<void(QImage*)> Painter;
  // Registers (or replaces) the painter of a picture.
  void Register(UINT id, PictureKind kind, Painter painter);
  // Copies the picture into *out; false (out untouched) when the table has no such picture or its
  // painter made none.
  bool Load(UINT id, PictureKind kind, QImage* out);
  bool Has(UINT id, PictureKind kind) const;

  // The kind named by a resource type text ("BITMAP", "PNG", "CURSOR", case-insensitive); false for any
  // other text.
  static bool KindOfType(const wchar_t* type, PictureKind* kind);

private:
  PictureTable() = default;
  struct Entry;
  std::map<std::pair<UINT, int>, Entry*> m_entries;  // owned; the table lives for the whole run
};

}  // namespace platform
