/*
 * Builds a settings dialog in code, loads one view's colours and fonts into member arrays, and
 * turns the user's choices into edits of those arrays and a repaint of the sample drawing. Combo
 * and bold box notifications come in through OnCommand, tree edits through OnWndMsg; the handlers
 * end in InvalidatePreview, and the next OnPaint draws from the arrays. Changes go out through
 * CFaceScheme followed by a message posted to the main window, so the store has to be filled
 * before the post. OnInitDialog and OnPaletteChosen keep the palette index, the manager's current
 * palette and the tree's group in step.
 */
#include "ui/DlgSetupSysFaceCheme.h"

#include <algorithm>
#include <cwchar>

#include "common/Language.h"
#include "ioview/FaceChemeMgr.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "platform/gui/DC.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/WinApp.h"

namespace {

// Texts of the range combo (string ids 51529..51533) and of the font target combo by view font.
struct T_IdText
{
  const wchar_t* Id;
  const wchar_t* Text;
};
// The row number is the value handed to the store: the combo is not sorted, so its selection index
// goes into FaceEffectRange as it stands. Choosing the third entry stores 2, and moving a row
// would change what a stored range means.
constexpr T_IdText kRangeTexts[] = {
    {L"51529", L"当前视图"}, {L"51530", L"同类视图"}, {L"51531", L"同组视图"},
    {L"51532", L"同标签视图"}, {L"51533", L"同子窗口视图"},
};
// The row number is also the index into m_aFonts, so the rows must keep the order of the ESF
// constants, and there may be no more of them than ESFCount.
constexpr T_IdText kFontTargetTexts[] = {
    {L"51537", L"界面图形字体设置"},
    {L"51538", L"子窗口标题字体设置"},
    {L"51536", L"表格标题字体设置"},
    {L"51548", L"文字字体"},
};
// Kept as text because entries are matched by prefix in SelectTargetFont and parsed back in
// OnFontSizeChosen. The ascending order matters to the prefix match: "2" stands before "20", so a
// size of 2 finds its own entry first.
constexpr const wchar_t* kPointSizes[] = {L"2",  L"3",  L"4",  L"5",  L"6",  L"7",  L"8",  L"9",
                                          L"10", L"11", L"12", L"14", L"16", L"18", L"20", L"22",
                                          L"24", L"26", L"28", L"36", L"48", L"72"};

// Layout in client pixels. The preview's chart and table need 184 x 270.
constexpr int kClientWidth = 620;
constexpr int kClientHeight = 494;
const CRect kPreviewRect(22, 80, 206, 350);

CDlgSetupSysFaceCheme::ModalHook g_modalHook;  // UI thread only

// Vertical resolution for converting between font heights and points; 96, the usual Windows value,
// stands in while there is no store. SelectTargetFont and OnFontSizeChosen both take it from here,
// so a size picked in the combo is compared on the same scale it was shown in.
int ScreenDpi()
{
  CFaceScheme* store = CFaceScheme::Instance();
  return store ? store->GetLogPixelsY() : 96;
}

CString IntText(int value)
{
  CString text;
  text.Format(L"%d", value);
  return text;
}

}  // namespace

CDlgSetupSysFaceCheme::CDlgSetupSysFaceCheme(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(kClientWidth, kClientHeight);
}

// A window still open is destroyed here, while the control members exist. Those members are gone
// by the time a base class destructor runs.
CDlgSetupSysFaceCheme::~CDlgSetupSysFaceCheme()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgSetupSysFaceCheme::SetModalHook(ModalHook hook) { g_modalHook = std::move(hook); }

// With a hook, Create replaces the modal run and the hook's return value becomes the result; -1
// reports that the window could not be created. The handle is tested afterwards because the hook
// may already have closed the dialog.
INT_PTR CDlgSetupSysFaceCheme::DoModal()
{
  if (!g_modalHook) return CDialogEx::DoModal();
  if (!Create(IDD, m_pParentWnd)) return -1;
  const INT_PTR answer = g_modalHook(*this);
  if (m_hWnd) DestroyWindow();
  return answer;
}

