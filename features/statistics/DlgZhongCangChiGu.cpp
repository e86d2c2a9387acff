/*
 * Fills a modal dialog with the funds holding one merchandise, as a list and a pie, from the hub's
 * shared store of fund holdings. OnInitDialog builds the controls, starts a timer and calls
 * Refresh, which copies the merchandise's entries into m_aHoldings and redraws both views. While
 * the store is empty, the timer sends one request for the whole process and keeps looking; the
 * first tick that finds data stops it and refreshes again. Clicking a column header sorts the
 * texts in the list, leaving m_aHoldings and the pie in their order. The merchandise must be set
 * before the dialog runs.
 */
#include "features/statistics/DlgZhongCangChiGu.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cwchar>
#include <vector>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "platform/gui/Subclass.h"

const COLORREF CDlgZhongCangChiGu::KPieColour[KPieColours] = {
    RGB(230, 20, 20), RGB(230, 175, 20), RGB(43, 61, 6),   RGB(54, 203, 39),  RGB(39, 205, 164),
    RGB(39, 149, 205), RGB(27, 69, 228), RGB(136, 20, 228), RGB(230, 20, 228), RGB(0, 0, 255)};

namespace {

constexpr int KFundColumns = 6;

// The fund-holding request of this run of the program: sent once; a dialog opened before its answer came waits
// for that answer.
struct T_FundRequestState
{
  bool sent = false;
};
T_FundRequestState g_fundRequest;

CString FundText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// Two decimals for each numeric cell. SortByColumn reads these texts back, so two values that
// round to the same text count as equal when sorting.
CString FundNumber(double value)
{
  CString text;
  text.Format(L"%0.2f", value);
  return text;
}

double ReadFundNumber(const CString& text)
{
  // A text without a leading number, such as an empty cell, counts as 0 and so still has a place
  // in the sort order.
  double value = 0;
  if (swscanf(text.GetString(), L"%lf", &value) != 1) return 0;
  return value;
}

QCollator& FundNameCollator()
{
  // Built on first use and kept, because a sort asks for it at each comparison of two fund names.
  static QCollator collator = [] {
    QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

}  // namespace

CDlgZhongCangChiGu::CDlgZhongCangChiGu(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  // The font comes first because MapDialogRect turns dialog units into pixels by the dialog's
  // font; the size computed below depends on it.
  SetDialogFont(L"宋体", 9);
  CRect rc(0, 0, 369, 300);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgZhongCangChiGu::~CDlgZhongCangChiGu()
{
  // Destroys a window that still exists here, while the list, pie and label members are alive;
  // they are destructed after this body.
  if (m_hWnd) DestroyWindow();
}

void CDlgZhongCangChiGu::ResetRequestState() { g_fundRequest = T_FundRequestState(); }

void CDlgZhongCangChiGu::CreateControls()
{
  // Positions below are in dialog units, given as left, top, width and height, and are mapped to
  // pixels here.
  auto dialogRect = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_List.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, dialogRect(0, 0, 368, 137), this,
                IDC_FUND_LIST);
  // Only a placeholder: OnInitDialog looks it up by IDC_FUND_PIE and attaches m_Pie to it, so this
  // control must exist before that call.
  m_PiePlace.Create(L"", child, dialogRect(5, 142, 358, 152), this, IDC_FUND_PIE);
  // Created without WS_VISIBLE. Refresh gives the label the same text as the pie's title.
  m_Title.Create(FundText(L"DlgZhongCangChiGu_299_0", L"重仓持股基金情况(以列表中列出的持仓总数为基准)"),
                 WS_CHILD | SS_LEFT, dialogRect(8, 144, 240, 10), this, IDC_FUND_TITLE);
  for (int i = 0; i < KPieColours; ++i) {
    // Rows are 14 units apart: the first starts at 150, the tenth at 150 + 9 * 14 = 276, and ends
    // at 286 within the dialog's height of 300.
    const int y = 150 + i * 14;
    m_aLegendBoxes[i].Create(L"", WS_CHILD, dialogRect(250, y, 10, 10), this, IDC_LEGEND_BOX_FIRST + i);
    m_aLegendLabels[i].Create(L"", WS_CHILD | SS_LEFT, dialogRect(264, y, 100, 10), this, IDC_LEGEND_LABEL_FIRST + i);
  }
}

BOOL CDlgZhongCangChiGu::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CreateControls();
  // Comes after CreateControls, so that the child windows already exist when the dialog is
  // translated.
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  SetTimer(KTimerCheck, KCheckMs, nullptr);
  SubclassDlgItem(&m_Pie, IDC_FUND_PIE, this);
  // Without a merchandise there is nothing to look up, so the dialog ends before its list is set
  // up or filled.
  if (!m_pMerch) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetUpList();
  Refresh();
  CString caption;
  caption.Format(L"[%s-%s] ", m_pMerch->m_StrCode.GetString(), CUtilTool::GetMerchName(m_pMerch, 0).GetString());
  SetWindowText(caption + FundText(L"DlgZhongCangChiGu_1_0", L"在以下基金的最新十大持股中出现"));
  CenterWindow(GetParent());
  return TRUE;
}

void CDlgZhongCangChiGu::SetUpList()
{
  m_List.DeleteAllItems();
  // DeleteColumn fails once no column is left, which ends the loop; the columns inserted below
  // then start from index 0.
  while (m_List.DeleteColumn(0)) {
  }
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  struct T_Column
  {
    const wchar_t* key;
    const wchar_t* text;
    int width;
  };
  static const T_Column columns[KFundColumns] = {
      {L"DlgZhongCangChiGu_261_0", L"序号", 50},          {L"DlgZhongCangChiGu_262_0", L"基金名称", 90},
      {L"DlgZhongCangChiGu_263_0", L"本期持股(万)", 100}, {L"DlgZhongCangChiGu_264_0", L"占上市公司%", 90},
      {L"DlgZhongCangChiGu_265_0", L"占基金净值%", 90},   {L"DlgZhongCangChiGu_266_0", L"上期持股(万)", 100},
  };
  for (int i = 0; i < KFundColumns; ++i)
    m_List.InsertColumn(i, FundText(columns[i].key, columns[i].text), LVCFMT_LEFT, columns[i].width);
  for (int i = 0; i < KPieColours; ++i) {
    m_aLegendLabels[i].ShowWindow(SW_HIDE);
    m_aLegendBoxes[i].ShowWindow(SW_HIDE);
  }
  m_Pie.Reset();
}

CString CDlgZhongCangChiGu::GetTitleText() const
{
  if (m_bReady) return FundText(L"DlgZhongCangChiGu_299_0", L"重仓持股基金情况(以列表中列出的持仓总数为基准)");
  return FundText(L"DlgZhongCangChiGu_Wait", L"数据更新，请稍候...");
}

void CDlgZhongCangChiGu::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KTimerCheck) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  // Asks whether the store holds anything at all, not whether this merchandise is in it. A
  // merchandise that no fund holds therefore also ends the waiting, with an empty list.
  m_bDataPresent = hub && !hub->GetFundHoldings().empty();
  if (!m_bDataPresent) {
    if (hub && !g_fundRequest.sent) {
      CMmiReqFundHold request;
      request.m_uiReserved = 0;
      hub->RequestViewData(&request, -1);
      // The flag outlives the dialog: closing and reopening it before the answer comes sends no
      // second request, and the new dialog's timer just waits.
      g_fundRequest.sent = true;
    }
    return;
  }
  // Stopped before the refresh, so the list is not refilled every 500 ms, which would undo the
  // user's sorting.
  KillTimer(KTimerCheck);
  Refresh();
}

