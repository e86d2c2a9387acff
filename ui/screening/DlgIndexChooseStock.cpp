/*
 * Screens the merchandise of ticked blocks by an index's trading signals and lists accuracy and
 * yield for each hit. OnStart validates the inputs, passes them to m_Core and locks the controls.
 * The core answers with progress messages, which WindowProc hands to OnProgress, and with direct
 * calls such as SetResults and StartWatchdog. m_bRunning decides whether progress is still
 * accepted and whether closing has to ask. Results stay in m_aResults, which feeds the grid and
 * the export. The dialog is modeless and deletes itself, so it must be created with new.
 */
#include "ui/screening/DlgIndexChooseStock.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/ProgramPictures.h"
#include "controls/grid/GridCellSymbol.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "model/BlockDesc.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "ui/DlgDownLoad.h"
#include "ui/screening/DlgChooseStockBlock.h"

namespace {

CString IndexText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The debug switch of the title: a marker file in the working folder (only its existence is looked at).
constexpr const char* kTitleMarker = "woyaotiaozhibiao";

// The upper limits are inclusive: Validate accepts 200, 720 and 364 and refuses 201, 721 and 365.
// The message text for the bar count repeats the 200, so the two have to change together.
constexpr int kMaxBarNumber = 200;
constexpr int kMaxUserMinutes = 720;
constexpr int kMaxUserDays = 364;

}  // namespace

CDlgIndexChooseStock::CDlgIndexChooseStock(std::function<void(const CDlgIndexChooseStock*)> release)
    : m_Release(std::move(release))
{
}

// OnDestroy already resets the core, but it doesn't run for an object whose window was never
// created. The reset here covers that case.
CDlgIndexChooseStock::~CDlgIndexChooseStock() { m_Core.Reset(); }

// Built once, on the first call, so the names keep the language that was set at that moment.
// Repeated names do no harm because the list is only searched.
const std::vector<CString>& CDlgIndexChooseStock::ExcludedBlockNames()
{
  static const std::vector<CString> names = [] {
    static const wchar_t* const defaults[] = {L"上证指数", L"上证基金", L"上证国债", L"上证债券", L"上证基金", L"上证其他",
                                              L"深证指数", L"深证基金", L"深证国债", L"深证债券", L"深证基金", L"深证其他"};
    std::vector<CString> out;
    int key = 25;
    for (const wchar_t* text : defaults) {
      // The text keys have a gap at 31. The first six names use 25 to 30, and the seventh goes on
      // with 32, so the last one uses 37.
      if (key == 31) ++key;
      out.push_back(IndexText(CString::Formatted(L"dlgindexchoosestock_%d_0", key++).GetString(), text));
    }
    return out;
  }();
  return names;
}

// An assigned configuration goes before the shared one. The result can be null, which FillTree
// turns into an empty tree.
CBlockConfig* CDlgIndexChooseStock::BlockConfig() const { return m_pBlockConfig ? m_pBlockConfig : CBlockConfig::Peek(); }

CBlockManager* CDlgIndexChooseStock::UserBlocks() const
{
  return m_pUserBlocks ? m_pUserBlocks : CUserBlockManager::Instance();
}

// ---- opening ----