// Goes from the view to its registry record and from the record's command id to a scheme kind. A
// null view, a missing record and a negative kind all give 0, so the result is never negative, but
// a caller cannot tell these cases from a real kind 0.
int CDlgSetupSysFaceCheme::ViewKindOf(const CIoViewBase* pIoView)
{
  const T_IoViewObject* record = pIoView ? CIoViewManager::GetIoViewObject(pIoView) : nullptr;
  if (!record) return 0;
  return std::max(0, CFaceScheme::GetSchemeKindOfCmd(record->m_iCmdId));
}

void CDlgSetupSysFaceCheme::CreateControls()
{
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  struct T_Label
  {
    UINT Id;
    const wchar_t* Text;
    CRect Rect;
  };
  // Row order is fixed: OnInitDialog sets the bold label's text through m_aLabels[6], the last row
  // here. The loop below runs over this table, so m_aLabels needs at least as many elements as
  // there are rows.
  const T_Label labels[] = {
      {IDC_LABEL_PALETTE, L"选择配色方案", CRect(14, 16, 110, 32)},
      {IDC_LABEL_RANGE, L"配色方案的应用范围", CRect(318, 16, 448, 32)},
      {IDC_LABEL_PREVIEW, L"效果预览", CRect(22, 60, 206, 76)},
      {IDC_LABEL_TARGET, L"应用", CRect(22, 397, 52, 413)},
      {IDC_LABEL_FACE, L"字体名称", CRect(204, 397, 260, 413)},
      {IDC_LABEL_SIZE, L"字号大小", CRect(444, 397, 500, 413)},
      {IDC_LABEL_BOLD, L"粗体", CRect(580, 397, 608, 413)},
  };
  m_GroupColours.Create(L"颜色设置", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 40, 610, 362), this,
                        IDC_GROUP_COLOURS);
  m_GroupFonts.Create(L"字体设置", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 372, 610, 430), this,
                      IDC_GROUP_FONTS);
  for (size_t i = 0; i < std::size(labels); ++i)
    m_aLabels[i].Create(labels[i].Text, label, labels[i].Rect, this, labels[i].Id);
  // For a drop-down list the rectangle's height includes the opened list: 212 - 12 leaves 200
  // pixels for the field and the list together.
  m_ComboPalette.Create(list, CRect(112, 12, 292, 212), this, IDC_PALETTE);
  m_ComboEffectRange.Create(list, CRect(450, 12, 610, 212), this, IDC_RANGE);
  m_StaticPreview.Create(L"", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, kPreviewRect, this, IDC_PREVIEW);
  m_TreeColor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_NONEVENHEIGHT,
                     CRect(220, 60, 600, 350), this, IDC_TREE);
  m_ComboFontTarget.Create(list, CRect(54, 393, 196, 593), this, IDC_FONT_TARGET);
  // CBS_SORT places names alphabetically, so a position says nothing about the order of adding,
  // and OnFaceNameChosen works with the entry's text. CBS_HASSTRINGS makes the owner-drawn combo
  // keep that text so it can be read back.
  m_ComboFontName.Create(list | CBS_SORT | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, CRect(262, 393, 436, 693), this,
                         IDC_FACE);
  m_ComboSize.Create(list, CRect(502, 393, 558, 693), this, IDC_SIZE);
  m_CheckBold.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(564, 397, 578, 413), this,
                     IDC_BOLD);
  m_ButtonOk.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(430, 448, 510, 476), this,
                    IDOK);
  m_ButtonCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(526, 448, 606, 476), this,
                        IDCANCEL);
  for (const wchar_t* size : kPointSizes) m_ComboSize.AddString(size);
}

// Covers only the palette, the range and the bold flag; the handlers look after colours and fonts
// themselves. One UpdateData(TRUE) therefore refreshes all three members at once, whichever of
// them the caller is after.
void CDlgSetupSysFaceCheme::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_PALETTE, m_iPaletteIndex);
  DDX_CBIndex(pDX, IDC_RANGE, m_iEffectRange);
  DDX_Check(pDX, IDC_BOLD, m_iBold);
}