void CDlgZhongCangChiGu::Refresh()
{
  m_bReady = FALSE;
  CArray<_ZhongCangChiGuPseudo> holdings;
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  if (hub && m_pMerch) {
    const auto& store = hub->GetFundHoldings();
    const auto found = store.find(m_pMerch);
    if (found != store.end())
      for (const auto& [key, holding] : found->second) {
        _ZhongCangChiGuPseudo row;
        row.m_StrFundName = holding.m_StrName;
        row.m_fHoldNow = holding.m_afValues[0];
        row.m_fShareOfCompany = holding.m_afValues[1];
        row.m_fShareOfFund = holding.m_afValues[2];
        row.m_fHoldBefore = holding.m_afValues[3];
        row.m_fPieShare = holding.m_afValues[4];
        holdings.Add(row);
      }
  }
  m_aHoldings.Copy(holdings);
  // The rows come back in store order, so the sort arrows are removed from the header and the sort
  // column is forgotten. The next click on any column then starts descending.
  if (CHeaderCtrl* header = m_List.GetHeaderCtrl())
    for (int i = 0; i < header->GetItemCount(); ++i) {
      HDITEM item{};
      item.mask = HDI_FORMAT;
      header->GetItem(i, &item);
      item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
      header->SetItem(i, &item);
    }
  m_iSortColumn = -1;
  m_List.DeleteAllItems();
  m_Pie.Reset();
  for (int i = 0; i < (int)m_aHoldings.GetSize(); ++i) {
    const _ZhongCangChiGuPseudo& h = m_aHoldings[i];
    CString number;
    number.Format(L"%d", i + 1);
    const int row = m_List.InsertItem(i, number);
    m_List.SetItemText(row, 1, h.m_StrFundName);
    // Shares are shown in units of ten thousand and fractions as percentages: 1234567 shares read
    // 123.46, and 0.0123 reads 1.23.
    m_List.SetItemText(row, 2, FundNumber(h.m_fHoldNow / 10000.0));
    m_List.SetItemText(row, 3, FundNumber(h.m_fShareOfCompany * 100.0));
    m_List.SetItemText(row, 4, FundNumber(h.m_fShareOfFund * 100.0));
    m_List.SetItemText(row, 5, FundNumber(h.m_fHoldBefore / 10000.0));
  }
  FillPie();
  // Ready once the store has data: until then the list stands empty under the waiting text. Ready at once, the
  // empty list would say under its title that no fund holds the merchandise (a wrong result).
  m_bReady = m_bDataPresent || (hub && !hub->GetFundHoldings().empty());
  // Taken only after m_bReady is settled, since GetTitleText chooses between the waiting text and
  // the final title by that flag.
  const CString title = GetTitleText();
  m_Title.SetWindowText(title);
  m_Pie.SetTitle(title);
  Invalidate();
}

