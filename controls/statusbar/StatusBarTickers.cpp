// The index tickers of the status bar: the twelve records and their file, the subscription, the value
// texts, the drawing of a ticker pane and the rotation through the four groups.
#include <algorithm>
#include <cstdlib>

#include "common/CommonUtil.h"
#include "common/DamagedFile.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "controls/statusbar/StatusBarEx.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

namespace {

// The same name serves for the search when loading and for the path when saving.
const char* const kTickerFileName = "StatusBarMerch.xml";

struct T_DefaultRow
{
  const wchar_t* code;
  int market;
  // Null for a ticker whose name does not depend on the language; fallback is then the name
  // itself.
  const wchar_t* key;
  const wchar_t* fallback;
};

// Rows 10 and 11 keep their own names: the keys of rows 8 and 9 would give the crude oil and copper tickers
// the texts 未平仓量 and 下月.
const T_DefaultRow kDefaultRows[CStatusBarEx::kTickerCount] = {
    {L"SHZS", 30002, L"StatusBarEx_84_0", L"上证"},   {L"SZZS", 30002, L"StatusBarEx_85_0", L"深证"},
    {L"HSIU2", 2006, L"StatusBarEx_88_0", L"道琼"},   {L"HSIV2", 2006, L"StatusBarEx_89_0", L"纳斯达克"},
    {L"HSI", 2005, L"StatusBarEx_90_0", L"恒指"},     {L"IQX", 23000, L"StatusBarEx_91_0", L"总额"},
    {L"DXY", 30000, L"StatusBarEx_92_0", L"即月"},    {L"EURUSD", 4000, L"StatusBarEx_93_0", L"即月总量"},
    {L"USDJPY", 4000, L"StatusBarEx_94_0", L"未平仓量"}, {L"USDHKD", 4000, L"StatusBarEx_95_0", L"下月"},
    {L"CLV2", 29000, nullptr, L"十月原油"},           {L"CAD3", 9000, nullptr, L"伦敦铜3"},
};

// Builds the table on the first call, so the language texts are looked up then and not during
// static initialisation. There is one shared table: ReloadDefaultNames changes it in place and
// GetDefaultRecords hands out a reference to it.
std::array<CStatusBarEx::T_StatusMerch, CStatusBarEx::kTickerCount>& DefaultTable()
{
  static std::array<CStatusBarEx::T_StatusMerch, CStatusBarEx::kTickerCount> table = [] {
    std::array<CStatusBarEx::T_StatusMerch, CStatusBarEx::kTickerCount> t;
    for (int i = 0; i < CStatusBarEx::kTickerCount; ++i) {
      const T_DefaultRow& row = kDefaultRows[i];
      t[i] = CStatusBarEx::T_StatusMerch(row.key ? GetLanguageText(row.key, row.fallback) : CString(row.fallback),
                                         row.market, row.code);
    }
    return t;
  }();
  return table;
}

// Returns false only when the attribute is absent, and then leaves out as it was. Text without
// leading digits still succeeds with 0, and "12x" gives 12, because strtol stops at the first
// character it cannot use.
bool ReadInt(const TiXmlElement* e, const char* name, int& out)
{
  const char* text = e->Attribute(name);
  if (!text) return false;
  out = (int)strtol(text, nullptr, 10);
  return true;
}

// With no positive decimal count the price gets two decimals, so 3.5 with decimals 0 becomes 3.50.
CString PriceText(float value, int decimals)
{
  if (decimals > 0) return FloatToString(value, decimals, FALSE, TRUE, FALSE);
  CString text;
  text.Format(L"%.2f", value);
  return text;
}

}  // namespace

const std::array<CStatusBarEx::T_StatusMerch, CStatusBarEx::kTickerCount>& CStatusBarEx::GetDefaultRecords()
{
  return DefaultTable();
}

// Refreshes only the names of the default table after a language change. Rows without a key are
// skipped, and records already held in m_aRecords are not touched.
BOOL CStatusBarEx::ReloadDefaultNames()
{
  auto& table = DefaultTable();
  for (int i = 0; i < kTickerCount; ++i)
    if (kDefaultRows[i].key) table[i].m_StrName = GetLanguageText(kDefaultRows[i].key, kDefaultRows[i].fallback);
  return TRUE;
}

