// The leg formula language: values over ranges, every compile error with its position, whole-word
// names, recompiling and the evaluation errors.

#include <gtest/gtest.h>

#include <cmath>

#include "features/alarms/ArbitrageFormula.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"

namespace {

// Compiles and evaluates leg formulas and compares values, error texts and error positions with
// expected ones. Inputs are series with a value per index; a parameter map binds names to them by
// pointer, so the series have to outlive every Calc that uses the map. Calc compiles the text if
// needed and fills the result over an index range, from which single values are read back.
std::string U8(const CString& w)
{
  return platform::WideToUtf8(w.Str());
}

std::string U8(const wchar_t* w)
{
  return platform::WideToUtf8(w);
}

std::string U8(const std::wstring& w)
{
  return platform::WideToUtf8(w);
}

// An input whose values keep their index in the vector. With begin 1, the list 2, 0, 4, 3, 5 fills
// indexes 1 to 4, and the leading 2 is never stored.
struct Series
{
  CArbitrageFormulaVariableVar var;
  Series(std::vector<float> values, int begin = 0)
  {
    var.SetBegin(begin);
    var.SetEnd((int)values.size() - 1);
    for (int i = begin; i < (int)values.size(); ++i)
      var.SetValue(i, &values[(size_t)i]);
  }
};

// The index is the absolute one, not counted from the start of the range, and is not checked
// against the buffer's size.
float At(const CArbitrageFormula& f, int i)
{
  return f.GetResult().Data()[(size_t)i];
}

}  // namespace

TEST(ArbitrageFormula, ValuesOfConstantFormulasOverTheRange)
{
  struct Case
  {
    const wchar_t* text;
    float value;
  };
  // Some rows fix less obvious rules: 10-2-3 is 5 because equal operators group from the left, the
  // second minus in 2--3 is a sign, and a comma yields its last value.
  const Case cases[] = {
      {L"1+2*3", 7},   {L"(1+2)*3", 9}, {L"-2*3", -6},  {L"2--3", 5},     {L"8/2/2", 2},
      {L"3", 3},       {L"+4", 4},      {L"1,2", 2},    {L"2*-3", -6},    {L"10-2-3", 5},
      {L".5*4", 2},    {L"6/(1+2)", 2}, {L"((7))", 7},  {L"1 + 2\t*\n3", 7},
  };
  for (const Case& c : cases)
  {
    CArbitrageFormula f;
    f.SetFormula(c.text);
    CArbitrageFormulaParams none;
    // The range starts at 2 on purpose, so that the untouched index 0 can be checked below.
    ASSERT_TRUE(f.Calc(none, 2, 4)) << U8(c.text) << " " << U8(f.GetError());
    for (int i = 2; i <= 4; ++i)
      EXPECT_FLOAT_EQ(At(f, i), c.value) << U8(c.text);
    EXPECT_EQ(At(f, 0), kArbitrageNoValue) << "outside the range";
  }
}