// The order counts: controls first, then the palette group, then the view's colours written into
// that group, and only then the tree that shows it. The fonts follow, and UpdateData(TRUE) at the
// end brings the members into line with the selections made here.
BOOL CDlgSetupSysFaceCheme::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgSetupSysFaceCheme_Title", L"风格设置"));
  CreateControls();
  CFaceScheme* store = CFaceScheme::Instance();
  // The controls exist by now, but nothing is loaded from a view. ApplyFace and ApplyFont repeat
  // this test, so a missing store also means that nothing is handed over.
  if (!m_pIoView || !store) return TRUE;
  CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();

  // Palettes in manager order; the view's palette id picks the group (an id naming no palette: the
  // manager's current one; made current, an id of 5 from a page file would release every palette and the
  // dialog and the views would work on palettes that are gone).
  mgr->OnLanguageChanged();
  // Combo entry i is manager group i, which lets a selection be used directly as a palette index
  // in GetGroupAt and SetCurPalette.
  for (int i = 0; i < mgr->GetGroupCount(); ++i) m_ComboPalette.AddString(mgr->GetGroupAt(i)->GetName());
  m_iPaletteIndex = m_pIoView->GetUseFaceCheme();
  m_pPaletteGroup = mgr->GetGroupAt(m_iPaletteIndex);
  if (!m_pPaletteGroup)
  {
    m_pPaletteGroup = mgr->GetCurGroup();
    m_iPaletteIndex = m_pPaletteGroup ? mgr->GetCurPalette() : 0;
  }
  m_ComboPalette.SetCurSel(m_iPaletteIndex);

  for (const T_IdText& t : kRangeTexts) m_ComboEffectRange.AddString(GetLanguageText(t.Id, t.Text));
  m_iEffectRange = store->FaceEffectRange;
  m_ComboEffectRange.SetCurSel(m_iEffectRange);

  for (int i = 0; i < ESCCount; ++i) m_aColors[i] = m_pIoView->GetIoViewColor(i);
  // A snapshot for OnPaletteChosen, which copies it back when the custom palette is chosen.
  // Without it, trying a built-in palette would lose the colours the view came with, since
  // m_aColors is overwritten then. Later edits do not enter the snapshot.
  std::copy(std::begin(m_aColors), std::end(m_aColors), m_aColorsAtOpen);
  // The tree shows the view's colours.
  store->WriteColorsToPalette(m_aColors, m_pPaletteGroup);
  m_iViewKind = ViewKindOf(m_pIoView);
  mgr->SetCurPalette(m_iPaletteIndex);
  if (m_iPaletteIndex == CFaceChemeMgr::KPaletteCustom && m_pPaletteGroup)
    store->WriteColorsToPalette(m_aColors, m_pPaletteGroup);

  m_TreeColor.SetFaceChemeGroup(m_pPaletteGroup);
  m_TreeColor.SetItemHeight(16);
  // "自动" gives an item its colour in the built-in palette now chosen; white while the custom one is.
  m_TreeColor.SetDefaultPaletteSource([mgr] {
    // Asked of the manager at each call instead of captured once, so the answer follows a palette
    // change made while the dialog is open. The range test relies on the built-in indices lying
    // together from KPaletteWhite to KPaletteBlack.
    const int current = mgr->GetCurPalette();
    const bool builtIn = current >= CFaceChemeMgr::KPaletteWhite && current <= CFaceChemeMgr::KPaletteBlack;
    return mgr->GetGroupAt(builtIn ? current : CFaceChemeMgr::KPaletteWhite);
  });
  m_TreeColor.InitChemeTree();
  m_TreeColor.ExpandViewKind(m_iViewKind);

  for (const T_IdText& t : kFontTargetTexts) m_ComboFontTarget.AddString(GetLanguageText(t.Id, t.Text));
  m_iFontTarget = 0;
  m_ComboFontTarget.SetCurSel(0);
  // Copied by value: edits stay in the dialog's array until ApplyFont gives the whole array to the
  // store.
  for (int i = 0; i < ESFCount; ++i) m_aFonts[i] = *m_pIoView->GetIoViewFont(i);

  m_ComboFontName.m_iPreviewStyle = CFontPreviewCombo::NAME_ONLY;
  m_ComboFontName.Fill();
  // Needs both the font copies and the filled face list, so it cannot move up.
  SelectTargetFont();
  // Index -1 means the closed selection field, not a list entry; an owner-drawn combo has its
  // height set separately.
  m_ComboFontName.SetItemHeight(-1, 14);

  // The bold box's label: the language table's text of id 1823, else the resource text.
  m_aLabels[6].SetWindowText(GetLanguageText(L"1823", L"粗体"));
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  UpdateData(TRUE);
  return TRUE;
}

