/*
 * Builds the bar's buttons from one table and keeps their marks in step with the drawing tool the
 * chart engine holds. The base class calls InitButtons once the window exists; it registers the
 * pictures, makes the buttons and joins the notify centre. A click only posts a command, and
 * OnUpdateCmdUI later reads CSelfDrawState and sets the marks. Table rows, command ids and tool
 * numbers share one order, so they have to change together.
 */
#include "controls/toolbar/TBSelfDrawTBar.h"

#include "chart/SelfDrawTool.h"
#include "common/Language.h"
#include "controls/toolbar/SelfDrawToolPictures.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/ToolBarView.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/WinApp.h"

namespace {

struct T_SelfDrawButton
{
  UINT command;
  const wchar_t* text;
  const wchar_t* key;
  UINT image;
  UINT disabledImage;
};

// Row n holds command kFirstCommand + n, so row 3 is 33500, and the same n picks the drawing in
// RegisterPictures. The size comes from kButtonCount: a row removed without lowering the count
// leaves a zeroed entry with null texts at the end, while a row too many does not compile.
const T_SelfDrawButton kSelfDrawButtons[CTBSelfDrawTBar::kButtonCount] = {
    {33497, L"线段", L"UserBlockManager_838_0", 692, 693},
    {33498, L"直线", L"UserBlockManager_841_0", 694, 695},
    {33499, L"价格通道线", L"UserBlockManager_844_0", 696, 697},
    {33500, L"平行直线", L"UserBlockManager_847_0", 698, 699},
    {33501, L"圆弧线", L"UserBlockManager_850_0", 700, 701},
    {33502, L"黄金分割线", L"UserBlockManager_853_0", 702, 703},
    {33503, L"百分比线", L"UserBlockManager_856_0", 704, 705},
    {33504, L"波段线", L"UserBlockManager_859_0", 706, 707},
    {33505, L"矩形", L"UserBlockManager_862_0", 708, 709},
    {33506, L"矩形回归带", L"UserBlockManager_865_0", 710, 711},
    {33507, L"延长线型回归带", L"UserBlockManager_868_0", 735, 712},
    {33508, L"线型回归带", L"UserBlockManager_871_0", 713, 724},
    {33509, L"周期线", L"UserBlockManager_874_0", 714, 725},
    {33510, L"费波拉契线", L"UserBlockManager_877_0", 715, 726},
    {33511, L"阻速线", L"UserBlockManager_880_0", 716, 727},
    {33512, L"江恩角度线", L"UserBlockManager_883_0", 717, 728},
    {33513, L"45°向上", L"UserBlockManager_898_0", 756, 757},
    {33514, L"45°向下", L"UserBlockManager_899_0", 754, 755},
    {33515, L"竖线", L"UserBlockManager_900_0", 758, 759},
    {33516, L"水平线", L"UserBlockManager_901_0", 760, 761},
    {33517, L"涨标记", L"UserBlockManager_886_0", 718, 729},
    {33518, L"跌标记", L"UserBlockManager_889_0", 719, 730},
    {33519, L"文字注释", L"UserBlockManager_892_0", 720, 731},
    {33520, L"最高价", L"UserBlockManager_896_0", 721, 732},
    {33521, L"最低价", L"UserBlockManager_897_0", 722, 733},
    {33522, L"设置颜色", L"UserBlockManager_902_0", 762, 763},
    {33523, L"删除全部", L"UserBlockManager_895_0", 723, 734},
};

// The bar's pictures are drawn by the program once per run, before the first bar loads them.
void RegisterPictures()
{
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (int row = 0; row < CTBSelfDrawTBar::kButtonCount; row++) {
    controls::RegisterSelfDrawToolPicture(kSelfDrawButtons[row].image, row, false);
    controls::RegisterSelfDrawToolPicture(kSelfDrawButtons[row].disabledImage, row, true);
  }
}

// Gives null when the picture cannot be loaded; InitButtons hands the result to SetImages either
// way.
Gdiplus::Image* LoadSelfDrawPicture(UINT id)
{
  Gdiplus::Image* image = nullptr;
  if (!LoadImageFromResource(id, L"PNG", &image)) return nullptr;
  return image;
}

}  // namespace

CTBSelfDrawTBar::CTBSelfDrawTBar(CWnd* pNotifyWnd, int nBarId) : CTBWnd2(pNotifyWnd, nBarId) {}

