/*
 * Fills in an info page that has no live figures: the constructor hands the base class a fixed
 * table of header cells, and ShapeGrid fits the grid's rows and columns to m_RectGrid and writes
 * the caption row. No cell below the captions gets text here, so the grid stays blank at any size.
 */
#include "ioview/boards/IoViewCpmStocks.h"

#include <algorithm>

#include "common/Language.h"

IMPLEMENT_DYNCREATE(CIoViewCpmStocks, CIoViewInfoPage)

namespace {

constexpr int kPairWidth = 300;
constexpr int kRowHeight = 18;

}  // namespace

// The index levels, futures quotes and volumes have no source and show "-".
CIoViewCpmStocks::CIoViewCpmStocks()
    : CIoViewInfoPage(80, 7, L"IoViewCpmStocks_235_0", L"香港恒生指数 及 期货指数",
                      {{0, 0, L"恒生指数", L"IoViewCpmStocks_245_0"},
                       {0, 1, L"-", nullptr},
                       {0, 2, L"", nullptr},
                       {0, 3, L"买入/卖出", L"IoViewCpmStocks_262_0"},
                       {0, 4, L"高", L"IoViewCpmStocks_266_0"},
                       {0, 5, L"低", L"IoViewCpmStocks_270_0"},
                       {0, 6, L"成交量", L"IoViewCpmStocks_274_0"},
                       {1, 0, L"恒指高低", L"IoViewCpmStocks_278_0"},
                       {1, 1, L"-", nullptr},
                       {1, 2, L"7 月期指", L"IoViewCpmStocks_286_0"},
                       {1, 3, L"-", nullptr},
                       {1, 4, L"-", nullptr},
                       {1, 5, L"-", nullptr},
                       {1, 6, L"-", nullptr},
                       {2, 0, L"澜川蓝筹", L"IoViewCpmStocks_306_0"},
                       {2, 1, L"-", nullptr},
                       {2, 2, L"8 月期指", L"IoViewCpmStocks_314_0"},
                       {2, 3, L"-", nullptr},
                       {2, 4, L"-", nullptr},
                       {2, 5, L"-", nullptr},
                       {2, 6, L"-", nullptr}})
{
}

// Does nothing until the grid window exists. Row and column counts are worked out from m_RectGrid
// on each call, so that rectangle must be current beforehand.
void CIoViewCpmStocks::ShapeGrid()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // A width of 950 gives 3 pairs, hence 6 columns; a width of 200 divides to 0 and is raised to 1
  // pair, so both captions still have a column.
  const int pairs = std::max(1, (int)m_RectGrid.Width() / kPairWidth);
  int rows = (int)m_RectGrid.Height() / kRowHeight;
  if (rows < 0) rows = 1;
  m_GridCtrl.SetRowCount(rows);
  m_GridCtrl.SetColumnCount(2 * pairs);
  // One fixed row: a grid lower than a row still shows its caption row.
  m_GridCtrl.SetFixedRowCount(1);
  const CString company = GetLanguageText(L"IoViewCpmStocks_198_0", L"成份股公司");
  const CString price = GetLanguageText(L"IoViewCpmStocks_202_0", L"股价(恒指相对)");
  for (int col = 0; col < 2 * pairs; ++col) {
    m_GridCtrl.SetItemFormat(0, col, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_GridCtrl.SetItemFgColour(0, col, GetIoViewColor(ESCText));
    m_GridCtrl.SetItemText(0, col, col % 2 == 0 ? company : price);
  }
  // kPairWidth only decides how many columns there are; their final widths are set here, once the
  // column count is known.
  m_GridCtrl.ExpandColumnsToFit();
}
