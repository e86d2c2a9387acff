/*
 * Shows a coded text page in a rich edit pane, asks for it again while its code is a live one, and
 * colours the cells an answer changed. OpenCode stores the code and sends the request; the answer
 * arrives in OnVDataCodeIndexUpdate, which puts the text in the pane and starts a restore timer.
 * OnTimer both repeats the request and takes the colours off. ShowIndexHome fills the same pane
 * from a file, and m_bLinks tells which kind of text is on show. These paths share m_StrPageText,
 * the copy of the pane's text that highlights and link placement work from.
 */
#include "ioview/info/IoViewCodeIndex.h"

#include <tinyxml.h>

#include <cstring>
#include <cwchar>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/ShippedFiles.h"
#include "common/UtilTool.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/SysFace.h"
#include "ioview/info/InfoViewXml.h"
#include "model/MmiNews.h"
#include "platform/core/MulDiv.h"
#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"

IMPLEMENT_DYNCREATE(CIoViewCodeIndex, CIoViewBase)

namespace {

// The constructor pairs these by index with m_aLivePages. A page added here needs a larger array
// and its own case in RestoreTimerOf, or OnTimer could not match its restore timer.
const int kLivePages[4] = {788, 782, 783, 8788};

// A home page read from its file is text: not empty, no character its encoding could not give (U+FFFD) and
// no zero character, which a damaged file (random bytes, or a cut inside a character) brings.
bool IsReadableHomePage(const CString& text)
{
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == L'\0' || text[i] == L'\xFFFD') return false;
  return true;
}

// Frees the heap CString in wParam when OnOpenCodeMessage does not get to take it over. The cast
// must match what FromXml posts.
void DeleteDroppedCode(UINT, WPARAM wParam, LPARAM) { delete reinterpret_cast<CString*>(wParam); }

// The Text font's size in twips: -MulDiv(lfHeight, 72, LOGPIXELSY) x 20 (a cell height taken as it is).
LONG FontTwips(const LOGFONT* lf)
{
  // The resolution is taken as 96 dots per inch. A height of -16 gives 16 x 72 / 96 = 12 points,
  // or 240 twips; no font counts as -12, which gives 9 points, or 180 twips. A height that rounds
  // to 0 points also ends at 9.
  const int height = lf ? (int)lf->lfHeight : -12;
  const int points = height < 0 ? MulDiv(-height, 72, 96) : MulDiv(height, 72, 96);
  return (LONG)(points > 0 ? points : 9) * 20;
}

}  // namespace

CIoViewCodeIndex::CIoViewCodeIndex()
{
  m_bNoMerchOnCreate = TRUE;
  for (size_t i = 0; i < m_aLivePages.size(); ++i) m_aLivePages[i] = std::make_unique<CLiveIndexPage>(kLivePages[i]);
  platform::SetPostedPayloadDeleter(KMsgOpenCode, &DeleteDroppedCode);
  AddMessageHandler(KMsgOpenCode, &CIoViewCodeIndex::OnOpenCodeMessage);
}

CIoViewCodeIndex::~CIoViewCodeIndex()
{
  // The window goes here, while the pane and the other members still exist, so messages sent
  // during destruction still find them.
  if (m_hWnd) DestroyWindow();
}

CString CIoViewCodeIndex::HomePagePath(int iLanguageId)
{
  return CString(iLanguageId == CLanguage::LANGUAGE_TRADITIONAL_CHINESE ? GetCodeIndexZhPath() : GetCodeIndexChPath());
}

// Page 788 cannot use its own number as the timer id, because 788 is already KTimerPoll; 8788 has
// no such clash and is used as it is.
UINT_PTR CIoViewCodeIndex::RestoreTimerOf(int iPage)
{
  switch (iPage) {
    case 788: return 1788;
    case 782: return 1782;
    case 783: return 1783;
    case 8788: return 8788;
    default: return 0;
  }
}

CLiveIndexPage* CIoViewCodeIndex::LivePageOf(int iPage)
{
  // Gives nullptr for a number outside the live pages, so the result of PageOfCode can be passed
  // in directly, its 0 for an ordinary code included.
  for (auto& page : m_aLivePages)
    if (page->GetPage() == iPage) return page.get();
  return nullptr;
}

const CLiveIndexPage* CIoViewCodeIndex::GetLivePage(int iPage) const
{
  for (const auto& page : m_aLivePages)
    if (page->GetPage() == iPage) return page.get();
  return nullptr;
}

