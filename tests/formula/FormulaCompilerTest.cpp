// The tokenizer, the syntax check and the postfix compiler: faulty texts with their message and position,
// every capacity limit, the program order and the drawing attributes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "ioview/formula/FormulaCompiler.h"
#include "ioview/formula/KeywordTable.h"

using namespace formula_test;

namespace {

std::wstring Repeat(const std::wstring& part, int count, const std::wstring& separator)
{
  std::wstring s;
  for (int i = 0; i < count; ++i) s += (i ? separator : L"") + part;
  return s;
}

// n statements "v0:=c;v1:=c;..." (variables) or "l0:c;l1:c;..." (lines).
std::wstring Definitions(int n, const wchar_t* op)
{
  std::wstring s;
  for (int i = 0; i < n; ++i) s += L"n" + std::to_wstring(i) + op + L"c;";
  return s;
}

struct FaultCase
{
  std::wstring text;
  const wchar_t* message;
  int pos;
};

}  // namespace

TEST(FormulaCompiler, FaultyTextsGiveTheirMessageAndPosition)
{
  const std::wstring name37(37, L'a');
  const std::vector<FaultCase> cases = {
      // Names and definitions.
      {L"ma:ma(c,5)", L"中间变量不能用系统保留字", 2},
      {L"a:=c;a:=o", L"变量重复定义或与参数同名", 5},
      {L"x:c;x:o", L"变量重复定义或与参数同名", 4},
      {L"n:c", L"变量重复定义或与参数同名", 0},  // n is a parameter (below)
      {name37 + L":c", L"中间变量名不能大于36位", 0},
      {L"x:", L"结束字符为非法字符！", 0},
      {L"xyz", L"非法变量", 0},
      {L"setlinewidth(c,1,2)", L"非法变量", 0},  // stored with capitals, never reached from a formula
      {L"x:c,colorabc", L"非法变量", 4},       // not 11 characters: not a colour
      {L"x:c;c+x:o", L"中间变量不合法", 7},     // a statement operator must follow the first token
      {L"a:=c;b:=a:=o", L"中间变量不合法", 9},
      // Operators.
      {L"c==o", L"非法运算符", 1},
      {L"c=>o", L"非法运算符", 1},
      {L"c<<o", L"非法运算符", 1},
      {L"c!o", L"非法结束 ", 1},
      {L"c>", L"非法结束 ", 1},
      {L"c+-1", L"缺少参数", 4},
      {L"c<>-1", L"缺少参数", 5},
      {L"x:c o", L"缺少运算符", 4},
      // Brackets and arguments.
      {L"x:ma(c)", L"参数个数有误", 2},
      {L"x:expma(c)", L"参数个数有误", 2},
      {L"x:winnertype(c)", L"参数个数有误", 2},
      {L"x:ma c", L"缺括号", 2},
      {L"(c+o", L"括号不匹配,多(", 4},
      {L"x:c)", L"括号不匹配,多)", 3},
      {L"x:()+o", L"非法运算", 3},
      {L"x:ma(,c)", L"非法字符", 5},
      // Texts, comments and statements.
      {L"x:'abc", L"无匹配符", 2},
      {L"x:\"abc", L"引用无匹配符", 2},
      {L"x:\"a{b\"", L"非法字符", 2},  // at the opening quote, as a missing closing quote
      {L"x:'a{b'", L"非法字符", 2},
      {L"x:'a' 'b'", L"缺少运算符", 7},  // a text token is placed after its quote
      {L"y:\"x\"(c)", L"引用的公式的参数个数没有找到", 3},
      {L"c{", L"非法字符", 1},
      {L";c", L"非法字符", 0},
      {L"c;;c", L"非法字符", 2},
  };
  for (const FaultCase& f : cases) {
    const auto [text, pos] = CompileFault(f.text, {{L"n", 5.0f}});
    SCOPED_TRACE(f.text);
    EXPECT_EQ(std::wstring(f.message), text.Str());
    EXPECT_EQ(f.pos, pos);
  }
}

