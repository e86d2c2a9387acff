#pragma once
// CProfitLossMarket: how the profit and loss calculator finds the merchandise of a product text
// ("code(name)") in the data hub's merchandise model. A code can exist in several markets (a stock and an index
// share "000001"): the merchandise whose name, simplified or traditional, equals the name in parentheses wins,
// and the first of the code in any market only when none does. UI thread only.

#include <functional>

#include "platform/core/String.h"

class CMerch;
class CMerchManager;

class CProfitLossMarket
{
public:
  // The model the look-ups use: by default the application document's data hub's; null before it exists.
  static CMerchManager* Model();
  // Replaces the model's source (an empty function restores the default).
  static void SetModelSource(std::function<CMerchManager*()> source);

  // The text before the first "(" (the whole text without one).
  static CString CodeOf(const CString& productText);
  // The text between the first "(" and the last ")"; empty without parentheses.
  static CString NameOf(const CString& productText);
  static CMerch* FindProductMerch(const CString& productText);
  // The stored product text brought up to date: "code(current name)", the traditional name under the
  // traditional Chinese interface; unchanged for a code the model does not know.
  static CString CurrentProductText(const CString& productText);
  static CString CurrentProductText(const CString& productText, int languageId);
  // The merchandise's latest price, 0 without a merchandise, a quote or a positive price.
  static float GetCurrentPrice(const CString& productText);
};
