// The user's lines in the chart views: the menu of a line with its three commands, the removal of every line of
// the current merchandise and the lines restored from the page, each to the merchandise it was drawn on.

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawData.h"
#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "ioview/DialogSDSetting.h"
#include "ioview/IoViewChart.h"
#include "model/Merch.h"
#include "platform/gui/CommonDialogs.h"
#include "ui/DlgSetText.h"

// Handles what a user does to the lines drawn in a chart and brings saved lines back. A right
// click stores the region and the line as the current picks and tracks a menu; the chosen command
// then works on those picks, so they must be set before it arrives. Wherever a line is deleted it
// also leaves its region's array, and the pick is cleared if it pointed to that line. Restoring
// turns the saved records, kept by region number, into new curves in the matching regions.
void RegisterMenuResource285();

namespace {

constexpr DWORD KRedrawFrameAndCurves = 0x60000000;

}  // namespace

CString CIoViewChart::GetSelfDrawTypeName(int iType)
{
  // The row number is the tool number, so rows must not be reordered or dropped: tool 0 gives 线段
  // and tool 18 gives 竖线.
  static const struct {
    const wchar_t* key;
    const wchar_t* text;
  } names[] = {
      {L"IoViewChart_4301_0", L"线段"},          {L"IoViewChart_4304_0", L"直线"},
      {L"IoViewChart_4307_0", L"价格通道线"},    {L"IoViewChart_4310_0", L"平行直线"},
      {L"IoViewChart_4313_0", L"圆弧线"},        {L"IoViewChart_4316_0", L"黄金分割线"},
      {L"IoViewChart_4319_0", L"百分比线"},      {L"IoViewChart_4322_0", L"波段线"},
      {L"IoViewChart_4325_0", L"矩形"},          {L"IoViewChart_4328_0", L"矩形回归带"},
      {L"IoViewChart_4331_0", L"延长线型回归带"}, {L"IoViewChart_4334_0", L"线型回归带"},
      {L"IoViewChart_4337_0", L"周期线"},        {L"IoViewChart_4340_0", L"费波拉契线"},
      {L"IoViewChart_4343_0", L"阻速线"},        {L"IoViewChart_4346_0", L"江恩角度线"},
      {L"UserBlockManager_898_0", L"45°向上"},  {L"UserBlockManager_899_0", L"45°向下"},
      {L"UserBlockManager_900_0", L"竖线"},      {L"UserBlockManager_901_0", L"水平线"},
      {L"IoViewChart_4349_0", L"涨标记"},        {L"IoViewChart_4352_0", L"跌标记"},
      {L"IoViewChart_4355_0", L"文字注释"},      {L"IoViewChart_4358_0", L"自画线"},
      {L"IoViewChart_4358_0", L"自画线"},        {L"UserBlockManager_902_0", L"设置颜色"},
  };
  // The table has 26 rows, so tool -1 or 26 gets the general name, the same text as rows 23 and
  // 24.
  if (iType < 0 || iType >= (int)(sizeof names / sizeof names[0])) return GetLanguageText(L"IoViewChart_4358_0", L"自画线");
  return GetLanguageText(names[iType].key, names[iType].text);
}