TEST(FormulaCompiler, CapacityLimitsAreCompileFaults)
{
  std::wstring ints;
  std::wstring floats;
  for (int i = 0; i < 300; ++i) {
    ints += (i ? L"+" : L"x:") + std::to_wstring(i);
    floats += (i ? L"+" : L"x:") + std::to_wstring(i) + L".5";
  }
  std::wstring colours = L"x:c";
  for (int i = 0; i < 82; ++i) colours += L",color0000" + std::wstring(i < 10 ? L"0" : L"") + std::to_wstring(i);
  const std::wstring longSum = L"x:" + Repeat(L"c", 1001, L"+");
  std::wstring longProgram;
  for (int i = 0; i < 10; ++i) longProgram += L"v" + std::to_wstring(i) + L":=" + Repeat(L"c", 100, L"+") + L";";
  const std::wstring deep = L"x:" + Repeat(L"(0-c)", 200, L"+");

  struct LimitCase
  {
    std::wstring text;
    const wchar_t* message;
    int pos;
  };
  const std::vector<LimitCase> cases = {
      {Definitions(65, L":"), L"返回变量个数超出", (int)Definitions(65, L":").find(L"n64")},
      {Repeat(L"c", 65, L";") + L";", L"返回变量个数超出", 128},
      {Definitions(100, L":="), L"中间变量个数超出", (int)Definitions(100, L":=").find(L"n99")},
      {floats, L"浮点数个数超出", (int)floats.find(L"+299.5") + 5},
      {ints, L"整数个数超出", (int)ints.find(L"+299") + 3},
      {L"x:" + Repeat(L"\"a\"", 100, L"+"), L"引用公式个数超出", 2 + 99 * 4},
      {L"x:" + Repeat(L"'a'", 21, L"+"), L"字符串个数超出", 2 + 20 * 4},
      {colours, L"自定义颜色个数超出", 4 + 81 * 12},
      {longSum, L"语句单词个数超出", 2 + 998 * 2 + 2},
      {L"x:12345678901234567890", L"数字位数超出", 21},
      // The 2001st id: the 10th statement's "+" after its 92nd "c" (ids of earlier statements: 9 x 201).
      {longProgram, L"公式编译长度超出", (int)longProgram.find(L"v9") + 4 + 91 * 2 + 1},
      {deep, L"中间结果个数超出", 4},
  };
  for (const LimitCase& c : cases) {
    const auto [text, pos] = CompileFault(c.text);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(std::wstring(c.message), text.Str());
    EXPECT_EQ(c.pos, pos);
  }
  // One below each limit compiles.
  for (const std::wstring& ok : std::vector<std::wstring>{Definitions(64, L":"), Definitions(99, L":=") + L"c;", L"x:" + Repeat(L"'a'", 20, L"+"),
        L"x:1234567890123456789", L"x:" + Repeat(L"(0-c)", 199, L"+")}) {
    EXPECT_EQ(-1, CompileFault(ok).second) << CompileFault(ok).first.Str();
  }
}

TEST(FormulaCompiler, ProgramOrderPutsOperandsBeforeTheirOperator)
{
  int ma, c, o, x, y;
  ASSERT_TRUE(CFormulaKeywordTable::Instance().LookupName(L"ma", ma));
  ASSERT_TRUE(CFormulaKeywordTable::Instance().LookupName(L"c", c));
  ASSERT_TRUE(CFormulaKeywordTable::Instance().LookupName(L"o", o));
  x = formula::kTokLineFirst;
  y = formula::kTokLineFirst + 1;
  const int five = formula::kTokIntFirst;
  const int two = formula::kTokIntFirst;
  struct OrderCase
  {
    std::wstring text;
    std::vector<int> program;
  };
  const std::vector<OrderCase> cases = {
      {L"ma(c+o,5)", {five, o, c, formula::kTokAdd, ma, x, formula::kTokSetLine}},
      {L"x:c;y:x*2", {c, x, formula::kTokSetLine, two, x, formula::kTokMul, y, formula::kTokSetLine}},
      {L"((c))", {c, x, formula::kTokSetLine}},
      // a-b-c is (a-b)-c: the right operand c first, then a-b.
      {L"c-o-c", {c, o, c, formula::kTokSub, formula::kTokSub, x, formula::kTokSetLine}},
      {L"c-(o-c)", {c, o, formula::kTokSub, c, formula::kTokSub, x, formula::kTokSetLine}},
      {L"-c", {c, formula::kTokSignZero, formula::kTokSub, x, formula::kTokSetLine}},
      {L"c*-1", {formula::kTokIntFirst, c, formula::kTokMulNeg, x, formula::kTokSetLine}},
      {L"  ", {}},
  };
  for (const OrderCase& oc : cases) {
    CFormulaCompiler compiler(oc.text, false);
    compiler.Compile();
    SCOPED_TRACE(oc.text);
    EXPECT_EQ(-1, compiler.Program().errorPos);
    EXPECT_EQ(oc.program, compiler.Program().postfix);
  }
}

