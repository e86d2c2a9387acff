#pragma once
// The exchange's information pages the news server answers code-index requests with: fixed-width text with
// "\r\n" line ends, in UTF-8.
//
//   788   index page: a Chinese title, the header " TIME   NAME (CODE) INDEX DIFF INDEX DIFF BCTTIME" laid out so
//         that each value ends under its keyword, index rows, then the two footer lines "TOTAL    HKL CURR : ..."
//         and "VOLUME   CNY CURR : ..." (value, "(change)", "HIGH: ", "LOW: ")
//   8788  the growth-market page in the same manner, one footer line "GEM INDEX   GEM CURR: ... HIGH: ... LOW: ..."
//   782   index futures: rows of 8, 11 and five 12-character cells from the fourth line; a line of 80 blanks
//         between the two groups; the last row holds "DIFF"
//   783   turnover by stock: rows of 8, 12 and 18 characters from the sixth line with Chinese names, ended by a
//         line of 80 blanks
//   FX01, FX03, 780, 5100, 5150, 5500, 5550  static pages; any other code a short page saying it has none.
//
// The live pages show the synthetic market at the given time: the Hong Kong indices' quotes (788, 8788; the
// market's turnover is the HSI's amount), the index futures' months and the front month's basis (782), the main
// board's largest turnovers (783), so they agree with every quote of the same merchandise. The simulator's io
// thread (the market's caches are not locked).

#include <cstdint>
#include <string>

class CSyntheticMarket;

namespace marketsim {

std::string CodeIndexPage(const std::string& code, CSyntheticMarket& market, int64_t nowSeconds);

}  // namespace marketsim
