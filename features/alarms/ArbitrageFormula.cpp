/*
 * Compiles a price formula such as "A-B*2" and evaluates it over a range of series positions.
 * Compiling cuts the text into tokens, checks them, settles which sign each "+" and "-" is, builds
 * a tree by precedence and flattens it into postfix order. Calc then binds numbers and named
 * series to the nodes and runs the postfix list on a stack, each operator filling a temporary
 * series. Missing values travel through as kArbitrageNoValue. The node list owns the tree, while
 * the root and the postfix list only point into it, so they are rebuilt or dropped together. Names
 * with unusual characters must be registered before compiling.
 */
#include "features/alarms/ArbitrageFormula.h"

#include <charconv>
#include <exception>
#include <mutex>
#include <string>

// ---- variables ----

BOOL CArbitrageFormulaVariableVar::GetValue(int index, float* out) const
{
  // Both ends of the range are inclusive, and the storage may be shorter than the range when
  // nothing was written yet.
  if (index < 0 || index < m_iBegin || index > m_iEnd || (size_t)index >= m_aData.size())
    return FALSE;
  *out = m_aData[(size_t)index];
  // A stored gap also returns FALSE, but with the marker already in out, so callers must go by the
  // return value.
  return *out != kArbitrageNoValue;
}

BOOL CArbitrageFormulaVariableVar::SetValue(int index, const float* value)
{
  if (index < 0 || index < m_iBegin || index > m_iEnd)
    return FALSE;
  // Positions are absolute, not counted from the beginning of the range. With begin 10 and end 12
  // the first write makes 13 slots, all marked as without value until set. The end must therefore
  // be set before writing.
  if ((size_t)index >= m_aData.size())
    m_aData.resize((size_t)m_iEnd + 1, kArbitrageNoValue);
  m_aData[(size_t)index] = *value;
  return TRUE;
}

void CArbitrageFormulaVariableVar::Reset()
{
  m_aData.clear();
  m_iCursor = -1;
  m_iBegin = 0;
  // An end before the beginning is the empty range: even position 0 is refused.
  m_iEnd = -1;
}

// ---- operators ----

