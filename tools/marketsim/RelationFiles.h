#pragma once
// The relation lists of the catalogue, in the format the terminal reads after every login:
//   "relative_merchs.xml"  the A/H pairs (Shanghai A share, Hong Kong H share of the same company) and the A/B
//                          pairs (each B share and the A share it is named after)
//   "hk_warrants.xml"      the Hong Kong warrants on stocks (market 2003) with their underlying stocks
// Codes are the catalogue's, markets are the breed ids (0 Shanghai, 1 Shenzhen, 2 Hong Kong):
//   <XMLDATA version="1.0" app="tavrin" data="relative list">
//     <Relative type="A/H" src_code="600036" src_market="0" dst_code="00001" dst_market="2"/>
//   </XMLDATA>

#include <string>

class CMarketCatalog;

std::string RelativeMerchsText(const CMarketCatalog& catalog);
std::string HkWarrantsText(const CMarketCatalog& catalog);
// Writes both files into the folder (created when missing), replacing earlier ones; false when writing failed.
bool WriteRelationFiles(const CMarketCatalog& catalog, const std::string& folder);