int CIoViewCodeIndex::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  (void)lpCreateStruct;
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  InitialIoViewFace(this);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
  // The pane starts with an empty rectangle and gets its size in OnSize. KPaneId is the id
  // OnNotify compares with wParam. Returning -1 makes the creation of the view's window fail, so
  // the view does not run without its pane.
  if (!m_Pane.Create(style, CRect(0, 0, 0, 0), this, KPaneId)) return -1;
  ApplyTextFormat();
  ApplyPaneColors();
  m_Pane.SetReadOnly(TRUE);
  return 0;
}

void CIoViewCodeIndex::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  if (m_Pane.GetSafeHwnd()) m_Pane.MoveWindow(0, 0, cx, cy);
}

BOOL CIoViewCodeIndex::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetIoViewColor(ESCBackground));
  return TRUE;
}

CHARFORMAT CIoViewCodeIndex::PaneFormat(COLORREF color) const
{
  // A fixed-pitch face; where "Courier New" is missing the layer's rich edit falls back to the monospace
  // family for a fixed-pitch format.
  const LOGFONT* text = GetIoViewFont(ESFText);
  CHARFORMAT cf;
  // Bold, italic and underline are in the mask while dwEffects is 0, so applying this format
  // switches them off instead of leaving them as they were.
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
  cf.dwEffects = 0;
  cf.yHeight = FontTwips(text);
  cf.crTextColor = color;
  // Keeps the family in the high four bits and replaces the pitch in the low ones: 0x22 (swiss,
  // variable) becomes 0x21 (swiss, fixed). The pages line up their columns with spaces, so the
  // pitch must be fixed.
  cf.bPitchAndFamily = (BYTE)(((text ? text->lfPitchAndFamily : 0) & 0xF0) | FIXED_PITCH);
  wcsncpy(cf.szFaceName, L"Courier New", LF_FACESIZE - 1);
  cf.szFaceName[LF_FACESIZE - 1] = 0;
  return cf;
}

void CIoViewCodeIndex::ApplyTextFormat()
{
  if (!m_Pane.GetSafeHwnd()) return;
  CHARFORMAT cf = PaneFormat(GetIoViewColor(ESCText));
  // The default format serves text set later, and the selection format recolours what is there
  // already. Selecting everything also overwrites the links' look, so callers that keep links on
  // show place them again afterwards.
  m_Pane.SetDefaultCharFormat(cf);
  m_Pane.SetSel(0, -1);
  m_Pane.SetSelectionCharFormat(cf);
  m_Pane.SetSel(0, 0);
  // The home page's links are drawn in blue on every face.
  CHARFORMAT link = PaneFormat(RGB(0, 0, 255));
  link.dwMask = CFM_COLOR | CFM_SIZE | CFM_FACE;
  m_Pane.SetLinkFormat(link);
}

void CIoViewCodeIndex::ApplyPaneColors()
{
  if (!m_Pane.GetSafeHwnd()) return;
  m_Pane.SetDefaultTextColor(GetIoViewColor(ESCText));
  m_Pane.SetBackgroundColor(FALSE, GetIoViewColor(ESCBackground));
}

void CIoViewCodeIndex::PutText(const CString& StrText)
{
  if (!m_Pane.GetSafeHwnd()) return;
  m_Pane.ShowWindow(SW_HIDE);
  m_Pane.SetWindowText(StrText);
  m_Pane.ShowWindow(SW_SHOW);
}

void CIoViewCodeIndex::RequestPage()
{
  if (!m_pViewData) return;
  CMmiNewsReqCodeIndex request;
  request.m_StrCode = m_StrCode;
  m_pViewData->RequestNews(&request, -1);
}

void CIoViewCodeIndex::OpenCode(const CString& StrCode)
{
  // Another code drops the stored text, so the old page does not stand under the new code; opening
  // the same code again keeps it on show until an answer differs.
  if (StrCode != m_StrCode) m_StrPageText.Empty();
  PutText(m_StrPageText);
  // Must be set before RequestPage, which builds its request from m_StrCode, and before an answer
  // comes, which is matched against it.
  m_StrCode = StrCode;
  m_bLinks = false;
  m_Pane.ClearLinks();
  m_aLit.clear();
  RequestPage();
  // Setting a timer whose id is already running replaces it, so going from one live page to
  // another leaves a single poll. For any other code the poll is stopped, or it would go on asking
  // for the new code every second.
  if (CLiveIndexPage::PageOfCode(StrCode) != 0)
    SetTimer(KTimerPoll, KTimerPollMs, nullptr);
  else
    KillTimer(KTimerPoll);
}

