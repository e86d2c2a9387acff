#include "chart/SelfDrawTool.h"

#include "app/TavrinApp.h"
#include "chart/ChartViewHost.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawData.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "platform/gui/Wnd.h"

CSelfDrawState::CSelfDrawState() : m_iTool(SDT_None) {}
CSelfDrawState::~CSelfDrawState() = default;

CSelfDrawState& CSelfDrawState::Instance()
{
  static CSelfDrawState state;
  return state;
}

void CSelfDrawState::FibonacciReset()
{
  m_iFibPrev = 0;
  m_iFibCur = 0;
  m_iFibStep = 0;
}

int CSelfDrawState::FibonacciNext()
{
  // 0, 1, 2, 3, then each number the sum of the two before it.
  int value;
  if (m_iFibStep < 4) {
    value = m_iFibStep;
  } else {
    value = m_iFibPrev + m_iFibCur;
  }
  m_iFibPrev = m_iFibCur;
  m_iFibCur = value;
  m_iFibStep++;
  return value;
}

CImageList* CSelfDrawState::GetMarkImages()
{
  if (!m_pMarkImages) {
    auto images = std::make_unique<CImageList>();
    if (!images->Create(IDB_SELFDRAW_MARKS, 16, 0, 0xFFFFFF)) return nullptr;
    m_pMarkImages = std::move(images);
  }
  return m_pMarkImages.get();
}

void ReleaseSelfDrawBarButtons()
{
  if (CSelfDrawState::Instance().m_releaseBarButtons) CSelfDrawState::Instance().m_releaseBarButtons();
}

namespace {

void Warn(const wchar_t* text)
{
  CWnd* main = AfxGetMainWnd();
  CTavrinApp* app = AfxGetTavrinApp();
  const wchar_t* caption = app && !app->GetAppName().IsEmpty() ? app->GetAppName().GetString() : nullptr;
  ::MessageBox(main ? main->GetSafeHwnd() : nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace

BOOL SelectSelfDrawTool(int nTool, CWnd* pView)
{
  CSelfDrawState& state = CSelfDrawState::Instance();
  state.SetClickPending(0);
  if ((unsigned)nTool > 25u) {
    ReleaseSelfDrawBarButtons();
    state.SetTool(nTool);
    return TRUE;
  }
  if (nTool >= SDT_UpMark && nTool <= SDT_LowMark) state.SetClickPending(1);
  if (nTool == SDT_SetColor) {
    if (!pView) {
      Warn(L"没有激活视图可以设置");
      return FALSE;
    }
    IChartViewHost* host = ChartViewHostOf(pView);
    CSelfDrawCurve* line = host ? host->GetSelectedSelfDraw() : nullptr;
    T_SelfDrawData* data = line ? line->GetDrawData() : nullptr;
    if (!data) {
      Warn(L"请选中需要设置的自画线");
      return FALSE;
    }
    CColorDialog dialog(data->m_clrLine, CC_FULLOPEN | CC_RGBINIT, pView);
    if (dialog.DoModal() == IDOK) {
      ReleaseSelfDrawBarButtons();
      pView->PostMessage(KMsgSelfDrawColor, (WPARAM)(dialog.GetColor() & 0xFFFFFFu), 0);
    }
    return TRUE;
  }
  state.SetTool(nTool);
  ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(IDC_CHART_SELF_DRAW)));
  return TRUE;
}
