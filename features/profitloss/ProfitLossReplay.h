#pragma once
// Applying the trade book again after a state file in the old layout was read: each merchandise's holding and
// realised records are made again from all its trades once, merchandise by merchandise in the order of their
// first trades. That leaves what applying the trades one by one leaves (each application rebuilds its
// merchandise from all its trades), without rebuilding a merchandise once for every trade it has. UI thread only.

class CGridCtrlHoldings;
class CGridCtrlProfitLoss;
class CGridCtrlTransaction;

// The number of merchandise made again.
int ApplyBookAgain(CGridCtrlTransaction& trades, CGridCtrlHoldings& holdings, CGridCtrlProfitLoss& losses);