BOOL CDlgIndexChooseStock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(IndexText(L"dlgindexchoosestock_title", L"智能选股器"));
  // Position and size in dialog units go in, pixels in client coordinates come out.
  auto at = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  {
    CRect whole = at(0, 0, 307, 336);
    SetWindowPos(nullptr, 0, 0, whole.Width(), whole.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Labels take their slots in the order of the calls below. EnableInputs counts on slot 0 being
  // the cycle label, so that call has to stay first, and m_Labels needs room for all eleven.
  int label = 0;
  auto text = [&](UINT id, const wchar_t* key, const wchar_t* value, const CRect& rc) {
    m_Labels[label++].Create(IndexText(key, value), child | SS_CENTERIMAGE, rc, this, id);
  };
  text(IDC_CYCLE_LABEL, L"dlgindexchoosestock_cycle", L"周期:", at(7, 8, 24, 12));
  m_ComboCycle.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, at(33, 7, 60, 160), this, IDC_CYCLE);
  m_LabelUser.Create(IndexText(L"dlgindexchoosestock_user", L"自定义"), child | SS_CENTERIMAGE, at(99, 8, 28, 12), this,
                     IDC_USER_LABEL);
  m_EditUser.Create(child | WS_TABSTOP | WS_BORDER | ES_NUMBER, at(128, 7, 28, 12), this, IDC_USER_COUNT);
  m_EditUser.SetWindowText(L"10");
  m_LabelUnit.Create(L"", child | SS_CENTERIMAGE, at(158, 8, 12, 12), this, IDC_USER_UNIT);
  text(IDC_BLOCK_LABEL, L"dlgindexchoosestock_block", L"板块:", at(7, 24, 24, 12));
  m_BtnClear.Create(IndexText(L"dlgindexchoosestock_clear", L"清除选择"), child | WS_TABSTOP | BS_PUSHBUTTON,
                    at(99, 23, 50, 13), this, IDC_CLEAR);
  m_Tree.Create(child | WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, at(7, 39, 142, 150), this,
                IDC_TREE);
  CBitmap strip;
  // If the strip can't be loaded, the tree goes without box pictures. The tick states are kept in
  // the items all the same, and Validate reads them from there.
  if (strip.LoadBitmap(IDB_TREE_CHECK_STATES) && m_TreeStates.Create(13, 13, ILC_COLOR32 | ILC_MASK, 4, 1) &&
      m_TreeStates.Add(&strip, RGB(255, 255, 255)) == 0)
    m_Tree.SetImageList(&m_TreeStates, TVSIL_STATE);
  // Never made visible: this control only marks the place of the grid, which is measured from it
  // further down.
  m_GridFrame.Create(L"", WS_CHILD, at(156, 23, 144, 166), this, IDC_GRID_FRAME);
  text(IDC_CONDITION_LABEL, L"dlgindexchoosestock_conditions", L"条件:(都不选时,统计所有商品的指标)",
       at(7, 195, 200, 12));
  static const wchar_t* const checkTexts[3] = {L"A 根K 线发出买入开仓", L"B 根K 线发出卖出开仓", L"C 根K 线发出清仓信号"};
  static const wchar_t* const letterTexts[3] = {L"A =", L"B =", L"C ="};
  const UINT checkIds[3] = {IDC_CHECK_A, IDC_CHECK_B, IDC_CHECK_C};
  const UINT letterIds[3] = {IDC_LABEL_A, IDC_LABEL_B, IDC_LABEL_C};
  const UINT editIds[3] = {IDC_EDIT_A, IDC_EDIT_B, IDC_EDIT_C};
  for (int i = 0; i < 3; ++i) {
    const int y = 210 + i * 15;
    m_Checks[i].Create(IndexText(CString::Formatted(L"dlgindexchoosestock_check%d", i).GetString(), checkTexts[i]),
                       child | WS_TABSTOP | BS_AUTOCHECKBOX, at(7, y, 110, 12), this, checkIds[i]);
    text(letterIds[i], CString::Formatted(L"dlgindexchoosestock_letter%d", i).GetString(), letterTexts[i],
         at(125, y, 16, 12));
    m_Edits[i].Create(child | WS_TABSTOP | WS_BORDER | ES_NUMBER, at(143, y, 30, 12), this, editIds[i]);
    m_Edits[i].SetWindowText(L"1");
  }
  text(IDC_WINDOW_PREFIX, L"dlgindexchoosestock_prefix", L"使用商品前复权数据选股,统计最近", at(7, 257, 130, 12));
  m_LabelWindow.Create(L"200", child | SS_CENTERIMAGE, at(138, 257, 16, 12), this, IDC_WINDOW);
  text(IDC_WINDOW_SUFFIX, L"dlgindexchoosestock_suffix", L"根 K 线的准确率和收益率", at(155, 257, 110, 12));
  struct Bar
  {
    CTextProgressCtrl* bar;
    UINT labelId, barId;
    const wchar_t* text;
  };
  // Each bar sits 14 units below the one before, at 273, 287 and 301.
  int y = 273;
  for (const Bar& b : {Bar{&m_ProgressWeight, IDC_WEIGHT_LABEL, IDC_WEIGHT_PROGRESS, L"下载除权数据:"},
                       Bar{&m_ProgressKLine, IDC_KLINE_LABEL, IDC_KLINE_PROGRESS, L"下载Ｋ线数据:"},
                       Bar{&m_ProgressCalc, IDC_CALC_LABEL, IDC_CALC_PROGRESS, L"计算智能选股:"}}) {
    text(b.labelId, CString::Formatted(L"dlgindexchoosestock_bar%u", b.barId).GetString(), b.text, at(7, y, 56, 11));
    b.bar->Create(child, at(64, y, 236, 11), this, b.barId);
    y += 14;
  }
  m_BtnStart.Create(IndexText(L"dlgindexchoosestock_start", L"开始选股"), child | WS_TABSTOP | BS_PUSHBUTTON,
                    at(100, 317, 60, 14), this, IDC_START);
  m_BtnExport.Create(IndexText(L"dlgindexchoosestock_export", L"导出板块"), child | WS_TABSTOP | BS_PUSHBUTTON,
                     at(170, 317, 60, 14), this, IDC_EXPORT);
  m_BtnStop.Create(IndexText(L"dlgindexchoosestock_stop", L"停止选股"), child | WS_TABSTOP | BS_PUSHBUTTON,
                   at(240, 317, 60, 14), this, IDC_STOP);

  // The result grid on its placeholder, with its own scroll bars (the horizontal one stays hidden).
  CRect frame;
  m_GridFrame.GetWindowRect(&frame);
  // The rectangle comes in screen coordinates, while the grid and the bars are placed in those of
  // the dialog.
  ScreenToClient(&frame);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, CRect(0, 0, 0, 0), IDC_VERT_BAR);
  m_XSBHorz.Create(WS_CHILD | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_HORZ_BAR);
  // Without a grid the dialog still opens; FillResultGrid tests for the window before it writes.
  if (m_Grid.Create(frame, this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
    m_Grid.SetEditable(FALSE);
    m_Grid.EnableSelection(FALSE);
    // The face's ground and text for every cell, the name column included.
    if (const CFaceScheme* face = CFaceScheme::Instance()) {
      m_Grid.SetUseOwnColors(TRUE);
      m_Grid.SetGridBkColor(face->GetSysColor(0));
      // The grid keeps a separate default cell for each mix of fixed and scrolling row and column,
      // so all four need the colours.
      for (BOOL fixedRow : {FALSE, TRUE})
        for (BOOL fixedCol : {FALSE, TRUE}) {
          m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetBackClr(face->GetSysColor(0));
          m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetTextClr(face->GetSysColor(1));
        }
    }
    m_Grid.SetColumnCount(3);
    m_Grid.SetRowCount(1);
    // Row 0 holds the headings and column 0 the names. Result rows therefore start at 1, which the
    // double-click handling relies on.
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    m_Grid.SetItemText(0, 0, IndexText(L"dlgindexchoosestock_485_0", L"名称"));
    m_Grid.SetItemText(0, 1, IndexText(L"dlgindexchoosestock_489_0", L"准确率"));
    m_Grid.SetItemText(0, 2, IndexText(L"dlgindexchoosestock_493_0", L"收益率"));
    // As owner, the grid rather than the dialog receives the scroll messages of the two separate
    // bars.
    m_XSBVert.SetOwner(&m_Grid);
    m_XSBHorz.SetOwner(&m_Grid);
    m_Grid.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
    const int thumb = 12;
    m_Grid.MoveWindow(CRect(frame.left, frame.top, frame.right - thumb, frame.bottom));
    m_XSBVert.MoveWindow(CRect(frame.right - thumb, frame.top, frame.right, frame.bottom));
    // The three columns share what the 12-pixel scroll bar leaves: a frame of 300 pixels gives
    // (300 - 12) / 3 = 96 each.
    for (int col = 0; col < 3; ++col) m_Grid.SetColumnWidth(col, (frame.Width() - thumb) / 3);
  }
  FillCycleBox();
  FillTree();
  ResetProgress();
  UpdateWindowLabel();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return TRUE;
}

