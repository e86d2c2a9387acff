/*
 * Maps a resource number and kind to a painter and caches what it paints. Register only stores the
 * painter; the first Load runs it, and later ones hand out the kept picture, whose pixels QImage
 * shares until a copy is changed.
 */
#include "platform/gui/PictureTable.h"

#include <QImage>
#include <QString>

namespace platform {

struct PictureTable::Entry
{
  Painter painter;
  QImage picture;
  bool painted = false;
};

PictureTable& PictureTable::Instance()
{
  // Never destroyed: pictures may be loaded while other objects of static duration go.
  static auto* table = new PictureTable;
  return *table;
}

void PictureTable::Register(UINT id, PictureKind kind, Painter painter)
{
  Entry*& entry = m_entries[{id, (int)kind}];
  if (!entry) entry = new Entry;
  entry->painter = std::move(painter);
  // Dropping the kept picture makes the next Load run the new painter. Copies already handed out
  // keep their old pixels.
  entry->picture = QImage();
  entry->painted = false;
}

bool PictureTable::Load(UINT id, PictureKind kind, QImage* out)
{
  auto it = m_entries.find({id, (int)kind});
  if (it == m_entries.end() || !out) return false;
  Entry* entry = it->second;
  if (!entry->painted) {
    // Set before the painter runs, so one that makes nothing is not tried again, and one that
    // loads its own number gets false instead of recursing without end.
    entry->painted = true;
    if (entry->painter) entry->painter(&entry->picture);
  }
  if (entry->picture.isNull()) return false;
  *out = entry->picture;
  return true;
}

// Tells only that a painter is registered; Load can still fail if that painter leaves a null
// picture.
bool PictureTable::Has(UINT id, PictureKind kind) const { return m_entries.count({id, (int)kind}) != 0; }

bool PictureTable::KindOfType(const wchar_t* type, PictureKind* kind)
{
  if (!type || !kind) return false;
  const QString t = QString::fromWCharArray(type).toUpper();
  if (t == QLatin1String("BITMAP"))
    *kind = PictureKind::Bitmap;
  else if (t == QLatin1String("PNG"))
    *kind = PictureKind::Png;
  else if (t == QLatin1String("CURSOR"))
    *kind = PictureKind::Cursor;
  else
    return false;
  return true;
}

}  // namespace platform
