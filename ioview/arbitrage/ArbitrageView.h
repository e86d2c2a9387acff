#pragma once
// IArbitrageView: what the main frame asks of a view that shows one arbitrage model (the arbitrage K-line and
// time-sharing views): hand it a model, read its model back. The arbitrage report lists every model and is
// reached by its own class.
//
// UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

struct T_Arbitrage;

// A signed value text for a sign cell (CGridCellSymbol) that draws without its comparison character: a negative
// number carries its own minus and no comparison character, so one is put in front of it; the colour then
// follows the reference and the minus is drawn.
CString PrefixComparisonSign(const CString& text, float fValue, float fReference, int iDecimals);

class IArbitrageView
{
public:
  // Shows the model; FALSE when the view refuses it.
  virtual BOOL SetArbitrage(const T_Arbitrage& arbitrage) = 0;
  // Copies the view's model; FALSE while the view has no complete model.
  virtual BOOL GetArbitrage(T_Arbitrage& arbitrage) const = 0;

protected:
  ~IArbitrageView() = default;
};