namespace {

using Var = CArbitrageFormulaVariableAbs;

template <class Op>
BOOL ApplyBinary(CArbitrageFormulaVariableVar& result, Var* const* operands, int from, int to, Op op)
{
  result.SetBegin(from);
  result.SetEnd(to);
  for (int i = from; i <= to; ++i)
  {
    float a = 0;
    float b = 0;
    float v = kArbitrageNoValue;
    // Both sides need a value at the same position; otherwise the result has a gap there, and the
    // other positions are unaffected.
    if (operands[0]->GetValue(i, &a) && operands[1]->GetValue(i, &b))
      v = op(a, b);
    result.SetValue(i, &v);
  }
  return TRUE;
}

template <class Op>
BOOL ApplyUnary(CArbitrageFormulaVariableVar& result, const Var* operand, int from, int to, Op op)
{
  result.SetBegin(from);
  result.SetEnd(to);
  for (int i = from; i <= to; ++i)
  {
    float a = 0;
    float v = kArbitrageNoValue;
    // A gap in the operand stays a gap, so a sign never turns the marker itself into an ordinary
    // number.
    if (operand->GetValue(i, &a))
      v = op(a);
    result.SetValue(i, &v);
  }
  return TRUE;
}

BOOL OpPlusSign(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  return ApplyUnary(r, o[0], from, to, [](float a) { return a; });
}
BOOL OpMinusSign(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  return ApplyUnary(r, o[0], from, to, [](float a) { return -a; });
}
BOOL OpProduct(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  return ApplyBinary(r, o, from, to, [](float a, float b) { return a * b; });
}
BOOL OpQuotient(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  return ApplyBinary(r, o, from, to, [](float a, float b) { return a / b; });
}
BOOL OpSum(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  return ApplyBinary(r, o, from, to, [](float a, float b) { return a + b; });
}
BOOL OpDifference(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  return ApplyBinary(r, o, from, to, [](float a, float b) { return a - b; });
}
BOOL OpSequence(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  // The result is the right operand alone. The left one was already evaluated because it comes
  // earlier in the postfix list, so an assignment on the left has taken effect by now.
  return ApplyUnary(r, o[1], from, to, [](float b) { return b; });
}
BOOL OpAssign(CArbitrageFormulaVariableVar& r, Var* const* o, int from, int to)
{
  // The left operand is the bound variable itself, so assigning to a name writes into the series
  // the caller passed in and narrows its range to the calculated one.
  Var* left = o[0];
  left->SetBegin(from);
  left->SetEnd(to);
  r.SetBegin(from);
  r.SetEnd(to);
  for (int i = from; i <= to; ++i)
  {
    float v = 0;
    // A gap on the right is assigned as a gap, so an old value of the left series does not survive
    // at that position.
    if (!o[1]->GetValue(i, &v))
      v = kArbitrageNoValue;
    r.SetValue(i, &v);
    left->SetValue(i, &v);
  }
  return TRUE;
}

// Each row gives the text, the operand count, the precedence (higher binds tighter), the grouping
// flag and the function. Flag 1 groups equal precedence from the left, 0 from the right. "+" and
// "-" appear twice, as sign and as arithmetic; ResolveOperators picks between them.
const CArbitrageFormula::T_Operator kOperatorTable[] = {
    {L"+", 1, 8, 0, OpPlusSign},  {L"-", 1, 8, 0, OpMinusSign}, {L"*", 2, 6, 1, OpProduct},
    {L"/", 2, 6, 1, OpQuotient},  {L"+", 2, 5, 1, OpSum},       {L"-", 2, 5, 1, OpDifference},
    {L"=", 2, 2, 0, OpAssign},    {L",", 2, 1, 1, OpSequence},
};

// Built once from the table: text -> entries in table order, and the characters that begin an operator.
std::multimap<std::wstring, const CArbitrageFormula::T_Operator*> g_mapOperators;
std::wstring g_strOperatorChars;
std::once_flag g_onceOperators;

constexpr int kMaxBracketDepth = 200;
constexpr size_t kInitialTemps = 100;

bool IsBlank(wchar_t c)
{
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool IsDigit(wchar_t c)
{
  return c >= L'0' && c <= L'9';
}

bool IsNameChar(wchar_t c)
{
  // Characters above 255 count as letters, which lets Chinese names stand without being
  // registered. A dot does not, so a name containing one has to be registered.
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || IsDigit(c) || c == L'_' || (unsigned)c > 255;
}

// Decimal number in the C locale; the token was checked to be digits with at most one ".".
float ParseFormulaNumber(const CString& text)
{
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i)
    narrow += (char)text[i];
  float v = 0;
  std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
  return v;
}

}  // namespace

void CArbitrageFormula::InitOperatorTable()
{
  // Formulas constructed at the same time fill the shared tables once, and the other functions
  // only read them. The map points at rows of the static table, so the pointers stay good.
  std::call_once(g_onceOperators, [] {
    for (const T_Operator& op : kOperatorTable)
    {
      g_mapOperators.emplace(op.m_szText, &op);
      if (g_strOperatorChars.find(op.m_szText[0]) == std::wstring::npos)
        g_strOperatorChars += op.m_szText[0];
    }
  });
}

// ---- the formula ----

CArbitrageFormula::CArbitrageFormula()
{
  InitOperatorTable();
}

CArbitrageFormula::CArbitrageFormula(const CArbitrageFormula& other)
{
  InitOperatorTable();
  *this = other;
}

CArbitrageFormula::~CArbitrageFormula()
{
  Clear();
}

CArbitrageFormula& CArbitrageFormula::operator=(const CArbitrageFormula& other)
{
  if (this == &other)
    return *this;
  m_StrFormula = other.m_StrFormula;
  m_Result = other.m_Result;
  m_StrError = other.m_StrError;
  m_iErrorPos = other.m_iErrorPos;
  m_setParamNames = other.m_setParamNames;
  Clear();
  // Copy the nodes and re-point parents and children at the copies by their creation index.
  std::map<const T_Symbol*, T_Symbol*> copyOf;
  for (const auto& node : other.m_aNodes)
  {
    m_aNodes.push_back(std::make_unique<T_Symbol>(*node));
    // The source's binding may point at its own constants or at a caller's series; Calc binds the
    // copy afresh.
    m_aNodes.back()->m_pVariable = nullptr;
    copyOf[node.get()] = m_aNodes.back().get();
  }
  for (auto& node : m_aNodes)
  {
    node->m_pParent = node->m_pParent ? copyOf[node->m_pParent] : nullptr;
    for (T_Symbol*& child : node->m_aChildren)
      child = copyOf[child];
  }
  m_pRoot = other.m_pRoot ? copyOf[other.m_pRoot] : nullptr;
  // The postfix list is rebuilt from the copied tree, because the source's list points at the
  // source's nodes.
  if (m_pRoot)
    BuildPostfix();
  for (const auto& [text, constant] : other.m_mapConsts)
    m_mapConsts[text] = std::make_unique<CArbitrageFormulaVariableConst>(*constant);
  return *this;
}

