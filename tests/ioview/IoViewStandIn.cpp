/*
 * Registers a table of run-time class records at static initialisation; the factory in each record
 * builds a view that carries its table index. That index is the shared key: it selects both the
 * class record the view reports and the registry record whose names it draws and writes. Loading
 * from XML goes through the same merchandise-change path as a hub notice, which stores the
 * merchandise, renews the attends and sends the price request. Later price notices only invalidate
 * the price row, and painting reads the current quote from the merchandise itself.
 */
#include "tests/ioview/IoViewStandIn.h"

#include <tinyxml.h>

#include <cstdlib>

#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "ioview/IoViewManager.h"
#include "ioview/ViewFaceCheme.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/DC.h"

namespace {

// A class record's factory takes no arguments, so the index is baked in as a template parameter,
// giving one function per record.
template <int I>
CObject* CreateStandIn()
{
  return static_cast<CIoViewBase*>(new CIoViewStandIn(I));
}

#define QLNX_STANDIN(i, name) \
  { name, (int)sizeof(CIoViewStandIn), &CreateStandIn<i>, RUNTIME_CLASS(CIoViewBase), nullptr }
// The number in each entry must equal its position, because a view made by entry 5 looks itself up
// again as element 5.
CRuntimeClass g_aStandInClasses[KIoViewStandInCount] = {
    QLNX_STANDIN(0, "CIoViewKLineStandIn"),  // the K-line view is built (CIoViewKLine)
    QLNX_STANDIN(1, "CIoViewTick"),
    QLNX_STANDIN(2, "CIoViewTimeSale"),
    QLNX_STANDIN(3, "CIoViewTextNews"),
    QLNX_STANDIN(4, "CIoViewReport"),
    QLNX_STANDIN(5, "CIoViewBlockReport"),
    QLNX_STANDIN(6, "CIoViewMainMonitoring"),
    QLNX_STANDIN(7, "CIoViewFenJiaBiao"),
    QLNX_STANDIN(8, "CIoViewSingleReportEx"),
    QLNX_STANDIN(9, "CIoViewSimpleReport"),
    QLNX_STANDIN(10, "CIoViewBrokerIO"),
    QLNX_STANDIN(11, "CIoViewSort20"),
    QLNX_STANDIN(12, "CIoViewFinanceData"),
    QLNX_STANDIN(13, "CIoViewMerchList"),
    QLNX_STANDIN(14, "CIoViewCodeIndex"),
    QLNX_STANDIN(15, "CIoViewWarrantsReport"),
    QLNX_STANDIN(16, "CIoViewOptionsReport"),
    QLNX_STANDIN(17, "CIoViewHKFuturesReport"),
    QLNX_STANDIN(18, "CIoViewAHReport"),
    QLNX_STANDIN(19, "CIoViewRealTimeClock"),
    QLNX_STANDIN(20, "CIoViewBlockOverView"),
    QLNX_STANDIN(21, "CIoViewTrend"),
};
#undef QLNX_STANDIN

// The stand-in classes are found by name like every other class. A view's own class of the same name wins
// whichever registers first: a stand-in is not registered under a name taken already, and a class
// registered later is found first.
struct T_RegisterStandIns
{
  T_RegisterStandIns()
  {
    for (CRuntimeClass& cls : g_aStandInClasses)
      if (!CRuntimeClass::FromName(cls.m_lpszClassName)) AFX_CLASSINIT registered(&cls);
  }
};
// Must stay below the array in this file: initialisation follows definition order, so the records
// are complete before the constructor walks them.
const T_RegisterStandIns g_registerStandIns;

// Row heights of the stand-in's picture: a font's pixel height and some air.
int RowHeight(const LOGFONT* lf) { return std::abs((int)lf->lfHeight) + 10; }

// Builds the format first, then applies it: 3 decimals give "%.3f", so 12.5 becomes "12.500". A
// count outside 0 to 6 falls back to 2.
CString PriceText(float value, int decimals)
{
  const CString format = CString::Formatted(L"%%.%df", decimals < 0 || decimals > 6 ? 2 : decimals);
  return CString::Formatted(format.GetString(), (double)value);
}

}  // namespace

CRuntimeClass* GetIoViewStandInClass(int index)
{
  return index >= 0 && index < KIoViewStandInCount ? &g_aStandInClasses[index] : nullptr;
}

CIoViewStandIn::CIoViewStandIn(int iRecordIndex) : m_iRecordIndex(iRecordIndex) {}

CRuntimeClass* CIoViewStandIn::GetRuntimeClass() const { return GetIoViewStandInClass(m_iRecordIndex); }

