#pragma once
// CFeatureImageTable: the names of the terminal's special features by feature id, and the pictures of
// those features from the image folder. Each name comes from the settings store "etcConfig.xml" with a
// built-in default: section "BeiJingImage" for the eleven picture names (ids 1 to 11), section
// "BeiJingString" for the texts (ids 101 to 177). The names are read once, when the table is built; the
// feature texts (GetFeatureText) are read at each call.
//
// A second table, the supplied table, is set whole by its owner and copied out by the tool bars.
//
// Picture names come from a file the user can edit: a name holding a path separator or ".." is refused,
// so no picture is ever read from outside the image folder.
//
// UI thread only.

#include <map>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CEtcConfig;

namespace Gdiplus {
class Image;
}

typedef std::map<int, CString> CFeatureNameMap;

class CFeatureImageTable
{
public:
  // The process-wide table over the settings store and the image folder "./image/", built on first use.
  static CFeatureImageTable& Instance();

  // A table over a settings store (null: none, every name empty) and an image folder ending in a separator.
  CFeatureImageTable(CEtcConfig* pStore, const CString& StrImageFolder);

  // The feature's name; empty for an id that is not in the table.
  CString GetImageName(int iFeatureId) const;
  // The picture "<image folder><name>.png" as a new image the caller owns; null when the id is not in the
  // table, the name is refused, or the file cannot be loaded.
  Gdiplus::Image* LoadImage(int iFeatureId) const;
  // The text of a key of "BeiJingString" as the store holds it now, the key itself by default; empty for
  // a null or empty key and when the store cannot answer (not loaded).
  CString GetFeatureText(LPCTSTR lpszKey) const;

  void Copy(CFeatureNameMap& target) const { target = m_supplied; }
  void SetSuppliedTable(const CFeatureNameMap& table) { m_supplied = table; }

  // Whether a picture name stays inside the image folder.
  static bool IsSafeImageName(const CString& StrName);

private:
  CEtcConfig* m_pStore;  // not owned
  CString m_StrImageFolder;
  CFeatureNameMap m_names;
  CFeatureNameMap m_supplied;
};