void CArbitrageFormula::SetFormula(const CString& text)
{
  // Compared exactly: a compiled form kept across a change of letter case would evaluate the old names while the
  // leg shows and stores the new ones (a spread of other instruments under the shown formula).
  if (text == m_StrFormula)
    return;
  // Only the text, the error and the compiled form are replaced; registered names stay, and
  // compiling waits until it is asked for.
  m_StrFormula = text;
  m_iErrorPos = -1;
  m_StrError.Empty();
  Clear();
}

void CArbitrageFormula::AddParamName(const CString& name)
{
  // An empty name would match at every position in Tokenize and advance by nothing, so the loop
  // there would not end.
  if (!name.IsEmpty())
    m_setParamNames.insert(name);
}

void CArbitrageFormula::Clear()
{
  // The root and the postfix entries point into the node list, so none of them may outlive it. The
  // error text is left alone, which lets Compile clear a failed attempt and still report why it
  // failed.
  m_pRoot = nullptr;
  m_aPostfix.clear();
  m_aNodes.clear();
  m_mapConsts.clear();
}

// Returns FALSE so that a check can report and leave in one statement. Position -1 means the error
// belongs to no single place in the text.
BOOL CArbitrageFormula::Fail(const CString& text, int pos)
{
  m_StrError = text;
  m_iErrorPos = pos;
  return FALSE;
}

BOOL CArbitrageFormula::Compile()
{
  Clear();
  // An empty formula fails without setting an error text.
  if (m_StrFormula.IsEmpty())
    return FALSE;
  if (!Parse())
  {
    Clear();
    return FALSE;
  }
  BuildPostfix();
  return TRUE;
}

BOOL CArbitrageFormula::Parse()
{
  std::vector<T_Symbol> tokens;
  const BOOL tokenized = Tokenize(tokens);
  // The bracket stack's last open "(" is reported only when no token fails its check.
  int openBracket = -1;
  if (tokenized)
  {
    std::vector<int> open;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
      if (tokens[i].m_iKind != ESKBracket)
        continue;
      if (tokens[i].m_iBracket == 0)
        open.push_back(tokens[i].m_iPos);
      else if (!open.empty())
        open.pop_back();
    }
    if (!open.empty())
      openBracket = open.back();
  }
  // The tokens are checked even when tokenizing stopped early, so a bad token before a stray
  // bracket is the error reported. For "1x)" the bracket error at 2 is replaced by the one for
  // "1x" at 0.
  if (!CheckTokens(tokens, openBracket) || !tokenized)
    return FALSE;
  if (!ResolveOperators(tokens))
    return FALSE;
  return BuildTree(tokens);
}

