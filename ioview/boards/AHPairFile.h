#pragma once
// The pairs of the A/H pair file, in file order: each "s" child of the root (of any name) names an A share
// ("am" market id, "a" code) and an H share ("hm", "h"); a missing attribute is the empty text (0 for a
// market id). Anything else below the root or inside an "s" element is ignored. A missing file, one that is
// not well-formed or one without root gives no pairs.

#include <string>
#include <vector>

#include "platform/core/String.h"

struct T_AHPair
{
  int iAMarketId = 0;
  CString StrACode;
  int iHMarketId = 0;
  CString StrHCode;
};

std::vector<T_AHPair> ReadAHPairFile(const std::string& path);
std::vector<T_AHPair> ParseAHPairText(const std::string& text);