void CIoViewCodeIndex::ShowIndexHome()
{
  // A poll left running would ask for m_StrCode again, and its answer would replace the home page.
  KillTimer(KTimerPoll);
  CLanguage* language = CLanguage::Instance();
  // Simplified Chinese, or no language object, becomes 0, which HomePagePath maps to the "ch" file
  // like every id but the traditional Chinese one.
  const int id = language && !language->IsSimplifiedChinese() ? language->GetLanguageId() : 0;
  const CString path = HomePagePath(id);
  m_StrPageText = CUtilTool::Instance()->ReadTextFile(platform::WideToUtf8(path.GetString()));
  // The home pages are the installation's: a damaged one is kept aside and the shipped page read instead.
  if (!IsReadableHomePage(m_StrPageText) && RestoreShippedFileAndTell(path))
    m_StrPageText = CUtilTool::Instance()->ReadTextFile(platform::WideToUtf8(path.GetString()));
  m_aLit.clear();
  m_bLinks = true;
  if (!m_Pane.GetSafeHwnd()) return;
  ApplyTextFormat();
  if (m_StrPageText.IsEmpty()) {
    // A missing home page leaves the pane empty (SetTextWithLinks keeps what an empty text would not replace).
    m_Pane.ClearLinks();
    PutText(CString());
  }
  m_Pane.SetTextWithLinks(m_StrPageText);
}

void CIoViewCodeIndex::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerPoll) {
    // The waiting text is stored as the page text, so it is put up once and not on each tick, and
    // the first real answer differs from it and replaces it.
    if (m_StrPageText.IsEmpty()) {
      m_StrPageText = CLanguage::Instance()->GetText(L"正在请求数据，请稍等.......!", L"正在请求数据，请稍等.......! ");
      PutText(m_StrPageText);
    }
    RequestPage();
    return;
  }
  // A restore tick sets the same text again without the colours, then kills its timer, so each
  // highlight is taken off once.
  for (int page : kLivePages) {
    if (nIDEvent != RestoreTimerOf(page)) continue;
    PutText(m_StrPageText);
    KillTimer(nIDEvent);
    if (CLiveIndexPage* live = LivePageOf(page)) live->ClearChanged();
    m_aLit.clear();
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewCodeIndex::OnVDataCodeIndexUpdate(const CString& StrKey)
{
  // An answer for another code, such as a late one for a page already left, is ignored.
  if (!m_pViewData || StrKey != m_StrCode) return;
  const CString text = m_pViewData->GetCodeIndexText(StrKey);
  // An unchanged answer leaves the pane alone, so the poll does not disturb the reader's scroll
  // position.
  if (text == m_StrPageText) return;
  m_StrPageText = text;
  m_aLit.clear();
  m_bLinks = false;
  m_Pane.ClearLinks();
  // Parse updates the page's cell table and marks the changes. The colouring must come after
  // PutText, because replacing the text would remove it.
  CLiveIndexPage* live = LivePageOf(CLiveIndexPage::PageOfCode(m_StrCode));
  if (live) live->Parse(text);
  PutText(text);
  if (live && live->IsChanged()) {
    HighlightChangedCells(*live);
    SetTimer(RestoreTimerOf(live->GetPage()), KTimerRestoreMs, nullptr);
  }
}

void CIoViewCodeIndex::HighlightChangedCells(const CLiveIndexPage& page)
{
  if (!m_Pane.GetSafeHwnd()) return;
  CHARFORMAT cf = PaneFormat(GetIoViewColor(ESCBuyVolume));
  m_Pane.SendMessage(WM_SETREDRAW, FALSE, 0);
  const int length = m_StrPageText.GetLength();
  for (const T_LiveIndexRange& range : page.GetChangedRanges()) {
    if (range.m_iStart >= length) continue;
    // A range is cut at the end of the text: with length 100, a cell at 95 of length 10 ends at
    // 100 and is recorded with length 5. A range starting at 100 or later is skipped above.
    const int end = range.m_iStart + range.m_iLength < length ? range.m_iStart + range.m_iLength : length;
    m_Pane.SetSelection(range.m_iStart, end);
    m_Pane.SetSelectionCharFormat(cf);
    m_aLit.push_back({range.m_iStart, end - range.m_iStart});
  }
  m_Pane.SetSel(0, 0);
  m_Pane.SetReadOnly(TRUE);
  m_Pane.SendMessage(WM_SETREDRAW, TRUE, 0);
  // Turning redraw on again does not paint what changed while it was off, so the pane is repainted
  // here at once.
  m_Pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CIoViewCodeIndex::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // A clicked link arrives with its page number as the notification code, so code 788 opens page
  // "788". The m_bLinks test keeps notifications from an ordinary page from being read as page
  // numbers.
  if (header && wParam == KPaneId && m_bLinks && header->code != 0) {
    const CString code = CString::Formatted(L"%d", (int)header->code);
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    CIoViewBase* target = frame ? frame->CreateIoView(KViewCmd, TRUE, nullptr) : nullptr;
    if (auto* view = dynamic_cast<CIoViewCodeIndex*>(target)) view->OpenCode(code);
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewCodeIndex::ShowViewMenu(CPoint ptScreen)
{
  RegisterDefaultMenu();
  CNewMenu menu;
  // The menu is loaded afresh on each call, so removing an item by position below always starts
  // from the full menu.
  if (!menu.LoadMenu(KMenuId)) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (popup && owner) {
    // The separator between "贴上(&P)" and "放大 F7" goes: the view has no paste of its own to set apart.
    popup->RemoveMenu(5, MF_BYPOSITION);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  }
  menu.DestroyMenu();
}

BOOL CIoViewCodeIndex::PreTranslateMessage(MSG* pMsg)
{
  // TRUE keeps the click from reaching the pane. The base's version is not called for other
  // messages.
  if (pMsg && pMsg->message == WM_RBUTTONDOWN) {
    CPoint pt;
    GetCursorPos(&pt);
    ShowViewMenu(pt);
    return TRUE;
  }
  return FALSE;
}

bool CIoViewCodeIndex::OnLanguageChanged()
{
  // Only the home page is chosen by language; a code page stays as it was received.
  if (m_bLinks) ShowIndexHome();
  if (m_Pane.GetSafeHwnd()) m_Pane.Invalidate();
  return true;
}

void CIoViewCodeIndex::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  ApplyTextFormat();
  PlaceLinksAgain();
  if (m_Pane.GetSafeHwnd()) m_Pane.Invalidate();
}

void CIoViewCodeIndex::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  ApplyPaneColors();
  ApplyTextFormat();
  PlaceLinksAgain();
  if (m_Pane.GetSafeHwnd()) m_Pane.Invalidate();
}

void CIoViewCodeIndex::PlaceLinksAgain()
{
  // The text format covers the whole text, the links with it: the home page's links are placed again in their
  // own (new) colour, or they would read as plain text until the page is opened again.
  if (m_bLinks && m_Pane.GetSafeHwnd() && !m_StrPageText.IsEmpty()) m_Pane.SetTextWithLinks(m_StrPageText);
}

void CIoViewCodeIndex::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  (void)iMarketId;
  (void)StrMerchCode;
  LinkSingleReportMerch(pMerch);
}