// ---- the file ----
//
// <XMLDATA version="1.0.0.1" app="tavrin" data="StatusBarMerch" readonly="0">
//   <timer timer="5" />                                          first child only
//   <merch order="0" name="上证" market="30002" code="SHZS" hide="0" />   once per record, in order

BOOL CStatusBarEx::LoadTickerFileFrom(const CString& path)
{
  TiXmlDocument doc;
  if (path.IsEmpty() || !LoadXmlFileW(doc, path, TIXML_ENCODING_UTF8)) return FALSE;
  const TiXmlElement* root = doc.RootElement();
  // Both failing returns come before the first assignment, so a file that is refused leaves the
  // records and the rotation time unchanged.
  if (!root || strcmp(root->Value(), GetXmlRootName()) != 0) return FALSE;
  const TiXmlElement* first = root->FirstChildElement();
  // The walk starts at the first child whatever its name and then visits only merch elements,
  // which is why a timer counts only in first place.
  for (const TiXmlElement* e = first; e; e = e->NextSiblingElement("merch")) {
    if (strcmp(e->Value(), "merch") == 0) {
      int order = -1, market = 0, hide = 0;
      const char* code = e->Attribute("code");
      const char* name = e->Attribute("name");
      // A row needs a valid order, a code, a name and a market, otherwise it is skipped and the
      // record at that place keeps its present content. If two rows have the same order, the later
      // one wins.
      if (!ReadInt(e, "order", order) || order < 0 || order >= kTickerCount || !code || !name ||
          !ReadInt(e, "market", market))
        continue;
      // A missing hide attribute means shown, as does 0 or a negative number.
      const bool hidden = ReadInt(e, "hide", hide) && hide > 0;
      m_aRecords[order] = T_StatusMerch(Utf8ToCString(name), market, Utf8ToCString(code), hidden ? 1 : 0);
    } else if (e == first && strcmp(e->Value(), "timer") == 0) {
      int seconds = 0;
      // Taken as stored, without a range check.
      if (ReadInt(e, "timer", seconds)) m_iRotationSeconds = seconds;
    }
  }
  return TRUE;
}

BOOL CStatusBarEx::SaveTickerFileTo(const CString& path) const
{
  if (path.IsEmpty()) return FALSE;
  TiXmlDocument doc;
  TiXmlElement* root = CreateXmlRoot(doc, "StatusBarMerch");
  TiXmlElement timer("timer");
  timer.SetAttribute("timer", m_iRotationSeconds);
  // InsertEndChild stores a clone, so the local element may go out of scope afterwards.
  root->InsertEndChild(timer);
  for (int i = 0; i < kTickerCount; ++i) {
    const T_StatusMerch& r = m_aRecords[i];
    TiXmlElement merch("merch");
    merch.SetAttribute("order", i);
    // 65001 is the UTF-8 code page, matching the encoding in which LoadTickerFileFrom reads the
    // file.
    merch.SetAttribute("name", CStringToMultiByteStatic(r.m_StrName, 65001));
    merch.SetAttribute("market", r.m_iMarketId);
    merch.SetAttribute("code", CStringToMultiByteStatic(r.m_StrCode, 65001));
    merch.SetAttribute("hide", r.m_iHide ? 1 : 0);
    root->InsertEndChild(merch);
  }
  return SaveXmlFileW(doc, path) ? TRUE : FALSE;
}

void CStatusBarEx::LoadTickerFile()
{
  if (!Hub()) return;
  CString path;
  // The file is saved whole at the next change: a damaged one is kept aside rather than replaced, so the
  // user's records in it are not lost.
  if (FindConfigFile(path, CString(kTickerFileName)) && !LoadTickerFileFrom(path)) KeepUnparsableXmlFileAside(path);
  // The pane names are copied even when no file was found, so they then show the records as they
  // stood before. Resolving comes last because it needs the final codes and markets.
  for (int i = 0; i < kTickerCount; ++i) m_aTickerPanes[i].m_StrName = m_aRecords[i].m_StrName;
  ResolveRecords();
}

