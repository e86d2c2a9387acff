/*
 * Shows a ranking of a block's merchandise over a date range as a title line, a virtual grid and a
 * row of tabs. A tab, F8, the context menu or the parameter dialog asks StartPhaseSort for a run;
 * the finished figures lie in m_CalcShown, from which the grid fetches its cells on demand, while
 * m_CalcWork keeps the inputs of the calculation. Changing the ranking kind reorders the columns
 * and sorts the figures already there, without a new run. Parameters read from XML wait in
 * m_ParamPending until the posted init message takes them over, so FromXml has to run before that
 * message is handled.
 */
#include "ioview/report/IoViewPhaseSort.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <QCollator>
#include <QLocale>
#include <QString>

#include "common/CommonUtil.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/ColorGradient.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/NewMenu.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/SysFace.h"
#include "ioview/report/ReportCellFill.h"
#include "model/MarketTime.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "ui/DlgKLineInteval.h"

IMPLEMENT_DYNCREATE(CIoViewPhaseSort, CIoViewBase)

namespace {

constexpr UINT KPhaseRight = 0x826;  // right, vertically centred, single line, no prefix
// Leaves out DT_SINGLELINE so that the CR LF inside the change and amplitude cells breaks the
// line; vertical centring works for single lines alone and is therefore dropped too.
constexpr UINT KPhaseTwoLines = DT_RIGHT | DT_NOPREFIX;
constexpr int KPhaseFixedRows = 1;
// Number, code and name, the first three types of each column set, stay in place while the figures
// scroll sideways.
constexpr int KPhaseFixedCols = 3;
// Block commands start above zero because TrackPopupMenu returns 0 for a dismissed menu, and that
// must not match an entry of the command map.
constexpr UINT KPhaseMenuFirstBlock = 10;
constexpr COLORREF KPhaseTitleKind = RGB(250, 50, 50);
constexpr COLORREF KPhaseTitleDark = RGB(44, 0, 0);
constexpr UINT KVkF8 = 0x77;

// Context-menu commands.
enum : UINT
{
  KCmdOpenMerch = 1,
  KCmdGridLines = 2,
  KCmdParameters = 3,
  KCmdRecalc = 4,
  // The kind is the command minus this value, so the four ids must stay consecutive: command 7
  // gives kind 1.
  KCmdSortChange = 6,  // 6..9: the four ranking kinds
};

CString PhaseText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The column's type is also its index in the table, so the entries must keep the order of the
// enum. The table is local to the function: its texts are looked up at the first call and kept
// from then on.
const CIoViewPhaseSort::T_ColumnHeader& PhaseColumn(int eType)
{
  using H = CIoViewPhaseSort;
  static const H::T_ColumnHeader kColumns[H::EPHTCount + 1] = {
      {L"    ", H::EPHTNo, 3.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2519_0", L"代码"), H::EPHTCode, 5.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2520_0", L"名称"), H::EPHTName, 5.8f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2521_0", L"涨跌幅度"), H::EPHTRiseFall, 7.3f, 1, 1.5f},
      {PhaseText(L"IoViewPhaseSort_2522_0", L"换手率%"), H::EPHTTradeRate, 6.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2523_0", L"5日量变%"), H::EPHTVolChange, 6.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2524_0", L"震荡幅度"), H::EPHTShake, 7.3f, 1, 1.5f},
      {PhaseText(L"IoViewPhaseSort_2525_0", L"前收盘"), H::EPHTPreClose, 5.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2526_0", L"最高"), H::EPHTHigh, 5.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2527_0", L"最低"), H::EPHTLow, 5.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2528_0", L"收盘"), H::EPHTClose, 5.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2529_0", L"成交量"), H::EPHTVol, 5.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2530_0", L"总金额"), H::EPHTAmount, 6.0f, 1, 1},
      {PhaseText(L"IoViewPhaseSort_2531_0", L"市场比"), H::EPHTMarketRate, 5.0f, 1, 1},
      {L"", H::EPHTCount, 0.0f, 1, 1},
  };
  // A type outside the enum's range gets the last entry, with an empty title and zero width,
  // instead of reading past the table.
  return kColumns[eType >= 0 && eType < H::EPHTCount ? eType : H::EPHTCount];
}

// The first three tabs open a block menu (-4 classification blocks, -1 block collections, -2 the
// user's own blocks); the other six stand for one block and rank it directly. The position in this
// table is also the tab's index in the tab window.
const CIoViewPhaseSort::T_PhaseSortTab kPhaseTabs[9] = {
    {-4, 2003, 0, 0, L"所有分类▲", 4}, {-1, 4075, 1, 0, L"板块集合▲", 4}, {-2, -1, 2, 0, L"自选板块▲", 1},
    {2000, 2000, 3, 1, L"沪深Ａ股", 4}, {2005, 2005, 4, 1, L"中小企业", 4},  {2006, 2006, 5, 1, L"创业板", 4},
    {2007, 2007, 6, 1, L"沪深Ｂ股", 4}, {2008, 2008, 7, 1, L"沪深基金", 4},  {2010, 2010, 8, 1, L"沪深权证", 4},
};
// Runs parallel to kPhaseTabs: entry i is the text key of tab i, so both tables have to be changed
// together.
const wchar_t* const kPhaseTabKeys[9] = {
    L"IoViewPhaseSort_76_0", L"IoViewPhaseSort_77_0", L"IoViewPhaseSort_78_0",
    L"IoViewPhaseSort_79_0", L"IoViewPhaseSort_80_0", L"IoViewPhaseSort_81_0",
    L"IoViewPhaseSort_82_0", L"IoViewPhaseSort_83_0", L"IoViewPhaseSort_84_0",
};

// The value a numeric column ranks by.
float PhaseSortValue(const T_PhaseSortCalcReslt& r, int eType)
{
  // The result serves for comparing rows within one column, so the units may differ between
  // columns: a close of 11 after 10 gives the ratio 0.1, while a high of 12 over a low of 10 gives
  // 20 percent. A zero base gives 0 rather than a division by zero, and CompareRows then treats
  // the row as one without a value.
  switch (eType) {
    case CIoViewPhaseSort::EPHTRiseFall: return r.m_fPreClose == 0.0f ? 0.0f : (r.m_fClose - r.m_fPreClose) / r.m_fPreClose;
    case CIoViewPhaseSort::EPHTTradeRate: return r.m_fTradeRate;
    case CIoViewPhaseSort::EPHTVolChange: return r.m_fVolumeChange;
    case CIoViewPhaseSort::EPHTShake: return r.m_fLow == 0.0f ? 0.0f : (r.m_fHigh - r.m_fLow) / r.m_fLow * 100.0f;
    case CIoViewPhaseSort::EPHTPreClose: return r.m_fPreClose;
    case CIoViewPhaseSort::EPHTHigh: return r.m_fHigh;
    case CIoViewPhaseSort::EPHTLow: return r.m_fLow;
    case CIoViewPhaseSort::EPHTClose: return r.m_fClose;
    case CIoViewPhaseSort::EPHTVol: return r.m_fVolume;
    case CIoViewPhaseSort::EPHTAmount: return r.m_fAmount;
    case CIoViewPhaseSort::EPHTMarketRate: return r.m_fMarketRate;
    // The number column and unknown types give equal values, so sorting by them finds no row
    // smaller than another.
    default: return 0.0f;
  }
}

