// The three sort request records the report sends: type ids, plug-in sub-type and summary texts.

#include <gtest/gtest.h>

#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "tests/common/PrintCString.h"

namespace {

TEST(ReportRequestRecords, TypeIdsAndSummaries)
{
  CMmiReqReport report;
  EXPECT_EQ((int)report.m_eCommType, 26);
  report.m_iMarketId = 1;
  report.m_eSortType = ERSPriceNew;
  report.m_bDescSort = 1;
  // The last part of the summary is start, then count in brackets, so 0 and 1500 read "0[1500]".
  report.m_iStart = 0;
  report.m_iCount = 1500;
  EXPECT_EQ(report.GetSummary(), CString(L"ASK 报价表 1 & 最新价 & 降序 & 0[1500]"));
  // A sort type without a caption must not spoil the rest: only that part turns into the error
  // text, and the market, order and range are still written.
  report.m_eSortType = (E_ReportSort)5;
  report.m_bDescSort = 0;
  EXPECT_EQ(report.GetSummary(), CString(L"ASK 报价表 1 & ！错误的排序类型！ & 升序 & 0[1500]"));

  CMmiReqBlockReport block;
  EXPECT_EQ((int)block.m_eCommType, 28);
  EXPECT_EQ(block.GetSummary(), CString(L"123"));

  CMmiReqMerchSort sort;
  EXPECT_EQ((int)sort.m_eCommType, 68);
  EXPECT_EQ(sort.m_ePlugInType, 1004);
}

}  // namespace