BOOL CArbitrageFormula::Tokenize(std::vector<T_Symbol>& tokens)
{
  const std::wstring& text = m_StrFormula.Str();
  std::wstring pending;
  int pendingPos = 0;
  // Turns the characters collected so far into one token. It is marked as a name for now;
  // CheckTokens decides whether it is really a number.
  auto flush = [&] {
    if (pending.empty())
      return;
    T_Symbol s;
    s.m_iKind = ESKName;
    s.m_iPos = pendingPos;
    s.m_StrText = pending;
    tokens.push_back(s);
    pending.clear();
  };
  int depth = 0;
  size_t i = 0;
  while (i < text.size())
  {
    // The longest whole-word name that starts here wins: taking the first in name order would read a name that
    // extends another ("AB-1" beside "AB") as the shorter one followed by arithmetic, a silently wrong price.
    const CString* word = nullptr;
    // The comparison is exact in letter case and is made at each token start and inside a run of
    // ordinary characters, so a registered name also ends an unregistered one directly before it.
    for (const CString& name : m_setParamNames)
      if (text.compare(i, (size_t)name.GetLength(), name.Str()) == 0 &&
          (word == nullptr || name.GetLength() > word->GetLength()))
        word = &name;
    if (word)
    {
      flush();
      T_Symbol s;
      s.m_iKind = ESKName;
      s.m_iPos = (int)i;
      s.m_StrText = *word;
      s.m_bWholeWord = true;
      tokens.push_back(s);
      i += (size_t)word->GetLength();
      continue;
    }
    const wchar_t c = text[i];
    if (IsBlank(c))
    {
      flush();
    }
    else if (c == L'(' || c == L')')
    {
      flush();
      T_Symbol s;
      s.m_iKind = ESKBracket;
      s.m_iPos = (int)i;
      s.m_StrText = CString(c);
      s.m_iBracket = c == L'(' ? 0 : 1;
      tokens.push_back(s);
      if (c == L'(')
      {
        ++depth;
      }
      else if (depth == 0)
      {
        Fail(L"括号 ) 无法匹配", (int)i);
        return FALSE;
      }
      else
      {
        --depth;
      }
    }
    else if (g_strOperatorChars.find(c) != std::wstring::npos)
    {
      flush();
      size_t best = 0;
      for (size_t len = 1; len < 10 && i + len <= text.size(); ++len)
        if (g_mapOperators.count(text.substr(i, len)))
          best = len;
      // Matters only for an operator character that is no operator by itself. It then becomes a
      // token without a table row, which CheckTokens refuses.
      if (best == 0)
        best = 1;
      T_Symbol s;
      s.m_iKind = ESKOperator;
      s.m_iPos = (int)i;
      s.m_StrText = text.substr(i, best);
      // For "+" and "-" this row is provisional, because the lookup cannot tell a sign from
      // arithmetic without the neighbouring tokens.
      auto it = g_mapOperators.find(s.m_StrText.Str());
      s.m_pOperator = it == g_mapOperators.end() ? nullptr : it->second;
      s.m_iPrecedence = s.m_pOperator ? s.m_pOperator->m_iPrecedence : 0;
      tokens.push_back(s);
      i += best;
      continue;
    }
    else
    {
      if (pending.empty())
        pendingPos = (int)i;
      pending += c;
    }
    ++i;
  }
  // A name or number at the very end has no following character to close it.
  flush();
  return TRUE;
}

BOOL CArbitrageFormula::CheckTokens(std::vector<T_Symbol>& tokens, int openBracket)
{
  for (T_Symbol& t : tokens)
  {
    // Registered names skip the spelling checks, since they may begin with a digit or hold
    // operator characters.
    if (t.m_iKind == ESKName && !t.m_bWholeWord)
    {
      const std::wstring& s = t.m_StrText.Str();
      // A leading digit or dot makes the token a number or an error: "1.5" passes, while "1.2.3"
      // and "3A" are refused.
      if (IsDigit(s[0]) || s[0] == L'.')
      {
        int dots = 0;
        bool ok = true;
        for (wchar_t c : s)
        {
          if (c == L'.')
            ++dots;
          else if (!IsDigit(c))
            ok = false;
        }
        if (!ok || dots > 1)
          return Fail(CString::Formatted(L"错误的参数声明或者非法的数字[%s]!", t.m_StrText), t.m_iPos);
        t.m_iKind = ESKNumber;
      }
      else
      {
        for (wchar_t c : s)
          if (!IsNameChar(c))
            return Fail(CString::Formatted(L"错误的参数声明[%s]!", t.m_StrText), t.m_iPos);
      }
    }
    else if (t.m_iKind == ESKOperator)
    {
      if (!t.m_pOperator || (t.m_pOperator->m_iOperands != 1 && t.m_pOperator->m_iOperands != 2))
        return Fail(CString::Formatted(L"不支持的运算符[%s]!", t.m_StrText), t.m_iPos);
    }
  }
  if (openBracket >= 0)
    return Fail(L"括号 ( 没有合适的 ) 匹配", openBracket);
  return TRUE;
}

