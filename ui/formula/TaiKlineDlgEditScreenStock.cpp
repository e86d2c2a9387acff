/*
 * Runs the editor dialog for one formula: it edits a working clone, checks it with the compiler,
 * and reports through two flags how the saved result differs from a second, untouched clone.
 * Opening builds the controls, asks for the password of a protected formula and then fills
 * controls and members from the working clone. The grid has four rows, so a table of parameter
 * texts holds all pages, and the grid is copied into it before a page change and before each
 * check. The check leaves its verdict in a fault position and an error text, where position -1
 * means no fault, and saving goes ahead on -1 alone. While the user types, the changed stretch of
 * the formula text is compiled and coloured again, with flags that keep loading and colouring from
 * setting off another pass.
 */
#include "ui/formula/TaiKlineDlgEditScreenStock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QTextEdit>

#include "common/Language.h"
#include "ioview/formula/FormularCompute.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"
#include "ui/formula/DialogEDITZBGSHS.h"
#include "ui/formula/DlgFormularPwd.h"
#include "ui/formula/DlgSelectZQ.h"
#include "ui/formula/FormulaDlgLayout.h"

using formuladlg::DlgRect;
using formuladlg::Message;
using formuladlg::Text;

namespace {

// Marks "no colour set". A value made by RGB() has a zero top byte, so this one cannot collide
// with a real colour, black included.
const COLORREF kNoLineColour = 0xFF000000;

// Grid rows: name, maximum, minimum, default, description ids; the show box and the colour cell.
const int kRowIds[4][5] = {
    {1068, 1034, 1038, 1043, 1048}, {1024, 1037, 1039, 1044, 1049}, {1026, 1033, 1040, 1045, 1050}, {1032, 1036, 1042, 1046, 1051}};
const int kRowY[4] = {72, 87, 102, 117};
const int kLineShowIds[4] = {1781, 1782, 1783, 1784};
const int kLineColorIds[4] = {1777, 1778, 1779, 1780};
const int kLineIds[7] = {1035, 1041, 1047, 1052, 1053, 1054, 1055};
const int kExtraYIds[4] = {1056, 1057, 1059, 1061};
// The bits that OnValidCycles takes over from its dialog: 0x1 to 0x400 and 0x1000. 0x800 lies
// between them and is not part of the mask, so it survives a change of cycles.
const uint32_t kCycleBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000;

// Typed letters a to z reach the formula text as capitals; everything else passes unchanged.
class CUpperCaseFilter : public QObject
{
public:
  using QObject::QObject;

protected:
  // Swallows a key press that carries one small letter and sends the widget a copy with the
  // capital instead. Returning true stops the original event; without that the letter would be
  // typed twice.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Empty texts (arrow keys, for example) and texts of several characters fail the size test
    // first, so text[0] is not read from an empty string.
    if (text.size() != 1 || text[0] < QLatin1Char('a') || text[0] > QLatin1Char('z')) return false;
    QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(), key->count());
    // The filter is taken off while the replacement is delivered, so the event goes straight to
    // the widget and does not come back through this function.
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, &upper);
    watched->installEventFilter(this);
    return true;
  }
};

// Works on its own copy, so the caller's text keeps its characters. Each character of the set is
// removed wherever it stands: "A\r\nB" with the set "\r\n" gives "AB".
CString RemoveChars(CString text, const wchar_t* chars)
{
  for (const wchar_t* c = chars; *c; ++c) text.Remove(*c);
  return text;
}

}  // namespace

// Takes two clones: m_pOriginal stays as it was opened and serves OnOK for the comparison, while
// m_pFormular receives the edits. The caller's object is not written to. A null formula starts
// from an empty one, so both pointers are set from here on.
CTaiKlineDlgEditScreenStock::CTaiKlineDlgEditScreenStock(CFormularLib* pLib, const CFormularContent* pFormular, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pFormularLib(pLib)
{
  m_pOriginal = pFormular ? pFormular->Clone() : std::make_unique<CFormularContent>();
  m_pFormular = m_pOriginal->Clone();
  for (COLORREF& c : m_crParamColor) c = kNoLineColour;
  // The control ids are copied into members, and later code finds a grid cell by row and column
  // through these arrays. The same arrays create the controls, so the two cannot drift apart.
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < 5; ++c) m_nRowIds[r][c] = kRowIds[r][c];
    m_nShowIds[r] = kLineShowIds[r];
    m_nColorIds[r] = kLineColorIds[r];
  }
  for (int i = 0; i < kLines; ++i) m_nLineIds[i] = kLineIds[i];
  for (int i = 0; i < kExtraY; ++i) m_nExtraYIds[i] = kExtraYIds[i];
  // Nothing of the formula goes into the members before the password gate (LoadFormula).
  const CSize size = formuladlg::DlgSize(*this, 455, 364);
  SetInitialSize(size.cx, size.cy);
}

CTaiKlineDlgEditScreenStock::~CTaiKlineDlgEditScreenStock()
{
  // The window goes while the control members and the key filter still exist. Members are
  // destroyed after this body has run, and by then no window should refer to them.
  if (m_hWnd) DestroyWindow();
}

namespace {
CTaiKlineDlgEditScreenStock::AnswerHook g_editorAnswerHook;  // UI thread only
}  // namespace

// An installed hook takes the place of the modal dialog in DoModal for every editor in the
// process, until a hook that tests false is set.
void CTaiKlineDlgEditScreenStock::SetAnswerHook(AnswerHook hook) { g_editorAnswerHook = std::move(hook); }

// With a hook installed no window is created here; the hook receives the editor object, and its
// return value is handed to the caller as the dialog's answer.
INT_PTR CTaiKlineDlgEditScreenStock::DoModal()
{
  if (g_editorAnswerHook) return g_editorAnswerHook(*this);
  return CDialogEx::DoModal();
}

// ---- values ----

CString CTaiKlineDlgEditScreenStock::FormatParamValue(float value)
{
  // -1000 stands for "no value" and is shown as an empty field.
  if (value == -1000.0f) return CString();
  // Large enough for any float: at most 39 digits before the point, a sign, the point and four
  // decimals. Trailing zeros go first and then the point: 12.5 is printed as "12.5000" and becomes
  // "12.5", 10 becomes "10." and then "10", and 0 stays "0".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", (double)value);
  std::string text(buffer);
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  return CString(text.c_str());
}

