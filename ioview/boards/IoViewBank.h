#pragma once
// CIoViewBank: the interbank lending rate page ("银行同业拆息"): a 100-pixel header panel of five table columns
// with the rate's labels and "-" in place of figures, and an empty grid. No record of the view-type registry
// and no page make it; see CIoViewInfoPage.
//
// Runs on the UI thread.

#include "ioview/boards/IoViewInfoPage.h"

class CIoViewBank : public CIoViewInfoPage
{
  DECLARE_DYNCREATE(CIoViewBank)

public:
  CIoViewBank();
};
