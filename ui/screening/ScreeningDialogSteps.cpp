/*
 * Drives a progress bar through a screening run and, at its end, hands the hits to a user block
 * and a quote report. The functions keep no state of their own: bar, store and hits come from the
 * caller. PutHitsIntoBlock does not test the block name, so IsMissingTargetBlock has to be asked
 * before it.
 */
#include "ui/screening/ScreeningDialogSteps.h"

#include "controls/TextProgressCtrl.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewMainFrame.h"
#include "model/BlockDesc.h"

namespace {

constexpr COLORREF kScreeningProgressText = RGB(0, 255, 0);

}  // namespace

void ResetScreeningProgress(CTextProgressCtrl& bar)
{
  // Over the fill the text keeps the bar's own window colour: green does not read on the highlight blue.
  bar.SetTextColor(kScreeningProgressText);
  bar.SetPos(0);
  bar.SetWindowText(L"");
}

bool ShowScreeningProgress(CTextProgressCtrl& bar, const CString& StrText, LPARAM lParam)
{
  if (lParam == 0) {
    bar.StepIt();
    // Read after StepIt, so the count in brackets already includes this message.
    bar.SetWindowText(CString::Formatted(L"%s [%s]", StrText.GetString(), bar.GetText().GetString()));
    return false;
  }
  if (lParam != 1) return false;
  // The reset blanks the text, so it has to come before the end text is set.
  ResetScreeningProgress(bar);
  bar.SetWindowText(StrText);
  return true;
}

void PutHitsIntoBlock(CBlockManager& store, const CString& StrBlockName, const CMerchSet& hits, bool bWithMerchs)
{
  T_BlockDesc desc;
  desc.m_eType = EBTUserBlock;
  desc.m_iId = -1;
  desc.m_StrBlockName = StrBlockName;
  CArray<CMerch*> members;
  for (CMerch* merch : hits) members.Add(merch);
  // The members are replaced even when there is no main frame to show the block.
  store.ReplaceBlockMerchs(members, StrBlockName, 0);
  if (bWithMerchs) desc.m_aMerchs.Copy(members);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ShowBlockInReport(desc);
}

bool IsMissingTargetBlock(CBlockManager& store, const CString& StrBlockName)
{
  return StrBlockName.IsEmpty() || !store.FindBlockByName(StrBlockName);
}