// Needs a line that has a draw record, as its tool is read here without a test;
// OnSelfDrawCurveRButton checks this first. If the resource yields no popup, the menu is left
// without the three commands.
void CIoViewChart::BuildSelfDrawMenu(CNewMenu& menu, CSelfDrawCurve* pLine)
{
  RegisterMenuResource285();
  menu.LoadMenu(L"285");
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return;
  // Each removal moves the following entries up, so removing position 0 four times drops the first
  // four entries.
  for (int i = 0; i < 4; i++) popup->RemoveMenu(0, MF_BYPOSITION);
  // Both branches below add the same commands in the same order; a change to one has to be made in
  // the other.
  auto* odPopup = dynamic_cast<CNewMenu*>(popup);
  const CString name = GetSelfDrawTypeName(pLine->GetDrawData()->m_eTool);
  const CString del = GetLanguageText(L"IoViewChart_4377_0", L"删除[") + name + L"]";
  if (odPopup) {
    odPopup->AppendODMenu(GetLanguageText(L"IoViewChart_4375_0", L"设置颜色"), MF_STRING, KCmdSelfDrawColor);
    odPopup->AppendODMenu(GetLanguageText(L"IoViewChart_4376_0", L"设置坐标"), MF_STRING, KCmdSelfDrawCoords);
    odPopup->AppendODMenu(del, MF_STRING, KCmdSelfDrawDelete);
  } else {
    popup->AppendMenu(MF_STRING, KCmdSelfDrawColor, GetLanguageText(L"IoViewChart_4375_0", L"设置颜色"));
    popup->AppendMenu(MF_STRING, KCmdSelfDrawCoords, GetLanguageText(L"IoViewChart_4376_0", L"设置坐标"));
    popup->AppendMenu(MF_STRING, KCmdSelfDrawDelete, del);
  }
}

void CIoViewChart::OnSelfDrawCurveRButton(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y)
{
  if (!m_pRegionMain || !pLine) return;
  m_pRegionPick = pRegion;
  if (pLine->m_iCurveType != 1) return;
  m_pSelfDrawPick = pLine;
  if (!pLine->GetDrawData()) return;
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CNewMenu menu;
  BuildSelfDrawMenu(menu, pLine);
  BeforeMenu();
  // The choice is not returned here but sent to this window as a command, which is why the picks
  // are kept in members.
  if (CMenu* popup = menu.GetSubMenuAt(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, pt.x, pt.y, this);
  menu.DestroyMenu();
}

void CIoViewChart::OnSelfDrawCommand(UINT nID)
{
  if (!m_pSelfDrawPick || !m_pRegionPick) return;
  T_SelfDrawData* pData = m_pSelfDrawPick->GetDrawData();
  // A line without a record can't be edited, so the pick is dropped and later commands end at the
  // first test.
  if (!pData) {
    m_pSelfDrawPick = nullptr;
    return;
  }
  switch (nID) {
    case KCmdSelfDrawColor: {
      COLORREF colour = pData->m_clrLine;
      if (ChooseSelfDrawColor(colour)) {
        pData->m_clrLine = colour;
        SetRedrawFlags(KRedrawFrameAndCurves);
        Invalidate(FALSE);
      }
      break;
    }
    case KCmdSelfDrawCoords: {
      CChartCurve* main = m_pRegionPick->GetMainCurve();
      float lo = 0.0f;
      float hi = 0.0f;
      float vlo = 0.0f;
      float vhi = 0.0f;
      // The axis range is converted from axis values to real values before it limits the dialog.
      // If a step fails, the command ends without opening it.
      if (!main || !main->GetAxisRange(lo, hi) || !main->AxisValueToValue(lo, vlo) || !main->AxisValueToValue(hi, vhi)) break;
      if (EditSelfDrawCoordinates(*pData, m_aMerchDatas.IsEmpty() ? nullptr : m_aMerchDatas[0], vlo, vhi)) {
        SetRedrawFlags(KRedrawFrameAndCurves);
        Invalidate(FALSE);
      }
      break;
    }
    case KCmdSelfDrawDelete: {
      CArray<CSelfDrawCurve*, CSelfDrawCurve*>& lines = m_pRegionPick->GetSelfDrawCurves();
      // Only the array of the picked region is searched. The loop must stop after the removal,
      // since the pick is null by then and the indexes have shifted.
      for (INT_PTR i = 0; i < lines.GetSize(); i++)
        if (lines[i] == m_pSelfDrawPick) {
          delete lines[i];
          lines.RemoveAt(i);
          m_pSelfDrawPick = nullptr;
          break;
        }
      SetRedrawFlags(KRedrawFrameAndCurves);
      Invalidate(FALSE);
      break;
    }
    default:
      break;
  }
}

void CIoViewChart::RemoveRegionSelfDrawCurves(CChartRegion* pRegion)
{
  if (!pRegion) return;
  CArray<CSelfDrawCurve*, CSelfDrawCurve*>& lines = pRegion->GetSelfDrawCurves();
  // Runs backwards so that a removal shifts only entries already looked at.
  for (INT_PTR i = lines.GetSize() - 1; i >= 0; i--) {
    const T_SelfDrawData* pData = lines[i]->GetDrawData();
    // Lines of other merchandise stay. Without the test of m_pMerchXml, a line with no owner would
    // match a view with no merchandise and be deleted.
    if (!pData || !m_pMerchXml || pData->m_pMerch != m_pMerchXml) continue;
    // The pick is cleared before the delete, or a later command would use a freed line.
    if (lines[i] == m_pSelfDrawPick) m_pSelfDrawPick = nullptr;
    delete lines[i];
    lines.RemoveAt(i);
  }
  SetRedrawFlags(KRedrawFrameAndCurves);
  Invalidate(FALSE);
}

void CIoViewChart::RemoveSelfDrawCurves()
{
  if (!m_pRegionMain) return;
  RemoveRegionSelfDrawCurves(m_pRegionMain);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) RemoveRegionSelfDrawCurves(m_aSubRegions[i].m_pSubRegionMain);
}