// Reads the leading number of a text with std::from_chars, which does not depend on the locale, so
// the decimal separator is the point on every system. Text without a leading number, an empty text
// and an overflowing number give 0.
float CTaiKlineDlgEditScreenStock::ParseParamValue(const CString& text)
{
  std::string narrow;
  // A character outside ASCII becomes a question mark, which ends the number there instead of
  // being cut down to some digit.
  for (int i = 0; i < text.GetLength(); ++i) narrow += text[i] < 0x80 ? (char)text[i] : '?';
  size_t at = 0;
  while (at < narrow.size() && (narrow[at] == ' ' || narrow[at] == '\t')) ++at;
  // from_chars accepts a minus but no plus, so the plus is skipped here: " +2.5" gives 2.5.
  if (at < narrow.size() && narrow[at] == '+') ++at;
  double value = 0;
  const auto result = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), value);
  return result.ec == std::errc() ? (float)value : 0.0f;
}

// Looks at the characters alone, not at their order, and an empty text passes. CheckFormular
// therefore tests for empty fields before it calls this.
BOOL CTaiKlineDlgEditScreenStock::IsValidParamValue(const CString& text)
{
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (!(c >= L'0' && c <= L'9') && c != L'+' && c != L'-' && c != L'.') return FALSE;
  }
  return TRUE;
}

// Takes the name by value, so the spaces are dropped from a copy and the table keeps what was
// typed. On failure it sets m_strError itself; the caller has to add the fault position.
BOOL CTaiKlineDlgEditScreenStock::IsValidParamName(CString name)
{
  name.Remove(L' ');
  for (int i = 1; i < name.GetLength(); ++i) {
    const wchar_t c = name[i];
    // The span from A to z also takes in the underscore, and every character above 0x7F passes, so
    // Chinese names are accepted.
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'z') || c > 0x7F) continue;
    m_strError = Text(L"CTaiKlineDlgEditScreenStock_1219_0", L"参数名组成非法");
    return FALSE;
  }
  return TRUE;
}

// Gives the default that is saved: the typed value is first brought into the range from minimum to
// maximum, then small values are lifted. With minimum 0 and maximum 60, a typed 90 is saved as 60.
float CTaiKlineDlgEditScreenStock::StoredDefault(int i) const
{
  const float minimum = ParseParamValue(m_strParam[i][ColMin]);
  const float maximum = ParseParamValue(m_strParam[i][ColMax]);
  float d = ParseParamValue(m_strParam[i][ColDefault]);
  if (d < minimum) d = minimum;
  if (d > maximum) d = maximum;
  // The test is for "MA" anywhere in the formula name, so MACD counts as well. With minimum 0,
  // maximum 60 and a typed 0, such a formula saves 2 and any other formula saves 1.
  if (m_strName.Find(L"MA") >= 0) {
    if (d < 1) d = minimum > 1 ? minimum : 2;
  } else if (d <= 0) {
    d = minimum > 0 ? minimum : 1;
  }
  return d;
}

// The index is the token kind recorded by the compiler's position trace. Kinds 6 to 9 are black; a
// kind outside 0 to 9 gives the "no colour" mark, which ColorFormularText avoids by testing the
// kind first.
COLORREF CTaiKlineDlgEditScreenStock::TokenColour(int kind)
{
  static const COLORREF kColours[10] = {RGB(0, 0, 255), RGB(0, 150, 0), RGB(120, 0, 0), RGB(255, 0, 0), RGB(0, 255, 255),
                                        RGB(0, 0, 120), 0, 0, 0, 0};
  return kind >= 0 && kind < 10 ? kColours[kind] : kNoLineColour;
}

// ---- opening ----