void CDlgIndexChooseStock::FillCycleBox()
{
  m_ComboCycle.ResetContent();
  m_mapCycles.clear();
  // A later kind with the same text takes the entry over: both "10分钟" select the user minutes.
  for (int kind = 0; kind <= 12; ++kind) {
    // The numbers in the user-defined names are fixed at 10 and don't follow the edit box. The
    // text is only a key into m_mapCycles, and the real count is read when a run starts.
    const CString name = TimeInterval2String(kind, 10, 10);
    m_ComboCycle.AddString(name);
    m_mapCycles[name] = kind;
  }
  m_ComboCycle.SetCurSel(1);
  // SetCurSel sends no CBN_SELCHANGE, so the unit label and the edit box have to be brought into
  // line by hand.
  OnCycleChange();
}

// Builds two levels, with collections as headings and their blocks below. Validate tells them
// apart only by whether an item has a parent.
void CDlgIndexChooseStock::FillTree()
{
  m_Tree.DeleteAllItems();
  CBlockConfig* config = BlockConfig();
  // An empty tree offers nothing to tick, so Validate then refuses to start.
  if (!config) return;
  const std::vector<CString>& excluded = ExcludedBlockNames();
  // State 1 is the empty box and state 3 the ticked one that Validate looks for.
  const UINT box = CMutiTreeCtrl::StateImageBits(1);
  CArray<long> ids;
  config->GetCollectionIds(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    CBlockCollection* collection = config->FindCollection((int)ids[i]);
    if (!collection) continue;
    bool translated = false;
    const HTREEITEM heading =
        m_Tree.InsertItem(TVIF_TEXT | TVIF_STATE, CBlockConfig::GetCollectionDisplayName(collection->m_StrName, translated),
                          0, 0, box, TVIS_STATEIMAGEMASK, 0, TVI_ROOT, TVI_LAST);
    CArray<CBlockLikeMarket*> blocks;
    collection->GetBlocks(blocks);
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
      if (!blocks[b] || !blocks[b]->IsValid()) continue;
      const CString& name = blocks[b]->m_blockInfo.m_StrBlockName;
      if (std::any_of(excluded.begin(), excluded.end(), [&](const CString& x) { return x.CompareNoCase(name) == 0; }))
        continue;
      // The name goes in untranslated, unlike the heading, because Validate takes the item's text
      // as the block name for the core.
      m_Tree.InsertItem(TVIF_TEXT | TVIF_STATE, name, 0, 0, box, TVIS_STATEIMAGEMASK, 0, heading, TVI_LAST);
    }
  }
}