// Two decimals when there is no merchandise to ask.
int PhaseDecimals(const CMerch* merch) { return merch ? merch->m_iSaveDec : 2; }

// "-0.12\r\n-1.20%": the difference and its percentage, each with the merchandise's decimals.
CString TwoLineText(float diff, float percent, int decimals)
{
  return FloatToString(diff, decimals, FALSE, FALSE, FALSE) + L"\r\n" + FloatToString(percent, decimals, FALSE, FALSE, FALSE) +
         L"%";
}

// Every field equal (the layout compares the records byte for byte).
bool IsIdenticalParam(const T_PhaseSortParam& a, const T_PhaseSortParam& b)
{
  return a.m_iBlockId == b.m_iBlockId && a.m_TimeStart == b.m_TimeStart && a.m_TimeEnd == b.m_TimeEnd &&
         a.m_iPreWeight == b.m_iPreWeight && a.m_iSortType == b.m_iSortType;
}


}  // namespace

bool IsSamePhaseSortParam(const T_PhaseSortParam& a, const T_PhaseSortParam& b) { return a.IsSameRun(b); }

// Names the ranking kinds 0 to 3 for the title and the context menu; any other kind gives an empty
// string.
CString GetPhaseSortTypeName(int iSortType)
{
  switch (iSortType) {
    case 0: return PhaseText(L"IoViewPhaseSort_2618_0", L"涨跌幅度");
    case 1: return PhaseText(L"IoViewPhaseSort_2624_0", L"换手率排行");
    case 2: return PhaseText(L"IoViewPhaseSort_2626_0", L"量变幅度");
    case 3: return PhaseText(L"IoViewPhaseSort_2622_0", L"震荡幅度");
    default: return CString();
  }
}

CIoViewPhaseSort::CIoViewPhaseSort() : m_GridCtrl(0, 0, 0, 0)
{
  // A new view holds no usable range: F8 and the tabs wait for parameters from the frame or the dialog.
  m_Param.m_iBlockId = CBlockConfig::GetUserBlockId();
  // The start is set 86400 seconds, one day, after the end, which makes HasValidRange fail: with
  // an end of 0 the start is 86400. Both records get this, so the init handler leaves the view
  // alone unless FromXml supplied a range.
  for (T_PhaseSortParam* p : {&m_Param, &m_ParamPending}) p->m_TimeStart = CGmtTime(p->m_TimeEnd.GetTime() + 86400);
  m_ParamPending.m_iBlockId = m_Param.m_iBlockId;
  // Posted by OnCreate, so it runs once creation is over. Until m_bInitialized is set here,
  // selection notices from the tabs are ignored and filling them cannot start a ranking.
  AddMessageHandler(UM_PhaseSortInit, [this](WPARAM, LPARAM) {
    m_bInitialized = 1;
    // A view read back from a page shows its saved parameters when they form a range; F8 ranks them, nothing
    // starts by itself.
    if (HasValidRange(m_ParamPending) && !IsIdenticalParam(m_ParamPending, m_Param)) {
      // Takes over the saved parameters first, since the title and the tab selection are both
      // built from m_Param.
      m_Param = m_ParamPending;
      BuildTitle();
      SelectBlockTab();
      if (GetSafeHwnd()) InvalidateRect(&m_rcTitle, FALSE);
    }
    return (LRESULT)0;
  });
  AddMessageHandler(UM_PhaseSortStartCalc, [this](WPARAM, LPARAM) {
    OnStartCalc();
    return (LRESULT)0;
  });
  // Registers the four consecutive calculation messages with one handler. The lambda captures msg
  // by value because the loop variable goes on changing.
  for (UINT msg = UM_PhaseSortCalcBase; msg <= UM_PhaseSortCalcBase + 3; msg++)
    AddMessageHandler(msg, [this, msg](WPARAM w, LPARAM l) { return OnCalcMessage(msg, w, l); });
}

CIoViewPhaseSort::~CIoViewPhaseSort()
{
  // The calculation works on m_CalcWork, a member of this view, so it is stopped before the
  // members are destroyed.
  StopPhaseSortCalc(&m_CalcWork);
  // Gives up the keyboard wizard if this view still owns it, so that the frame does not keep a
  // pointer to a destroyed view. Another owner is left in place.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  // Covers a view that goes away without OnDestroy; after OnDestroy the flag is false and the
  // listener is not removed a second time.
  if (m_bListening)
    if (CBlockConfig* config = Config()) config->RemoveListener(this);
}

// One map for all views of the process, created at the first call. It is returned by reference, so
// what one caller writes the others see.
std::map<CMerch*, CGmtTime>& CIoViewPhaseSort::SharedPriceTimes()
{
  static std::map<CMerch*, CGmtTime> times;
  return times;
}

const CIoViewPhaseSort::T_ColumnHeader& CIoViewPhaseSort::GetColumnHeader(E_PhaseHeaderType eType)
{
  return PhaseColumn(eType);
}

// Gives the column order for a ranking kind. Each set is the first one with the ranking type
// swapped into index 3: for kind 1 type 4 stands there and type 3 moves to index 12. SetSortType
// relies on index 3 being the ranking column.
void CIoViewPhaseSort::GetColumnTypes(int iSortType, CArray<E_PhaseHeaderType>& aOut)
{
  static const int kSets[4][14] = {
      {0, 1, 2, 3, 7, 8, 9, 10, 6, 11, 12, 13, 4, 5},
      {0, 1, 2, 4, 7, 8, 9, 10, 6, 11, 12, 13, 3, 5},
      {0, 1, 2, 5, 7, 8, 9, 10, 6, 11, 12, 13, 4, 3},
      {0, 1, 2, 6, 7, 8, 9, 10, 3, 11, 12, 13, 4, 5},
  };
  aOut.RemoveAll();
  // The list has been emptied by now, so an unknown kind gives no columns rather than those of an
  // earlier call.
  if (iSortType < 0 || iSortType > 3) return;
  for (int t : kSets[iSortType]) aOut.Add((E_PhaseHeaderType)t);
}

// Gives null for an index outside the nine tabs, which the callers take as nothing to do.
const CIoViewPhaseSort::T_PhaseSortTab* CIoViewPhaseSort::GetTabEntry(int iIndex)
{
  return iIndex >= 0 && iIndex < 9 ? &kPhaseTabs[iIndex] : nullptr;
}

// Gives null while there is no block configuration; the callers check for it before they use the
// block.
CBlockLikeMarket* CIoViewPhaseSort::FindPhaseBlock(int iBlockId)
{
  CBlockConfig* config = Config();
  if (!config) return nullptr;
  return config->FindBlock(iBlockId);
}

bool CIoViewPhaseSort::HasValidRange(const T_PhaseSortParam& param) const
{
  // Equal start and end are a valid range. A new view fails this test because its start lies a day
  // after its end.
  return param.m_TimeStart <= param.m_TimeEnd;
}

// ---- creation and destruction ----

