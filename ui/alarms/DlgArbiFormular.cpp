/*
 * Edits and checks an arithmetic expression in which instruments stand under their display names.
 * SetLegFormula comes before the dialog opens: it copies the formula and registers the known
 * names, and OnInitDialog shows the text. 检查 and 确定 hand the edited text to m_Formula, then
 * CheckFormula compiles it, resolves each name to an instrument and collects those other than the
 * leg's own in m_aOtherMerchs. The names go through a cache shared by all dialogs of this class.
 */
#include "ui/alarms/DlgArbiFormular.h"

#include <map>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

// The cache keeps the instrument's market and code, not its object: the hub's model may be rebuilt (a new
// login) and its instruments replaced, so a hit is looked up again in the model of the moment.
struct T_CachedMerch
{
  int m_iMarketId = 0;
  CString m_StrCode;
};

// Created at the first call and kept for the life of the process. There is no lock, so it belongs
// to one thread.
std::map<CString, T_CachedMerch>& NameCache()
{
  static std::map<CString, T_CachedMerch> cache;
  return cache;
}

// Asked for anew at each search and not stored, since the hub can be absent or change; null means
// there is nothing to search.
const CMerchManager* CurrentMerchModel()
{
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  return hub ? &hub->m_MerchManager : nullptr;
}

// The instrument must not be null. An earlier entry under the same name is overwritten.
void CacheMerch(const CString& name, const CMerch* merch)
{
  NameCache()[name] = T_CachedMerch{merch->m_iMarketId, merch->m_StrCode};
}

}  // namespace

CDlgArbiFormular::CDlgArbiFormular(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(420, 150); }

CDlgArbiFormular::~CDlgArbiFormular()
{
  if (m_hWnd) DestroyWindow();
}

// Copies the formula, so the caller's own stays untouched by the editing. The names are added
// after the assignment, which replaces the whole object and would discard names added earlier.
void CDlgArbiFormular::SetLegFormula(CMerch* merch, const CArbitrageFormula* formula,
                                     const CArray<CMerch*, CMerch*>& others)
{
  m_pMerch = merch;
  if (formula)
    m_Formula = *formula;
  else
    m_Formula = CArbitrageFormula();
  m_aOtherMerchs.Copy(others);
  if (m_pMerch) m_Formula.AddParamName(CUtilTool::GetMerchName(m_pMerch, 0));
  for (int i = 0; i < m_aOtherMerchs.GetSize(); ++i)
    if (m_aOtherMerchs[i]) m_Formula.AddParamName(CUtilTool::GetMerchName(m_aOtherMerchs[i], 0));
}

// Tries the cache, then walks all breeds, markets and instruments, ignoring case; among equal
// display names the first one found wins. Failures are not cached, so an unknown name costs a full
// walk each time. The model owns the result.
CMerch* CDlgArbiFormular::FindMerchByDisplayName(const CString& name)
{
  const CMerchManager* model = CurrentMerchModel();
  if (!model) return nullptr;
  auto& cache = NameCache();
  auto hit = cache.find(name);
  if (hit != cache.end()) {
    CMerch* merch = nullptr;
    if (model->FindMerch(hit->second.m_StrCode, hit->second.m_iMarketId, merch) && merch) return merch;
    cache.erase(hit);  // gone from the model: search again
  }
  for (const auto& breed : model->m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      for (const auto& merch : market->m_aMerchs)
        if (merch && CUtilTool::GetMerchName(merch.get(), 0).CompareNoCase(name) == 0) {
          CacheMerch(name, merch.get());
          return merch.get();
        }
  return nullptr;
}

// Affects every dialog of the class; later searches just fill the cache again.
void CDlgArbiFormular::ClearNameCache() { NameCache().clear(); }

BOOL CDlgArbiFormular::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"套利计算公式");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_Hint.Create(L"表达式中可以输入\"+\" \"-\" \"*\" \"/\" \"(\" \")\" 和数字", child | SS_LEFT | SS_CENTERIMAGE,
                CRect(12, 8, 408, 28), this, IDC_HINT);
  m_EditExpression.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(12, 32, 408, 58), this,
                          IDC_EXPRESSION);
  m_InsertHint.Create(L"请使用“插入商品”按钮引用其它商品", child | SS_CENTER | SS_CENTERIMAGE,
                      CRect(12, 64, 408, 84), this, IDC_INSERT_HINT);
  m_BtnInsert.Create(L"插入商品", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(12, 108, 92, 134), this, IDC_INSERT);
  m_BtnCheck.Create(L"检查", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(100, 108, 180, 134), this, IDC_CHECK);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(240, 108, 320, 134), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(328, 108, 408, 134), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_StrExpression = m_Formula.GetFormula();
  // A leg without a formula starts from its own instrument's name, so there is an expression to
  // extend.
  if (m_StrExpression.IsEmpty() && m_pMerch) m_StrExpression = CUtilTool::GetMerchName(m_pMerch, 0);
  UpdateData(FALSE);
  m_EditExpression.SetFocus();
  const int length = m_StrExpression.GetLength();
  // An empty selection at the end puts the caret there, so typing or 插入商品 appends instead of
  // replacing the text. FALSE is returned because the focus has been set here.
  m_EditExpression.SetSel(length, length);
  return FALSE;
}