CString CIoViewCodeIndex::ToXml()
{
  return PrintIoViewElement(CIoViewManager::GetIoViewString(this), SaveColorsToXml() + SaveFontsToXml(),
                            {{"CodeIndex", m_StrCode}});
}

CString CIoViewCodeIndex::GetDefaultXML() { return CString(L"\x01"); }

BOOL CIoViewCodeIndex::FromXml(TiXmlElement* pElement)
{
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  if (!type || CString(platform::Utf8ToWide(type).c_str()) != CIoViewManager::GetIoViewString(this)) return FALSE;
  SetColorsFromXml(pElement);
  SetFontsFromXml(pElement);
  const char* saved = pElement->Attribute("CodeIndex");
  const CString code = saved ? CString(platform::Utf8ToWide(saved).c_str()) : CString();
  ShowIndexHome();
  ApplyTextFormat();
  ApplyPaneColors();
  if (m_Pane.GetSafeHwnd()) m_Pane.Invalidate();
  // The code is posted, not opened directly, so the page opens after this call has returned and
  // the home page is in place. Posting needs a window; without one the view stays on the home
  // page.
  if (!code.IsEmpty() && m_hWnd) {
    auto* posted = new CString(code);  // the handler of 1377 deletes it
    // A failed post leaves the string with this method, which must then free it.
    if (!PostMessage(KMsgOpenCode, reinterpret_cast<WPARAM>(posted), 0)) delete posted;
  }
  return TRUE;
}

LRESULT CIoViewCodeIndex::OnOpenCodeMessage(WPARAM wParam, LPARAM)
{
  // Takes ownership first, so the string is freed on every way out.
  std::unique_ptr<CString> code(reinterpret_cast<CString*>(wParam));
  if (code) OpenCode(*code);
  return 0;
}