// ---- inputs ----

void CDlgIndexChooseStock::OnCycleChange()
{
  CString name;
  const int sel = m_ComboCycle.GetCurSel();
  if (sel >= 0) m_ComboCycle.GetLBText(sel, name);
  const auto found = m_mapCycles.find(name);
  // No selection or an unknown text gives -1, which counts as a fixed cycle and so disables the
  // user count.
  const int kind = found == m_mapCycles.end() ? -1 : found->second;
  const bool user = kind == ENTIMinuteUser || kind == ENTIDayUser;
  if (kind == ENTIMinuteUser) m_LabelUnit.SetWindowText(IndexText(L"dlgindexchoosestock_266_0", L"分"));
  if (kind == ENTIDayUser) m_LabelUnit.SetWindowText(IndexText(L"dlgindexchoosestock_275_0", L"日"));
  // For a fixed cycle the unit keeps its last text and is just greyed out.
  for (CWnd* w : {(CWnd*)&m_LabelUser, (CWnd*)&m_LabelUnit, (CWnd*)&m_EditUser}) w->EnableWindow(user);
}

// Returns -1 for anything but a plain number, so callers can tell bad input from a typed 0. "007"
// gives 7; an empty box or "-5" gives -1.
int CDlgIndexChooseStock::ReadNumber(CEdit& edit) const
{
  CString text;
  edit.GetWindowText(text);
  text.Trim();
  // Nine digits make at most 999999999, which fits an int, so the conversion below can't overflow.
  if (text.IsEmpty() || text.GetLength() > 9) return -1;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::iswdigit(text[i])) return -1;
  return std::stoi(text.Str());
}

// Shows the largest bar count among the ticked conditions. With A ticked at 5, B ticked at 20 and
// C unticked at 50 the label reads 20. If nothing is ticked, or the ticked boxes hold no positive
// number, it falls back to 200. The upper limit is left to Validate.
void CDlgIndexChooseStock::UpdateWindowLabel()
{
  int window = 0;
  for (int i = 0; i < 3; ++i)
    if (m_Checks[i].GetCheck() == BST_CHECKED) window = std::max(window, ReadNumber(m_Edits[i]));
  m_LabelWindow.SetWindowText(CString::Formatted(L"%u", (unsigned)(window > 0 ? window : 200)));
}

CString CDlgIndexChooseStock::GetWindowLabel() const
{
  CString text;
  m_LabelWindow.GetWindowText(text);
  return text;
}

void CDlgIndexChooseStock::OnClearTicks()
{
  // A std::function, because the lambda has to call itself for the children of each item. A null
  // item ends the loop, which also covers an empty tree.
  std::function<void(HTREEITEM)> clear = [&](HTREEITEM item) {
    for (; item; item = m_Tree.GetNextSiblingItem(item)) {
      m_Tree.SetCheckState(item, CMutiTreeCtrl::StateImageBits(1), TVIS_STATEIMAGEMASK, FALSE);
      clear(m_Tree.GetChildItem(item));
    }
  };
  clear(m_Tree.GetRootItem());
}