BOOL CArbitrageFormula::ResolveOperators(std::vector<T_Symbol>& tokens)
{
  for (size_t i = 0; i < tokens.size(); ++i)
  {
    T_Symbol& t = tokens[i];
    if (t.m_iKind != ESKOperator)
      continue;
    const auto range = g_mapOperators.equal_range(t.m_StrText.Str());
    if (std::distance(range.first, range.second) > 1)
    {
      // A sign is possible at the start, after "(" or after another operator. In "A--B" the first
      // "-" follows a name and is a subtraction; the second follows an operator and becomes a
      // sign.
      bool prefixFits = i == 0;
      if (i > 0)
      {
        const T_Symbol& prev = tokens[i - 1];
        prefixFits = (prev.m_iKind == ESKBracket && prev.m_iBracket == 0) || prev.m_iKind == ESKOperator;
      }
      const T_Operator* chosen = nullptr;
      for (auto it = range.first; it != range.second; ++it)
      {
        const bool fits = it->second->m_iOperands == 2 || prefixFits;
        // Where both readings fit, the higher precedence wins, so the sign (8) is taken before the
        // arithmetic (5).
        if (fits && (chosen == nullptr || it->second->m_iPrecedence > chosen->m_iPrecedence))
          chosen = it->second;
      }
      if (!chosen)
        return Fail(CString::Formatted(L"运算符 %s 有歧义，无法匹配", t.m_StrText), t.m_iPos);
      t.m_pOperator = chosen;
    }
    t.m_iPrecedence = t.m_pOperator->m_iPrecedence;
  }
  return TRUE;
}

CArbitrageFormula::T_Symbol* CArbitrageFormula::NewNode(const T_Symbol& token)
{
  // Nodes are held by pointer, so their addresses stay good as the list grows; parents and
  // children rely on that.
  m_aNodes.push_back(std::make_unique<T_Symbol>(token));
  return m_aNodes.back().get();
}

// The state of one bracket depth while the tree is built: the top of its tree, the operand
// attached last, and the operator still waiting for its right operand. The first level is the text
// outside all brackets.
struct CArbitrageFormula::T_Level
{
  T_Symbol* m_pRoot = nullptr;
  T_Symbol* m_pLast = nullptr;
  T_Symbol* m_pWaiting = nullptr;
};

namespace {

bool IsOperand(const CArbitrageFormula::T_Symbol* s)
{
  return s->m_iKind == CArbitrageFormula::ESKNumber || s->m_iKind == CArbitrageFormula::ESKName;
}

const CArbitrageFormula::T_Symbol* TopOf(const CArbitrageFormula::T_Symbol* s)
{
  while (s->m_pParent)
    s = s->m_pParent;
  return s;
}

}  // namespace

// Hangs a name, a number or a finished bracket group under the waiting operator, or makes it the
// first operand of the level. Two operands without an operator between them, as in "A B", fail
// here.
BOOL CArbitrageFormula::AttachOperand(T_Level& level, T_Symbol* operand)
{
  if (level.m_pWaiting)
  {
    T_Symbol* last = level.m_pLast;
    if (last && last->m_pParent == nullptr && last != level.m_pRoot)
    {
      if (IsOperand(last))
        return Fail(CString::Formatted(L"参数 %s 缺少运算符运算", last->m_StrText), last->m_iPos);
      return Fail(CString::Formatted(L"参数 %s 的上一个运算参数缺少运算符运算", operand->m_StrText), operand->m_iPos);
    }
    T_Symbol* op = level.m_pWaiting;
    op->m_aChildren.push_back(operand);
    operand->m_pParent = op;
    // A two-operand operator received its left side when it was created, so this operand must
    // complete it; a sign is complete with this one alone.
    if ((int)op->m_aChildren.size() != op->m_pOperator->m_iOperands)
      return Fail(CString::Formatted(L"不能处理的运算符 %s", op->m_StrText), op->m_iPos);
    level.m_pWaiting = nullptr;
  }
  else if (level.m_pLast)
  {
    return Fail(CString::Formatted(L"参数 %s 与 参数 %s 之间缺少运算符", operand->m_StrText, level.m_pLast->m_StrText),
                operand->m_iPos);
  }
  level.m_pLast = operand;
  if (!level.m_pRoot)
    level.m_pRoot = operand;
  return TRUE;
}