void CDlgArbiFormular::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EXPRESSION, m_StrExpression);
}

bool CDlgArbiFormular::CheckFormula()
{
  // The list is rebuilt from the names in the expression, so instruments no longer mentioned drop
  // out. After a failed compilation it stays empty.
  m_aOtherMerchs.RemoveAll();
  if (!m_Formula.EnsureCompiled()) return false;
  CArbitrageFormulaParams params;
  m_Formula.CollectParams(params);
  for (auto& entry : params) {
    CMerch* merch = FindMerchByDisplayName(entry.first);
    if (!merch) continue;
    if (merch != m_pMerch) m_aOtherMerchs.Add(merch);
    // The map holds raw owning pointers: the old value is freed before a variable takes its place,
    // and DeleteParams frees the rest after CheckParams has read them. Names without an instrument
    // keep the value from CollectParams.
    delete entry.second;
    entry.second = new CArbitrageFormulaVariableVar();
  }
  const bool ok = m_Formula.CheckParams(params) != FALSE;
  CArbitrageFormula::DeleteParams(params);
  return ok;
}

void CDlgArbiFormular::OnCheck()
{
  if (!UpdateData(TRUE)) return;
  // The text has to be set first, because CheckFormula compiles what m_Formula holds, not what the
  // edit shows.
  m_Formula.SetFormula(m_StrExpression);
  CLanguage* language = CLanguage::Instance();
  if (CheckFormula()) {
    AfxMessageBox(language->GetText(L"dlgarbiformular_135_0", L"公式合法!"), MB_OK);
    return;
  }
  CString message;
  // The arguments follow the order of the text, so a translation must keep %s before %d.
  message.Format(language->GetText(L"dlgarbiformular_140_0", L"错误信息:\n%s 位置:%d!").GetString(),
                 m_Formula.GetError().GetString(), m_Formula.GetErrorPos());
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

void CDlgArbiFormular::OnInsertMerch()
{
  CArray<CMerch*, CMerch*> chosen;
  if (!CDlgChooseStockVar::ChooseMerchs(chosen, 0, nullptr, nullptr) || chosen.GetSize() < 1 || !chosen[0]) return;
  CMerch* merch = chosen[0];
  const CString name = CUtilTool::GetMerchName(merch, 0);
  m_EditExpression.SetFocus();
  // The brackets keep the name together as one operand. It replaces the selection, or goes in at
  // the caret, and TRUE lets the user undo it.
  m_EditExpression.ReplaceSel(L"(" + name + L")", TRUE);
  // Caching the choice makes the later check find this very instrument even if another has the
  // same display name and would come first in the search.
  CacheMerch(name, merch);
  if (merch != m_pMerch) m_Formula.AddParamName(name);
}

BOOL CDlgArbiFormular::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDC_CHECK) {
      OnCheck();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_INSERT) {
      OnInsertMerch();
      return TRUE;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgArbiFormular::OnOK()
{
  if (!UpdateData(TRUE)) return;
  // Empty text is accepted without a check and leaves m_Formula and m_aOtherMerchs as they were;
  // only m_StrExpression tells that it was emptied.
  if (m_StrExpression.IsEmpty()) {
    EndDialog(IDOK);
    return;
  }
  m_Formula.SetFormula(m_StrExpression);
  if (CheckFormula()) {
    EndDialog(IDOK);
    return;
  }
  CString question;
  question.Format(
      CLanguage::Instance()->GetText(L"dlgarbiformular_161_0", L"公式非法, 不会保存, 是否继续？\r\n错误内容: %s\r\n位置:%d")
          .GetString(),
      m_Formula.GetError().GetString(), m_Formula.GetErrorPos());
  // Any answer but yes keeps the dialog open with the text, so it can be corrected.
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_StrExpression.Empty();
  // Giving up on an invalid formula counts as a cancel, so a caller waiting for IDOK does not take
  // it over.
  EndDialog(IDCANCEL);
}