void CDlgIndexChooseStock::Warn(const CString& text, const CString& caption)
{
  ::MessageBox(m_hWnd, text, caption, MB_OK | MB_ICONWARNING);
}

// Checks the cycle, the blocks and the bar counts in that order, and warns about the first fault
// only. On the way it fills m_iIntervalKind and m_aBlockNames, which OnStart passes on, so a start
// has to go through here.
bool CDlgIndexChooseStock::Validate()
{
  const auto cycleError = [this] {
    Warn(IndexText(L"dlgindexchoosestock_691_0", L"请选择正确周期!"), IndexText(L"dlgindexchoosestock_691_1", L"周期错误"));
    return false;
  };
  CString name;
  const int sel = m_ComboCycle.GetCurSel();
  if (sel < 0) return cycleError();
  m_ComboCycle.GetLBText(sel, name);
  const auto found = m_mapCycles.find(name);
  if (found == m_mapCycles.end()) return cycleError();
  const int kind = found->second;
  const int user = ReadNumber(m_EditUser);
  // The user count matters only for the two user-defined cycles; with a fixed one, even an empty
  // box passes.
  if (kind == ENTIMinuteUser && (user < 1 || user > kMaxUserMinutes)) return cycleError();
  if (kind == ENTIDayUser && (user < 1 || user > kMaxUserDays)) return cycleError();
  m_iIntervalKind = kind;
  m_aBlockNames.clear();
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
    for (; item; item = m_Tree.GetNextSiblingItem(item)) {
      // Headings are left out even when ticked, since their text names a collection and not a
      // block.
      if (m_Tree.GetParentItem(item) && m_Tree.GetItemStateImage(item) == 3) m_aBlockNames.push_back(m_Tree.GetItemText(item));
      walk(m_Tree.GetChildItem(item));
    }
  };
  walk(m_Tree.GetRootItem());
  if (m_aBlockNames.empty()) {
    Warn(IndexText(L"dlgindexchoosestock_719_0", L"请选择板块!"), IndexText(L"dlgindexchoosestock_719_1", L"板块错误"));
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    // An unticked condition may hold any text, as OnStart passes it on with its flag at 0.
    if (m_Checks[i].GetCheck() != BST_CHECKED) continue;
    const int n = ReadNumber(m_Edits[i]);
    if (n < 1 || n > kMaxBarNumber) {
      Warn(IndexText(L"dlgindexchoosestock_726_0", L"K 线根数应在 1 - 200 之间!"),
           IndexText(L"dlgindexchoosestock_726_1", L"参数错误"));
      return false;
    }
  }
  return true;
}

// ---- run ----

void CDlgIndexChooseStock::OnStart()
{
  if (m_Core.IsRunning() || !Validate()) return;
  CDlgOffLineDataTypeChoose choose(this);
  if (choose.DoModal() != IDOK) return;
  const int mode = choose.GetDownLoadType();
  if (mode < 0 || mode > 2) return;
  std::vector<T_IndexChsStkCondition> conditions;
  bool any = false;
  for (int i = 0; i < 3; ++i) any = any || m_Checks[i].GetCheck() == BST_CHECKED;
  // With nothing ticked the list stays empty. Otherwise it has three entries in the order A, B, C,
  // so position tells them apart: B alone at 5, with the others left at 1, gives {0,1}, {1,5},
  // {0,1}.
  if (any)
    for (int i = 0; i < 3; ++i)
      conditions.push_back({m_Checks[i].GetCheck() == BST_CHECKED ? 1 : 0, (unsigned)std::max(0, ReadNumber(m_Edits[i]))});
  int count = 0;
  const int user = std::max(0, ReadNumber(m_EditUser));
  m_Core.SetParams(&count, mode, &m_aBlockNames, &conditions, m_iIntervalKind, user);
  // SetParams reports the amount of work through count. With none there is no run, and the old
  // results stay on screen.
  if (count < 1) return;
  for (CTextProgressCtrl* bar : {&m_ProgressWeight, &m_ProgressKLine, &m_ProgressCalc}) bar->SetRange(0, count);
  ResetProgress();
  // Emptied before the grid is filled, so the hits of the last run disappear as the new one
  // starts.
  m_aResults.clear();
  FillResultGrid();
  // The owner has to be known before Start, because the core calls back into this dialog.
  m_Core.SetOwner(this);
  if (m_Core.Start()) {
    // OnProgress drops messages while this flag is down.
    m_bRunning = 1;
    EnableInputs(FALSE);
    return;
  }
  m_Core.Stop(false);
  Warn(IndexText(L"dlgindexchoosestock_400_0", L"选股失败!"), IndexText(L"dlgindexchoosestock_400_1", L"指标选股"));
}