void CStatusBarEx::SaveTickerFile() { SaveTickerFileTo(GetConfigFilePath(CString(kTickerFileName))); }

// Looks up the merch of each record by code and market. A failed lookup or a missing hub leaves a
// null pointer, which the other methods take as a ticker without prices.
void CStatusBarEx::ResolveRecords()
{
  CViewData* hub = Hub();
  for (T_StatusMerch& r : m_aRecords) {
    r.m_pMerch = nullptr;
    if (hub && !hub->m_MerchManager.FindMerch(r.m_StrCode, r.m_iMarketId, r.m_pMerch)) r.m_pMerch = nullptr;
  }
}

// ---- subscription ----

void CStatusBarEx::SubscribeTickers()
{
  CViewData* hub = Hub();
  if (!hub) return;
  CArray<CMerch*, CMerch*> list;
  // The HSIC0 ticker shows its distance from HSI, so HSI has to be subscribed with it. It is
  // appended even if a record already names it.
  bool basis = false;
  for (const T_StatusMerch& r : m_aRecords) {
    if (!r.m_pMerch) continue;
    list.Add(r.m_pMerch);
    if (r.m_pMerch->m_StrCode.CompareNoCase(L"HSIC0") == 0) basis = true;
  }
  CMerch* hsi = nullptr;
  if (basis && hub->m_MerchManager.FindMerchByCode(L"HSI", hsi) && hsi) list.Add(hsi);
  // The list is set before the prices are requested, so the request works on the new tickers.
  hub->SetStatusBarMerchs(list);
  hub->RequestStatusBarPrices();
}

void CStatusBarEx::SetTickerRecord(int index, const T_StatusMerch& record)
{
  if (index < 0 || index >= kTickerCount) return;
  m_aRecords[index] = record;
  m_aTickerPanes[index].m_StrName = record.m_StrName;
  CViewData* hub = Hub();
  // The pointer that came with the caller's record is dropped and looked up again, so it always
  // belongs to the stored code and market. Subscription and texts follow, as both read it.
  m_aRecords[index].m_pMerch = nullptr;
  if (hub && !hub->m_MerchManager.FindMerch(record.m_StrCode, record.m_iMarketId, m_aRecords[index].m_pMerch))
    m_aRecords[index].m_pMerch = nullptr;
  SubscribeTickers();
  RefreshTickers();
  if (GetSafeHwnd()) Invalidate(FALSE);
  SaveTickerFile();
}

// Searches by code and market at the moment of the call instead of using the stored pointer.
// Nothing happens if the lookup fails or no open function is set.
void CStatusBarEx::OpenTickerMerch(int index)
{
  if (index < 0 || index >= kTickerCount || !m_Env.OpenMerchInActiveView) return;
  CViewData* hub = Hub();
  CMerch* merch = nullptr;
  if (!hub || !hub->m_MerchManager.FindMerch(m_aRecords[index].m_StrCode, m_aRecords[index].m_iMarketId, merch) ||
      !merch)
    return;
  m_Env.OpenMerchInActiveView(merch);
}

// ---- value texts ----