BOOL CArbitrageFormula::BuildTree(std::vector<T_Symbol>& tokens)
{
  std::vector<T_Level> levels(1);
  for (const T_Symbol& token : tokens)
  {
    T_Level& level = levels.back();
    if (token.m_iKind == ESKNumber || token.m_iKind == ESKName)
    {
      if (!AttachOperand(level, NewNode(token)))
        return FALSE;
    }
    else if (token.m_iKind == ESKOperator && token.m_pOperator->m_iOperands == 2)
    {
      if (level.m_pWaiting)
        return Fail(CString::Formatted(L"运算符 %s 找不到参数运算", level.m_pWaiting->m_StrText),
                    level.m_pWaiting->m_iPos);
      if (!level.m_pLast)
        return Fail(CString::Formatted(L"运算符 %s 找不到参数运算", token.m_StrText), token.m_iPos);
      T_Symbol* n = NewNode(token);
      T_Symbol* c = level.m_pLast;
      // The last operand stands alone, as a first name or a bracket group does, so the new
      // operator simply goes on top of it.
      if (c->m_pParent == nullptr)
      {
        n->m_aChildren.push_back(c);
        c->m_pParent = n;
        if (level.m_pRoot == c)
          level.m_pRoot = n;
      }
      else
      {
        // Climbs from the last operand until the new operator binds tighter than the one above. In
        // "A-B*C" the "*" (6) meets "-" (5) and takes B from it; in "A-B-C" the second "-" climbs
        // past the first and takes A-B whole. Equal precedence with flag 0 stops the climb, so
        // "X=Y=Z" groups as X=(Y=Z).
        for (;;)
        {
          T_Symbol* x = c->m_pParent;
          if (x == nullptr)
          {
            // Passed the top: the whole tree so far is the left operand.
            n->m_aChildren.push_back(c);
            c->m_pParent = n;
            level.m_pRoot = n;
            break;
          }
          if (x->m_iPrecedence < n->m_iPrecedence ||
              (x->m_iPrecedence == n->m_iPrecedence && x->m_pOperator->m_iFlag == 0))
          {
            // The new operator takes the exact place of the operand it captures, so left and right
            // of the parent are not swapped.
            for (T_Symbol*& child : x->m_aChildren)
              if (child == c)
                child = n;
            n->m_pParent = x;
            n->m_aChildren.push_back(c);
            c->m_pParent = n;
            break;
          }
          c = x;
        }
      }
      level.m_pWaiting = n;
    }
    else if (token.m_iKind == ESKOperator)
    {
      T_Symbol* n = NewNode(token);
      // A sign after another operator becomes that operator's right operand at once and then waits
      // itself: in "A*-B" the "-" hangs under "*" before B arrives.
      if (level.m_pWaiting)
      {
        T_Symbol* op = level.m_pWaiting;
        op->m_aChildren.push_back(n);
        n->m_pParent = op;
        if ((int)op->m_aChildren.size() != op->m_pOperator->m_iOperands)
          return Fail(CString::Formatted(L"不能处理的运算符 %s", op->m_StrText), op->m_iPos);
      }
      else if (level.m_pLast)
      {
        return Fail(CString::Formatted(L"参数 %s 找不到运算符运算", level.m_pLast->m_StrText), level.m_pLast->m_iPos);
      }
      level.m_pWaiting = n;
      if (!level.m_pRoot)
        level.m_pRoot = n;
    }
    else if (token.m_iBracket == 0)
    {
      if (level.m_pLast && !level.m_pWaiting)
        return Fail(L"( 不能直接出现在变量或常数右边", token.m_iPos);
      // The outermost level counts too, so 200 nested brackets are accepted and the 201st is
      // refused.
      if ((int)levels.size() > kMaxBracketDepth)
        return Fail(CString::Formatted(L"符号 %s 处发生不能解析的错误", token.m_StrText), token.m_iPos);
      // Growing the list can move its elements, so the reference level must not be used after
      // this.
      levels.emplace_back();
    }
    else
    {
      // An empty pair "()" has no tree and fails; "(A+)" fails on the operator still waiting.
      if (!level.m_pRoot)
        return Fail(L") 结束处并不能计算出数据结果", token.m_iPos);
      if (level.m_pWaiting)
        return Fail(CString::Formatted(L"运算符 %s 缺少参数", level.m_pWaiting->m_StrText), level.m_pWaiting->m_iPos);
      // Taken before pop_back, which destroys the level that the reference points to.
      T_Symbol* inner = level.m_pRoot;
      levels.pop_back();
      if (levels.empty())
        return Fail(L"括号 ) 无法匹配", token.m_iPos);
      T_Level& outer = levels.back();
      if (!outer.m_pRoot)
        outer.m_pRoot = inner;
      // The outer level sees the group as one operand. Later climbs start at its top node, so no
      // operator outside the brackets can reach inside.
      if (!AttachOperand(outer, inner))
        return FALSE;
    }
  }
  if (levels.size() > 1)
    return Fail(L"() 对不能正常解析", -1);
  T_Level& level = levels.back();
  if (!level.m_pRoot)
    return Fail(L"没有可以解析的数据", -1);
  if (!level.m_pLast)
    return Fail(L"没有可以解析的参数", -1);
  if (level.m_pWaiting)
    return Fail(CString::Formatted(L"运算符 %s 缺少参数", level.m_pWaiting->m_StrText), level.m_pWaiting->m_iPos);
  if (level.m_pLast->m_pParent == nullptr && level.m_pLast != level.m_pRoot)
    return Fail(CString::Formatted(L"参数 %s 缺少运算符", level.m_pLast->m_StrText), level.m_pLast->m_iPos);
  // Nodes not connected to the root would be left out of the evaluation without notice, so a
  // leftover node is an error.
  for (const auto& node : m_aNodes)
  {
    if (TopOf(node.get()) == level.m_pRoot)
      continue;
    if (IsOperand(node.get()))
      return Fail(CString::Formatted(L"变量 %s 缺少运算符运算", node->m_StrText), node->m_iPos);
    if (node->m_iKind == ESKOperator)
      return Fail(CString::Formatted(L"运算符 %s 缺少运算参数", node->m_StrText), node->m_iPos);
    return Fail(L"未知的解析错误", node->m_iPos);
  }
  // The root is set only once all checks have passed.
  m_pRoot = level.m_pRoot;
  return TRUE;
}