bool CDlgIndexChooseStock::AskQuit(const wchar_t* key, const wchar_t* keyCaption)
{
  return ::MessageBox(m_hWnd, IndexText(key, L"是否退出选股?"), IndexText(keyCaption, L"退出选股"),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CDlgIndexChooseStock::OnStop()
{
  if (!m_bRunning) return;
  if (!AskQuit(L"dlgindexchoosestock_447_0", L"dlgindexchoosestock_447_1")) return;
  // Lowered before the core is stopped, so that progress still under way no longer moves the bars.
  // The inputs are not unlocked here but in OnScreeningStopped.
  m_bRunning = 0;
  m_Core.Stop(false);
}

void CDlgIndexChooseStock::OnClose()
{
  if (m_bRunning) {
    // A refusal leaves both the window and the run as they are.
    if (!AskQuit(L"dlgindexchoosestock_195_0", L"dlgindexchoosestock_195_1")) return;
    m_bRunning = 0;
    m_Core.Stop(false);
  }
  if (CViewData* hub = CIoViewBase::GetDocumentViewData()) hub->SetFeatureAttends2(CSmartAttendMerchArray());
  DestroyWindow();
}

// Runs while the window handle is still valid, which StopWatchdog needs in order to kill the
// timer. The core is reset before the creator is told, so no run is left when the callback comes.
void CDlgIndexChooseStock::OnDestroy()
{
  StopWatchdog();
  m_Core.Reset();
  if (m_Release) {
    // Moved out of the member first, so the callback runs at most once even if it leads back here.
    // The object is still whole at this point; PostNcDestroy deletes it later.
    auto release = std::move(m_Release);
    m_Release = nullptr;
    release(this);
  }
  CDialogEx::OnDestroy();
}

void CDlgIndexChooseStock::PostNcDestroy()
{
  CDialogEx::PostNcDestroy();
  // The last step of the window's life. Nothing may touch the object after this, and it must not
  // live on the stack or in a smart pointer.
  delete this;
}

BOOL CDlgIndexChooseStock::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
    // Goes through OnClose like the close box, so a run in progress is still asked about.
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CDlgIndexChooseStock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case IDC_START: if (code == BN_CLICKED) OnStart(); return TRUE;
    case IDC_STOP: if (code == BN_CLICKED) OnStop(); return TRUE;
    case IDC_EXPORT: if (code == BN_CLICKED) OnExport(); return TRUE;
    case IDC_CLEAR: if (code == BN_CLICKED) OnClearTicks(); return TRUE;
    case IDC_CYCLE: if (code == CBN_SELCHANGE) OnCycleChange(); return TRUE;
    case IDC_CHECK_A:
    case IDC_CHECK_B:
    case IDC_CHECK_C:
    case IDC_EDIT_A:
    case IDC_EDIT_B:
    case IDC_EDIT_C:
      // Check boxes report BN_CLICKED and edit boxes EN_CHANGE, so the window label follows both a
      // tick and each typed digit.
      if (code == BN_CLICKED || code == EN_CHANGE) UpdateWindowLabel();
      return TRUE;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CDlgIndexChooseStock::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == CIndexChsStkMideCore::KMsgProgress) {
    // The message carries ownership of the string. Taking it here frees it even when OnProgress
    // ignores the message.
    const std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
    OnProgress(text ? *text : CString(), lParam);
    return 0;
  }
  if (message == WM_TIMER && wParam == KTimerWatchdog) {
    // The timer ticks once a second, so the count is the number of seconds without K-line
    // progress. The timer is killed before the core is told, which limits the report to one for
    // each StartWatchdog.
    if (++m_iWatchdogCount >= KWatchdogSeconds) {
      KillTimer(KTimerWatchdog);
      // The running flag stays: stop and close ask until a confirmed stop or a later completed run clears it.
      m_Core.OnDownloadTimeout();
    }
    return 0;
  }
  return CDialogEx::WindowProc(message, wParam, lParam);
}