const T_IoViewObject* CIoViewStandIn::GetRecord() const
{
  // The registry has its own count, so the index is checked against that and not against the table
  // size; callers must handle null.
  return m_iRecordIndex >= 0 && m_iRecordIndex < CIoViewManager::GetIoViewObjectCount()
             ? CIoViewManager::GetIoViewObjectByIndex(m_iRecordIndex)
             : nullptr;
}

int CIoViewStandIn::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  return 0;
}

CRect CIoViewStandIn::GetPriceRect() const
{
  CRect client;
  GetClientRect(&client);
  // Mirrors the two rows OnPaint stacks above the price. With font heights of -20 and -12 the rows
  // are 30 and 22 high, so the price runs from 8 + 30 + 22 = 60 to 90. Change both places
  // together, or price notices will invalidate the wrong strip.
  const int top = 8 + RowHeight(GetIoViewFont(ESFBig)) + RowHeight(GetIoViewFont(ESFNormal));
  return CRect(client.left + 8, top, client.right - 8, top + RowHeight(GetIoViewFont(ESFBig)));
}

void CIoViewStandIn::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetIoViewColor(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  const T_IoViewObject* record = GetRecord();
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFBig));

  CRect row(client.left + 8, client.top + 8, client.right - 8, client.top + 8 + RowHeight(GetIoViewFont(ESFBig)));
  pDC->SetTextColor(GetIoViewColor(ESCText));
  pDC->DrawText(record ? record->m_StrLongName : CString(), &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

  row.top = row.bottom;
  row.bottom = row.top + RowHeight(GetIoViewFont(ESFNormal));
  pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  // Stays empty when there is neither a merchandise object nor a stored code.
  CString line;
  if (m_pMerchXml)
    line.Format(L"%s  %s", m_pMerchXml->m_StrName, m_pMerchXml->m_StrCode);
  else if (!m_MerchXml.m_StrCode.IsEmpty())
    line = m_MerchXml.m_StrCode;
  pDC->DrawText(line, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

  const CRect price = GetPriceRect();
  pDC->SelectObject(GetIoViewFontObject(ESFBig));
  if (m_pMerchXml && m_pMerchXml->m_pRealtimePrice)
  {
    const CRealtimePrice& quote = *m_pMerchXml->m_pRealtimePrice;
    // Without two positive prices the change counts as zero. A new price of 0 against a close of
    // 10 thus shows the neutral colour, not a fall of 10.
    const float change = quote.m_fPricePrevClose > 0 && quote.m_fPriceNew > 0
                             ? quote.m_fPriceNew - quote.m_fPricePrevClose
                             : 0.0f;
    const int key = change > 0 ? ESCRise : (change < 0 ? ESCFall : ESCKeep);
    pDC->SetTextColor(GetIoViewColor(key));
    const int decimals = m_pMerchXml->m_iSaveDec;
    CString text = PriceText(quote.m_fPriceNew, decimals) + L"   ";
    // Only a rise needs its sign added, as formatting already supplies the minus: 10.5 against 10
    // reads "+0.50" at two decimals.
    if (change > 0) text += L"+";
    text += PriceText(change, decimals);
    CRect r = price;
    pDC->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }

  // The caller's font goes back into the device context before returning.
  pDC->SelectObject(oldFont);
}

// ---- element ----

BOOL CIoViewStandIn::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  OnVDataMerchChanged(marketId, code, merch);
  return TRUE;
}

CString CIoViewStandIn::ToXml()
{
  // The start tag is still open while colours and fonts are appended, so they become attributes;
  // the ">" closes it.
  return BeginXmlElement() + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewStandIn::GetDefaultXML()
{
  const T_IoViewObject* record = GetRecord();
  return MakeDefaultXml(record ? record->m_StrXmlName : CString());
}

// ---- data ----

void CIoViewStandIn::RequestViewData()
{
  if (!m_pMerchXml) return;
  CMmiReqRealtimePrice request;
  request.m_iMarketId = m_pMerchXml->m_iMarketId;
  request.m_StrCode = m_pMerchXml->m_StrCode;
  DoRequestViewData(request);
}

void CIoViewStandIn::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // Comes before the request, which reads the stored merchandise. A null merchandise leaves the
  // attend list empty.
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  ClearAttendMerchs();
  if (pMerch) AddAttendMerch(CSmartAttendMerch(pMerch, EDSTPrice));
  RequestViewData();
  // The merchandise can be set before the window exists; then there is nothing to redraw.
  if (m_hWnd) Invalidate();
}

void CIoViewStandIn::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  // Compared by pointer, so notices for other merchandise are neither counted nor drawn.
  if (!pMerch || pMerch != m_pMerchXml) return;
  ++m_iPriceNotices;
  if (m_hWnd)
  {
    const CRect price = GetPriceRect();
    InvalidateRect(&price, TRUE);
  }
}
