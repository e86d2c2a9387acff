#pragma once
// The F10 company information the news server answers F10 requests with: the categories of a merchandise and
// the text of each, in UTF-8 with "\r\n" line ends. Texts are several hundred lines long (a profile, the
// shareholders, fixed-width financial tables by quarter), so a reader scrolls. Pure functions of the
// merchandise; any thread.

#include <string>
#include <vector>

struct T_SimMerch;

namespace marketsim {

struct T_F10Category
{
  int Id;
  const char* Title;
};

const std::vector<T_F10Category>& F10Categories();
// The text of one category (an unknown id gives a short note). merch may be null (code only).
std::string F10CategoryText(const T_SimMerch* merch, const std::string& code, int categoryId);

}  // namespace marketsim