TEST(FormulaCompiler, ALastStatementOfOneCharacterWithoutSemicolonIsRefused)
{
  // The statement ends at the text's last character without ";": one of a single character (a name, or the
  // one blank a lone line feed leaves after the last ";") is "非法字符" at that character; two or more
  // characters compile, and so does every statement closed by ";".
  struct Case
  {
    const wchar_t* text;
    int errorPos;  // -1: compiles
    int lines;
  };
  const Case cases[] = {
      {L"c", 0, 0},           {L"ma(c,5);c", 8, 1},  {L"c;\n", 2, 1},  {L"c; ", 2, 1},
      {L" ", 0, 0},           {L"c;", -1, 1},        {L"c;\r\n", -1, 1}, {L"c;  ", -1, 1},
      {L"-c", -1, 1},         {L"x:c;y:x", -1, 2},   {L"", -1, 0},
  };
  for (const Case& c : cases) {
    T_FormulaBar bar;
    CFormularCompute compute(0, 0, &bar, CString(c.text));
    compute.Compile();
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(c.errorPos, compute.errorPos);
    if (c.errorPos != -1) {
      EXPECT_EQ(CString(L"非法字符"), compute.errorText);
    }
    EXPECT_EQ(c.lines, compute.GetLineCount());
  }
}

TEST(FormulaCompiler, AttributesAreAppliedAndRemoved)
{
  struct AttrCase
  {
    std::wstring text;
    int style;
    int colour;
    int width;
    int hide;
  };
  const std::vector<AttrCase> cases = {
      {L"c,colorred,linethick2", 0, 0x0000FF, 2, 0},
      {L"x:c colorred", 0, 0x0000FF, 1, 0},
      {L"x:c,colorff0000", 0, 0xFF0000, 1, 0},  // the first two digits are the blue byte
      {L"x:c,color123456", 0, 0x123456, 1, 0},
      {L"x:c,linethick3,linedot", 0, -1, 103, 0},
      {L"x:c,linedot", 0, -1, 101, 0},
      {L"x:c,stick,coloryellow", 2, 0x00FFFF, 1, 0},
      {L"x:c,buycase", 107, -1, 1, 0},
      {L"x:c,sellcase", 108, -1, 1, 0},
      {L"x:c,pointdot", 3, -1, 1, 0},
      {L"x:c,nodraw", 0, -1, 1, 15},
      {L"x:c,notitle,volstick", 1, -1, 1, 16},
  };
  for (const AttrCase& a : cases) {
    CFormulaCompiler compiler(a.text, false);
    compiler.Compile();
    const CFormulaProgram& p = compiler.Program();
    SCOPED_TRACE(a.text);
    ASSERT_EQ(-1, p.errorPos);
    EXPECT_EQ(a.style, p.lineStyle[0]);
    EXPECT_EQ(a.colour, p.lineColour[0]);
    EXPECT_EQ(a.width, p.lineWidth[0]);
    EXPECT_EQ(a.hide, p.lineHide[0]);
    // Only the value remains in the program: c, the line, ":".
    EXPECT_EQ(3u, p.postfix.size());
  }
}

TEST(FormulaCompiler, ParseHexByte)
{
  EXPECT_EQ(0u, CFormulaCompiler::ParseHexByte(L"f"));
  EXPECT_EQ(255u, CFormulaCompiler::ParseHexByte(L"ff"));
  EXPECT_EQ(0x1Au, CFormulaCompiler::ParseHexByte(L"1a"));
  EXPECT_EQ(16u * 35u + 35u, CFormulaCompiler::ParseHexByte(L"zz"));  // letters beyond "f" count on
}

TEST(FormulaCompiler, PositionTraceRecordsTheKindOfEveryToken)
{
  T_FormulaBar bar;
  CFormularCompute compute(0, 0, &bar, CString(L"x:ma(c,5.5) + n;'t'"));
  compute.AddParam(L"n", 1.0f);
  compute.traceOn = true;
  compute.Compile();
  ASSERT_EQ(-1, compute.errorPos);
  std::vector<std::pair<int, int>> trace;
  for (const T_PositionTrace& t : compute.positionTrace) trace.emplace_back(t.kind, t.pos);
  const std::vector<std::pair<int, int>> expected = {
      {2, 0},  {1, 1},  {3, 2},  {1, 4},  {3, 5},  {1, 6},  {0, 7}, {1, 10}, {-1, 11},
      {1, 12}, {-1, 13}, {3, 14}, {4, 16},
  };
  EXPECT_EQ(expected, trace);
}