CSelfDrawCurve* CIoViewChart::GetSelectedSelfDraw() const { return m_pSelfDrawPick; }

void CIoViewChart::SetSelectedSelfDraw(CSelfDrawCurve* pLine) { m_pSelfDrawPick = pLine; }

BOOL CIoViewChart::AskSelfDrawNoteText(CString& text)
{
  CDlgSetText dialog(this);
  if (dialog.DoModal() != IDOK) return FALSE;
  // Written only after OK, so a cancel leaves the caller's text as it was.
  text = dialog.m_StrText;
  return TRUE;
}

void CIoViewChart::RestoreSelfDrawCurves()
{
  for (auto& [number, list] : m_mapSavedSelfDraws) {
    CChartRegion* region = GetRegionByNumber(number);
    if (!region) continue;
    for (std::unique_ptr<T_SelfDrawData>& saved : list) {
      if (!saved) continue;
      // A line saved with its merchandise goes back to it (an unknown one drops the line); an older line without
      // one belongs to the merchandise shown now. Giving every line the merchandise shown would move the lines
      // drawn on other merchandise onto this one.
      CMerch* owner = m_pMerchXml;
      if (saved->m_iMarketId >= 0 && !saved->m_StrMerchCode.IsEmpty()) {
        owner = FindMerch(saved->m_iMarketId, saved->m_StrMerchCode);
        if (!owner) continue;
      }
      saved->SetMerch(owner);
      auto* line = new CSelfDrawCurve(region);
      // release hands the record to the new curve, so clearing the map afterwards frees only the
      // records that were skipped.
      line->SetDrawData(saved.release());
      region->GetSelfDrawCurves().Add(line);
    }
  }
  // Lists without a region are freed with the map.
  m_mapSavedSelfDraws.clear();
}

BOOL CIoViewChart::ChooseSelfDrawColor(COLORREF& colour)
{
  // CC_RGBINIT makes the dialog open on the colour passed in.
  CColorDialog dialog(colour, CC_FULLOPEN | CC_RGBINIT, this);
  if (dialog.DoModal() != IDOK) return FALSE;
  colour = dialog.GetColor();
  return TRUE;
}

BOOL CIoViewChart::EditSelfDrawCoordinates(T_SelfDrawData& data, T_MerchNodeUserData* pMain, double lower, double upper)
{
  // When m_fnEditCoordinates is set it replaces the dialog, and its result decides whether the
  // caller redraws.
  if (m_fnEditCoordinates) return m_fnEditCoordinates(data, pMain, lower, upper);
  CDialogSDSetting dialog(&data, pMain, lower, upper, this);
  return dialog.DoModal() == IDOK;
}
