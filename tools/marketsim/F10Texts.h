#pragma once
// The F10 company information the news server answers F10 requests with: the categories of a merchandise and
// the text of each, in UTF-8 with "\r\n" line ends. Texts are several hundred lines long (a profile, the
// shareholders, fixed-width financial tables by quarter), so a reader scrolls. Pure functions of the
// merchandise and the context; any thread.

#include <string>
#include <vector>

struct T_SimMerch;

namespace marketsim {

struct T_F10Category
{
  int Id;
  const char* Title;
};

// What the texts are written from besides the merchandise: the market's date and the earnings per share the
// quotes' P/E ratio is computed with, so that the tables and the quotes tell one story.
struct T_F10Context
{
  int Today = 20250102;  // yyyymmdd of the market's trading day
  double AnnualEps = 0;  // per share, a year's
};

// The categories of a merchandise: a company's seven; an index's profile and notices only.
const std::vector<T_F10Category>& F10Categories(const T_SimMerch* merch);
// The text of one category (an unknown id gives a short note). merch may be null (code only). The financial
// tables hold the quarters back from the latest one reported by the context's day (a quarter is reported about
// a month after it ends), each an identity of its own figures: revenue above cost, profit from them, earnings
// per share from the net profit and the shares (four quarters making the year's the quotes use).
std::string F10CategoryText(const T_SimMerch* merch, const std::string& code, int categoryId,
                            const T_F10Context& context);

}  // namespace marketsim