int CIoViewPhaseSort::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // View data set before creation is kept; the document's is used only when there is none.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);

  m_TabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KPhaseSortTabId);
  m_TabWnd.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  // The tab window asks BeforeLeftClickTab through this callback before it changes tabs, which is
  // where the menu tabs open their menus.
  m_TabWnd.SetCallback(this);
  m_TabWnd.SetStyle(1);

  // Both bars are created ahead of the grid, which is given them further down. They are children
  // of the view, but the grid becomes their owner.
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);

  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KPhaseSortGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_GridCtrl.SetTextColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
  m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
  m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
  m_GridCtrl.SetDefCellWidth(60);
  m_GridCtrl.SetChangedCellTimer(0);
  // In virtual mode the grid stores no texts; it asks for them with GVN_GETDISPINFO, which
  // OnNotify passes to GetCellItem.
  m_GridCtrl.SetVirtualMode(TRUE);
  // The grid reaches the view through the bound context, not a static pointer.
  m_GridCtrl.SetCompareFunction(GridVirtualCompare([this](int a, int b) { return CompareRows(a, b); }));
  m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  // Sets up the four default cells, one for each combination of fixed row and fixed column, so
  // that headers and data share alignment and font.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(KPhaseRight);
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
    }
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  // Rows change order only when HeaderClick sorts or resets them, not whenever the grid's content
  // changes.
  m_GridCtrl.SetAutoResort(FALSE);
  m_GridCtrl.SetCallBack(this);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetFirstSortAscendingFlag(FALSE);
  m_GridCtrl.SetSingleRowSelection(TRUE);
  m_GridCtrl.SetListMode(TRUE);
  m_GridCtrl.SetFixedColumnCount(2);
  m_GridCtrl.SetFixedRowCount(KPhaseFixedRows);

  // Posted, not sent, so that the handler finds the tabs and the title built below.
  PostMessage(UM_PhaseSortInit, 0, 0);
  BuildTabs();
  BuildTitle();
  SetTimer(KTimerIdPhaseSortDate, 60000);
  // Remembers the server's calendar day, against which the minute timer detects a change of date.
  if (m_pViewData) m_pViewData->GetServerTime().GetGmtTm(&m_tmServer);
  if (CBlockConfig* config = CBlockConfig::Instance()) {
    config->AddListener(this);
    // Records that the listener was really added, so that removal pairs with it.
    m_bListening = true;
  }
  return 0;
}

void CIoViewPhaseSort::OnDestroy()
{
  if (m_bListening)
    if (CBlockConfig* config = Config()) config->RemoveListener(this);
  // Cleared so that the destructor, which makes the same check, does not remove the listener
  // again.
  m_bListening = false;
  if (m_CalcWork.m_iState == 0) StopPhaseSortCalc(&m_CalcWork);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  CIoViewBase::OnDestroy();
}

// ---- columns and rows ----

void CIoViewPhaseSort::SetupGridColumns()
{
  CArray<E_PhaseHeaderType> types;
  GetColumnTypes(m_Param.m_iSortType, types);
  // The column list is rebuilt even without a grid window; the grid settings below need the window
  // and are skipped until then.
  m_aColumns.RemoveAll();
  for (INT_PTR i = 0; i < types.GetSize(); i++) m_aColumns.Add(GetColumnHeader(types[i]));
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetFixedRowCount(KPhaseFixedRows);
  m_GridCtrl.SetFixedColumnCount(KPhaseFixedCols);
  m_GridCtrl.SetColumnCount((int)m_aColumns.GetSize());
  // A sort column is an index, and the same index can now stand for another type, so the old sort
  // is dropped along with the old columns.
  m_GridCtrl.SetSortColumn(-1);
  RecalcLayout();
}

// Fits the grid to m_CalcShown: ten results give eleven rows, the header included.
void CIoViewPhaseSort::UpdateRowCount()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  m_GridCtrl.SetRowCount(KPhaseFixedRows + (int)m_CalcShown.m_aResults.GetSize());
  // Puts the rows back into the order of the results, because an earlier sort order refers to rows
  // that may no longer exist.
  m_GridCtrl.ResetRowOrder();
  // The focus returns to the same cell position, whichever merchandise is there now, and is given
  // up when the new row count no longer reaches it.
  if (m_GridCtrl.IsValid(focus)) m_GridCtrl.SetFocusCell(focus);
  RecalcLayout();
  m_GridCtrl.Refresh();
}

// Shows the given arrays without running a calculation. The three arrays are parallel: index i
// must mean the same merchandise in each, since the cells combine them by index.
void CIoViewPhaseSort::SetShownResultsForTest(const CArray<CMerch*>& aMerchs,
                                              const CArray<T_PhaseSortCalcReslt>& aResults,
                                              const CArray<T_PhaseSortCalcRequestData>& aInputs)
{
  m_CalcShown.m_aMerchs.Copy(aMerchs);
  m_CalcShown.m_aResults.Copy(aResults);
  m_CalcWork.m_aRequestData.Copy(aInputs);
  BuildTitle();
  SetupGridColumns();
  UpdateRowCount();
}

CMerch* CIoViewPhaseSort::GetMerchAtRow(int iRow) const
{
  // Translates a position on screen into the stored row, where stored row 1 is index 0. If sorting
  // has brought stored row 7 to the top, screen row 1 gives m_aMerchs[6]. The header and rows
  // outside the order give null, and so can an empty entry of the array.
  int stored = -1;
  if (iRow < KPhaseFixedRows || !m_GridCtrl.GetOrderedRow(iRow, &stored)) return nullptr;
  return stored >= 1 && stored <= (int)m_CalcShown.m_aMerchs.GetSize() ? m_CalcShown.m_aMerchs[stored - 1] : nullptr;
}

// ---- display ----