void CStatusBarEx::ComputeTickerTexts(CMerch* merch, const CMerchManager* model, std::array<CString, 3>& texts)
{
  // Without a merch or its realtime price all three texts become dashes. Otherwise texts[0] is the
  // price, texts[1] the change and texts[2] the amount.
  if (!merch || !merch->m_pRealtimePrice) {
    texts = {L"-", L"-", L"-"};
    return;
  }
  const CRealtimePrice& p = *merch->m_pRealtimePrice;
  const int decimals = merch->m_iSaveDec;
  texts[0] = PriceText(p.m_fPriceNew, decimals);
  texts[1] = L" ";
  if (p.m_fPriceNew != 0 && p.m_fPricePrevClose != 0) {
    // Decimals of 0 or less are shown as 2 here too, in step with PriceText. A price of 20100
    // after a close of 20000 gives a change of 100 with two decimals.
    texts[1] = FloatToSignedString(p.m_fPriceNew - p.m_fPricePrevClose, 0, decimals <= 0 ? 2 : decimals, FALSE, TRUE,
                                   FALSE, FALSE);
    texts[2] = FloatToShortString(p.m_fAmount, 0, FALSE, TRUE);
    // For HSIC0 the basis follows the amount in parentheses: 20150 against an HSI price of 20100
    // adds a difference of 50. It is left out while HSI has no price.
    CMerch* hsi = nullptr;
    if (merch->m_StrCode.CompareNoCase(L"HSIC0") == 0 && model && model->FindMerchByCode(L"HSI", hsi) && hsi &&
        hsi->m_pRealtimePrice && hsi->m_pRealtimePrice->m_fPriceNew != 0) {
      const CString basis = FloatToSignedString(p.m_fPriceNew - hsi->m_pRealtimePrice->m_fPriceNew, 0,
                                                hsi->m_iSaveDec, FALSE, TRUE, FALSE, TRUE);
      texts[2] += L" (" + basis + L")";
    }
  } else if (p.m_fPriceNew == 0 && p.m_fPricePrevClose != 0) {
    texts[0] = PriceText(p.m_fPricePrevClose, decimals);
    texts[1] = L"-";
    texts[2] = L"-";
  }
}

void CStatusBarEx::RefreshTickers()
{
  CViewData* hub = Hub();
  bool changed = false;
  for (int i = 0; i < kTickerCount; ++i) {
    T_StatusPane& pane = m_aTickerPanes[i];
    // A copy is needed because ComputeTickerTexts writes straight into the pane, and the
    // comparison below needs the former texts.
    const std::array<CString, 3> old = pane.m_aValues;
    ComputeTickerTexts(m_aRecords[i].m_pMerch, hub ? &hub->m_MerchManager : nullptr, pane.m_aValues);
    if (!m_aRecords[i].m_pMerch) continue;
    // Group 1 covers tickers 3 to 5. The texts of the other groups are computed as well, ready for
    // the next rotation, but a change in them does not mark the pane dirty.
    const bool visible = 3 * m_iCurrentGroup <= i && i < 3 * m_iCurrentGroup + 3;
    if (visible && !changed && pane.m_aValues != old) changed = true;
  }
  if (changed) m_bTickersDirty = TRUE;
}

void CStatusBarEx::OnGeneralNormalUpdate()
{
  CViewData* hub = Hub();
  if (!hub) return;
  bool changed = false;
  const int kinds[2] = {0, 1000};
  for (int s = 0; s < 2; ++s) {
    const CArray<T_GeneralNormal>& series = hub->GetGeneralNormals(kinds[s]);
    // An empty series is represented by a default record, so the comparison below needs no
    // separate case.
    const T_GeneralNormal last = series.GetSize() > 0 ? series[series.GetSize() - 1] : T_GeneralNormal{};
    T_GeneralNormal& kept = m_aGeneralNormals[s];
    const bool differs = memcmp(&last, &kept, sizeof(T_GeneralNormal)) != 0;
    // A later time replaces the kept record, and so does the same time with other content, since
    // the last entry can still change. An older time is ignored.
    if (last.m_iTime > kept.m_iTime || (last.m_iTime == kept.m_iTime && differs)) {
      kept = last;
      changed = true;
    }
  }
  if (changed && GetSafeHwnd()) Invalidate(FALSE);
}

// ---- rotation ----

int CStatusBarEx::NextShownGroup(int group, const std::array<T_StatusMerch, kTickerCount>& records)
{
  // The hide flag of a group is that of its first record, 3 * group. From group 0 with 1 to 3
  // hidden, the loop runs to 4, wraps once to 0 and returns 0. With all four hidden it returns 4,
  // a group that holds no ticker; the next call starts again from 0.
  group = group + 1 >= 4 ? 0 : group + 1;
  bool wrapped = false;
  while (group < 4 && records[3 * group].m_iHide) {
    ++group;
    if (group == 4 && !wrapped) {
      group = 0;
      wrapped = true;
    }
  }
  return group;
}

