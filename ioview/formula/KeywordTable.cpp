/*
 * Turns the names of the formula language into token ids, function ids into argument counts, and
 * characters into classes. Four constant lists hold the words; the constructor pours them through
 * AddName and AddFunction into two hash maps and one ordered list. A caller goes from text to id
 * with LookupName and from id to argument count with GetArgCount, so two names that share an id
 * also share the count. ClassifyChar uses none of this state and works without the table.
 */
#include "ioview/formula/KeywordTable.h"

#include "ioview/formula/FormulaTokens.h"

using namespace formula;

namespace {

// Here the id stands beside the name because the built-in ids have gaps (8013 is followed by
// 8030), so a position in the list could not give them.
struct FunctionEntry
{
  const wchar_t* name;
  int id;
  int args;
};

// An entry may be moved or inserted anywhere without changing the id of another; the order shows
// only in Names().
const FunctionEntry kBuiltins[] = {
    {L"max", 8001, 2},     {L"abs", 8002, 1},      {L"exp", 8003, 1},      {L"min", 8004, 2},
    {L"mod", 8005, 2},     {L"reverse", 8006, 1},  {L"if", 8007, 3},       {L"ln", 8008, 1},
    {L"not", 8009, 1},     {L"sgn", 8010, 1},      {L"log", 8011, 1},      {L"pow", 8012, 2},
    {L"sqrt", 8013, 1},    {L"avedev", 8030, 2},   {L"count", 8031, 2},    {L"cross", 8032, 2},
    {L"devsq", 8033, 2},   {L"ema", 8034, 2},      {L"hhv", 8035, 2},      {L"llv", 8036, 2},
    {L"sar", 8037, 3},     {L"sarturn", 8038, 3},  {L"ref", 8039, 2},      {L"ma", 8040, 2},
    {L"std", 8041, 2},     {L"stdp", 8042, 2},     {L"sum", 8043, 2},      {L"varp", 8044, 2},
    {L"var", 8045, 2},     {L"sma", 8046, 3},      {L"sumbars", 8047, 2},  {L"bidprice", 8048, 1},
    {L"bidvol", 8049, 1},  {L"askprice", 8050, 1}, {L"askvol", 8051, 1},   {L"finance", 8052, 1},
    {L"expma", 8053, 2},   {L"hhav", 8054, 1},     {L"llav", 8055, 1},     {L"wma", 8056, 2},
};

// The extended names in id order (8400 + position) with their argument counts.
const std::pair<const wchar_t*, int> kExtended[] = {
    {L"beeline", 5},       {L"radial", 5},         {L"wirebar", 5},        {L"backset", 2},
    {L"barscount", 1},     {L"barslast", 1},       {L"barssince", 1},      {L"dma", 2},
    {L"hhvbars", 2},       {L"llvbars", 2},        {L"zig2", 2},           {L"peak2", 3},
    {L"peakbars2", 3},     {L"trough2", 3},        {L"troughbars2", 3},    {L"forcast", 2},
    {L"slope", 2},         {L"upward", 2},         {L"downward", 2},       {L"slowupcross", 3},
    {L"slowdowncross", 3}, {L"floatpercent", 1},   {L"floattype", 1},      {L"valueday", 3},
    {L"selfadd", 3},       {L"sin", 1},            {L"cos", 1},            {L"tan", 1},
    {L"asin", 1},          {L"acos", 1},           {L"atan", 1},           {L"backset2", 2},
    {L"towervalue", 1},    {L"intpart", 1},        {L"floatcommerce", 3},  {L"reflast", 2},
    {L"refbegin", 2},      {L"valueaverage", 3},   {L"floatcommercetype", 3}, {L"zig", 2},
    {L"peak", 3},          {L"peakbars", 3},       {L"trough", 3},         {L"troughbars", 3},
    {L"winner", 1},        {L"cost", 1},           {L"drawicon", 3},       {L"drawline", 5},
    {L"drawtext", 3},      {L"extdata", 1},        {L"deployref", 4},      {L"deploysum", 2},
    {L"deploywin", 4},     {L"polyline", 2},       {L"stickline", 5},      {L"SetLineWidth", 3},
    {L"polylinevalue", 3}, {L"polylinetime", 3},   {L"between", 3},        {L"ceiling", 1},
    {L"filter", 2},        {L"floor", 1},          {L"longcross", 3},      {L"range", 3},
    {L"drawnumber", 3},    {L"showh", 1},          {L"showl", 1},
};
// The constructor numbers these entries by position, so an insertion in the middle shifts every
// later id, and the literal 8414 for "winnertype" would then name another function. New names
// belong at the end. With 67 entries the last id is 8466; the names entered by hand start at 8500,
// which leaves room for 33 more. The check makes a changed count a compile error.
static_assert(sizeof(kExtended) / sizeof(kExtended[0]) == 67);

// Attributes are entered without an argument count. "circledot" and "pointdot" share 9012, so
// after the lookup nothing tells them apart.
const std::pair<const wchar_t*, int> kAttributes[] = {
    {L"volstick", 9010},    {L"stick", 9011},       {L"circledot", 9012},    {L"pointdot", 9012},
    {L"linestick", 9013},   {L"crossdot", 9014},    {L"colorstick", 9015},   {L"buycase", 9016},
    {L"sellcase", 9017},    {L"nodraw", 9024},      {L"notitle", 9025},      {L"colorred", 9100},
    {L"colorgreen", 9101},  {L"colorblue", 9102},   {L"coloryellow", 9103},  {L"colororange", 9104},
    {L"colorpurple", 9105}, {L"colorblack", 9106},  {L"colorwhite", 9107},   {L"colormagenta", 9108},
    {L"colorcyan", 9109},   {L"linethick0", 9300},  {L"linethick1", 9301},   {L"linethick2", 9302},
    {L"linethick3", 9303},  {L"linethick4", 9304},  {L"linethick5", 9305},   {L"linethick6", 9306},
    {L"linethick7", 9307},  {L"linedot", 9350},
};

// Short and long spellings share one id: "c" and "close" both give 9522, and "v", "vol" and
// "volume" give 9533.
const std::pair<const wchar_t*, int> kDataVariables[] = {
    {L"open", 9521},         {L"o", 9521},           {L"close", 9522},        {L"c", 9522},
    {L"high", 9523},         {L"h", 9523},           {L"low", 9524},          {L"l", 9524},
    {L"advance", 9525},      {L"weekday", 9526},     {L"day", 9527},          {L"month", 9528},
    {L"year", 9529},         {L"hour", 9530},        {L"minute", 9531},       {L"amount", 9532},
    {L"vol", 9533},          {L"volume", 9533},      {L"v", 9533},            {L"isup", 9534},
    {L"isdown", 9535},       {L"isequal", 9536},     {L"decline", 9537},      {L"capital", 9538},
    {L"position", 9540},     {L"indexo", 9541},      {L"indexc", 9542},       {L"indexh", 9543},
    {L"indexl", 9544},       {L"indexv", 9545},      {L"indexa", 9546},       {L"indexdec", 9547},
    {L"indexadv", 9548},     {L"screenum", 9549},    {L"buyvol", 9550},       {L"sellvol", 9551},
    {L"isbuyorder", 9552},   {L"activebuyvol", 9553}, {L"activesellvol", 9554}, {L"time", 9560},
    {L"date", 9561},         {L"volunit", 9580},     {L"drawnull", 9581},     {L"currbarscount", 9582},
    {L"period", 9583},       {L"fromopen", 9584},
};

}  // namespace

