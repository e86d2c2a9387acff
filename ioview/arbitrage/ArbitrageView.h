#pragma once
// IArbitrageView: what the main frame asks of a view that shows one arbitrage model (the arbitrage K-line and
// time-sharing views): hand it a model, read its model back. The arbitrage report lists every model and is
// reached by its own class.
//
// UI thread.

#include "platform/core/WinTypes.h"

struct T_Arbitrage;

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