void CStatusBarEx::RotateGroup()
{
  // The group stays in place while the mouse is over the tickers, so it cannot change under the
  // pointer.
  if (m_bMouseOverTickers) return;
  const int old = m_iCurrentGroup;
  m_iCurrentGroup = NextShownGroup(m_iCurrentGroup, m_aRecords);
  if (m_iCurrentGroup != old && GetSafeHwnd()) Invalidate(FALSE);
}

// ---- drawing ----

int CStatusBarEx::ChangeDirection(const CString& change)
{
  // An unchanged price (" -") counts as a fall: green, in parentheses, like the quote lists' dash.
  if (change.Find(L'-') >= 0 && change.GetLength() >= 2) return -1;
  // A lone dash is too short for the test above and has no plus sign, so it ends here as 0, the
  // flat colour. The blank text does the same.
  if (change.Find(L'+') < 0) return 0;
  return 1;
}

void CStatusBarEx::DrawTickerPane(CDC* pDC, const T_StatusPane& pane)
{
  const CRect& rc = pane.m_rect;
  if (rc.Width() < 1 || !pane.m_pOwner) return;
  DrawPaneBackground(pDC, rc);

  // The name is measured and drawn in the font already selected; the value font comes only after
  // it.
  const int n = pDC->GetTextExtent(pane.m_StrName).cx;
  CRect name(rc.left + 2, rc.top, rc.left + n + 4, rc.bottom);
  pDC->MoveTo(rc.left - 2, rc.top + 1);
  pDC->LineTo(rc.left - 2, rc.bottom);
  CString nameText = pane.m_StrName;
  pDC->DrawText(nameText, &name, DT_SINGLELINE | DT_VCENTER | DT_CENTER);

  CFont* oldFont = m_fontValue.GetSafeHandle() ? pDC->SelectObject(&m_fontValue) : nullptr;
  const int direction = ChangeDirection(pane.m_aValues[1]);
  const COLORREF flat = m_Env.GetFaceSysColor ? m_Env.GetFaceSysColor(6) : RGB(0, 0, 0);
  const COLORREF color = direction < 0 ? kFallColor : direction > 0 ? kRiseColor : flat;
  // Every exit after this point must go through restore, or the value font would stay selected in
  // the caller's DC.
  auto restore = [&] {
    if (oldFont) pDC->SelectObject(oldFont);
    pDC->SetTextColor(RGB(0, 0, 0));
  };

  CString price = pane.m_aValues[0];
  const int p = pDC->GetTextExtent(price).cx;
  CRect priceRect(name.right + 5, rc.top, name.right + 5 + p, rc.bottom);
  pDC->SetTextColor(color);
  pDC->DrawText(price, &priceRect, DT_SINGLELINE | DT_VCENTER);

  CString amount = pane.m_aValues[2];
  const int a = pDC->GetTextExtent(amount).cx;
  // Too narrow a pane loses the amount and the change, never the price. With width 200, a name box
  // of 42 and a price of 50, 108 remain, so an amount up to 95 wide fits.
  if (rc.Width() - name.Width() - priceRect.Width() < a + 13) return restore();
  CRect amountRect(rc.right - a - 7, rc.top, rc.right - 5, rc.bottom);
  pDC->SetTextColor(kAmountColor);
  pDC->DrawText(amount, &amountRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);

  const CString& change = pane.m_aValues[1];
  // The change is measured without its first character. In the example above, an amount 60 wide
  // has a box of 62, which leaves 46, so the change may measure up to 30.
  const int c = pDC->GetTextExtent(change.Mid(1)).cx;
  if (rc.Width() - name.Width() - priceRect.Width() - amountRect.Width() < c + 16) return restore();
  CRect changeRect(priceRect.right, rc.top, amountRect.left, rc.bottom);
  CString text = direction != 0 ? L"(" + change + L")" : change;
  pDC->SetTextColor(color);
  pDC->DrawText(text, &changeRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  restore();
}