// Leaves the notify centre before the base destructor deletes the buttons, because
// OnLanguageChanged looks them up in m_arrButtons.
CTBSelfDrawTBar::~CTBSelfDrawTBar() { CUiNotifyCenter::Instance()->RemoveListener(this); }

void CTBSelfDrawTBar::InitButtons()
{
  RegisterPictures();
  for (const T_SelfDrawButton& row : kSelfDrawButtons) {
    const CString text = GetLanguageText(row.key, row.text);
    auto* button = new CTBIoViewButton(this, m_pNotifyWnd, (WORD)row.command, text, text);
    button->SetStyle(ETBT_Check);
    // One image object fills the normal, pressed and hover slots. The button takes over the
    // pointers, so nothing is freed here.
    Gdiplus::Image* image = LoadSelfDrawPicture(row.image);
    button->SetImages(image, image, image, LoadSelfDrawPicture(row.disabledImage));
    m_arrButtons.Add(button);
  }
  // A second loop, so that m_arrButtons is complete before OnButtonCreated runs for the first
  // button.
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
    m_arrButtons[i]->SetGroupId(0);
    OnButtonCreated(m_arrButtons[i]);
  }
  CUiNotifyCenter::Instance()->AddListener(this);
  RecalcLayout(FALSE);
}

// An answer of 0, for an unknown or disabled button, also keeps CTBWnd2::OnChildNotify from
// posting its refresh.
LRESULT CTBSelfDrawTBar::OnButtonClick(NMHDR* pHeader)
{
  auto* notify = reinterpret_cast<T_TBWndNotify*>(pHeader);
  if (!notify || !notify->pButton) return 0;
  CTBWndButton* button = FindButtonById(notify->wButtonID);
  if (!button || !button->IsEnabled()) return 0;
  // Only a K-line chart takes a drawing tool: the main window (the bar's notify window) hands it the command.
  // The click is answered either way, so the button flips its mark until the next state update sets the
  // marks from the chart engine's tool again.
  if (ActiveView() && ActiveViewCommand() == kKLineView) {
    CWnd* main = m_pNotifyWnd ? m_pNotifyWnd : AfxGetMainWnd();
    if (main) main->PostMessage(WM_COMMAND, MAKEWPARAM(notify->wButtonID, 0), 0);
  }
  return 1;
}

void CTBSelfDrawTBar::ApplyButtonStates(const std::vector<UINT>& enabled, const std::vector<UINT>& checked)
{
  // The range ends one id past the last table row; 33524 has no button and ApplyButtonRange passes
  // over it.
  ApplyButtonRange(kFirstCommand, kLastCommand, enabled, checked);
}

void CTBSelfDrawTBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
  // While a button holds the mouse capture the marks stay as they are, so an update cannot change
  // a button in the middle of a press.
  if (!pTarget || GetCaptureButton() || !ViewFrame()) return;
  IToolBarView* view = ActiveView();
  if (!view || ActiveViewCommand() != kKLineView) {
    // Two empty lists disable and uncheck the whole bar.
    ApplyButtonStates({}, {});
    return;
  }
  // A K-line chart without a merchandise leaves the buttons as they are.
  if (!view->GetMerch()) return;
  std::vector<UINT> enabled;
  for (UINT id = kFirstCommand; id <= kLastCommand; id++) enabled.push_back(id);
  std::vector<UINT> checked;
  const CSelfDrawState& state = CSelfDrawState::Instance();
  // The tool number is the offset into the command range: tool 3 checks 33500. Without a tool the
  // list stays empty and any earlier check mark is cleared.
  if (state.HasTool()) checked.push_back(kFirstCommand + (UINT)state.GetTool());
  ApplyButtonStates(enabled, checked);
}

bool CTBSelfDrawTBar::OnLanguageChanged()
{
  for (const T_SelfDrawButton& row : kSelfDrawButtons)
    if (CTBWndButton* button = FindButtonById((int)row.command)) button->SetTip(GetLanguageText(row.key, row.text));
  return true;
}

BOOL CTBSelfDrawTBar::OnEraseBkgnd(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  PaintGradient(pDC, rc, RGB(255, 255, 255), RGB(200, 200, 200));
  return TRUE;
}