void CIoViewPhaseSort::GetCellItem(T_GridItem& item)
{
  if (auto* shared = dynamic_cast<CGridCellNormalSys*>(m_GridCtrl.GetSharedCell())) {
    // The figures carry their own signs and colours: a falling change keeps its minus on both lines.
    shared->SetSignFlags(GCS_SHOW_PLUS | GCS_SHOW_SPACE | GCS_SHOW_MINUS);
    shared->SetDrawMode(CGridCellNormalSys::DRAW_TEXT);
  }
  item.crFgClr = GetIoViewColor(ESCKeep);
  // item.row is the stored row, not the position on screen, so it indexes the results directly
  // without going through the sort order.
  const int row = item.row, col = item.col;
  if (col < 0 || col >= (int)m_aColumns.GetSize()) return;
  const T_ColumnHeader& column = m_aColumns[col];
  if (row == 0) {
    item.strText = column.m_StrTitle;
    return;
  }
  // Limits the rows to what both arrays hold, so that arrays of different length cannot cause a
  // read past the shorter one.
  const INT_PTR count = std::min(m_CalcShown.m_aResults.GetSize(), m_CalcShown.m_aMerchs.GetSize());
  if (row < 1 || row > count) return;
  CMerch* merch = m_CalcShown.m_aMerchs[row - 1];
  const T_PhaseSortCalcReslt& r = m_CalcShown.m_aResults[row - 1];
  // Set before the null check, so the number cell of a row without merchandise carries a null
  // pointer and no text.
  if (col == 0) item.lParam = (LPARAM)merch;
  if (!merch) return;
  const int dec = PhaseDecimals(merch);
  // Shares or index amounts the run could not find leave their cells empty, not a real-looking 0.00.
  const T_PhaseSortCalcRequestData* inputs =
      row - 1 < m_CalcWork.m_aRequestData.GetSize() && m_CalcWork.m_aRequestData[row - 1].m_pMerch == merch
          ? &m_CalcWork.m_aRequestData[row - 1]
          : nullptr;
  // Applied to the turnover rate and the volume alone; prices and amounts are shown as calculated.
  const int scale = KLineVolumeScale(merch);
  switch (column.m_eType) {
    case EPHTNo: {
      // The number follows the position on screen, not the merchandise: stored row 7 sorted to the
      // top reads 1. Without a sort column the two are the same.
      int pos = row;
      if (m_GridCtrl.GetSortColumn() >= 0) m_GridCtrl.FindRowInOrder(row, &pos);
      item.strText.Format(L"%d", pos);
      break;
    }
    case EPHTCode: item.strText = merch->m_StrCode; break;
    case EPHTName: {
      item.strText = CUtilTool::GetMerchName(merch, 0);
      // Names take the colour of the user block that holds the merchandise, except when the ranked
      // block itself belongs to the user collection. A block colour of 0xFF000000 counts as none
      // and leaves the default.
      CBlockLikeMarket* ranked = FindPhaseBlock(m_Param.m_iBlockId);
      const bool rankedIsUser = ranked && ranked->m_pCollection && ranked->m_pCollection->IsUserCollection();
      if (CUserBlockManager* users = CUserBlockManager::Instance(); users && !rankedIsUser)
        if (T_Block* block = users->FindBlockOfMerch(merch); block && (DWORD)block->m_iColor != 0xFF000000)
          item.crFgClr = (COLORREF)block->m_iColor;
      T_ReportNameMark mark;
      if (IReportMarkSource* marks = GetReportMarkSource(); marks && marks->GetMark(merch, mark)) item.mark = mark.cellMark;
      break;
    }
    case EPHTRiseFall:
    // Change and amplitude share the calculation and differ in their operands: close against
    // previous close, or high against low. A close of 9.88 after 10.00 gives -0.12 above -1.20%.
    // With a zero base the percentage is 0, while the difference is still shown.
    case EPHTShake: {
      const bool change = column.m_eType == EPHTRiseFall;
      const float diff = change ? r.m_fClose - r.m_fPreClose : r.m_fHigh - r.m_fLow;
      const float base = change ? r.m_fPreClose : r.m_fLow;
      const float percent = base == 0.0f ? 0.0f : diff / base * 100.0f;
      item.strText = TwoLineText(diff, percent, dec);
      item.nFormat = KPhaseTwoLines;
      // Differences within a millionth of a percent count as unchanged, so float rounding does not
      // colour a flat row. The amplitude has no direction and keeps the default colour.
      if (change) item.crFgClr = GetIoViewColor(percent > 1e-6f ? ESCRise : percent < -1e-6f ? ESCFall : ESCKeep);
      break;
    }
    case EPHTTradeRate:
      // inputs is null when m_CalcWork has no entry for this merchandise at this index; the cell
      // then stays empty, just as with zero shares.
      if (inputs && inputs->m_fCircShares != 0.0f)
        item.strText = FloatToString(r.m_fTradeRate * scale, 2, FALSE, FALSE, FALSE);
      break;
    // The stored value is a ratio: 0.25 is shown as 25.00. The percent sign is in the column
    // title.
    case EPHTVolChange: item.strText = FloatToString(r.m_fVolumeChange * 100.0f, 2, FALSE, FALSE, FALSE); break;
    case EPHTPreClose: item.strText = FloatToString(r.m_fPreClose, dec, FALSE, FALSE, FALSE); break;
    case EPHTHigh: item.strText = FloatToString(r.m_fHigh, dec, FALSE, FALSE, FALSE); break;
    case EPHTLow: item.strText = FloatToString(r.m_fLow, dec, FALSE, FALSE, FALSE); break;
    case EPHTClose: item.strText = FloatToString(r.m_fClose, dec, FALSE, FALSE, FALSE); break;
    case EPHTVol:
      item.strText = FloatToString(r.m_fVolume * scale, 0, TRUE, FALSE, FALSE);
      item.crFgClr = GetIoViewColor(ESCVolumn2);
      break;
    case EPHTAmount:
      item.strText = FloatToString(r.m_fAmount, 0, TRUE, FALSE, FALSE);
      item.crFgClr = GetIoViewColor(ESCAmount);
      break;
    case EPHTMarketRate:
      if (inputs && inputs->m_fIndexAmount != 0.0f)
        item.strText = FloatToString(r.m_fMarketRate * 100.0f, 2, FALSE, FALSE, FALSE);
      break;
    default: break;
  }
}

// ---- sorting ----

bool CIoViewPhaseSort::CompareRows(int iRow1, int iRow2) const
{
  // Both arguments are stored rows counted from 1. The result is a strict "less than"; rows
  // outside the results, or without merchandise, compare as equal.
  const int n = (int)std::min(m_CalcShown.m_aResults.GetSize(), m_CalcShown.m_aMerchs.GetSize());
  if (iRow1 < 1 || iRow2 < 1 || iRow1 > n || iRow2 > n) return false;
  CMerch* a = m_CalcShown.m_aMerchs[iRow1 - 1];
  CMerch* b = m_CalcShown.m_aMerchs[iRow2 - 1];
  if (!a || !b) return false;
  const int col = m_GridCtrl.GetSortColumn();
  // Takes the type from the grid's sort column through m_aColumns, because the same index can mean
  // another type under another ranking kind.
  const int type = col >= 0 && col < (int)m_aColumns.GetSize() ? m_aColumns[col].m_eType : EPHTCount;
  if (type == EPHTCode || type == EPHTName) {
    auto sa = [type](CMerch* m) {
      return type == EPHTCode ? m->m_StrCode : CUtilTool::GetMerchName(m, 0);
    };
    // Codes and names in the order of a Chinese reader (the collator is set up once, on the first sort by text).
    if (!m_pCollator) m_pCollator = std::make_unique<QCollator>(QLocale(QLocale::Chinese, QLocale::China));
    return m_pCollator->compare(QString::fromWCharArray(sa(a).GetString()), QString::fromWCharArray(sa(b).GetString())) < 0;
  }
  const float va = PhaseSortValue(m_CalcShown.m_aResults[iRow1 - 1], type);
  const float vb = PhaseSortValue(m_CalcShown.m_aResults[iRow2 - 1], type);
  // Zeros sink to the bottom whichever way the grid sorts (descending compares the rows the other way round).
  const bool ascending = m_GridCtrl.GetSortAscending() != FALSE;
  if (va != 0.0f && vb != 0.0f) return va < vb;
  // Two zeros must compare equal in both directions; answering true both ways would break the
  // strict order a sort needs.
  if (va == 0.0f && vb == 0.0f) return false;
  // Ascending, 5 against 0 gives true and 0 against 5 false, so 5 comes first. Descending, both
  // answers are turned round, and since the rows are swapped as well, 5 still comes first.
  return va == 0.0f ? !ascending : ascending;
}