void CDlgIndexChooseStock::OnProgress(const CString& text, LPARAM phase)
{
  // Messages still queued from a stopped run end here, before they can move the bars or unlock the
  // inputs.
  if (!m_bRunning) return;
  if (phase >= 0 && phase <= 2) {
    CTextProgressCtrl& bar = GetProgress((int)phase);
    bar.StepIt();
    // Cleared so that the text of the step before can't turn up again inside the new brackets.
    bar.SetWindowText(L"");
    bar.SetWindowText(CString::Formatted(L"%s [%s]", text.GetString(), bar.GetText().GetString()));
    // Only K-line progress restarts the count; the other two phases leave it running.
    if (phase == 1) m_iWatchdogCount = 0;
    return;
  }
  // The end of a run. The results have to be in m_aResults by now, since the grid is filled from
  // there. Only then is the core reset and the flag lowered, which makes a new start possible.
  if (phase == 3) {
    ResetProgress();
    FillResultGrid();
    m_Core.Reset();
    m_bRunning = 0;
    EnableInputs(TRUE);
    Invalidate();
  }
}

// ---- the core's calls ----

void CDlgIndexChooseStock::StartWatchdog()
{
  m_iWatchdogCount = 0;
  // Setting a timer under an id already in use replaces it, so a second call just starts the count
  // afresh.
  if (m_hWnd) SetTimer(KTimerWatchdog, 1000);
}

void CDlgIndexChooseStock::StopWatchdog()
{
  m_iWatchdogCount = 0;
  if (m_hWnd) KillTimer(KTimerWatchdog);
}

// Keeps the order and drops an entry only if it equals the one kept just before it. X, X, Y, X
// with equal figures becomes X, Y, X. The grid isn't touched here; it is filled at the end of the
// run or in OnScreeningStopped.
void CDlgIndexChooseStock::SetResults(const std::vector<T_IndexChsStkResult>& results)
{
  m_aResults.clear();
  for (const T_IndexChsStkResult& r : results)
    if (m_aResults.empty() || m_aResults.back().m_pMerch != r.m_pMerch || m_aResults.back().m_fAccuracy != r.m_fAccuracy ||
        m_aResults.back().m_fYield != r.m_fYield)
      m_aResults.push_back(r);
}

void CDlgIndexChooseStock::OnScreeningStopped()
{
  FillResultGrid();
  ResetProgress();
  EnableInputs(TRUE);
}

void CDlgIndexChooseStock::ResetProgress()
{
  const COLORREF colours[3] = {KWeightText, KKLineText, KCalcText};
  for (int i = 0; i < 3; ++i) {
    CTextProgressCtrl& bar = GetProgress(i);
    // Skips bars that have no window, so the call does no harm before the controls exist or after
    // they are gone.
    if (!bar.GetSafeHwnd()) continue;
    bar.SetBarColor(colours[i]);
    bar.SetTextColor(colours[i]);
    bar.SetPos(0);
    bar.SetWindowText(L"");
  }
  if (m_hWnd) Invalidate();
}

// Locks the inputs during a run and frees them afterwards. The user count and its labels are not
// in the list, as OnCycleChange decides their state. The stop button stays enabled in both cases,
// and OnStop itself ignores a click without a run.
void CDlgIndexChooseStock::EnableInputs(BOOL bEnable)
{
  for (CWnd* w : {(CWnd*)&m_ComboCycle, (CWnd*)&m_Tree, (CWnd*)&m_Checks[0], (CWnd*)&m_Checks[1], (CWnd*)&m_Checks[2],
                  (CWnd*)&m_Edits[0], (CWnd*)&m_Edits[1], (CWnd*)&m_Edits[2], (CWnd*)&m_BtnClear, (CWnd*)&m_BtnStart,
                  (CWnd*)&m_BtnExport, (CWnd*)&m_Labels[0], (CWnd*)&m_Grid, (CWnd*)&m_XSBVert, (CWnd*)&m_XSBHorz})
    if (w->GetSafeHwnd()) w->EnableWindow(bEnable);
  for (UINT id : {IDC_LABEL_A, IDC_LABEL_B, IDC_LABEL_C})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bEnable);
  if (m_BtnStop.GetSafeHwnd()) m_BtnStop.EnableWindow(TRUE);
}

