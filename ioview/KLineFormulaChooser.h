#pragma once
// The choice of a colour-K-line (mode 1) or trading-system (mode 3) formula for the K-line chart. The colour-K-line
// dialog installs itself here; until then, and where none is installed, the library's formulas of that kind are
// offered in a pop-up menu at the cursor. Tests install an answer.
//
// UI thread.

#include <functional>
#include <memory>

class CFormularContent;
class CWnd;

// Null when the user chose nothing.
using KLineFormulaChooser = std::function<std::shared_ptr<CFormularContent>(CWnd* pParent, int iMode)>;

// Installs a chooser (an empty function: the pop-up menu again).
void SetKLineFormulaChooser(KLineFormulaChooser chooser);
std::shared_ptr<CFormularContent> ChooseKLineFormula(CWnd* pParent, int iMode);