void CIoViewPhaseSort::HeaderClick(int iCol)
{
  if (!m_GridCtrl.GetSafeHwnd() || iCol < 0 || iCol >= (int)m_aColumns.GetSize()) return;
  // Without a known block the click does nothing and the order stays as it is.
  if (!FindPhaseBlock(m_Param.m_iBlockId)) return;
  if (m_aColumns[iCol].m_eType == EPHTNo) {
    // A click on the number column removes the sort and returns to the order of the results; with
    // no sort active there is nothing to undo.
    if (m_GridCtrl.GetSortColumn() >= 0) {
      m_GridCtrl.SetSortColumn(-1);
      m_GridCtrl.ResetRowOrder();
      m_GridCtrl.Refresh();
    }
    return;
  }
  // The same column again reverses the order; a new column sorts descending first.
  const BOOL ascending = iCol == m_GridCtrl.GetSortColumn() ? !m_GridCtrl.GetSortAscending() : FALSE;
  m_GridCtrl.SortItems(iCol, ascending);
  m_GridCtrl.Refresh();
}

void CIoViewPhaseSort::OnFixedRowClick(CCellID& cell)
{
  if (m_GridCtrl.IsValid(cell)) HeaderClick(cell.col);
}

// Changes the ranking kind on the figures already shown, which contain the values of all four
// kinds. The columns come before the rows, and the sort comes last because SetupGridColumns clears
// the sort column.
void CIoViewPhaseSort::SetSortType(int iSortType)
{
  if (iSortType < 0 || iSortType > 3) return;
  m_Param.m_iSortType = iSortType;
  BuildTitle();
  SetupGridColumns();
  UpdateRowCount();
  // The new ranking column is the fourth: sorted from ascending, its click turns it descending.
  m_GridCtrl.SetSortColumn(3);
  m_GridCtrl.SetSortAscending(TRUE);
  HeaderClick(3);
  if (GetSafeHwnd()) Invalidate();
}

// ---- tabs ----

void CIoViewPhaseSort::BuildTabs()
{
  if (!m_TabWnd.GetSafeHwnd()) return;
  const int initialized = m_bInitialized;
  // Deleting and adding tabs can raise selection notices; with the flag at 0 OnNotify does not
  // take them for a user's choice. The former value is restored rather than set to 1, because
  // during OnCreate the view is not yet initialised.
  m_bInitialized = 0;
  m_TabWnd.DeleteAllTabs();
  for (int i = 0; i < 9; i++) {
    const CString caption = PhaseText(kPhaseTabKeys[i], kPhaseTabs[i].m_StrCaption.GetString());
    m_TabWnd.AddTab(caption, caption, caption);
  }
  m_bInitialized = initialized;
}

// Moves the selection to the tab of the ranked block without starting a ranking, using the same
// flag as BuildTabs. When no direct tab has the block, for example one chosen from a menu, the
// selection stays where it is.
void CIoViewPhaseSort::SelectBlockTab()
{
  if (!m_TabWnd.GetSafeHwnd()) return;
  const int initialized = m_bInitialized;
  m_bInitialized = 0;
  for (int i = 0; i < 9 && i < m_TabWnd.GetTabCount(); i++)
    if (kPhaseTabs[i].m_bBlockTab && kPhaseTabs[i].m_iLookupBlockId == m_Param.m_iBlockId) {
      m_TabWnd.SetCurtab(i);
      break;
    }
  m_bInitialized = initialized;
}

void CIoViewPhaseSort::OnTabChanged()
{
  const T_PhaseSortTab* entry = GetTabEntry(m_TabWnd.GetCurtab());
  // Menu tabs are left out because BeforeLeftClickTab has already dealt with them, as are tabs
  // whose block the configuration does not know.
  if (!entry || !entry->m_bBlockTab || !FindPhaseBlock(entry->m_iBlockIdOrMenu)) return;
  // Only the block is replaced; range, price weighting and ranking kind carry over from the
  // ranking shown.
  T_PhaseSortParam param = m_Param;
  param.m_iBlockId = entry->m_iBlockIdOrMenu;
  StartPhaseSort(param, FALSE, FALSE);
}

// Fills the popup of a menu tab and records in aBlocks which block each command stands for. FALSE
// means the tab names a block itself and has no menu; a missing configuration still gives TRUE,
// with an empty menu.
BOOL CIoViewPhaseSort::BuildBlockMenu(const T_PhaseSortTab& entry, CMenu& menu, std::map<UINT, int>& aBlocks) const
{
  aBlocks.clear();
  if (entry.m_bBlockTab) return FALSE;
  menu.CreatePopupMenu();
  CBlockConfig* config = Config();
  if (!config) return TRUE;
  UINT next = KPhaseMenuFirstBlock;
  // Adds a block to the menu or to a submenu. All of them draw ids from the same counter, so a
  // command is unique across submenus: the first block gets 10, the next 11. The block being
  // ranked is ticked.
  auto add = [&](CMenu& into, CBlockLikeMarket* block, const CString& text) {
    const UINT id = next++;
    aBlocks[id] = block->m_blockInfo.m_iBlockId;
    into.AppendMenu(MF_STRING | (block->m_blockInfo.m_iBlockId == m_Param.m_iBlockId ? MF_CHECKED : 0), id, text);
  };
  CArray<CBlockLikeMarket*> blocks;
  if (entry.m_iBlockIdOrMenu == -4) {
    config->GetClassificationBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); i++) add(menu, blocks[i], blocks[i]->m_blockInfo.m_StrBlockName);
    // The server-synchronised user block, when the user collection holds it.
    CUserBlockManager* users = CUserBlockManager::Instance();
    const CString server = users ? users->GetServerBlockNameText() : CString();
    CArray<CBlockLikeMarket*> mine;
    config->GetCollectionBlocks(mine);
    // Looks the server block up by name among the user's blocks and stops at the first match; an
    // empty name skips the search.
    for (INT_PTR i = 0; !server.IsEmpty() && i < mine.GetSize(); i++)
      if (mine[i]->m_blockInfo.m_StrBlockName == server) {
        if (menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
        add(menu, mine[i], server);
        break;
      }
  } else if (entry.m_iBlockIdOrMenu == -2) {
    config->GetCollectionBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); i++) add(menu, blocks[i], blocks[i]->m_blockInfo.m_StrBlockName);
  } else if (entry.m_iBlockIdOrMenu == -1) {
    for (CBlockCollection* collection : config->GetCollections()) {
      // Leaves out the user and classification collections, which have tabs of their own, and
      // empty ones, whose first block is read just below.
      if (!collection || collection->IsUserCollection() || collection->HasClassificationBlock() ||
          collection->m_aBlocks.empty())
        continue;
      // The first block's type decides for the whole collection.
      const int type = collection->m_aBlocks.front()->GetType();
      if (type != 0 && type != 1) continue;
      CMenu sub;
      sub.CreatePopupMenu();
      for (CBlockLikeMarket* block : collection->m_aBlocks) {
        CString name = block->m_blockInfo.m_StrBlockName;
        // Names of more than seven characters are cut to six and an ellipsis: eight characters
        // become six and three dots, while seven stay whole.
        if (name.GetLength() > 7) name = name.Left(6) + L"...";
        add(sub, block, name);
      }
      SetMenuColumnBreaks(&sub, 20);
      // The parent menu shares the submenu: sub's handle stays valid after sub goes.
      menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, collection->m_StrName);
    }
  }
  return TRUE;
}

