#pragma once
// CIoViewCpmStocks: the index constituents page ("香港恒生指数 及 期货指数"): an 80-pixel header panel of seven
// table columns with the index and futures labels and "-" in place of figures, and a grid shaped into column
// pairs of 300 pixels (constituent company, its price) and rows of 18 pixels below its caption row, empty. No
// record of the view-type registry and no page make it; see CIoViewInfoPage.
//
// Runs on the UI thread.

#include "ioview/boards/IoViewInfoPage.h"

class CIoViewCpmStocks : public CIoViewInfoPage
{
  DECLARE_DYNCREATE(CIoViewCpmStocks)

public:
  CIoViewCpmStocks();

protected:
  void ShapeGrid() override;
};