void CDlgSetupSysFaceCheme::SelectTargetFont()
{
  // The face by its exact name, else the family this machine draws it with; the size takes the first entry that
  // begins with the text, without regard to case; none: no change.
  const T_SysFont& font = m_aFonts[m_iFontTarget];
  m_ComboFontName.SelectFace(font.lfFaceName);
  // The -1 starts the search at the top of the list. A size of 13 points finds no entry and leaves
  // the selection alone, while 1 would pick "10", the first entry beginning with that digit.
  m_ComboSize.SelectString(-1, IntText(FontHeightToPoints(font.lfHeight, ScreenDpi())));
}

// ---- handlers ----

BOOL CDlgSetupSysFaceCheme::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // The low word holds the control id, the high word the notification code. CBN_SELENDOK arrives
  // when the user accepts an entry, not while moving through an open list. Selections made in code
  // with SetCurSel or SelectString raise no such notification, so handlers that set other combos
  // do not set off further handlers.
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == CBN_SELENDOK)
  {
    switch (id)
    {
      case IDC_PALETTE: OnPaletteChosen(m_ComboPalette.GetCurSel()); return TRUE;
      case IDC_FONT_TARGET: OnFontTargetChosen(m_ComboFontTarget.GetCurSel()); return TRUE;
      case IDC_FACE: OnFaceNameChosen(); return TRUE;
      case IDC_SIZE: OnFontSizeChosen(); return TRUE;
      // The range combo ends up here on purpose of no action: its selection is read later, by
      // ReadEffectRange or UpdateData.
      default: break;
    }
  }
  if (id == IDC_BOLD && code == BN_CLICKED)
  {
    OnBoldClicked();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgSetupSysFaceCheme::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == UM_ChemeColorTree_ColorChanged)
  {
    // wParam is the address of the edited item, used only during this call. A null address is
    // skipped, yet the message still counts as handled and answers 1.
    if (const auto* item = reinterpret_cast<const T_SysColorObject*>(wParam)) OnColorItemEdited(*item);
    if (pResult) *pResult = 1;
    return TRUE;
  }
  return CDialogEx::OnWndMsg(message, wParam, lParam, pResult);
}

// Moves view, manager and tree to the chosen palette, then replaces the working colours: a
// built-in palette brings its own, the custom one brings back those of the opening. Choosing the
// manager's current palette again returns early, so it resets nothing.
void CDlgSetupSysFaceCheme::OnPaletteChosen(int iSel)
{
  CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
  CFaceScheme* store = CFaceScheme::Instance();
  if (!m_pIoView || !store || iSel < 0 || iSel == mgr->GetCurPalette()) return;
  if (iSel == CFaceChemeMgr::KPaletteCustom) mgr->ResetCustomPalette();
  m_iPaletteIndex = iSel;
  m_pIoView->SetUseFaceCheme(iSel);
  mgr->SetCurPalette(iSel);
  m_pPaletteGroup = mgr->GetGroupAt(iSel);

  // The old items go before the group is exchanged and the new ones are loaded after it, so the
  // tree never holds one palette's items while pointing at another.
  m_TreeColor.DeleteAllChemeItems();
  m_TreeColor.SetFaceChemeGroup(m_pPaletteGroup);
  m_TreeColor.LoadChemeGroup();
  m_TreeColor.ExpandViewKind(m_iViewKind);
  m_TreeColor.Invalidate();

  // Only the target goes back to the first entry; the working fonts keep their edits.
  m_iFontTarget = 0;
  m_ComboFontTarget.SetCurSel(0);
  SelectTargetFont();

  if (iSel != CFaceChemeMgr::KPaletteCustom)
  {
    store->ReadPaletteColors(m_aColors, iSel, TRUE);
    store->ApplyKindColors(m_aColors, m_iViewKind, iSel);
  }
  else
  {
    // Colour edits made since the opening are given up here. The same colours then go into the
    // group, because the preview reads the array while the tree works on the group.
    std::copy(std::begin(m_aColorsAtOpen), std::end(m_aColorsAtOpen), m_aColors);
    store->WriteColorsToPalette(m_aColors, m_pPaletteGroup);
  }
  InvalidatePreview();
}