BOOL CIoViewPhaseSort::BeforeLeftClickTab(int x, int y, int iTab)
{
  (void)x;
  (void)y;
  // Returning FALSE lets the click go on and select the tab; TRUE holds the selection back. Tabs
  // that name a block pass straight through and are handled by OnTabChanged.
  const T_PhaseSortTab* entry = GetTabEntry(iTab);
  if (!entry || entry->m_bBlockTab) return FALSE;
  CMenu menu;
  std::map<UINT, int> blocks;
  if (!BuildBlockMenu(*entry, menu, blocks)) return FALSE;
  const CPoint at = m_TabWnd.GetTabScreenPoint(iTab);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame && frame->GetMainFrameWnd() ? frame->GetMainFrameWnd() : this;
  // TPM_RETURNCMD hands the chosen id back here instead of sending WM_COMMAND, and a dismissed
  // menu gives 0, which is not in the map.
  const UINT chosen =
      (UINT)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN | TPM_LEFTALIGN, at.x, at.y, owner);
  menu.DestroyMenu();
  const auto it = blocks.find(chosen);
  if (it == blocks.end()) return TRUE;  // dismissed: the tab stays
  T_PhaseSortParam param = m_Param;
  param.m_iBlockId = it->second;
  // The tab is selected only when the ranking has started; otherwise the old tab remains beside
  // the ranking still shown.
  return StartPhaseSort(param, TRUE, FALSE) ? FALSE : TRUE;
}

// ---- title and layout ----

void CIoViewPhaseSort::BuildTitle()
{
  // Rebuilds the whole title from m_Param as pieces with their own colours, which OnPaint draws
  // one after another. It has to run again after a change of kind, block or range.
  m_aTitleStrings.RemoveAll();
  auto piece = [this](const CString& text, COLORREF clr) {
    T_TitleString s;
    s.m_StrText = text;
    s.m_clr = clr;
    m_aTitleStrings.Add(s);
  };
  piece(CString::Formatted(PhaseText(L"IoViewPhaseSort_1786_0", L"阶段排行分析 -- %s ").GetString(),
                           GetPhaseSortTypeName(m_Param.m_iSortType).GetString()),
        KPhaseTitleKind);
  piece(PhaseText(L"IoViewPhaseSort_1793_0", L"市场: "), GetIoViewColor(ESCText));
  CBlockLikeMarket* block = FindPhaseBlock(m_Param.m_iBlockId);
  // An unknown block leaves a gap of spaces, so the rest of the title keeps its distance.
  piece((block ? block->m_blockInfo.m_StrBlockName : CString(L"       ")) + L" ", GetIoViewColor(ESCVolume));
  piece(PhaseText(L"IoViewPhaseSort_1811_0", L"区间: "), GetIoViewColor(ESCText));
  const CGmtTime s = m_Param.m_TimeStart, e = m_Param.m_TimeEnd;
  piece(CString::Formatted(L"%04d-%02d-%02d(%s),%04d-%02d-%02d(%s) ", s.GetYear(), s.GetMonth(), s.GetDay(),
                           GetWeekDayString(s).GetString(), e.GetYear(), e.GetMonth(), e.GetDay(),
                           GetWeekDayString(e).GetString()),
        GetIoViewColor(ESCVolume));
  piece(PhaseText(L"IoViewPhaseSort_1820_0", L"点右键进行操作"), GetIoViewColor(ESCText));
}

COLORREF CIoViewPhaseSort::TitleBackground() const
{
  const COLORREF back = GetIoViewColor(ESCBackground);
  const CFaceScheme* faces = CFaceScheme::Instance();
  const COLORREF system = faces ? faces->GetSysColor(ESCBackground) : RGB(0, 0, 0);
  // The face's own background gives the dark band; any other is one step of 32 on each channel away from it,
  // turned back at 255 (a light background comes out a step darker).
  if (back == system) return KPhaseTitleDark;
  return CColorGradient(back, 32.0f, 32.0f, 32.0f, TRUE).GetColor(1);
}

void CIoViewPhaseSort::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  int titleHeight = 16, unit = 4, lineHeight = 6;
  {
    // The surrounding braces release the window's DC as soon as the font is measured, before any
    // child window is moved.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    lineHeight = (int)dc.GetTextExtent(PhaseText(L"IoViewPhaseSort_1500_0", L"标题高度测试")).cy;
    // The title is one text line plus 10 pixels: a line of 16 gives 26.
    titleHeight = lineHeight + 10;
    // A quarter of the width of four sample characters, two Latin and two Chinese, serves as the
    // unit for column widths: a unit of 10 and a factor of 6.0 give 60 pixels. The minimum of 1
    // prevents a zero unit.
    unit = std::max<int>(1, (int)dc.GetTextExtent(L"HW髋测").cx / 4);
    dc.SelectObject(old);
  }
  m_rcTitle = CRect(client.left, client.top, client.right, std::min<int>(client.bottom, client.top + titleHeight));
  const CSize tabs = m_TabWnd.GetSafeHwnd() ? m_TabWnd.CalcTabsExtent() : CSize(0, 0);
  CRect vertical(0, 0, 0, 0);
  // With less height than the tabs need, the children shrink to nothing and only the title keeps
  // its place.
  if (client.Height() < tabs.cy) {
    for (CWnd* w : std::initializer_list<CWnd*>{&m_TabWnd, &m_GridCtrl, &m_XSBHorz})
      if (w->GetSafeHwnd()) w->MoveWindow(CRect(0, 0, 0, 0));
  } else {
    // Keeps 125 pixels of the bottom band for the horizontal bar: in a client 800 wide, tabs
    // needing 900 get 675, and tabs needing 500 get 500. A client narrower than 125 gives the tabs
    // no width.
    const int tabWidth = std::min<int>(std::max<int>((int)client.Width() - 125, 0), (int)tabs.cx);
    const CRect band(client.left, client.bottom - tabs.cy, client.right, client.bottom);
    if (m_TabWnd.GetSafeHwnd()) m_TabWnd.MoveWindow(CRect(band.left, band.top, band.left + tabWidth, band.bottom));
    if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.MoveWindow(CRect(band.left + tabWidth, band.top, band.right, band.bottom));
    // The grid between the title and the band; the vertical bar, attached to it, has no place of its own (the
    // keys and the wheel scroll the rows).
    const CRect grid(client.left, m_rcTitle.bottom, client.right, std::max<int>(m_rcTitle.bottom, band.top));
    if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(grid);
  }
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.MoveWindow(vertical);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  float headFactor = 0, rowFactor = 0;
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); c++) {
    // The tallest column decides for the whole row, since all cells of a row share its height.
    headFactor = std::max(headFactor, m_aColumns[c].m_fHeadHeight);
    rowFactor = std::max(rowFactor, m_aColumns[c].m_fRowHeight);
    if (c < m_GridCtrl.GetColumnCount()) m_GridCtrl.SetColumnWidth((int)c, (int)(unit * m_aColumns[c].m_fWidth));
  }
  const int h = m_GridCtrl.GetDefCellHeight();
  const int head = headFactor > 0 ? (int)(h * headFactor) : h;
  for (int r = 0; r < KPhaseFixedRows && r < m_GridCtrl.GetRowCount(); r++) m_GridCtrl.SetRowHeight(r, head);
  // Rows of the two-line cells (change and amplitude, a factor above 1) hold both lines whatever the font.
  int rowHeight = rowFactor > 0 ? (int)(h * rowFactor) : h;
  // With a default height of 20 and a factor of 1.5 the row would be 30 pixels; a text line of 16
  // needs 2 * 16 + 4 = 36, so it becomes 36.
  if (rowFactor > 1.0f) rowHeight = std::max(rowHeight, 2 * lineHeight + 4);
  if (rowHeight != h)
    for (int r = KPhaseFixedRows; r < m_GridCtrl.GetRowCount(); r++) m_GridCtrl.SetRowHeight(r, rowHeight);
}