void CArbitrageFormula::BuildPostfix()
{
  m_aPostfix.clear();
  // Iterative post-order, children left to right, so 200 nested brackets need no deep recursion.
  std::vector<std::pair<T_Symbol*, size_t>> stack;
  // The root must exist; both callers make sure of that. "A-B*C" comes out as A, B, C, *, -.
  stack.emplace_back(m_pRoot, 0);
  while (!stack.empty())
  {
    auto& [node, next] = stack.back();
    if (next < node->m_aChildren.size())
    {
      // The position is advanced before the push, because growing the stack can invalidate the
      // references node and next.
      T_Symbol* child = node->m_aChildren[next++];
      stack.emplace_back(child, 0);
      continue;
    }
    m_aPostfix.push_back(node);
    stack.pop_back();
  }
}

// Names come in the order of their first use in the postfix list, each once; there are none before
// a successful compile.
std::vector<CString> CArbitrageFormula::GetNames() const
{
  std::vector<CString> names;
  std::set<CString> seen;
  for (const T_Symbol* s : m_aPostfix)
    if (s->m_iKind == ESKName && seen.insert(s->m_StrText).second)
      names.push_back(s->m_StrText);
  return names;
}

BOOL CArbitrageFormula::CheckParams(const CArbitrageFormulaParams& params)
{
  if (!EnsureCompiled())
    return FALSE;
  for (const T_Symbol* s : m_aPostfix)
  {
    if (s->m_iKind != ESKName)
      continue;
    auto it = params.find(s->m_StrText);
    // An entry holding a null pointer counts as missing, so a map filled by CollectParams alone
    // does not pass.
    if (it == params.end() || it->second == nullptr)
      return Fail(CString::Formatted(L"没有提供参数 %s", s->m_StrText), s->m_iPos);
  }
  return TRUE;
}

// Makes a series for each name that has none and keeps those already there. All entries, even ones
// the formula does not use, are then set to an empty range, so the caller has to set ranges and
// fill values afterwards.
BOOL CArbitrageFormula::CreateParams(CArbitrageFormulaParams& params)
{
  if (!IsCompiled())
    return FALSE;
  for (const CString& name : GetNames())
  {
    CArbitrageFormulaVariableAbs*& v = params[name];
    if (v == nullptr)
      v = new CArbitrageFormulaVariableVar;  // owned by the map until DeleteParams
  }
  for (auto& [name, v] : params)
  {
    if (!v)
      continue;
    v->SetName(name);
    v->SetCursor(-1);
    v->SetBegin(0);
    v->SetEnd(-1);
  }
  return TRUE;
}

void CArbitrageFormula::DeleteParams(CArbitrageFormulaParams& params)
{
  // Deletes all variables in the map, including those the caller put in, so use it only on maps
  // that own their contents.
  for (auto& entry : params)
    delete entry.second;
  params.clear();
}

BOOL CArbitrageFormula::CollectParams(CArbitrageFormulaParams& params)
{
  if (!IsCompiled())
    return FALSE;
  for (const CString& name : GetNames())
    params.emplace(name, nullptr);
  return TRUE;
}