// Stores the item in the palette, then looks for the working colour it stands for: GroupId finds
// the scheme, and the scheme with the item's Index gives a position in m_aColors. An item without
// such a position changes the palette only; the range test keeps it from writing outside the
// array.
void CDlgSetupSysFaceCheme::OnColorItemEdited(const T_SysColorObject& item)
{
  if (!m_pIoView) return;
  if (m_pPaletteGroup) m_pPaletteGroup->SetColor(item);
  const CViewFaceCheme* scheme = m_pPaletteGroup ? m_pPaletteGroup->FindScheme(item.GroupId) : nullptr;
  const int index = CFaceScheme::GetSysColorIndex(scheme, item.Index);
  // Only the view's palette id can move to the custom one in these steps; the combo,
  // m_iPaletteIndex and the manager's current palette stay as they are.
  m_pIoView->SetUseFaceCheme(m_iPaletteIndex);
  // An edited built-in palette is the view's own from now on.
  if (m_ComboPalette.GetCurSel() != CFaceChemeMgr::KPaletteCustom) m_pIoView->SetUseFaceCheme(CFaceChemeMgr::KPaletteCustom);
  if (index >= 0 && index < ESCCount) m_aColors[index] = (COLORREF)item.Color;
  InvalidatePreview();
}

// Changes which font the face and size combos edit, not a font, so nothing is posted. The bounds
// test matters because m_iFontTarget is later used as an index into m_aFonts without another
// check.
void CDlgSetupSysFaceCheme::OnFontTargetChosen(int iSel)
{
  if (iSel < 0 || iSel >= ESFCount || iSel == m_iFontTarget) return;
  m_iFontTarget = iSel;
  SelectTargetFont();
  InvalidatePreview();
}

void CDlgSetupSysFaceCheme::OnFaceNameChosen()
{
  const int sel = m_ComboFontName.GetCurSel();
  if (sel < 0) return;
  CString face;
  m_ComboFontName.GetLBText(sel, face);
  T_SysFont& font = m_aFonts[m_iFontTarget];
  // Choosing the face already in use must not trigger a font change in the main window. Windows
  // face names do not depend on case, hence the comparison.
  if (face.IsEmpty() || face.CompareNoCase(font.lfFaceName) == 0) return;
  // LOGFONT keeps at most 31 characters.
  std::wcsncpy(font.lfFaceName, face.GetString(), LF_FACESIZE - 1);
  // wcsncpy adds no terminator when the name fills all 31 copied characters, so the last of the 32
  // places is set by hand.
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  ApplyFont(m_iFontTarget);
  InvalidatePreview();
}

void CDlgSetupSysFaceCheme::OnFontSizeChosen()
{
  const int sel = m_ComboSize.GetCurSel();
  if (sel < 0 || !m_pPaletteGroup) return;
  CString text;
  m_ComboSize.GetLBText(sel, text);
  if (text.IsEmpty()) return;
  const int points = (int)std::wcstol(text.GetString(), nullptr, 10);
  T_SysFont& font = m_aFonts[m_iFontTarget];
  const int dpi = ScreenDpi();
  // Compared in points because that is what the combo shows. A font whose height lies slightly off
  // the one computed for its size is left untouched when that same size is picked again.
  if (points == FontHeightToPoints(font.lfHeight, dpi)) return;
  font.lfHeight = PointsToFontHeight(points, dpi);
  ApplyFont(m_iFontTarget);
  InvalidatePreview();
}

// Bold is not kept in m_aFonts: it travels as its own message, and DrawPreview puts it over each
// sample font's weight. UpdateData has to come first, since m_iBold still holds the state before
// the click.
void CDlgSetupSysFaceCheme::OnBoldClicked()
{
  UpdateData(TRUE);
  PostToMainWnd(KMsgBoldFont, m_iBold ? 1 : 0);
  InvalidatePreview();
}

// Keeps the last known range while the combo does not exist or has no selection, so that -1 is not
// taken for a range.
void CDlgSetupSysFaceCheme::ReadEffectRange()
{
  const int sel = m_ComboEffectRange.GetSafeHwnd() ? m_ComboEffectRange.GetCurSel() : -1;
  if (sel >= 0) m_iEffectRange = sel;
}