void CIoViewPhaseSort::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewPhaseSort::OnPaint(CDC* pDC)
{
  // Paints the title line alone; the grid, the tabs and the bars are child windows. Nothing is
  // drawn while the view is hidden, its parent's splitter is being dragged or its requests are
  // delayed.
  if (!IsWindowVisible() || IsParentInSplitDrag() || IsDelayRequest()) return;
  if (m_rcTitle.IsRectEmpty()) return;
  const CRect rc(0, 0, m_rcTitle.Width(), m_rcTitle.Height());
  CDC memory;
  // The line is composed in memory and copied in one step, so the background does not flicker
  // through the text.
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(0));
  memory.FillSolidRect(&rc, TitleBackground());
  memory.SetBkMode(TRANSPARENT);
  int x = rc.left + 10;
  // Each piece starts where the one before ended; drawing stops once a piece would start beyond
  // the right edge.
  for (INT_PTR i = 0; i < m_aTitleStrings.GetSize() && x < rc.right; i++) {
    CRect text(x, rc.top, rc.right, rc.bottom);
    memory.SetTextColor(m_aTitleStrings[i].m_clr);
    memory.DrawText(m_aTitleStrings[i].m_StrText, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    x += (int)memory.GetTextExtent(m_aTitleStrings[i].m_StrText).cx;
  }
  memory.FillSolidRect(CRect(0, rc.bottom - 1, rc.right, rc.bottom), GetIoViewColor(ESCChartAxisLine));
  // A small square of 2 by 2 pixels at the upper left marks the active view.
  if (m_bActive) memory.FillSolidRect(CRect(3, 2, 5, 4), GetIoViewColor(ESCVolumn2));
  pDC->BitBlt(m_rcTitle.left, m_rcTitle.top, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // The former font and bitmap go back into the DC before the new bitmap is destroyed, since GDI
  // does not delete an object that is still selected.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

// ---- timers, keys, notices ----

void CIoViewPhaseSort::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KTimerIdPhaseSortDate) {
    CIoViewBase::OnTimer(nIDEvent);
    return;
  }
  if (!m_pViewData) return;
  struct tm now {};
  m_pViewData->GetServerTime().GetGmtTm(&now);
  // Compares the year as well as the day of the year, because day 10 of two years has the same
  // number. Within the same day the timer does nothing.
  if (now.tm_yday == m_tmServer.tm_yday && now.tm_year == m_tmServer.tm_year) return;
  m_tmServer = now;
  if (GetSafeHwnd()) InvalidateRect(&m_rcTitle, FALSE);
}

BOOL CIoViewPhaseSort::PreTranslateMessage(MSG* pMsg)
{
  // F8 is caught before the focused child sees the key. Without a valid range it is passed on like
  // any other key.
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == KVkF8 && HasValidRange(m_Param)) {
    const T_PhaseSortParam param = m_Param;
    StartPhaseSort(param, TRUE, FALSE);
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewPhaseSort::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  if (header->hwndFrom == m_TabWnd.GetSafeHwnd()) {
    // Selections the code makes itself run with m_bInitialized at 0 and are ignored here; the
    // others rank the chosen tab's block.
    if (header->code == (UINT)TCN_SELCHANGE && m_bInitialized) {
      OnTabChanged();
      if (GetSafeHwnd()) InvalidateRect(&m_rcTitle, FALSE);
    }
    return TRUE;
  }
  if (header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    // The grid passes its item by reference, so GetCellItem writes text and colour straight into
    // the notice.
    case GVN_GETDISPINFO: GetCellItem(reinterpret_cast<T_GridItemNotify*>(lParam)->item); break;
    case GVN_DBLCLICK: OpenRowMerch(reinterpret_cast<const T_GridNotify*>(lParam)->iRow); break;
    case GVN_RCLICK: {
      CPoint at;
      GetCursorPos(&at);
      ShowContextMenu(at);
      break;
    }
    default: break;
  }
  if (pResult) *pResult = 1;
  return TRUE;
}

void CIoViewPhaseSort::OpenRowMerch(int iRow)
{
  // Header rows and rows without merchandise give null, so a double click there has no effect.
  CMerch* merch = GetMerchAtRow(iRow);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame(); frame && merch) frame->ChangeViewMerch(merch, this);
}

// ---- context menu ----

void CIoViewPhaseSort::BuildContextMenu(CNewMenu& menu)
{
  menu.CreatePopupMenu();
  AppendOwnMenuItems(menu);
  // The base list opens with its own separator.
  const int last = menu.GetMenuItemCount() - 1;
  // The view's own items end with a separator as well, so one of the two is removed to avoid a
  // double line.
  if (last >= 0 && (menu.GetMenuState(last, MF_BYPOSITION) & MF_SEPARATOR)) menu.RemoveMenu(last, MF_BYPOSITION);
  AppendIoViewMenu(&menu);
  // On a page whose split is locked, the layout commands are taken out of the finished menu.
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this); page && page->IsLockSplit())
    CMPIChildFrame::RemoveLayoutMenuItems(&menu);
}

void CIoViewPhaseSort::AppendOwnMenuItems(CMenu& menu) const
{
  // Without results there is nothing to open, recalculate or sort, so only the parameter command
  // is offered.
  if (m_CalcShown.m_aResults.IsEmpty()) {
    menu.AppendMenu(MF_STRING, KCmdParameters, PhaseText(L"IoViewPhaseSort_1688_0", L"设置排行参数"));
    menu.AppendMenu(MF_SEPARATOR);
    return;
  }
  menu.AppendMenu(MF_STRING, KCmdOpenMerch, PhaseText(L"IoViewPhaseSort_1659_0", L"打开商品"));
  menu.SetDefaultItem(KCmdOpenMerch);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, KCmdGridLines,
                  m_GridCtrl.GetGridLines() ? PhaseText(L"IoViewPhaseSort_1665_0", L"隐藏网格线")
                                            : PhaseText(L"IoViewPhaseSort_1665_1", L"显示网格线"));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, KCmdParameters, PhaseText(L"IoViewPhaseSort_1669_0", L"设置排行参数"));
  menu.AppendMenu(MF_STRING, KCmdRecalc, PhaseText(L"IoViewPhaseSort_1670_0", L"重新计算   F8"));
  menu.AppendMenu(MF_SEPARATOR);
  static const wchar_t* const keys[4] = {L"IoViewPhaseSort_1676_0", L"IoViewPhaseSort_1677_0", L"IoViewPhaseSort_1678_0",
                                         L"IoViewPhaseSort_1679_0"};
  // Ticks the current kind; the loop counter is the kind and also the offset added to the first
  // sort command.
  for (int k = 0; k < 4; k++)
    menu.AppendMenu(MF_STRING | (m_Param.m_iSortType == k ? MF_CHECKED : 0), KCmdSortChange + k,
                    PhaseText(keys[k], GetPhaseSortTypeName(k).GetString()));
  menu.AppendMenu(MF_SEPARATOR);
}