void CTaiKlineDlgEditScreenStock::CreateControls()
{
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD edit = child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD check = child | WS_TABSTOP | BS_AUTOCHECKBOX;
  // Counts the labels as they are made. The calls below make twelve, so m_aLabels needs room for
  // at least that many, and a further label needs a larger array.
  int label = 0;
  auto addLabel = [&](const wchar_t* text, UINT id, int x, int y, int cx, int cy) {
    m_aLabels[label++].Create(text, child | SS_LEFT, DlgRect(*this, x, y, cx, cy), this, id);
  };
  addLabel(L"公式名称", 1633, 9, 9, 42, 11);
  m_editName.Create(edit | ES_UPPERCASE, DlgRect(*this, 52, 7, 151, 13), this, IDC_NAME);
  m_btnCloud.Create(L"云指标", check, DlgRect(*this, 216, 9, 40, 10), this, IDC_CLOUD);
  m_btnProtect.Create(L"密码保护", check, DlgRect(*this, 274, 7, 45, 13), this, IDC_PROTECT);
  // Starts disabled; OnPasswordCheck enables it when the protection box is ticked.
  m_editPassword.Create(edit | ES_PASSWORD | WS_DISABLED, DlgRect(*this, 324, 7, 121, 13), this, IDC_PASSWORD);
  addLabel(L"简短描述", 1634, 9, 29, 41, 11);
  m_editShortDesc.Create(edit, DlgRect(*this, 52, 27, 208, 14), this, IDC_DESC);
  m_tab.Create(child | WS_TABSTOP, DlgRect(*this, 5, 46, 256, 89), this, IDC_TAB);
  const struct
  {
    const wchar_t* text;
    UINT id;
    int x;
  } heads[] = {{L"参数名称", 1640, 10}, {L"最小", 1641, 68}, {L"最大", 1642, 100}, {L"缺省", 1643, 132},
               {L"显示", 1158, 169}, {L"颜色", 1092, 187}, {L"参数说明", 1644, 214}};
  for (const auto& h : heads) addLabel(h.text, h.id, h.x, 61, h.id == 1640 || h.id == 1644 ? 40 : 24, 9);
  for (int r = 0; r < kGridRows; ++r) {
    const int y = kRowY[r];
    m_editParamName[r].Create(edit, DlgRect(*this, 10, y, 56, 12), this, m_nRowIds[r][ColName]);
    m_editMin[r].Create(edit, DlgRect(*this, 68, y, 30, 12), this, m_nRowIds[r][ColMin]);
    m_editMax[r].Create(edit, DlgRect(*this, 100, y, 30, 12), this, m_nRowIds[r][ColMax]);
    m_editDefault[r].Create(edit, DlgRect(*this, 132, y, 30, 12), this, m_nRowIds[r][ColDefault]);
    m_btnShow[r].Create(L"", check, DlgRect(*this, 169, y, 12, 12), this, m_nShowIds[r]);
    formuladlg::CreateColourCell(m_stColorFrame[r], m_stColor[r], this, DlgRect(*this, 187, y, 18, 12), m_nColorIds[r]);
    m_editDesc[r].Create(edit, DlgRect(*this, 214, y, 43, 12), this, m_nRowIds[r][ColDesc]);
  }
  addLabel(L"坐标线位置(最多7条)", IDC_LINES_LABEL, 272, 27, 82, 8);
  // Four edits to a row: the one with i = 5 stands at x = 274 + 47 = 321 in the second row, at y =
  // 62.
  for (int i = 0; i < kLines; ++i)
    m_editLine[i].Create(edit, DlgRect(*this, 274 + 47 * (i % 4), i < 4 ? 42 : 62, 30, 12), this, m_nLineIds[i]);
  addLabel(L"额外Y轴分界", IDC_EXTRAY_LABEL, 272, 81, 82, 8);
  for (int i = 0; i < kExtraY; ++i)
    m_editExtraY[i].Create(edit, DlgRect(*this, 274 + 47 * i, 94, 30, 12), this, m_nExtraYIds[i]);
  m_btnOften.Create(L"常用", check, DlgRect(*this, 275, 114, 29, 10), this, IDC_OFTEN);
  // WS_GROUP on the first radio button opens the group that the second one joins, so checking
  // either clears the other.
  m_btnMain.Create(L"主图", child | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, DlgRect(*this, 319, 112, 29, 14), this, IDC_MAINCHART);
  m_btnSub.Create(L"副图", child | WS_TABSTOP | BS_AUTORADIOBUTTON, DlgRect(*this, 367, 112, 29, 14), this, IDC_SUBCHART);
  m_btnCycles.Create(L"可用周期", child | WS_TABSTOP, DlgRect(*this, 301, 133, 41, 15), this, IDC_CYCLES);
  m_btnInsert.Create(L"插入函数", child | WS_TABSTOP, DlgRect(*this, 353, 133, 42, 15), this, IDC_INSERT);
  m_btnTest.Create(L"测试公式", child | WS_TABSTOP, DlgRect(*this, 405, 133, 42, 15), this, IDC_TEST);
  m_editFormular.Create(child | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                        DlgRect(*this, 6, 153, 441, 120), this, IDC_FORMULA);
  addLabel(L"公式说明", 1509, 8, 279, 50, 8);
  m_editHelp.Create(edit | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, DlgRect(*this, 6, 293, 439, 42), this, IDC_HELPTEXT);
  m_btnRestore.Create(L"恢复缺省", WS_CHILD | WS_TABSTOP, DlgRect(*this, 301, 342, 42, 15), this, IDC_RESTORE);
  m_btnOK.Create(L"保存", child | WS_TABSTOP | BS_DEFPUSHBUTTON, DlgRect(*this, 352, 342, 42, 15), this, IDOK);
  m_btnCancel.Create(L"取消", child | WS_TABSTOP, DlgRect(*this, 403, 342, 42, 15), this, IDCANCEL);

  // "Fixedsys": the default monospace family, with a CJK fallback.
  QFont font;
  font.setFamilies({QStringLiteral("monospace"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  if (QWidget* w = m_editFormular.GetWidget()) {
    w->setFont(font);
    if (auto* text = qobject_cast<QTextEdit*>(w)) text->document()->setDefaultFont(font);
    // Made without a Qt parent, so m_pUpperFilter is what keeps the filter alive as long as the
    // dialog.
    m_pUpperFilter = std::make_unique<CUpperCaseFilter>();
    w->installEventFilter(m_pUpperFilter.get());
  }
}

// Allows one attempt. An unprotected formula passes at once, a cancelled prompt fails silently,
// and a wrong password fails with a message. The caller ends the editor on false.
bool CTaiKlineDlgEditScreenStock::PassPasswordGate()
{
  if (!m_pFormular->m_bProtected) return true;
  CDlgFormularPwd dialog;
  if (dialog.DoModal() != IDOK) return false;
  if (m_pFormular->CheckPassword(dialog.GetPassword())) return true;
  Message(m_hWnd, Text(L"CTaiKlineDlgEditScreenStock_890_0", L"密码错误!"), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Picks the title from the working formula. An empty name, not the new flag, decides for the "new
// formula" wording.
void CTaiKlineDlgEditScreenStock::SetTitleByKind()
{
  // Indexed by the formula kind, so the order of the rows has to follow the values of m_iKind.
  static const struct
  {
    const wchar_t *newKey, *newText, *oldKey, *oldText;
  } kTitles[4] = {
      {L"CTaiKlineDlgEditScreenStock_911_0", L"新建技术指标公式", L"CTaiKlineDlgEditScreenStock_915_0", L"技术指标公式[%s]"},
      {L"CTaiKlineDlgEditScreenStock_944_0", L"新建五彩 K 线公式", L"CTaiKlineDlgEditScreenStock_948_0", L"五彩 K 线公式[%s]"},
      {L"CTaiKlineDlgEditScreenStock_922_0", L"新建条件选股指标公式", L"CTaiKlineDlgEditScreenStock_926_0", L"条件选股指标公式[%s]"},
      {L"CTaiKlineDlgEditScreenStock_933_0", L"新建交易指标公式", L"CTaiKlineDlgEditScreenStock_937_0", L"交易指标公式[%s]"},
  };
  // A kind outside 0 to 3 uses the first row instead of reading past the table.
  const int kind = m_pFormular->m_iKind >= 0 && m_pFormular->m_iKind < 4 ? m_pFormular->m_iKind : 0;
  if (m_pFormular->m_strName.IsEmpty()) {
    SetTitle(Text(kTitles[kind].newKey, kTitles[kind].newText));
  } else {
    CString title = Text(kTitles[kind].oldKey, kTitles[kind].oldText);
    // The name is put in by plain replacement, not by a printf-style call, so a percent sign in a
    // formula name does no harm.
    title.Replace(L"%s", m_pFormular->m_strName);
    SetTitle(title);
  }
}

BOOL CTaiKlineDlgEditScreenStock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CreateControls();
  // Runs after CreateControls because the controls have to exist before their captions can be
  // translated.
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // On failure m_bLoaded stays false, so until the posted cancel arrives OnOK saves nothing and
  // text changes are ignored.
  if (!PassPasswordGate()) {
    // Nothing of the formula has reached a control; the editor ends as cancelled.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
  }
  LoadFormula();
  // LoadFormula has set the focus to the formula text; returning FALSE keeps the dialog manager
  // from moving it to the first control.
  return FALSE;
}

// Fills the dialog in a fixed order: members and simple controls, formula text, parameters, then
// the first colouring. The colouring comes last because it compiles with the parameter table that
// LoadParams fills.
void CTaiKlineDlgEditScreenStock::LoadFormula()
{
  CFormularContent& f = *m_pFormular;
  m_bProtected = f.m_bProtected != 0;
  m_bOften = f.m_bOften != 0;
  m_bCloud = !f.IsLocal();
  m_strPassword.Empty();
  m_strName = f.m_strName;
  m_strDesc = f.m_strDesc;
  m_strHelp = f.m_strHelp;
  SetTitleByKind();
  UpdateData(FALSE);

  if (!m_bTabsInserted) {
    m_tab.InsertItem(0, Text(L"CTaiKlineDlgEditScreenStock_982_0", L"参数1-4"));
    m_tab.InsertItem(1, Text(L"CTaiKlineDlgEditScreenStock_983_0", L"参数5-8"));
    m_tab.InsertItem(2, Text(L"CTaiKlineDlgEditScreenStock_984_0", L"参数9-12"));
    m_tab.InsertItem(3, Text(L"CTaiKlineDlgEditScreenStock_985_0", L"参数13-16"));
    m_bTabsInserted = TRUE;
  }
  const bool main = (f.m_dwFlag & kFormulaFlagMainChart) != 0;
  m_btnMain.SetCheck(main ? 1 : 0);
  m_btnSub.SetCheck(main ? 0 : 1);
  // The name of an existing formula cannot be edited, which is why OnOK looks for name clashes for
  // new formulas alone.
  if (!f.m_bNew) m_editName.SetReadOnly(TRUE);

  // One statement per line.
  CString shown;
  const CString& text = f.m_strContent;
  for (int i = 0; i < text.GetLength(); ++i) {
    shown += text[i];
    // A break is added after a semicolon unless one follows already or the text ends there: "A;B;"
    // becomes "A;" and "B;" on two lines, with nothing after the last semicolon.
    if (text[i] == L';' && i + 1 < text.GetLength() && text[i + 1] != L'\r' && text[i + 1] != L'\n') shown += L"\r\n";
  }
  // An empty trading formula opens with a default text in the edit; the formula object itself
  // stays empty until it is saved.
  if (text.IsEmpty() && f.m_iKind == CFormularContent::KindTrading) shown = GetTradingSystemDefaultText();
  m_editFormular.SetWindowText(shown);
  m_editFormular.SetFocus();

  f.EnsurePeriodParams();
  m_bOften = f.m_bOften != 0;
  m_bCloud = !f.IsLocal();
  if (f.m_bSystem) m_btnCloud.ShowWindow(SW_HIDE);
  // The loop is bounded by the number of edits as well as by the stored count, so a larger count
  // cannot run past the controls.
  for (int i = 0; i < kLines && i < f.m_iLineCount; ++i) m_editLine[i].SetWindowText(FormatParamValue(f.m_fLines[i]));
  for (int i = 0; i < kExtraY && i < f.m_iExtraYCount; ++i) m_editExtraY[i].SetWindowText(FormatParamValue(f.m_fExtraY[i]));
  // The grid gets the first four parameters and the table gets all of them. Both are needed
  // because SaveGridToTable later overwrites the table's current page with whatever the grid
  // shows.
  LoadParams(LoadGrid);
  LoadParams(LoadTable);
  // Needed a second time because LoadParams has set the show flags as members, and this call
  // carries them into the check boxes.
  UpdateData(FALSE);
  // Set after the text and the parameters are in place. Until then OnChangeFormularText ignores
  // the changes that loading itself makes to the text.
  m_bLoaded = true;

  ColorFormularText();
  m_editFormular.SetEventMask(m_editFormular.GetEventMask() | ENM_CHANGE);

  // Chart position, lines, extra axis values, the often-used box and the cycles apply to
  // indicators, so the other kinds get these controls disabled or hidden.
  if (f.m_iKind != CFormularContent::KindIndicator) {
    m_btnMain.EnableWindow(FALSE);
    m_btnSub.EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(IDC_LINES_LABEL)) w->EnableWindow(FALSE);
    for (CFloatEdit& e : m_editLine) e.EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(IDC_EXTRAY_LABEL)) w->ShowWindow(SW_HIDE);
    for (CFloatEdit& e : m_editExtraY) e.EnableWindow(FALSE);
    m_btnOften.EnableWindow(FALSE);
    m_btnCycles.EnableWindow(FALSE);
  }
}

// Copies the working formula's parameters either into the visible grid or into the table of texts
// behind it, as target says.
void CTaiKlineDlgEditScreenStock::LoadParams(int target)
{
  CFormularContent& f = *m_pFormular;
  // A count outside 0 to kParams is reset to 0 in the working formula, so no loop that relies on
  // it reads beyond the parameter arrays.
  if (f.m_iParamCount > kParams || f.m_iParamCount < 0) f.m_iParamCount = 0;
  if (target == LoadGrid) {
    for (int r = 0; r < kGridRows; ++r) {
      // Loading shows the first page, where grid row and parameter index are the same.
      const int i = r;
      if (i < f.m_iParamCount) {
        m_editParamName[r].SetWindowText(f.m_strParamName[i]);
        m_editDesc[r].SetWindowText(f.m_strParamDesc[i]);
        m_editMax[r].SetWindowText(FormatParamValue(f.m_fParamMax[i]));
        m_editMin[r].SetWindowText(FormatParamValue(f.m_fParamMin[i]));
        m_editDefault[r].SetWindowText(FormatParamValue(f.m_fParamDefault[i]));
        m_bShow[r] = f.m_bParamShow[i];
        m_stColor[r].SetColor((COLORREF)f.m_iParamColor[i]);
      } else {
        for (CEdit* e : {(CEdit*)&m_editParamName[r], (CEdit*)&m_editMax[r], (CEdit*)&m_editMin[r], (CEdit*)&m_editDefault[r]})
          e->SetWindowText(L"");
        m_bShow[r] = 0;
        m_stColor[r].SetColor(kNoLineColour);
      }
    }
    return;
  }
  for (int i = 0; i < kParams; ++i) {
    if (i < f.m_iParamCount) {
      m_strParam[i][ColName] = f.m_strParamName[i];
      m_strParam[i][ColMax] = FormatParamValue(f.m_fParamMax[i]);
      m_strParam[i][ColMin] = FormatParamValue(f.m_fParamMin[i]);
      m_strParam[i][ColDefault] = FormatParamValue(f.m_fParamDefault[i]);
      m_strParam[i][ColDesc] = f.m_strParamDesc[i];
      m_bParamShow[i] = f.m_bParamShow[i];
      m_crParamColor[i] = (COLORREF)f.m_iParamColor[i];
    } else {
      // The loop counts through the column constants, so ColName to ColDefault have to stay
      // consecutive.
      for (int c = ColName; c <= ColDefault; ++c) m_strParam[i][c].Empty();
    }
  }
}

// Covers the check boxes and the single text fields. Grid texts and colours travel through
// SaveGridToTable and ShowTableInGrid, and the formula text is read by FormulaText, so UpdateData
// alone does not bring those up to date.
void CTaiKlineDlgEditScreenStock::DoDataExchange(CDataExchange* pDX)
{
  for (int r = 0; r < kGridRows; ++r) DDX_Check(pDX, m_nShowIds[r], m_bShow[r]);
  DDX_Check(pDX, IDC_PROTECT, m_bProtected);
  DDX_Check(pDX, IDC_OFTEN, m_bOften);
  DDX_Check(pDX, IDC_CLOUD, m_bCloud);
  DDX_Text(pDX, IDC_DESC, m_strDesc);
  DDX_Text(pDX, IDC_HELPTEXT, m_strHelp);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}

// ---- the parameter pages ----

void CTaiKlineDlgEditScreenStock::SaveGridToTable(int page)
{
  for (int r = 0; r < kGridRows; ++r) {
    // Page 2, row 1 is index 2 * 4 + 1 = 9, the tenth parameter. The page has to be 0 to 3.
    const int i = page * kGridRows + r;
    for (int c = 0; c < 5; ++c) GetDlgItemText(m_nRowIds[r][c], m_strParam[i][c]);
    m_bParamShow[i] = (BYTE)m_bShow[r];
    m_crParamColor[i] = m_stColor[r].m_clrColor;
  }
}

// The reverse of SaveGridToTable. The show flags reach the members here and need UpdateData(FALSE)
// afterwards to appear in the boxes.
void CTaiKlineDlgEditScreenStock::ShowTableInGrid(int page)
{
  for (int r = 0; r < kGridRows; ++r) {
    const int i = page * kGridRows + r;
    for (int c = 0; c < 5; ++c) SetDlgItemText(m_nRowIds[r][c], m_strParam[i][c]);
    m_bShow[r] = m_bParamShow[i];
    m_stColor[r].SetColor(m_crParamColor[i]);
  }
}

void CTaiKlineDlgEditScreenStock::SelectPage(int n)
{
  m_tab.SetCurSel(n);
  // Setting the selection from code sends no change notification, so the handler is called
  // directly.
  OnSelchangeTab();
}

// Moves the grid from page m_nCurTab to the tab now selected. The tab control has already switched
// when this runs, so a refused change has to set the tab back.
void CTaiKlineDlgEditScreenStock::OnSelchangeTab()
{
  int n = m_tab.GetCurSel();
  const int o = m_nCurTab;
  if (n < 0 || n > 3) n = o;
  UpdateData(TRUE);
  if (n == o) {
    m_nCurTab = n;
    return;
  }
  // Saved before the name test below, since that test reads the table and has to see names typed a
  // moment ago. Going from the first page to the third needs names in parameters 1 to 8; going
  // back has no such condition.
  SaveGridToTable(o);
  if (n > o)
    for (int i = 0; i < 4 * n; ++i)
      if (m_strParam[i][ColName].IsEmpty()) {
        // A later page opens only when every parameter before it has a name.
        m_tab.SetCurSel(o);
        n = o;
        break;
      }
  // After a refusal the grid still shows the old page, so there is nothing to load.
  if (n != o) ShowTableInGrid(n);
  UpdateData(FALSE);
  RedrawWindow();
  m_nCurTab = n;
}

// ---- commands ----

BOOL CTaiKlineDlgEditScreenStock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Every notification of the formula edit ends here, whether it is a text change or not.
  if (id == IDC_FORMULA) {
    if (code == EN_CHANGE) OnChangeFormularText();
    return TRUE;
  }
  if (code == BN_CLICKED) switch (id) {
      case IDC_TEST: CheckFormular(TRUE); return TRUE;
      case IDC_INSERT: OnInsertFunction(); return TRUE;
      case IDC_RESTORE: return TRUE;
      case IDC_MAINCHART: EnableLineEdits(FALSE); return TRUE;
      case IDC_SUBCHART: EnableLineEdits(TRUE); return TRUE;
      case IDC_PROTECT: OnPasswordCheck(); return TRUE;
      case IDC_CYCLES: OnValidCycles(); return TRUE;
      default: break;
    }
  // Save and cancel have no case above; the base class receives them and calls OnOK or OnCancel.
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CTaiKlineDlgEditScreenStock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_TAB && header->code == TCN_SELCHANGE) {
    OnSelchangeTab();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CTaiKlineDlgEditScreenStock::EnableLineEdits(BOOL enable)
{
  for (CFloatEdit& e : m_editLine) e.EnableWindow(enable);
  for (CFloatEdit& e : m_editExtraY) e.EnableWindow(enable);
}

void CTaiKlineDlgEditScreenStock::OnPasswordCheck()
{
  UpdateData(TRUE);
  if (m_bProtected) {
    m_editPassword.EnableWindow(TRUE);
    m_editPassword.SetFocus();
  } else {
    // The edit is emptied so that a half-typed password is not picked up by a later save.
    m_editPassword.SetWindowText(L"");
    m_editPassword.EnableWindow(FALSE);
  }
}

void CTaiKlineDlgEditScreenStock::OnValidCycles()
{
  CDlgSelectZQ dialog;
  dialog.m_dwFlags = m_pFormular->m_dwFlag;
  if (dialog.DoModal() != IDOK) return;
  // Clears the old cycle bits, then adds the chosen ones; bits outside the mask stay. A flag of
  // 0x803 with 0x4 chosen becomes 0x800 | 0x4 = 0x804. The change goes into the working formula at
  // once, but is lost with it if the editor is cancelled.
  m_pFormular->m_dwFlag = (m_pFormular->m_dwFlag & ~kCycleBits) | (dialog.m_dwFlags & kCycleBits) |
                          (dialog.m_dwFlags & (0x10000 | 0x20000));
}

void CTaiKlineDlgEditScreenStock::OnInsertFunction()
{
  UpdateData(TRUE);
  CDialogEDITZBGSHS picker;
  if (picker.DoModal() != IDOK) return;
  m_editFormular.SetFocus();
  const CString chosen = picker.GetChosenText();
  const int cut = chosen.Find(L"--");
  // The picker's text has the part to insert before "--" and a remark after it: "ABS--remark"
  // inserts "ABS".
  m_strInsert = cut >= 0 ? chosen.Left(cut) : CString();
  m_editFormular.ReplaceSel(m_strInsert, FALSE);
}

CString CTaiKlineDlgEditScreenStock::FormulaText() const
{
  CString text;
  m_editFormular.GetWindowText(text);
  return text;
}

// ---- the check ----

void CTaiKlineDlgEditScreenStock::CheckFormular(BOOL bShowResult)
{
  UpdateData(TRUE);
  const CString shown = FormulaText();
  const CString t0 = RemoveChars(shown, L"\r\n");
  int page = m_tab.GetCurSel();
  if (page < 0 || page > 3) page = m_nCurTab;
  // Brings the visible page into the table, which is what the rest of the check reads.
  SaveGridToTable(page);

  m_nErrorPos = -1;
  m_strError.Empty();
  auto fault = [this](int pos, const wchar_t* key, const wchar_t* text) {
    m_nErrorPos = pos;
    m_strError = Text(key, text);
  };
  for (int i = 0; i < kParams; ++i) {
    const int k = i + 1;
    CString* row = m_strParam[i];
    // The first parameter without any of its three values ends the list, and it and all later ones
    // lose their name and values in the table. With parameter 3 blank, whatever stood in parameter
    // 4 is dropped.
    if (row[ColMax].IsEmpty() && row[ColMin].IsEmpty() && row[ColDefault].IsEmpty()) {
      row[ColName].Empty();
      for (int j = i + 1; j < kParams; ++j)
        for (int c = ColName; c <= ColDefault; ++c) m_strParam[j][c].Empty();
      break;
    }
    if (row[ColName].IsEmpty()) {
      fault(10 * k + 1, L"CTaiKlineDlgEditScreenStock_271_0", L"参数名不能空.");
      break;
    }
    if (!IsValidParamName(row[ColName])) {
      // The error text has been set by IsValidParamName, so the position is all that is added.
      m_nErrorPos = 10 * k + 1;
      break;
    }
    bool bad = false;
    for (int c = 2; c <= 4 && !bad; ++c) {
      const CString& value = row[c == 2 ? ColMax : c == 3 ? ColMin : ColDefault];
      if (value.IsEmpty()) {
        fault(10 * k + c, L"CTaiKlineDlgEditScreenStock_299_0", L"输入值不能空.");
        bad = true;
      } else if (!IsValidParamValue(value)) {
        fault(10 * k + c, L"CTaiKlineDlgEditScreenStock_308_0", L"输入值不合法.");
        bad = true;
      }
    }
    if (bad) break;
    const float maximum = ParseParamValue(row[ColMax]), minimum = ParseParamValue(row[ColMin]);
    const float def = ParseParamValue(row[ColDefault]);
    // A default out of range has the one fault place 14 whatever the parameter, and the check goes on: a
    // later fault replaces it.
    if (def > maximum || def < minimum) fault(14, L"CTaiKlineDlgEditScreenStock_319_0", L"缺省值不在合法的范围.");
  }

  auto focusParamFault = [this] {
    const int k = m_nErrorPos / 10, c = m_nErrorPos % 10;
    // Positions of parameters 1 to 4 lead to a grid cell, so 23 gives row index 1, minimum column.
    // From parameter 5 on, the focus is left where it is.
    if (k >= 1 && k <= 4 && c >= 1 && c <= 4) {
      const int column = c == 1 ? ColName : c == 2 ? ColMax : c == 3 ? ColMin : ColDefault;
      if (CWnd* w = GetDlgItem(m_nRowIds[k - 1][column])) w->SetFocus();
    }
  };

  // An empty text is the fault reported, whatever the parameters gave.
  if (RemoveChars(t0, L" ").IsEmpty()) {
    fault(shown.GetLength(), L"CTaiKlineDlgEditScreenStock_332_0", L"公式内容不能为空.");
    m_editFormular.SetFocus();
    if (bShowResult) Message(m_hWnd, m_strError, MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
    return;
  }
  if (m_nErrorPos != -1) {
    focusParamFault();
    if (bShowResult) Message(m_hWnd, m_strError, MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
    return;
  }

  CString t = shown;
  // The formula text and the parameter names are both put in lower case so that the compiler can
  // match them. Lowering keeps the length, so positions found in t also hold for the shown text.
  t.MakeLower();
  // No bars are passed: the formula is compiled to find faults and count its lines, not to be
  // calculated.
  CFormularCompute compute(0, 0, (const T_FormulaBar*)nullptr, t);
  for (int i = 0; i < kParams; ++i) {
    if (m_strParam[i][ColName].IsEmpty() || m_strParam[i][ColDefault].IsEmpty()) continue;
    m_strParam[i][ColName].MakeLower();
    const int answer = compute.AddParam(m_strParam[i][ColName], ParseParamValue(m_strParam[i][ColDefault]));
    if (answer == 1) {
      fault(11, L"CTaiKlineDlgEditScreenStock_365_0", L"参数个数太多.");
      break;
    }
    if (answer == 2) {
      fault(11, L"CTaiKlineDlgEditScreenStock_371_0", L"参数名重复或是系统关键字.");
      break;
    }
  }
  if (m_nErrorPos != -1) {
    focusParamFault();
    if (bShowResult) Message(m_hWnd, m_strError, MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
    return;
  }

  compute.Compile();
  m_nErrorPos = compute.errorPos;
  m_strError = compute.errorText;
  const int lineCount = compute.GetLineCount();
  const int end = t.GetLength();
  // The line count is judged here when the compile itself found nothing, so a syntax fault keeps
  // its own place and text.
  if (m_nErrorPos == -1) {
    if (lineCount == 0)
      fault(end, L"CTaiKlineDlgEditScreenStock_468_0", L"公式必须至少画一条线.");
    else if (lineCount > 64)
      fault(end, L"CTaiKlineDlgEditScreenStock_473_0", L"公式最多只能计算32条线.");
  }
  // A condition formula has to give exactly one output: none and two or more are both faults.
  if (m_pFormular->m_iKind == CFormularContent::KindCondition) {
    if (lineCount < 1)
      fault(end, L"CTaiKlineDlgEditScreenStock_485_0", L"条件选股公式至少需要一个输出条件.");
    else if (lineCount > 1)
      fault(end, L"CTaiKlineDlgEditScreenStock_490_0", L"条件选股公式只能有一个输出条件.");
  } else if (m_pFormular->m_iKind == CFormularContent::KindTrading) {
    static const wchar_t* const kNames[] = {L"ENTERLONG", L"EXITLONG", L"ENTERSHORT", L"EXITSHORT"};
    for (int i = 0; i < lineCount; ++i) {
      const CString name = compute.GetLineName(i);
      bool known = false;
      // Compared without regard to case because the text was compiled in lower case while these
      // names are capitals.
      for (const wchar_t* n : kNames) known = known || name.CompareNoCase(n) == 0;
      if (!known) fault(end, L"CTaiKlineDlgEditScreenStock_510_0", L"交易公式输出变量名错误.");
    }
  }
  if (m_nErrorPos != -1) ScrollToFault(m_nErrorPos);
  if (bShowResult) {
    if (m_nErrorPos == -1)
      Message(m_hWnd, Text(L"CTaiKlineDlgEditScreenStock_539_0", L"测试通过."), MB_OK);
    else
      Message(m_hWnd, m_strError, MB_OK | MB_ICONEXCLAMATION);
  }
  m_editFormular.SetFocus();
  UpdateData(FALSE);
}

// Puts the caret at a text position and scrolls its line into view near the top.
void CTaiKlineDlgEditScreenStock::ScrollToFault(int pos)
{
  m_editFormular.SetSelection(pos, pos);
  long controlPos = 0, unused = 0;
  // The caret is read back because LineFromChar needs the control's own position, which can differ
  // from the position in the text.
  m_editFormular.GetSel(controlPos, unused);
  const int line = m_editFormular.LineFromChar(controlPos);
  const int first = m_editFormular.GetFirstVisibleLine();
  // The line becomes the first visible one when it lay above, the second (one line of context) when below.
  const int target = first > line ? line : first < line ? line - 1 : first;
  if (target == first) return;
  m_editFormular.LineScroll(target - first);
  // Placing the caret may have left the view between two lines; the second step lands exactly.
  const int now = m_editFormular.GetFirstVisibleLine();
  if (now != target) m_editFormular.LineScroll(target - now);
}

// ---- colouring ----

void CTaiKlineDlgEditScreenStock::OnChangeFormularText()
{
  // Colouring works through the same control and may raise change notifications; m_bColouring
  // stops these from starting another colouring inside the first.
  if (!m_bLoaded || m_bColouring) return;
  UpdateData(TRUE);
  ColorFormularText();
}

// Recolours the part that differs from the text coloured last. The common start gives q, the
// common end gives r, and r then moves on to just after the next semicolon so that the whole rest
// of the statement is painted. From "a;b;c;" to "a;xy;c;" q is 2 and r goes from 4 to 5, which
// covers "xy;".
void CTaiKlineDlgEditScreenStock::ColorFormularText()
{
  CString s = FormulaText();
  if (s.IsEmpty()) return;
  s.MakeLower();
  const CString& last = m_strLastText;
  const int shorter = std::min(last.GetLength(), s.GetLength());
  int q = 0;
  while (q < shorter && last[q] == s[q]) ++q;
  int r = s.GetLength();
  // When the old text is wholly the start of the new one, as on the first call or after typing at
  // the end, r stays at the end of the text.
  if (q < last.GetLength()) {
    int a = last.GetLength(), b = s.GetLength(), steps = 0;
    // The limit keeps the common end from running into the common start when characters repeat,
    // and it keeps a and b above 0 for the index.
    while (steps < shorter - q && last[a - 1] == s[b - 1]) {
      --a;
      --b;
      --r;
      ++steps;
    }
    // With every character of the new text matched at the end (the first characters were deleted), r is 0
    // and there is no character before it yet.
    while (r < s.GetLength() && (r == 0 || s[r - 1] != L';')) ++r;
  }
  // The new text is the old one, or the old one cut off at its end, so there are no new characters
  // to paint.
  if (q >= s.GetLength()) return;
  m_strLastText = s;

  CFormularCompute compute(0, 0, (const T_FormulaBar*)nullptr, s);
  for (int i = 0; i < kParams && !m_strParam[i][ColName].IsEmpty() && !m_strParam[i][ColDefault].IsEmpty(); ++i) {
    m_strParam[i][ColName].MakeLower();
    const int answer = compute.AddParam(m_strParam[i][ColName], ParseParamValue(m_strParam[i][ColDefault]));
    if (answer == 1 || answer == 2) {
      Message(m_hWnd, Text(L"CTaiKlineDlgEditScreenStock_1469_0", L"请先设置正确参数！"), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  // Has to be set before Compile, which then records the position and kind of each token for the
  // loop below.
  compute.traceOn = true;
  compute.Compile();
  // A text that does not compile, which is usual in the middle of typing, keeps the colours it
  // has.
  if (compute.errorPos != -1 || compute.positionTrace.empty()) return;

  m_bColouring = true;
  QWidget* widget = m_editFormular.GetWidget();
  // Repainting is held back because each token is selected in turn; otherwise the selection would
  // be seen jumping through the text.
  if (widget) widget->setUpdatesEnabled(false);
  long selStart = 0, selEnd = 0;
  m_editFormular.GetSel(selStart, selEnd);
  const int length = s.GetLength();
  const auto& trace = compute.positionTrace;
  for (size_t j = 0; j < trace.size(); ++j) {
    // A token runs from its own position to that of the next, and the last one to the end of the
    // text: positions 0, 2 and 3 in a text of length 5 give 0-2, 2-3 and 3-5. Clamping keeps a
    // position beyond the text out of the selection calls.
    const int start = std::clamp(trace[j].pos, 0, length);
    const int end = std::clamp(j + 1 < trace.size() ? trace[j + 1].pos : length, 0, length);
    // Tokens have to lie wholly between q and r. The first one starting beyond r ends the loop,
    // which relies on the trace being in text order.
    if (start >= q && end >= start && end <= r) {
      m_editFormular.SetSelection(start, end);
      if (trace[j].kind >= 0 && trace[j].kind <= 9) m_editFormular.SetSelectionColor(TokenColour(trace[j].kind));
    } else if (start > r) {
      break;
    }
  }
  // Puts back the user's caret or selection, which the loop has moved.
  m_editFormular.SetSel(selStart, selEnd);
  if (widget) widget->setUpdatesEnabled(true);
  m_editFormular.RedrawWindow();
  m_bColouring = false;
}

// ---- saving ----

void CTaiKlineDlgEditScreenStock::OnOK()
{
  if (!m_bLoaded) return;
  UpdateData(TRUE);
  CString bare = RemoveChars(m_strName, L" ");
  // The name is judged without its spaces, so a name of blanks counts as empty and a reserved name
  // cannot be entered with spaces in it.
  if (bare.IsEmpty() || bare == L"STOCKMODEKLINE" || bare == L"STOCKFILTER") {
    Message(m_hWnd, Text(L"CTaiKlineDlgEditScreenStock_585_0", L"指标名为空或非法,\n请重新输入"), MB_OK);
    m_editName.SetFocus();
    return;
  }
  // Every file counts: a new formula named like a cloud formula would be hidden by the search order.
  if (m_pFormular->m_bNew && m_pFormularLib && m_pFormularLib->FindFormular(m_strName)) {
    Message(m_hWnd, m_strName + Text(L"CTaiKlineDlgEditScreenStock_594_0", L"名称已存在,请重新选择."), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CheckFormular(FALSE);
  if (m_nErrorPos != -1) {
    Message(m_hWnd, Text(L"CTaiKlineDlgEditScreenStock_603_0", L"您编辑的公式没有通过语法检查, 请单击[测试公式]获得帮助."),
            MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  StoreIntoFormular();
  // Both comparisons need the stored values, so they come after StoreIntoFormular; the caller can
  // read from the two flags what was changed.
  m_bContentChanged = !m_pFormular->IsSameFormula(m_pOriginal.get());
  m_bParamsChanged = !m_pFormular->IsSameParams(m_pOriginal.get());
  EndDialog(IDOK);
}

// Expects that UpdateData(TRUE) and a check without faults have just run: the check has saved the
// visible page to the table and cut the parameter list after its last used row.
void CTaiKlineDlgEditScreenStock::StoreIntoFormular()
{
  CFormularContent& f = *m_pFormular;
  f.m_strName = m_strName;
  f.m_strContent = FormulaText();
  // Parameters are saved as an unbroken run from the first one; the first without a name or a
  // default ends it.
  int n = 0;
  while (n < kParams && !m_strParam[n][ColName].IsEmpty() && !m_strParam[n][ColDefault].IsEmpty()) ++n;
  f.m_iParamCount = n;
  for (int i = 0; i < n; ++i) {
    CString name = m_strParam[i][ColName];
    name.MakeLower();
    f.m_strParamName[i] = name;
    f.m_strParamDesc[i] = m_strParam[i][ColDesc];
    f.m_fParamMax[i] = ParseParamValue(m_strParam[i][ColMax]);
    f.m_fParamMin[i] = ParseParamValue(m_strParam[i][ColMin]);
    f.m_bParamShow[i] = m_bParamShow[i];
    f.m_iParamColor[i] = (int32_t)m_crParamColor[i];
    f.m_fParamStep[i] = 0;
    // Works from the table's texts and from m_strName, and may differ from the typed default.
    f.m_fParamDefault[i] = StoredDefault(i);
  }
  auto readValues = [this](const int* ids, int count, float* out, int& outCount) {
    outCount = 0;
    for (int i = 0; i < count; ++i) {
      CString text;
      GetDlgItemText(ids[i], text);
      // The first empty edit ends the list: "10", empty, "30" saves one value, 10.
      if (text.IsEmpty()) break;
      out[outCount++] = ParseParamValue(text);
    }
  };
  readValues(m_nLineIds, kLines, f.m_fLines, f.m_iLineCount);
  readValues(m_nExtraYIds, kExtraY, f.m_fExtraY, f.m_iExtraYCount);
  f.EnsurePeriodParams();
  // Setting one chart flag clears the other, so a saved formula carries exactly one of the two.
  if (m_btnMain.GetCheck())
    f.m_dwFlag = (f.m_dwFlag | kFormulaFlagMainChart) & ~kFormulaFlagSubChart;
  else
    f.m_dwFlag = (f.m_dwFlag | kFormulaFlagSubChart) & ~kFormulaFlagMainChart;
  f.m_bProtected = m_bProtected != 0;
  f.m_bOften = m_bOften != 0;
  f.m_strDesc = m_strDesc;
  // A typed password replaces the stored one and an empty edit keeps it; without protection the stored
  // password stays as it was (checking the box again with an empty edit brings it back). The edit opens
  // empty because only a hash is kept (a password is never stored or shown in the clear).
  if (m_bProtected && !m_strPassword.IsEmpty()) f.SetPassword(m_strPassword);
  f.m_strHelp = m_strHelp;
}

// A resized editor gives the formula text the room from 12 pixels below the last grid row's name to 5
// pixels short of the client area's right and bottom edges.
void CTaiKlineDlgEditScreenStock::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  // Size messages can arrive before OnInitDialog has created the controls, and then there is
  // nothing to lay out.
  if (!m_editFormular.m_hWnd || !m_editParamName[kGridRows - 1].m_hWnd) return;
  CRect name;
  m_editParamName[kGridRows - 1].GetWindowRect(&name);
  // GetWindowRect answers in screen coordinates, while MoveWindow expects those of the dialog's
  // client area.
  ScreenToClient(&name);
  CRect client;
  GetClientRect(&client);
  const int top = name.bottom + 12;
  // With the name edit's bottom at 200 and a client area of 700 by 500, the text starts at y = 212
  // and is 690 wide and 283 high.
  m_editFormular.MoveWindow(5, top, client.right - 5 - 5, client.bottom - 5 - top);
}

void CTaiKlineDlgEditScreenStock::OnCancel() { CDialogEx::OnCancel(); }
