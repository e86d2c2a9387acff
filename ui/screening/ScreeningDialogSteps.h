#pragma once
// The steps the two screening dialogs (条件选股, 定制选股) share: the progress bar through a run's 0x538
// messages, and the end of a run, when the hits replace the target block's members and the block comes up
// in a quote report.
//
// UI thread.

#include "features/screening/SelectStockCenter.h"
#include "platform/core/String.h"

class CBlockManager;
class CTextProgressCtrl;

// Green text, position 0, no text of its own.
void ResetScreeningProgress(CTextProgressCtrl& bar);
// One 0x538 message: lParam 0 steps the bar and shows "%s [%s]" of the merchandise and the bar's "%d/%d";
// lParam 1 resets it and shows the end text. True for the end message.
bool ShowScreeningProgress(CTextProgressCtrl& bar, const CString& StrText, LPARAM lParam);
// The hits (set order) replace the members of the user block; the block is shown in a quote report (with the
// hits as the descriptor's rows when bWithMerchs).
void PutHitsIntoBlock(CBlockManager& store, const CString& StrBlockName, const CMerchSet& hits, bool bWithMerchs);
// The target block's check: its name is empty or names no user block.
bool IsMissingTargetBlock(CBlockManager& store, const CString& StrBlockName);
