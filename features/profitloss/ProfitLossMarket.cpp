/*
 * Turns a product text into a merchandise by splitting it at its parentheses and searching the
 * model, then reads the current name or price from what was found. The name and price look-ups
 * both go through FindProductMerch, which asks Model() for the model on each call. Nothing found
 * is kept between calls, so a changed source takes effect at the next look-up.
 */
#include "features/profitloss/ProfitLossMarket.h"

#include "ioview/IoViewBase.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"

namespace {

// The calculator's one model source; empty: the document's hub.
std::function<CMerchManager*()> g_profitLossModelSource;

}  // namespace

CMerchManager* CProfitLossMarket::Model()
{
  // A source that is set decides alone: when it returns null, the hub is not asked instead.
  if (g_profitLossModelSource) return g_profitLossModelSource();
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  return hub ? &hub->m_MerchManager : nullptr;
}

void CProfitLossMarket::SetModelSource(std::function<CMerchManager*()> source)
{
  g_profitLossModelSource = std::move(source);
}

CString CProfitLossMarket::CodeOf(const CString& productText)
{
  const int open = productText.Find(L'(');
  return open < 0 ? productText : productText.Left(open);
}

CString CProfitLossMarket::NameOf(const CString& productText)
{
  const int open = productText.Find(L'(');
  const int close = productText.ReverseFind(L')');
  // Without a "(" or with no ")" after it there is no name. For "600000(AB(C))" open is 6 and
  // close 12, so Mid(7, 5) gives "AB(C)".
  if (open < 0 || close <= open) return CString();
  return productText.Mid(open + 1, close - open - 1);
}

CMerch* CProfitLossMarket::FindProductMerch(const CString& productText)
{
  CMerchManager* model = Model();
  const CString code = CodeOf(productText);
  if (!model || code.IsEmpty()) return nullptr;
  const CString name = NameOf(productText);
  if (!name.IsEmpty()) {
    for (const auto& breed : model->m_aBreeds) {
      if (!breed) continue;
      for (const auto& market : breed->m_aMarkets) {
        CMerch* merch = nullptr;
        if (market && market->FindMerch(code, merch) && merch &&
            (merch->m_StrName == name || merch->m_StrText6 == name))
          return merch;
      }
    }
  }
  // Reached without a name in the text or when no merchandise of that code bears it, for example
  // after a rename.
  CMerch* merch = nullptr;
  return model->FindMerchByCode(code, merch) ? merch : nullptr;
}

CString CProfitLossMarket::CurrentProductText(const CString& productText)
{
  return CurrentProductText(productText, CLanguage::Instance()->GetLanguageId());
}

CString CProfitLossMarket::CurrentProductText(const CString& productText, int languageId)
{
  const CMerch* merch = FindProductMerch(productText);
  if (!merch) return productText;
  const bool traditional = languageId == CLanguage::LANGUAGE_TRADITIONAL_CHINESE;
  const CString name = traditional && !merch->m_StrText6.IsEmpty() ? merch->m_StrText6 : merch->m_StrName;
  return CodeOf(productText) + L"(" + name + L")";
}

float CProfitLossMarket::GetCurrentPrice(const CString& productText)
{
  const CMerch* merch = FindProductMerch(productText);
  if (!merch || !merch->m_pRealtimePrice) return 0;
  const float price = merch->m_pRealtimePrice->m_fPriceNew;
  // A NaN price fails the comparison too and gives 0.
  return price > 0 ? price : 0;
}
