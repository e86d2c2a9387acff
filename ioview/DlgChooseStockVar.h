#pragma once
// CDlgChooseStockVar: the instrument choice the chart commands use (an overlay to add, a merchandise to
// compare). For now one merchandise is chosen by its code in CDlgChooseMerchCode over the document's model;
// the list of several and the screening modes come with the screening dialog behind this same function.
//
// UI thread.

#include <functional>

#include "platform/core/Array.h"

class CMerch;
class CWnd;

class CDlgChooseStockVar
{
public:
  // Runs the choice modally (parent defaults to the main window) and fills out; 1 on OK, 0 when cancelled.
  // mode: what may be chosen (0: any merchandise); current: the merchandise the caller shows.
  static int ChooseMerchs(CArray<CMerch*, CMerch*>& out, int mode, CMerch* current, CWnd* parent = nullptr);

  // Tests answer the choice here instead of a modal dialog; an empty function restores the dialog.
  using ChooseHook = std::function<int(CArray<CMerch*, CMerch*>& out, int mode, CMerch* current, CWnd* parent)>;
  static void SetChooseHook(ChooseHook hook);
};