// If several threads make the first call together, one runs the constructor and the others wait
// for it to finish.
const CFormulaKeywordTable& CFormulaKeywordTable::Instance()
{
  static const CFormulaKeywordTable table;
  return table;
}

// A name entered twice would take the later id in the map but appear twice in the ordered list, so
// names must stay unique across the lists.
void CFormulaKeywordTable::AddName(const wchar_t* name, int id)
{
  m_ids[name] = id;
  m_names.emplace_back(name, id);
}

// The count is stored under the id, not the name, which lets an alias be added with AddName alone.
void CFormulaKeywordTable::AddFunction(const wchar_t* name, int id, int argCount)
{
  AddName(name, id);
  m_argCounts[id] = argCount;
}

CFormulaKeywordTable::CFormulaKeywordTable()
{
  AddName(L"or", kTokOr);
  AddName(L"and", kTokAnd);
  for (const auto& [name, id] : kAttributes) AddName(name, id);
  for (const auto& [name, id] : kDataVariables) AddName(name, id);
  for (const FunctionEntry& f : kBuiltins) AddFunction(f.name, f.id, f.args);
  // The counter advances once per entry: "beeline" gets 8400, "radial" 8401, and "troughbars2", at
  // position 14, gets 8414.
  int id = kTokExtFirst;
  for (const auto& [name, args] : kExtended) AddFunction(name, id++, args);
  // A second name of "troughbars2"; it computes what that name computes.
  AddName(L"winnertype", 8414);
  // The names every compute object registers; entered here once so that no construction writes the table.
  AddFunction(L"sin2", 8500, 1);
  AddFunction(L"drawkline", 8501, 4);
  AddFunction(L"drawkline2", 8502, 5);
}

// On a miss the result is false and id keeps its former value, so the return value must be tested
// first. The transparent hash lets the view be searched without building a string.
bool CFormulaKeywordTable::LookupName(std::wstring_view name, int& id) const
{
  const auto it = m_ids.find(name);
  if (it == m_ids.end()) return false;
  id = it->second;
  return true;
}

// False means the id is not a function: "and", "or", attributes and data variables have no entry,
// and count is left untouched. For "winnertype" the shared id 8414 gives 3.
bool CFormulaKeywordTable::GetArgCount(int id, int& count) const
{
  const auto it = m_argCounts.find(id);
  if (it == m_argCounts.end()) return false;
  count = it->second;
  return true;
}

// The dot counts as a digit so that a number such as 0.5 stays in one class.
int CFormulaKeywordTable::ClassifyChar(wchar_t ch)
{
  switch (ch) {
  case L'{':
  case L'}':
    return kCharIllegal;
  case L' ':
  case L'\t':
  case L'\r':
  case L'\n':
    return kCharBlank;
  case L'.':
    return kCharDigit;
  case L'+':
  case L'-':
  case L'*':
  case L'/':
  case L'>':
  case L',':
  case L'<':
  case L'=':
  case L')':
  case L'(':
  case L'!':
  case L':':
    return kCharOperator;
  case L'"':
    return kCharQuote;
  case L'\'':
    return kCharLiteral;
  default:
    // Only the ASCII digits are tested, so a full-width digit falls into the name class, as does a
    // semicolon.
    return (ch >= L'0' && ch <= L'9') ? kCharDigit : kCharName;
  }
}