void CIoViewPhaseSort::ShowContextMenu(CPoint point)
{
  CNewMenu menu;
  BuildContextMenu(menu);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame && frame->GetMainFrameWnd() ? frame->GetMainFrameWnd() : this;
  const UINT chosen = (UINT)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, point.x, point.y, owner);
  menu.DestroyMenu();
  // Zero means the menu was dismissed.
  if (chosen) OnContextCommand(chosen);
}

void CIoViewPhaseSort::OnContextMenu(CWnd* pWnd, CPoint point)
{
  CRect window;
  GetWindowRect(&window);
  // The keyboard's menu key sends the point (-1, -1), which normally lies outside the window; the
  // menu then opens at the view's top left corner.
  if (!window.PtInRect(point)) {
    ShowContextMenu(window.TopLeft());
    return;
  }
  // Right clicks in the grid arrive through GVN_RCLICK, so a message from a child is ignored here
  // and the menu does not open twice.
  if (pWnd == this) ShowContextMenu(point);
}

void CIoViewPhaseSort::OnContextCommand(UINT nCmd)
{
  switch (nCmd) {
    case KCmdOpenMerch: {
      const CCellID focus = m_GridCtrl.GetFocusCell();
      OpenRowMerch(focus.row);
      return;
    }
    case KCmdGridLines:
      // Switches between no lines and style 3; the menu text follows the same value.
      m_GridCtrl.EnableGridLines(m_GridCtrl.GetGridLines() ? 0 : 3);
      m_GridCtrl.Refresh();
      return;
    case KCmdParameters: RunParameterDialog(); return;
    case KCmdRecalc: {
      const T_PhaseSortParam param = m_Param;
      StartPhaseSort(param, TRUE, FALSE);
      return;
    }
    default: break;
  }
  if (nCmd >= KCmdSortChange && nCmd < KCmdSortChange + 4) {
    SetSortType((int)(nCmd - KCmdSortChange));
    return;
  }
  // Other commands come from the general view menu. TPM_RETURNCMD kept them from being sent as
  // WM_COMMAND, so they are posted to the main frame here.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (CWnd* main = frame->GetMainFrameWnd()) main->PostMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
}

void CIoViewPhaseSort::RunParameterDialog()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  const T_PhaseSortParam shown = m_Param;
  T_PhaseSortParam edited = shown;
  // The dialog edits a copy, so cancelling it leaves m_Param unchanged.
  if (!frame || !frame->RunPhaseSortDialog(edited, &shown)) return;
  if (IsIdenticalParam(edited, m_Param)) return;
  // When the edited parameters describe the same run, at most the ranking kind needs changing, and
  // the existing figures are sorted again instead of being calculated anew.
  if (IsSamePhaseSortParam(edited, m_Param)) {
    if (edited.m_iSortType != m_Param.m_iSortType) SetSortType(edited.m_iSortType);
    return;
  }
  StartPhaseSort(edited, TRUE, FALSE);
}

// ---- view contract ----

CMerch* CIoViewPhaseSort::GetMerch()
{
  // The focused row decides which merchandise the view stands for; on the header or an empty grid
  // the base class answers.
  if (m_GridCtrl.GetSafeHwnd())
    if (CMerch* merch = GetMerchAtRow(m_GridCtrl.GetFocusCell().row)) return merch;
  return CIoViewBase::GetMerch();
}

void CIoViewPhaseSort::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // Only records the new merchandise; the ranking belongs to a block and does not depend on it.
  // Null and the merchandise already held are ignored.
  if (pMerch && pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

void CIoViewPhaseSort::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (record && page) page->SetWindowText(record->m_StrLongName);
}

void CIoViewPhaseSort::OnIoViewActive()
{
  // Asks for the real state instead of assuming TRUE, because OnPaint draws the active mark from
  // this flag.
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  // Puts the focus into the grid so that the keys scroll the rows.
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewPhaseSort::OnIoViewDeactive()
{
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewPhaseSort::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // The default cells keep the font they were given, so all four need the new one; the layout
  // follows because its heights and widths are measured from the font.
  if (m_GridCtrl.GetSafeHwnd())
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  RecalcLayout();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewPhaseSort::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (GetSafeHwnd()) Invalidate();
  if (m_TabWnd.GetSafeHwnd()) m_TabWnd.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  // Cell colours are looked up in GetCellItem, so refreshing the grid is enough to change them.
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

void CIoViewPhaseSort::OnBlockChanged(int iBlockId, int iKind)
{
  (void)iBlockId;
  (void)iKind;
  // A changed block causes a repaint only; the ranking keeps its figures until the next run.
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewPhaseSort::OnBlockConfigReload(int iStage)
{
  // Rebuilds the tabs at stage 1 of a reload and ignores the other stages.
  if (iStage == 1) BuildTabs();
}

// ---- element ----

BOOL CIoViewPhaseSort::FromXml(TiXmlElement* pElement)
{
  // Refuses elements of other views before anything is changed.
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  // Values go into m_ParamPending, not into the ranking shown; the init message decides whether to
  // take them over. An attribute that is missing leaves its field as it was.
  if (const char* v = pElement->Attribute("TimeStart")) m_ParamPending.m_TimeStart = CGmtTime((int64_t)std::atol(v));
  if (const char* v = pElement->Attribute("TimeEnd")) m_ParamPending.m_TimeEnd = CGmtTime((int64_t)std::atol(v));
  // A kind outside 0 to 3 is ignored, because it has neither a name nor a column set.
  if (const char* v = pElement->Attribute("SortType"))
    if (const int kind = std::atoi(v); kind >= 0 && kind <= 3) m_ParamPending.m_iSortType = kind;
  if (const char* v = pElement->Attribute("PreWeight")) m_ParamPending.m_iPreWeight = std::atol(v) != 0 ? 1 : 0;
  if (const char* v = pElement->Attribute("BlockId")) m_ParamPending.m_iBlockId = (int)std::atol(v);
  if (m_TabWnd.GetSafeHwnd()) m_TabWnd.SetBackground(FALSE, GetIoViewColor(ESCBackground));
  return TRUE;
}

CString CIoViewPhaseSort::ToXml()
{
  // Saves m_Param, the parameters in use, not the pending ones. The attribute names must match
  // those FromXml reads, and the times are written as whole numbers that it turns back into
  // CGmtTime.
  CString out;
  out.Format(L"<IoView IoViewType=\"%s\" TimeStart=\"%lld\" TimeEnd=\"%lld\" SortType=\"%d\" PreWeight=\"%d\" "
             L"BlockId=\"%d\" ",
             EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), (long long)m_Param.m_TimeStart.GetTime(),
             (long long)m_Param.m_TimeEnd.GetTime(), m_Param.m_iSortType, m_Param.m_iPreWeight, m_Param.m_iBlockId);
  out += SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
  return out;
}

CString CIoViewPhaseSort::GetDefaultXML()
{
  // The default element carries no ranking parameters, so a view created from it keeps the
  // unusable range of its constructor until the user sets one.
  return CString::Formatted(L"<IoView IoViewType=\"%s\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n",
                            EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString());
}