// Hands over the whole font array whichever font was edited, hence the unnamed parameter. The
// message carries only the view, so fonts and range must be in the store before it is posted.
void CDlgSetupSysFaceCheme::ApplyFont(int)
{
  CFaceScheme* store = CFaceScheme::Instance();
  if (!m_pIoView || !store) return;
  // The range shown in its combo, not the one read when the dialog opened: the font would otherwise spread to
  // other views than the range on screen says.
  ReadEffectRange();
  store->SetCurFonts(m_aFonts);
  store->FaceEffectRange = m_iEffectRange;
  PostToMainWnd(KMsgFontChanged, reinterpret_cast<WPARAM>(m_pIoView));
}

void CDlgSetupSysFaceCheme::ApplyFace()
{
  CFaceScheme* store = CFaceScheme::Instance();
  if (!m_pIoView || !store) return;
  // Brings in the palette and range selections, for which OnCommand may not have updated the
  // members; a changed range has no handler of its own.
  UpdateData(TRUE);
  store->SetCurColors(m_aColors);
  store->PaletteIndex = m_iPaletteIndex;
  store->FaceEffectRange = m_iEffectRange;
  store->SetSpliterColor(m_aColors[ESCSpliter]);
  store->SetBackColor(m_aColors[ESCBackground]);
  store->SetActiveFrameColor(m_aColors[ESCAcWinFrame]);
  PostToMainWnd(KMsgColorChanged, reinterpret_cast<WPARAM>(m_pIoView));
  PostToMainWnd(WM_PAINT, 0);
}

// The hand-over precedes the base call because ApplyFace still reads the controls, which closing
// the dialog may take away.
void CDlgSetupSysFaceCheme::OnOK()
{
  ApplyFace();
  CDialogEx::OnOK();
}

// Posting returns at once, so a handler finishes before the main window reacts. If neither window
// exists, the message is dropped without notice.
void CDlgSetupSysFaceCheme::PostToMainWnd(UINT message, WPARAM wParam)
{
  // The frame registers itself while its window exists; before that, the application's main window.
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* main = frame ? frame->GetMainFrameWnd() : nullptr;
  if (!main || !main->GetSafeHwnd()) main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->PostMessage(message, wParam, 0);
}

// ---- preview ----

CRect CDlgSetupSysFaceCheme::GetPreviewRect() const
{
  // Before the controls exist the rectangle is empty, which DrawPreview takes as nothing to draw.
  if (!m_StaticPreview.GetSafeHwnd()) return CRect();
  CRect rc;
  m_StaticPreview.GetWindowRect(&rc);
  ScreenToClient(&rc);
  return rc;
}

// Only marks the area; the drawing waits for the next OnPaint, so several changes in a row can be
// painted together.
void CDlgSetupSysFaceCheme::InvalidatePreview()
{
  if (!m_hWnd) return;
  const CRect rc = GetPreviewRect();
  InvalidateRect(&rc, TRUE);
}

void CDlgSetupSysFaceCheme::OnPaint(CDC* pDC)
{
  // The base class paints first because the sample goes on top of its result.
  CDialogEx::OnPaint(pDC);
  DrawPreview(pDC, GetPreviewRect());
}