TEST(ArbitrageFormula, CompileErrorsWithTheirPositions)
{
  struct Case
  {
    std::wstring text;
    const wchar_t* error;
    int pos;
  };
  // Positions count from 0: in A B the fault is at B, position 2. A position of -1 means the error
  // belongs to no single place. With 201 nested brackets the last opening one, at 200, is refused.
  const std::vector<Case> cases = {
      {L"1.5.2", L"错误的参数声明或者非法的数字[1.5.2]!", 0},
      {L"2x", L"错误的参数声明或者非法的数字[2x]!", 0},
      {L"a$b", L"错误的参数声明[a$b]!", 0},
      {L"(A", L"括号 ( 没有合适的 ) 匹配", 0},
      {L"A)", L"括号 ) 无法匹配", 1},
      {L"1x)", L"错误的参数声明或者非法的数字[1x]!", 0},
      {L"A B", L"参数 B 与 参数 A 之间缺少运算符", 2},
      {L"A (B)", L"( 不能直接出现在变量或常数右边", 2},
      {L"()", L") 结束处并不能计算出数据结果", 1},
      {L"(A+)", L"运算符 + 缺少参数", 2},
      {L"A+", L"运算符 + 缺少参数", 1},
      {L"*A", L"运算符 * 找不到参数运算", 0},
      {L"A+*B", L"运算符 + 找不到参数运算", 1},
      {L"   ", L"没有可以解析的数据", -1},
      {L"-", L"没有可以解析的参数", -1},
      {std::wstring(201, L'(') + L"1" + std::wstring(201, L')'), L"符号 ( 处发生不能解析的错误", 200},
  };
  for (const Case& c : cases)
  {
    CArbitrageFormula f;
    f.SetFormula(c.text.c_str());
    EXPECT_FALSE(f.Compile()) << U8(c.text);
    EXPECT_FALSE(f.IsCompiled());
    EXPECT_EQ(f.GetError(), CString(c.error)) << U8(c.text);
    EXPECT_EQ(f.GetErrorPos(), c.pos) << U8(c.text);
  }
  CArbitrageFormula deep;
  // One level less still compiles, which pins the limit at 200.
  deep.SetFormula((std::wstring(200, L'(') + L"1" + std::wstring(200, L')')).c_str());
  EXPECT_TRUE(deep.Compile()) << U8(deep.GetError());

  // Without any text Compile fails but leaves no error, so a caller cannot count on a message
  // after a failure.
  CArbitrageFormula empty;
  EXPECT_FALSE(empty.Compile());
  EXPECT_TRUE(empty.GetError().IsEmpty());
}

TEST(ArbitrageFormula, NamesBoundToSeriesAndTheEvaluationRules)
{
  Series a({6, 8, kArbitrageNoValue, 12, 5});
  Series b({2, 0, 4, 3, 5}, 1);  // no value at 0: before its begin
  CArbitrageFormulaParams params{{L"A", &a.var}, {L"B", &b.var}};
  CArbitrageFormula f;
  f.SetFormula(L"A/B");
  ASSERT_TRUE(f.Calc(params, 0, 4)) << U8(f.GetError());
  EXPECT_EQ(At(f, 0), kArbitrageNoValue);
  // 8 divided by 0 gives infinity, not the marker for a missing value. The marker appears at index
  // 0, where B has not begun, and at index 2, where A has none.
  EXPECT_TRUE(std::isinf(At(f, 1)));
  EXPECT_EQ(At(f, 2), kArbitrageNoValue);
  EXPECT_FLOAT_EQ(At(f, 3), 4);
  EXPECT_FLOAT_EQ(At(f, 4), 1);
  // A second run over a shorter range reuses the compiled form and its temporaries.
  ASSERT_TRUE(f.Calc(params, 3, 3));
  EXPECT_FLOAT_EQ(At(f, 3), 4);
  EXPECT_EQ(f.GetResult().GetEnd(), 3);

  CArbitrageFormula copyA;
  copyA.SetFormula(L"A");
  ASSERT_TRUE(copyA.Calc(params, 0, 1));
  EXPECT_FLOAT_EQ(At(copyA, 0), 6);
  EXPECT_FLOAT_EQ(At(copyA, 1), 8);

  // A range that ends before it begins is refused even though the formula is already compiled.
  EXPECT_FALSE(f.Calc(params, 5, 2));
  EXPECT_EQ(f.GetError(), CString(L"无效计算范围[5-2]"));
  EXPECT_EQ(f.GetErrorPos(), -1);

  CArbitrageFormula missing;
  missing.SetFormula(L"A+C*2");
  EXPECT_FALSE(missing.Calc(params, 0, 1));
  EXPECT_EQ(missing.GetError(), CString(L"没有提供参数 C"));
  EXPECT_EQ(missing.GetErrorPos(), 2);

  CArbitrageFormulaVariableVar target;  // end -1: the assignment opens it over the range
  CArbitrageFormulaParams assign{{L"T", &target}, {L"B", &b.var}};
  CArbitrageFormula set;
  set.SetFormula(L"T=B");
  ASSERT_TRUE(set.Calc(assign, 1, 3)) << U8(set.GetError());
  float v = 0;
  ASSERT_TRUE(target.GetValue(3, &v));
  EXPECT_FLOAT_EQ(v, 3);
  // The assignment also yields the assigned value as its own result: B holds 4 at index 2.
  EXPECT_FLOAT_EQ(At(set, 2), 4);
}