BOOL CArbitrageFormula::Calc(const CArbitrageFormulaParams& params, int from, int to)
{
  // Reset comes before the checks, so a refused calculation does not leave the figures of an
  // earlier one behind.
  m_Result.Reset();
  if (to < from || from < 0)
    return Fail(CString::Formatted(L"无效计算范围[%d-%d]", from, to), -1);
  if (!CheckParams(params))
    return FALSE;
  for (T_Symbol* s : m_aPostfix)
  {
    if (s->m_iKind == ESKNumber)
    {
      // Constants are keyed by their text: "2" written twice shares one variable, while "2" and
      // "2.0" are two. They are kept for later calculations of the same formula.
      auto& constant = m_mapConsts[s->m_StrText];
      if (!constant)
        constant = std::make_unique<CArbitrageFormulaVariableConst>(s->m_StrText, ParseFormulaNumber(s->m_StrText));
      s->m_pVariable = constant.get();
    }
    else if (s->m_iKind == ESKName)
    {
      // The lookup succeeds because CheckParams has just found each name. The series stay the
      // caller's and must live through the evaluation.
      s->m_pVariable = params.find(s->m_StrText)->second;
    }
  }
  // The result uses the same absolute positions as the inputs: a range of 10 to 12 gives 13 slots,
  // of which 0 to 9 stay without value.
  m_Result.Data().assign((size_t)to + 1, kArbitrageNoValue);
  m_Result.SetBegin(from);
  m_Result.SetEnd(to);
  m_Result.SetCursor(from);
  // An exception during evaluation, for example from a failed allocation, becomes an ordinary
  // failure with an error text.
  try
  {
    return Evaluate(params, from, to);
  }
  catch (const std::exception&)
  {
    return Fail(L"计算异常！", -1);
  }
  catch (...)
  {
    return Fail(L"计算未知异常！", -1);
  }
}

BOOL CArbitrageFormula::Evaluate(const CArbitrageFormulaParams& params, int from, int to)
{
  // Reserves empty slots only; a temporary series is made at its first use and reused by later
  // calculations, which spares allocations for frequent prices.
  if (m_aTemps.size() < kInitialTemps)
    m_aTemps.resize(kInitialTemps);
  std::vector<CArbitrageFormulaVariableAbs*>& stack = m_aStack;
  stack.clear();
  size_t k = 0;
  for (const T_Symbol* s : m_aPostfix)
  {
    if (s->m_iKind != ESKOperator)
    {
      stack.push_back(s->m_pVariable);
      continue;
    }
    if (k >= m_aTemps.size())
      m_aTemps.resize(k + 1);
    if (!m_aTemps[k])
      m_aTemps[k] = std::make_unique<CArbitrageFormulaVariableVar>();
    // Each operator gets its own series, since an earlier result may still be waiting on the
    // stack. For "A-B*C" the product fills the first and the difference, reading A and that
    // product, the second.
    CArbitrageFormulaVariableVar& temp = *m_aTemps[k];
    temp.SetBegin(from);
    temp.SetEnd(to);
    temp.SetCursor(from);
    const int count = s->m_pOperator->m_iOperands;
    if ((int)stack.size() < count)
      return Fail(CString::Formatted(L"计算 %s 参数耗尽", s->m_pOperator->m_szText), s->m_iPos);
    if (count != 1 && count != 2)
      return Fail(CString::Formatted(L"不支持的运算符 %s", s->m_pOperator->m_szText), s->m_iPos);
    CArbitrageFormulaVariableAbs* operands[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int j = 0; j < count; ++j)
      operands[j] = stack[stack.size() - (size_t)count + (size_t)j];
    s->m_pOperator->m_pFunc(temp, operands, from, to);
    stack.resize(stack.size() - (size_t)count);
    stack.push_back(&temp);
    ++k;
  }
  // A well-formed postfix list leaves exactly one entry, the value of the whole formula.
  if (stack.size() != 1)
    return Fail(CString::Formatted(L"计算参数多余或者耗尽(%d)", (int)stack.size()), -1);
  const CArbitrageFormulaVariableAbs* top = stack.front();
  std::vector<float>& out = m_Result.Data();
  // The values are copied out because the top entry may be a reusable temporary or, for a formula
  // that is just a name, the caller's own series.
  for (int i = from; i <= to; ++i)
  {
    float v = 0;
    out[(size_t)i] = top->GetValue(i, &v) ? v : kArbitrageNoValue;
  }
  return TRUE;
}