void CDlgSetupSysFaceCheme::DrawPreview(CDC* pDC, const CRect& rc)
{
  if (!m_pPaletteGroup || !pDC || rc.IsRectEmpty()) return;
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  // With the frame at (22, 80, 206, 350) M is 114: the horizontal axis lines run from x 42 to 184,
  // and the vertical one ends at y 350 / 2 + 42 = 217.
  const int M = (L + R) / 2;
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&rc);
  pDC->FillSolidRect(&rc, m_aColors[ESCBackground]);
  pDC->SetBkMode(TRANSPARENT);

  // Fonts 1, 2 and 0, bold or not as the bold box says.
  CFont fonts[3];
  // The order is tied to the SelectObject calls below: fonts[0] writes the chart's figure,
  // fonts[1] the table title, fonts[2] the rows.
  const int sources[3] = {ESFSmall, ESFBig, ESFNormal};
  for (int i = 0; i < 3; ++i)
  {
    // A copy, so the weight set for the sample does not get into the fonts handed to the store.
    T_SysFont f = m_aFonts[sources[i]];
    f.lfWeight = m_iBold ? FW_BOLD : FW_NORMAL;
    CFaceScheme::CreateFaceFont(fonts[i], &f);
  }
  CFont* oldFont = pDC->SelectObject(&fonts[0]);

  auto line = [pDC](int x1, int y1, int x2, int y2, COLORREF c) {
    CPen pen(PS_SOLID, 1, c);
    // The pen lives only for this call, so the former one has to be selected again before the pen
    // is destroyed.
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
  };
  const COLORREF axis = m_aColors[ESCChartAxisLine];
  line(L + 20, T + 5, L + 20, B / 2 + 42, axis);
  for (int y : {T + 30, T + 75, T + 120}) line(L + 20, y, M + 70, y, axis);
  pDC->SetTextColor(m_aColors[ESCText]);
  pDC->TextOut(L + 100, T + 2, CString(L"88.88"));

  // Rising bars are 11 pixels wide and 30 apart, from L + 20 to L + 140 at their left edges. The
  // falling ones below start 15 pixels further right, at L + 35, and so fill the gaps.
  for (int k = 0; k < 5; ++k)
  {
    pDC->FillSolidRect(CRect(L + 20 + 30 * k, T + 18, L + 31 + 30 * k, T + 42), m_aColors[ESCKLineRise]);
    line(L + 25 + 30 * k, T + 13, L + 25 + 30 * k, T + 52, m_aColors[ESCKLineRise]);
  }
  for (int k = 0; k < 4; ++k)
  {
    pDC->FillSolidRect(CRect(L + 35 + 30 * k, T + 27, L + 46 + 30 * k, T + 51), m_aColors[ESCKLineFall]);
    line(L + 40 + 30 * k, T + 23, L + 40 + 30 * k, T + 65, m_aColors[ESCKLineFall]);
  }
  // The level line and the indicator lines stand at fixed heights in the dialog, not below the preview's top.
  line(L + 20, 100, L + 150, 100, m_aColors[ESCKeep]);
  // The colour index also sets the height, so each zigzag lies 4 pixels below the one before. This
  // relies on the guide line constants being consecutive.
  for (int c = ESCGuideLine1; c <= ESCGuideLine16; ++c)
  {
    const int y = 63 + 4 * c;
    const POINT points[6] = {{L + 20, y}, {L + 47, y + 8}, {L + 74, y - 8}, {L + 101, y + 8}, {L + 128, y - 8}, {L + 155, y + 8}};
    CPen pen(PS_SOLID, 1, m_aColors[c]);
    CPen* old = pDC->SelectObject(&pen);
    pDC->Polyline(points, 6);
    pDC->SelectObject(old);
  }

  const COLORREF grid = m_aColors[ESCGridLine];
  for (int j = 0; j < 5; ++j) line(L + 10, T + 170 + 23 * j, R - 10, T + 170 + 23 * j, grid);
  // The right edge at L + 174 meets the ends of the horizontal lines at R - 10 only while the
  // frame is 184 pixels wide.
  for (int x : {L + 10, L + 174}) line(x, T + 170, x, T + 262, grid);
  for (int x : {L + 64, L + 118}) line(x, T + 193, x, T + 262, grid);

  pDC->SelectObject(&fonts[1]);
  pDC->TextOut(L + 33, T + 171, CString(L"0000 TEST"));
  pDC->SelectObject(&fonts[2]);
  struct T_Row
  {
    int Colour;
    const wchar_t* Key;
    const wchar_t* Name;
    const wchar_t* Price;
    const wchar_t* Percent;
    int Y;
  };
  const T_Row rows[] = {
      {ESCRise, L"DlgSetupSysFaceCheme_608_0", L"上涨字", L"99.99", L"99.99%", T + 197},
      {ESCKeep, L"DlgSetupSysFaceCheme_615_0", L"平盘字", L"66.66", L"66.66%", T + 219},
      {ESCFall, L"DlgSetupSysFaceCheme_622_0", L"下跌字", L"33.33", L"33.33%", T + 241},
  };
  for (const T_Row& row : rows)
  {
    pDC->SetTextColor(m_aColors[row.Colour]);
    pDC->TextOut(L + 13, row.Y, GetLanguageText(row.Key, row.Name));
    pDC->TextOut(L + 73, row.Y, CString(row.Price));
    pDC->TextOut(L + 123, row.Y, CString(row.Percent));
  }
  // The sample fonts are local objects and must not be selected any more when they are destroyed
  // on return. RestoreDC then takes back the clipping, text colour and background mode.
  pDC->SelectObject(oldFont);
  pDC->RestoreDC(saved);
}
