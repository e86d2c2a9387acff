#pragma once
// The Hong Kong overview board's rows: which block each row shows, which index entry lends a row its volume
// and amounts, and the nine value texts of a row computed from its block record (and the index's price).
//
// Pure functions; the UI thread calls them.

#include <array>

#include "model/MmiCommPlugIn.h"
#include "platform/core/String.h"

class CRealtimePrice;

// The index entry whose price a block's row takes its volume and amounts from: block 1 (the whole market)
// takes entry 0 ("HSI"), block 7900 (the H shares) entry 2 ("HSCEI"); -1 for every other block.
int OverViewIndexEntryOfBlock(int iBlockId);

// Columns 1 to 9 of a row: count, rising, falling, unchanged, volume, amount, buy amount, sell amount, net
// inflow. pIndexPrice: the real-time price of the row's index entry, or null when the row has none (or the
// index has no price). Volume and amount come from the index when the block has merchandise and the index's
// figure is not 0; the buy and sell amounts are the record's shares of the index's amount when the record's buy
// plus sell is above 0, else the record's own; the net inflow is scaled buy minus scaled sell when both were
// computed and neither is 0, else the record's buy minus its sell.
std::array<CString, 9> OverViewRowTexts(const T_BlockOverViewData& record, const CRealtimePrice* pIndexPrice);

// A short amount or volume text: 2 decimals, 0 as "-", whole numbers from 1 below 10,000,000 without decimals,
// "M" and "B" above.
CString OverViewShortText(float fValue);
