#pragma once
// The cells of the quote report: for each of the 125 column ids what one merchandise shows (text, value
// the grid sorts by, plain or sign cell, face colour, side mark, the user's mark on the name), and which
// columns a pushed change set touches.
//
// Sign cells carry their colour in the first character: "+" rise, "-" fall, a blank keep; the character
// is hidden when drawn unless the cell's sign flags keep it (4 keeps a "-"). The change columns put one
// more "+" in front of a rise so that "+0.12" still reads with its sign. A fixed-colour sign cell draws
// in the face colour of its column instead (prices, previous close, recent deals).
//
// A cell's sort value is the value its text shows (the P/E, bid and ask columns too: sorted by another figure
// than the one shown, a column would read out of order, a wrong result). Stateless; runs on the UI thread.

#include "ioview/report/CellValueCache.h"

class CMerch;
class IControlFace;

// A user's mark on a merchandise, as the name column shows it.
struct T_ReportNameMark
{
  int iType = 0;    // 0: a text mark (its tip is the text)
  CString StrTip;
  T_CellMark cellMark;
};

// What a row's cells need beyond the merchandise: filled by the view for each row.
struct T_ReportFillContext
{
  const IControlFace* pFace = nullptr;  // colours; null: none are set
  int iRow = 0;                         // column 0
  float fPrevDayVolume = 0;             // column 36
  bool bStrength = false;               // column 18: the hub could tell the strength
  float fStrength = 0;                  //   against the exchange index, a fraction
  bool bTradeDayOver = false;           // column 6 shows "S": the latest price is the close
  CMerch* pRelated = nullptr;           // column 122: the merchandise of the related code
  const T_ReportNameMark* pMark = nullptr;  // column 2
};

constexpr UINT kReportCellFormat = 0x826;      // right, vertically centred, single line, no prefix
constexpr UINT kReportCellFormatLeft = 0x824;  // the name column
constexpr UINT kReportStateMarkText = 0x800;

// Report types 0, 2, 5, 8, 10 and 11: hold and settlement columns, whole-number order-book volumes.
bool IsFuturesLikeReportType(int iReportType);
// Markets 0..9 and 1000..1008: the mainland exchanges.
bool IsMainlandExchangeMarket(int iMarketId);
// The report type of the merchandise's market (4 without one).
int GetReportTypeOfMerch(const CMerch* pMerch);
// Previous settlement for report type 0, else previous close (0 without a price).
float GetReportReferencePrice(const CMerch* pMerch);

// Fills a cleared record of one cell. Column 123 is left empty: the report keeps what it showed.
void FillQuoteReportCell(CMerch* pMerch, int iColumnId, const T_ReportFillContext& context, T_CellValue& cell);

// The latest-price cell's side mark alone: "S" after the trading day, else the arrow of the latest price
// against the deal before it, coloured by the latest price against the reference.
void FillLatestPriceSideMark(const CMerch* pMerch, const T_ReportFillContext& context, T_CellValue& cell);

// The tail of an ask that the bid-and-ask column shows beside the bid: "880" of 9.880 for a Hong Kong
// price below 10, else the last two digits.
CString AskTail(const CString& StrAsk, int iDecimals, int iReportType, float fAsk);

// Where the name column finds the user's marks (the mark store, once it exists; tests install their own).
class IReportMarkSource
{
public:
  virtual ~IReportMarkSource() = default;
  virtual bool GetMark(CMerch* pMerch, T_ReportNameMark& mark) = 0;
};
void SetReportMarkSource(IReportMarkSource* pSource);
IReportMarkSource* GetReportMarkSource();
// The program's mark store as a source: type and tip of the merchandise's mark; the cell mark is left for
// the view to colour.
IReportMarkSource* GetMarkStoreReportSource();