void CDlgIndexChooseStock::FillResultGrid()
{
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.DeleteNonFixedRows();
  int high = 0, rising = 0;
  // Goes backwards because each row is put in at the top. For X, Y, Z the first insert appends Z,
  // then Y and X go in at row 1, and the grid reads X, Y, Z.
  for (auto it = m_aResults.rbegin(); it != m_aResults.rend(); ++it) {
    if (!it->m_pMerch) continue;
    const int row = m_Grid.InsertRow(CUtilTool::GetMerchName(it->m_pMerch), m_Grid.GetRowCount() <= 1 ? -1 : 1);
    if (row < 0) continue;
    // The pointer goes with the name cell, and OnResultDblClk gets the merchandise back from
    // there.
    m_Grid.SetItemData(row, 0, (LPARAM)it->m_pMerch);
    // Accuracy is held as a fraction: 0.625 shows as 62.50, and exactly 0.5 already counts as
    // high.
    const float accuracy = it->m_fAccuracy * 100.0f;
    m_Grid.SetItemText(row, 1, FloatToString(accuracy, 2, FALSE, FALSE, TRUE));
    m_Grid.SetItemFgColour(row, 1, accuracy >= 50.0f ? KAccuracyHigh : KAccuracyLow);
    m_Grid.SetCellType(row, 2, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(row, 2))) cell->SetSignFlags(GCS_SHOW_MINUS);
    m_Grid.SetItemText(row, 2, FloatToSignedString(it->m_fYield * 100.0f, 0, 2, FALSE, FALSE, TRUE, FALSE));
    if (accuracy >= 50.0f) ++high;
    // A yield of exactly 0 counts here as well, in line with the ">= 0" of the title text.
    if (it->m_fYield >= 0) ++rising;
  }
  m_Grid.AutoSizeRows();
  m_Grid.Invalidate();
  std::error_code error;
  // The overload with an error code doesn't throw, so an unreadable folder simply leaves the title
  // alone. The title text is a format string: a translation has to keep both %d in this order and
  // write a percent sign as %%.
  if (std::filesystem::is_regular_file(kTitleMarker, error))
    SetWindowText(CString::Formatted(
        IndexText(L"dlgindexchoosestock_1071_0", L"准确率 >= 50%% 有 %d 个. 收益率 >= 0 有 %d 个").GetString(), high, rising));
}

void CDlgIndexChooseStock::OnExport()
{
  // Collected from m_aResults rather than from the grid rows, in the same order and without
  // entries that have no merchandise.
  std::vector<CMerch*> hits;
  for (const T_IndexChsStkResult& r : m_aResults)
    if (r.m_pMerch) hits.push_back(r.m_pMerch);
  if (hits.empty()) {
    Warn(IndexText(L"dlgindexchoosestock_408_0", L"没有可导出的商品"), IndexText(L"dlgindexchoosestock_408_1", L"导出板块"));
    return;
  }
  CBlockManager* store = UserBlocks();
  if (!store) return;
  CDlgChooseStockBlock choose(this, store);
  if (choose.DoModal() != IDOK) return;
  // An OK without a chosen block exports nothing.
  const CString name = choose.GetChosenName();
  if (name.IsEmpty() || !store->FindBlockByName(name)) return;
  // The hits are added to what the block already holds; nothing here empties it first. The file is
  // saved and the observers told once, after the last addition, and only then is the report opened
  // on the block.
  for (CMerch* merch : hits) store->AddMerchToBlock(merch, name, 0);
  store->SaveFile();
  store->NotifyObservers(1);
  T_BlockDesc desc;
  desc.m_eType = EBTUserBlock;
  // With the id at -1, the description identifies the block by its name and type.
  desc.m_iId = -1;
  desc.m_StrBlockName = name;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ShowBlockInReport(desc);
}

BOOL CDlgIndexChooseStock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_GRID && header->code == NM_DBLCLK) {
    const CCellID cell = m_Grid.GetFocusCell();
    // Row 0 is the heading, and a grid without a focus cell has a negative row, so neither opens
    // anything.
    if (cell.row >= 1) OnResultDblClk(cell.row);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgIndexChooseStock::OnResultDblClk(int row)
{
  if (row < 1 || row >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(row, 0));
  // The stored pointer is used only if its name still equals the text in the row, which was made
  // by the same call when the grid was filled.
  if (!merch || CUtilTool::GetMerchName(merch) != m_Grid.GetItemText(row, 0)) return;
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CIoViewBase* view = nullptr;
  if (hub)
    for (INT_PTR i = 0; i < hub->GetIoViews().GetSize() && !view; ++i) {
      auto* candidate = dynamic_cast<CIoViewKLine*>(hub->GetIoViews()[i]);
      if (candidate && candidate->GetSafeHwnd() && candidate->IsWindowVisible()) view = candidate;
    }
  if (!view && frame) view = frame->CreateIoView(33351, TRUE, nullptr);
  if (!view) return;
  // The view is brought up before it gets the merchandise. Without a hub it still comes to the top
  // but isn't told to change.
  view->BringToTop(CString());
  if (hub) hub->OnViewMerchChanged(view, merch);
}