void CDlgZhongCangChiGu::FillPie()
{
  const int count = (int)m_aHoldings.GetSize();
  // Up to ten funds get a slice each. With more, the first nine keep their own and the tenth
  // colour stands for the rest: 12 funds give nine slices and one for the other three.
  const int pieces = count <= KPieColours ? count : KPieColours - 1;
  const COLORREF white = RGB(255, 255, 255);
  double listed = 0;
  for (int i = 0; i < pieces; ++i) {
    const _ZhongCangChiGuPseudo& h = m_aHoldings[i];
    CString legend;
    legend.Format(L"%s %0.2f%%", h.m_StrFundName.GetString(), h.m_fPieShare * 100.0);
    m_Pie.AddPiece(KPieColour[i], white, h.m_fPieShare, legend);
    listed += h.m_fPieShare;
  }
  if (count > KPieColours) {
    // The rest is what the nine slices leave of 1: if they add up to 0.85, the last slice is 0.15
    // and its legend ends in 15.00%.
    const float rest = (float)(1.0 - listed);
    CString legend;
    // The translated text is itself the format string, so each translation must keep one
    // floating-point field and the doubled percent sign.
    legend.Format(FundText(L"DlgZhongCangChiGu_196_0", L"其它 %0.2f%%").GetString(), rest * 100.0);
    m_Pie.AddPiece(KPieColour[KPieColours - 1], white, rest, legend);
    m_aLegendLabels[KPieColours - 1].SetWindowText(legend);
  }
}

BOOL CDlgZhongCangChiGu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_FUND_LIST && header->code == LVN_COLUMNCLICK) {
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgZhongCangChiGu::SortByColumn(int iColumn)
{
  if (iColumn < 0 || iColumn >= KFundColumns) return;
  CHeaderCtrl* header = m_List.GetHeaderCtrl();
  // Changes only the arrow bits and keeps the column's other format flags. Column -1, meaning
  // nothing sorted yet, is ignored.
  auto setMark = [header](int column, int mark) {
    if (!header || column < 0) return;
    HDITEM item{};
    item.mask = HDI_FORMAT;
    header->GetItem(column, &item);
    item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | mark;
    header->SetItem(column, &item);
  };
  // A second click on the same column reverses the order; a new column loses the old arrow and
  // starts descending, largest values first.
  if (iColumn == m_iSortColumn)
    m_bDescending = !m_bDescending;
  else {
    setMark(m_iSortColumn, 0);
    m_iSortColumn = iColumn;
    m_bDescending = TRUE;
  }
  // The rows' texts, sorted stably by the sorted column, and written back.
  typedef std::array<CString, KFundColumns> T_FundRow;
  std::vector<T_FundRow> rows((size_t)m_List.GetItemCount());
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < KFundColumns; ++c) rows[r][(size_t)c] = m_List.GetItemText((int)r, c);
  auto compare = [iColumn](const T_FundRow& a, const T_FundRow& b) {
    const CString& x = a[(size_t)iColumn];
    const CString& y = b[(size_t)iColumn];
    // Fund names go through the Chinese collator; the other columns compare as numbers, so 123.46
    // ranks above 99.00 although its text would sort below.
    if (iColumn == 1)
      return FundNameCollator().compare(QString::fromWCharArray(x.GetString()), QString::fromWCharArray(y.GetString()));
    const double dx = ReadFundNumber(x), dy = ReadFundNumber(y);
    return dx < dy ? -1 : dx > dy ? 1 : 0;
  };
  const BOOL descending = m_bDescending;
  // Descending swaps the test rather than reversing the result, so rows with equal keys keep their
  // present order both ways.
  std::stable_sort(rows.begin(), rows.end(), [&](const T_FundRow& a, const T_FundRow& b) {
    const int order = compare(a, b);
    return descending ? order > 0 : order < 0;
  });
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < KFundColumns; ++c) m_List.SetItemText((int)r, c, rows[r][(size_t)c]);
  setMark(m_iSortColumn, m_bDescending ? HDF_SORTDOWN : HDF_SORTUP);
}

void CDlgZhongCangChiGu::OnDestroy()
{
  // The attached pie window is destroyed explicitly, before the base class handles the dialog's
  // own destruction.
  if (m_Pie.GetSafeHwnd()) m_Pie.DestroyWindow();
  CDialogEx::OnDestroy();
}

INT_PTR ShowFundHoldingsDialog(CWnd* pParent, CMerch* pMerch)
{
  // SetMerch has to precede DoModal, because OnInitDialog closes a dialog that has no merchandise.
  if (!pMerch) return IDCANCEL;
  CDlgZhongCangChiGu dialog(pParent);
  dialog.SetMerch(pMerch);
  return dialog.DoModal();
}
