#pragma once
// CMarketInfoFile: the market list file "market_info.xml", the whole merchandise model (breeds, markets,
// merchandise with their static attributes) written once all markets are synchronised after a login. The
// file is rewritten whole each time; nothing in the program reads it back.
//
// UI thread (the data hub saves it from its synchronisation step).

#include "platform/core/String.h"

class CMerchManager;

class CMarketInfoFile
{
public:
  // The file's text, lines ended by '\n' only (Save turns them into "\r\n"). Names are XML-escaped.
  static CString BuildText(const CMerchManager& Model);
  // Writes the file as UTF-8, creating or truncating it. Every failure (empty path, nothing to write, a
  // file that cannot be opened) ends the save silently.
  static void Save(const CString& StrPath, const CMerchManager& Model);
  // '&', '<', '>' and '"' as XML entities; other characters unchanged.
  static CString EscapeXml(const CString& StrText);
};