TEST(ArbitrageFormula, WholeWordNamesTakeTheLongestAndHoldAnyCharacter)
{
  Series ab({1});
  Series abc({10});
  Series c({100});
  Series odd({7});
  CArbitrageFormulaParams params{{L"AB", &ab.var}, {L"ABC", &abc.var}, {L"C", &c.var}, {L"X-1 Y", &odd.var}};
  struct Case
  {
    const wchar_t* text;
    float value;
  };
  // Taking AB first in ABC*2 would leave a stray C behind; the longest name gives 10*2. C is not
  // registered and is still found as an ordinary word, so AB+C gives 1+100.
  const Case cases[] = {{L"ABC*2", 20}, {L"AB+C", 101}, {L"X-1 Y*2", 14}, {L"-X-1 Y", -7}};
  for (const Case& k : cases)
  {
    CArbitrageFormula f;
    f.AddParamName(L"AB");
    f.AddParamName(L"ABC");
    f.AddParamName(L"X-1 Y");
    // An empty name is ignored, which leaves three.
    f.AddParamName(L"");
    EXPECT_EQ(f.GetParamNames().size(), 3u);
    f.SetFormula(k.text);
    ASSERT_TRUE(f.Calc(params, 0, 0)) << U8(k.text) << " " << U8(f.GetError());
    EXPECT_FLOAT_EQ(At(f, 0), k.value) << U8(k.text);
  }
}

TEST(ArbitrageFormula, AnyTextChangeRecompilesAndCopiesAreIndependent)
{
  Series lower({1});
  Series upper({5});
  // Names bound here differ by case: a+b gives 1+1, A+B gives 5+5. A change of case alone must
  // therefore cause a new compile.
  CArbitrageFormulaParams params{{L"a", &lower.var}, {L"b", &lower.var}, {L"A", &upper.var}, {L"B", &upper.var}};
  CArbitrageFormula f;
  f.SetFormula(L"a+b");
  ASSERT_TRUE(f.Calc(params, 0, 0));
  EXPECT_FLOAT_EQ(At(f, 0), 2);
  f.SetFormula(L"A+B");
  EXPECT_FALSE(f.IsCompiled());
  ASSERT_TRUE(f.Calc(params, 0, 0));
  EXPECT_FLOAT_EQ(At(f, 0), 10);

  // The copy brings its compiled state along and keeps giving 10 after the source gets another
  // text.
  CArbitrageFormula copy(f);
  EXPECT_TRUE(copy.IsCompiled());
  f.SetFormula(L"A*3");
  ASSERT_TRUE(copy.Calc(params, 0, 0));
  EXPECT_FLOAT_EQ(At(copy, 0), 10);
  copy = copy;
  EXPECT_EQ(copy.GetFormula(), CString(L"A+B"));

  CArbitrageFormulaParams made;
  // CreateParams makes a variable for each name, and the caller has to release them through
  // DeleteParams, which also empties the map.
  ASSERT_TRUE(copy.CreateParams(made));
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(made[L"A"]->GetName(), CString(L"A"));
  CArbitrageFormula::DeleteParams(made);
  EXPECT_TRUE(made.empty());
  CArbitrageFormulaParams collected;
  ASSERT_TRUE(copy.CollectParams(collected));
  // Counted first, because the subscript below would itself insert a null entry for a missing
  // name. CollectParams only enters the names; the pointers stay null until the caller binds them.
  EXPECT_EQ(collected.count(L"B"), 1u);
  EXPECT_EQ(collected[L"B"], nullptr);
}
