/*
 * Compiles a formula in one pass over its text: Compile cuts it at each ";", and each statement
 * becomes tokens, is checked, is put into evaluation order and is appended to the shared program.
 * The stages communicate through m_tokens and m_stack, which hold one statement at a time, while
 * names, constants and line settings build up in the program for later statements to use. The
 * order is fixed: FinishStatement must remove the drawing attributes before CheckSyntax counts
 * operands, and CheckSyntax must prove the brackets balanced and record argument counts before
 * ToPostfix relies on them. Stages return -1 for success because 0 is a valid fault position. The
 * first fault ends the run and leaves a partly filled program, so errorPos has to be read before
 * the steps are used.
 */
#include "ioview/formula/FormulaCompiler.h"

#include <algorithm>

#include "ioview/formula/FormulaNumber.h"
#include "ioview/formula/KeywordTable.h"

using namespace formula;

namespace {

using Table = CFormulaKeywordTable;

// Colours of the named colour attributes (0x00BBGGRR), ids 9100 .. 9109.
const int kNamedColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x0064FF,
                             0xFF00FF, 0x000000, 0xFFFFFF, 0xFF00FF, 0xFFFF00};

// Covers the operators that take two values and leave one. The two defining operators are absent
// because DecodeStep tests for them earlier and treats them as statements, which leave no value.
bool IsOperatorId(int id)
{
  switch (id) {
  case kTokOr: case kTokAnd: case kTokGreater: case kTokLess: case kTokGreaterEqual: case kTokLessEqual:
  case kTokEqual: case kTokNotEqual: case kTokAdd: case kTokSub: case kTokMul: case kTokDiv: case kTokMulNeg:
  case kTokDivNeg:
    return true;
  default:
    return false;
  }
}

// The gap from 8048 to 8051 is deliberate in effect: DecodeStep gives those ids a step of another
// kind with one fixed argument.
bool IsBuiltinId(int id)
{
  return (id >= 8001 && id <= 8013) || (id >= 8030 && id <= 8047) || (id >= 8052 && id <= 8056);
}

}  // namespace

CFormulaCompiler::CFormulaCompiler(const std::wstring& formulaText, bool trace)
    : m_program(std::make_shared<CFormulaProgram>()), m_text(formulaText), m_traceOn(trace)
{
  // -1 marks a line without a colour of its own. The width has to start at 1 because the dot
  // attribute adds 100 to whatever is there, giving 101 for a line with no width attribute.
  m_program->lineColour.fill(-1);
  m_program->lineWidth.fill(1);
}

// A parameter is a float constant whose slot is filled with 0 for now. Number constants go into
// the same list, so parameters must be added before Compile for parameter k to sit in slot k. The
// id is taken from the size before the push: the second parameter gets kTokFloatFirst + 1.
void CFormulaCompiler::AddParam(const CString& name)
{
  CFormulaProgram& p = *m_program;
  p.ownNames[name.Str()] = kTokFloatFirst + (int)p.floatConsts.size();
  p.floatConsts.push_back(0.0f);
  p.paramNames.push_back(name);
  ++p.paramCount;
}

bool CFormulaCompiler::LookupName(std::wstring_view name, int& id) const
{
  // The keyword table is asked first, so a name defined by the formula can't hide a keyword. On
  // failure id keeps its old value.
  if (Table::Instance().LookupName(name, id)) return true;
  const auto it = m_program->ownNames.find(std::wstring(name));
  if (it == m_program->ownNames.end()) return false;
  id = it->second;
  return true;
}

bool CFormulaCompiler::GetArgCount(int id, int& count) const
{
  if (Table::Instance().GetArgCount(id, count)) return true;
  // Holds, among others, the 0 that CheckSyntax records for a formula reference written without
  // brackets.
  const auto it = m_program->ownArgCounts.find(id);
  if (it == m_program->ownArgCounts.end()) return false;
  count = it->second;
  return true;
}

bool CFormulaCompiler::GetRefArgCount(int id, int& count) const { return GetArgCount(id, count); }

unsigned CFormulaCompiler::ParseHexByte(std::wstring_view text)
{
  if (text.size() < 2) return 0;
  // Unsigned arithmetic: a character far beyond "f" (any character may stand here) must not overflow.
  const auto value = [](wchar_t ch) { return (ch >= L'0' && ch <= L'9') ? (unsigned)(ch - L'0') : (unsigned)ch - 87u; };
  return 16u * value(text[0]) + value(text[1]);
}

// Returns pos unchanged so a caller can fail in one statement. The unit depends on the stage: a
// character offset from the tokenizer and AppendStatementProgram, a token index from the syntax
// check and ToPostfix. Compile converts accordingly.
int CFormulaCompiler::Fail(const wchar_t* message, int pos)
{
  m_program->errorText = message;
  return pos;
}

// Does nothing unless Tokenize has opened a trace entry, so the token methods can call it
// unconditionally. A blank never calls it and keeps kind -1.
void CFormulaCompiler::SetTraceKind(int kind)
{
  if (m_tracePending) m_pendingTrace.kind = kind;
}

bool CFormulaCompiler::PushToken(int id, int pos)
{
  // The two lists grow together here, which is what lets PositionOfToken use a token index on
  // m_tokenPos.
  if ((int)m_tokens.size() >= kMaxTokens) return false;
  m_tokens.push_back(id);
  m_tokenPos.push_back(pos);
  return true;
}

// ---- Tokenizer --------------------------------------------------------------------------------------------

int CFormulaCompiler::Tokenize(const std::wstring& s)
{
  m_tokens.clear();
  m_tokenPos.clear();
  m_statementLength = (int)s.size();
  const int len = (int)s.size();
  // Each token method leaves i on the last character it consumed, and the loop's ++i then moves to
  // the next token. Leaving i one further would skip a character.
  for (int i = 0; i < len; ++i) {
    m_tracePending = m_traceOn && (int)m_trace.size() < kMaxTrace;
    // The trace counts from the start of the whole text, whereas token positions count from the
    // start of the statement.
    if (m_tracePending) m_pendingTrace = T_PositionTrace{-1, m_statementStart + i};
    // Blanks are let through so that a statement with exactly kMaxTokens tokens may still end in
    // spaces. PushToken needs its own test as well, because a leading sign adds two tokens in one
    // round.
    if ((int)m_tokens.size() >= kMaxTokens && Table::ClassifyChar(s[i]) != Table::kCharBlank)
      return Fail(L"语句单词个数超出", i);
    int fault = -1;
    switch (Table::ClassifyChar(s[i])) {
    case Table::kCharIllegal:
      return Fail(L"非法字符", i);
    case Table::kCharBlank:
      break;
    case Table::kCharDigit:
      fault = TokenizeNumber(s, i);
      break;
    case Table::kCharName:
      fault = TokenizeName(s, i);
      break;
    case Table::kCharOperator:
      fault = TokenizeOperator(s, i);
      break;
    case Table::kCharQuote:
      fault = TokenizeText(s, i, L'"');
      break;
    case Table::kCharLiteral:
      fault = TokenizeText(s, i, L'\'');
      break;
    }
    if (fault != -1) return fault;
    // Reached only by a character or token that was accepted, so a faulty one leaves no trace
    // entry.
    if (m_tracePending) m_trace.push_back(m_pendingTrace);
  }
  m_tracePending = false;
  return FinishStatement();
}

int CFormulaCompiler::TokenizeNumber(const std::wstring& s, int& i)
{
  CFormulaProgram& p = *m_program;
  const int start = i;
  int j = i;
  while (j < (int)s.size() && Table::ClassifyChar(s[j]) == Table::kCharDigit) ++j;
  // The reported position is the first character beyond the permitted length, not the start of the
  // number.
  if (j - start > kMaxNumberLength) return Fail(L"数字位数超出", start + kMaxNumberLength);
  i = j - 1;
  const std::wstring_view digits(s.data() + start, (size_t)(j - start));
  const double value = ReadLeadingNumber(digits);
  bool ok;
  // A decimal point alone decides the type: "2.5" goes to the float constants and "25" to the
  // integers. Equal numbers aren't merged, so "1+1" uses two integer slots, and parameters count
  // towards the float limit.
  if (digits.find(L'.') != std::wstring_view::npos) {
    if ((int)p.floatConsts.size() >= kMaxFloats) return Fail(L"浮点数个数超出", i);
    p.floatConsts.push_back((float)value);
    ok = PushToken(kTokFloatFirst + (int)p.floatConsts.size() - 1, start);
  } else {
    if ((int)p.intConsts.size() >= kMaxInts) return Fail(L"整数个数超出", i);
    p.intConsts.push_back(TruncToInt(value));
    ok = PushToken(kTokIntFirst + (int)p.intConsts.size() - 1, start);
  }
  if (!ok) return Fail(L"语句单词个数超出", start);
  SetTraceKind(0);
  return -1;
}

// Last resort for a name that is neither known nor being defined, so an unknown variable is
// reported from here. Eleven characters are the five of "color" plus six digits; only those six
// are stored, and ApplyAttribute converts them later.
int CFormulaCompiler::AddCustomColour(const std::wstring& name, int pos)
{
  CFormulaProgram& p = *m_program;
  if (name.size() != 11 || name.compare(0, 5, L"color") != 0) return Fail(L"非法变量", pos);
  if ((int)p.customColours.size() >= kMaxCustomColours) return Fail(L"自定义颜色个数超出", pos);
  p.customColours.push_back(CString(name.substr(5)));
  if (!PushToken(kTokCustomColourFirst + (int)p.customColours.size() - 1, pos))
    return Fail(L"语句单词个数超出", pos);
  SetTraceKind(2);
  return -1;
}

// Reserves the next variable or line number and pushes the name only. The operator after it is
// read in the next round of Tokenize, where takeDefinedName compares the id with the count already
// raised here.
int CFormulaCompiler::DefineName(const std::wstring& name, bool variable, int pos)
{
  CFormulaProgram& p = *m_program;
  int id;
  if (variable) {
    if (p.variableCount >= kMaxVariables) return Fail(L"中间变量个数超出", pos);
    id = kTokVariableFirst + p.variableCount++;
    p.variableNames.push_back(CString(name));
  } else {
    if (p.lineCount >= kMaxLines) return Fail(L"返回变量个数超出", pos);
    id = kTokLineFirst + p.lineCount++;
    p.lineNames.push_back(CString(name));
  }
  p.ownNames[name] = id;
  if (!PushToken(id, pos)) return Fail(L"语句单词个数超出", pos);
  SetTraceKind(2);
  return -1;
}

int CFormulaCompiler::TokenizeName(const std::wstring& s, int& i)
{
  const int len = (int)s.size();
  const int start = i;
  int j = i;
  while (j < len) {
    const int cls = Table::ClassifyChar(s[j]);
    if (cls != Table::kCharDigit && cls != Table::kCharName) break;
    ++j;
  }
  const std::wstring name = s.substr((size_t)start, (size_t)(j - start));
  // Blanks after the name are skipped so that "a := b" is recognised as a definition just like
  // "a:=b". They are consumed with the name, so they get no trace entries of their own.
  int next = j;
  while (next < len && s[next] == L' ') ++next;
  const bool follows = next < len;
  const bool first = m_tokens.empty();
  i = next - 1;

  int id;
  if (LookupName(name, id)) {
    // Refuses to define a name twice. A keyword with a lower id passes this test and is pushed,
    // then takeDefinedName refuses it with the message about reserved words when the operator is
    // read.
    if (follows && first && s[next] == L':' && id >= kTokVariableFirst)
      return Fail(L"变量重复定义或与参数同名", start);
    if (!PushToken(id, start)) return Fail(L"语句单词个数超出", start);
    SetTraceKind(3);
    return -1;
  }
  if (follows && first && s[next] == L':') {
    if ((int)name.size() > kMaxNameLength) return Fail(L"中间变量名不能大于36位", start);
    // Also guards the next line, which reads the character after the colon to tell ":=" from ":".
    if (next == len - 1) return Fail(L"结束字符为非法字符！", start);
    return DefineName(name, s[next + 1] == L'=', start);
  }
  return AddCustomColour(name, start);
}

int CFormulaCompiler::TokenizeOperator(const std::wstring& s, int& i)
{
  const int len = (int)s.size();
  const wchar_t ch = s[i];
  const int pos = i;
  SetTraceKind(1);
  const auto push = [&](int id) { return PushToken(id, pos) ? -1 : Fail(L"语句单词个数超出", pos); };
  // The name a statement operator defines must be the statement's first token: otherwise the run would
  // store into the slot of a temporary taken for a line or a variable, outside their tables (a crash).
  const auto takeDefinedName = [&](int first, int count) {
    // 0 stands for "no token yet".
    const int p = m_tokens.empty() ? 0 : m_tokens.back();
    if (p >= first && p < first + count && m_tokens.size() == 1) return -1;
    if (p >= 8000 && p <= 9900) return Fail(L"中间变量不能用系统保留字", pos);
    return Fail(L"中间变量不合法", pos);
  };

  switch (ch) {
  case L'!':
  case L':':
  case L'<':
  case L'=':
  case L'>': {
    if (i == len - 1) return Fail(L"非法结束 ", i);
    const wchar_t n = s[i + 1];
    // Equality is written with a single "=", so "==" is refused. The other four characters combine
    // with "=" into one token, and i moves on to swallow it.
    if (n == L'=') {
      if (ch == L'=') return Fail(L"非法运算符", i);
      int id = kTokGreaterEqual;
      if (ch == L':') {
        const int fault = takeDefinedName(kTokVariableFirst, m_program->variableCount);
        if (fault != -1) return fault;
        id = kTokSetVar;
      } else if (ch == L'<') {
        id = kTokLessEqual;
      } else if (ch == L'!') {
        id = kTokNotEqual;
      }
      ++i;
      return push(id);
    }
    // "<>" and "><" both mean not equal; other pairs ending in "<" or ">" such as "<<" or "=>" are
    // faults.
    if (n == L'<' || n == L'>') {
      if ((ch == L'<' && n == L'>') || (ch == L'>' && n == L'<')) {
        ++i;
        return push(kTokNotEqual);
      }
      return Fail(L"非法运算符", i);
    }
    if (ch == L'!') return Fail(L"非法结束 ", i);
    if (ch == L':') {
      const int fault = takeDefinedName(kTokLineFirst, m_program->lineCount);
      if (fault != -1) return fault;
      return push(kTokSetLine);
    }
    return push(ch == L'<' ? kTokLess : ch == L'=' ? kTokEqual : kTokGreater);
  }
  case L'+':
  case L'-': {
    const int sign = ch == L'+' ? kTokAdd : kTokSub;
    const int p = m_tokens.empty() ? 0 : m_tokens.back();
    // A sign here has no left operand, so a zero is supplied: "(-3)" becomes "(0-3)". Later stages
    // then need to know only operators with two operands.
    if (p == 0 || p == kTokOpenBracket || p == kTokComma || (p >= kTokSetLine && p <= kTokEqual)) {
      // A sign at the start of an expression: 0 plus or minus the operand.
      if (!PushToken(kTokSignZero, pos)) return Fail(L"语句单词个数超出", pos);
      return push(sign);
    }
    // After "*" or "/" a supplied zero would go wrong, since "a*0-b" splits at the minus. The
    // previous token is changed into its negating form instead, so "a*-b" stays three tokens and
    // keeps the position of the "*".
    if ((p == kTokMul || p == kTokDiv) && ch == L'-') {
      m_tokens.back() = p == kTokMul ? kTokMulNeg : kTokDivNeg;
      return -1;
    }
    return push(sign);
  }
  case L'*':
    return push(kTokMul);
  case L'/':
    return push(kTokDiv);
  case L'(':
    return push(kTokOpenBracket);
  case L')':
    return push(kTokCloseBracket);
  default:  // ","
    return push(kTokComma);
  }
}

// Double quotes hold formula references and single quotes hold plain strings, each with its own
// table and limit. Every occurrence takes a new entry, even for equal text, and i ends on the
// closing quote.
int CFormulaCompiler::TokenizeText(const std::wstring& s, int& i, wchar_t quote)
{
  CFormulaProgram& p = *m_program;
  const bool reference = quote == L'"';
  const int start = i;
  std::wstring text;
  int j = i + 1;
  for (; j < (int)s.size() && s[j] != quote; ++j) {
    const int cls = Table::ClassifyChar(s[j]);
    if (cls == Table::kCharIllegal) return Fail(L"非法字符", start);  // reported at the opening quote
    if (cls == Table::kCharQuote || cls == Table::kCharLiteral) continue;  // the other quote is dropped
    text.push_back(s[j]);
  }
  if (j >= (int)s.size()) return Fail(reference ? L"引用无匹配符" : L"无匹配符", start);
  std::vector<CString>& table = reference ? p.quotedTexts : p.literalTexts;
  if ((int)table.size() >= (reference ? kMaxQuoted : kMaxLiterals))
    return Fail(reference ? L"引用公式个数超出" : L"字符串个数超出", start);
  table.push_back(CString(text));
  const int id = (reference ? kTokQuotedFirst : kTokLiteralFirst) + (int)table.size() - 1;
  // Both kinds of text are placed at their first character after the quote.
  if (!PushToken(id, start + 1)) return Fail(L"语句单词个数超出", start);
  SetTraceKind(4);
  i = j;
  return -1;
}

// ---- Statement finisher --------------------------------------------------------------------------------

void CFormulaCompiler::ApplyAttribute(int line, int a)
{
  CFormulaProgram& p = *m_program;
  if (line < 0 || line >= kMaxLines) return;
  if (a >= kTokColourFirst && a < kTokCustomColourFirst) {
    // A colour id beyond the table is ignored and the line keeps its colour.
    if (a - kTokColourFirst < (int)(sizeof(kNamedColours) / sizeof(kNamedColours[0])))
      p.lineColour[(size_t)line] = kNamedColours[a - kTokColourFirst];
  } else if (a >= kTokCustomColourFirst && a < kTokWidthFirst) {
    const size_t k = (size_t)(a - kTokCustomColourFirst);
    if (k >= p.customColours.size()) return;
    const std::wstring& c = p.customColours[k].Str();
    // The last two digits form the lowest byte and the first two the highest, so "102030" gives
    // 0x102030, in the same byte order as the named colours.
    const unsigned colour = ParseHexByte(std::wstring_view(c).substr(4)) +
                            256u * ParseHexByte(std::wstring_view(c).substr(2)) + 65536u * ParseHexByte(c);
    p.lineColour[(size_t)line] = (int)colour;
  } else if (a == kTokLineDot) {
    // Adding keeps the thickness readable below 100: width 2 becomes 102. A width attribute that
    // comes later replaces the sum.
    p.lineWidth[(size_t)line] += 100;
  } else if (a >= kTokWidthFirst) {
    p.lineWidth[(size_t)line] = a - kTokWidthFirst;
  } else {
    // Ids 9016 and 9017 give 7 and 8 and are stored as 107 and 108. Ids 9024 and 9025 give 15 and
    // 16 and go to lineHide, so they don't overwrite a style set by another attribute.
    int style = a - 9009;
    if (style == 7 || style == 8) style += 100;
    if (style == 15 || style == 16)
      p.lineHide[(size_t)line] = style;
    else
      p.lineStyle[(size_t)line] = style;
  }
}

int CFormulaCompiler::FinishStatement()
{
  CFormulaProgram& p = *m_program;
  if (m_tokens.empty()) return -1;
  // Counts output statements only, so it matches the line number: in "a:1;b:=2;c:3" the assignment
  // takes its step back and c gets index 1. A blank statement returns before being counted.
  ++m_statementIndex;
  const auto op = std::find_if(m_tokens.begin(), m_tokens.end(),
                               [](int id) { return id == kTokSetVar || id == kTokSetLine; });
  if (op != m_tokens.end() && *op == kTokSetVar) {
    --m_statementIndex;
    return -1;  // an assignment keeps its attributes among its tokens
  }
  if (op == m_tokens.end()) {
    // An output line without a name: it takes the next line and the name " ".
    if (p.lineCount >= kMaxLines) return Fail(L"返回变量个数超出", m_tokenPos.empty() ? 0 : m_tokenPos[0]);
    const int id = kTokLineFirst + p.lineCount++;
    // With the line and the operator put in front, an unnamed output has the same shape as a named
    // one for all later stages.
    m_tokens.insert(m_tokens.begin(), {id, kTokSetLine});
    p.ownNames[L" "] = id;
    p.lineNames.push_back(L" ");
  }
  const int line = m_statementIndex;
  if (line >= 0 && line < kMaxLines) {
    p.lineStyle[(size_t)line] = 0;
    p.lineHide[(size_t)line] = 0;
  }
  // Gives every attribute a comma in front, then removes the pair, so "c colorred" and
  // "c,colorred" end up alike. After a removal t stays put, because the next token has moved into
  // its place. A comma left behind would make CheckSyntax look for another operand there.
  for (size_t t = 0; t < m_tokens.size();) {
    if (IsAttribute(m_tokens[t]) && t > 0 && m_tokens[t - 1] != kTokComma) {
      m_tokens.insert(m_tokens.begin() + (ptrdiff_t)t, kTokComma);
      continue;
    }
    if (t + 1 < m_tokens.size() && IsAttribute(m_tokens[t + 1])) {
      if (m_tokens[t] == kTokComma) {
        ApplyAttribute(line, m_tokens[t + 1]);
        m_tokens.erase(m_tokens.begin() + (ptrdiff_t)t, m_tokens.begin() + (ptrdiff_t)t + 2);
        continue;
      }
      m_tokens.insert(m_tokens.begin() + (ptrdiff_t)t + 1, kTokComma);
    }
    ++t;
  }
  return -1;
}

// ---- Syntax check --------------------------------------------------------------------------------------

int CFormulaCompiler::CheckOperand(int start, int depth)
{
  const int last = (int)m_tokens.size() - 1;
  int n = 0;
  int d = depth;
  for (int t = start; t <= last; ++t) {
    if (n < 0) return Fail(L"缺少参数", t);
    if (n > 1) return Fail(L"缺少运算符", t);
    const int id = m_tokens[(size_t)t];
    if (id == kTokOpenBracket) {
      ++d;
    } else if (id == kTokCloseBracket) {
      --d;
      if ((d == 0 || d == depth) && n != 1) return Fail(L"非法运算", t);
    } else if (id == kTokComma) {
      if (n == 1) return -1;
      return Fail(L"非法字符", t);
    } else if (IsFunction(id)) {
      // A function name adds nothing, since its bracketed arguments supply the value. A reference
      // without brackets has none and so counts as a value itself.
      if (IsFormulaReference(id) && (t == last || m_tokens[(size_t)t + 1] != kTokOpenBracket)) ++n;
    } else if (id < 8000) {
      --n;
    } else if (id > kTokAttrLast || id == kTokSignZero) {
      ++n;
    }
  }
  if (n == 1 || start == last) return -1;
  return Fail(n > 1 ? L"缺少运算符" : L"缺少参数", last);
}

int CFormulaCompiler::CheckSyntax()
{
  // Brackets are checked first because the scans below assume that each one closes.
  const int last = (int)m_tokens.size() - 1;
  int depth = 0;
  for (int t = 0; t <= last; ++t) {
    if (m_tokens[(size_t)t] == kTokOpenBracket) ++depth;
    if (m_tokens[(size_t)t] == kTokCloseBracket && --depth < 0) return Fail(L"括号不匹配,多)", t);
  }
  if (depth > 0) return Fail(L"括号不匹配,多(", last + 1);

  int fault = CheckOperand(0, 0);
  if (fault != -1) return fault;

  depth = 0;
  for (int t = 0; t <= last; ++t) {
    const int id = m_tokens[(size_t)t];
    if (id == kTokComma) {
      if ((fault = CheckOperand(t + 1, depth)) != -1) return fault;
    } else if (id == kTokOpenBracket) {
      ++depth;
      if ((fault = CheckOperand(t + 1, depth)) != -1) return fault;
    } else if (id == kTokCloseBracket) {
      --depth;
    } else if (IsFunction(id)) {
      int count = 1;
      if (!GetArgCount(id, count)) count = 1;
      if (t == last || m_tokens[(size_t)t + 1] != kTokOpenBracket) {
        if (!IsFormulaReference(id)) return Fail(L"缺括号", t);
        // Recorded so that DecodeStep takes no arguments off the stack for this reference.
        m_program->ownArgCounts[id] = 0;
        continue;
      }
      int level = 0;
      int commas = 0;
      for (int u = t + 1; u <= last; ++u) {
        const int v = m_tokens[(size_t)u];
        if (v == kTokOpenBracket) ++level;
        // Only commas directly inside the call's own brackets count: f(a,g(b,c)) has one at level
        // 1, hence two arguments.
        if (v == kTokComma && level == 1) ++commas;
        if (v == kTokCloseBracket && --level == 0) break;
      }
      if (commas + 1 != count) return Fail(L"参数个数有误", t);
    }
  }
  return -1;
}

// ---- Postfix conversion ----------------------------------------------------------------------------------

int CFormulaCompiler::PushRange(int a, int b)
{
  if (a > b) return -1;
  if (a == b) {
    m_stack.emplace_back(m_tokens[(size_t)a], a);
    return -1;
  }
  return ToPostfix(a, b);
}

int CFormulaCompiler::ToPostfix(int a, int b)
{
  if (a > b) return -1;
  // Strip brackets that enclose the whole range.
  while (m_tokens[(size_t)a] == kTokOpenBracket && m_tokens[(size_t)b] == kTokCloseBracket) {
    int depth = 0;
    bool match = true;
    // Equal outer characters aren't enough: in "(a)+(b)" the first bracket closes before the end,
    // depth drops to -1 and nothing is stripped.
    for (int t = a + 1; t < b && match; ++t) {
      if (m_tokens[(size_t)t] == kTokOpenBracket) ++depth;
      if (m_tokens[(size_t)t] == kTokCloseBracket && --depth < 0) match = false;
    }
    if (!match || depth != 0) break;
    ++a;
    --b;
    if (a > b) return -1;
    if (a == b) {
      m_stack.emplace_back(m_tokens[(size_t)a], a);
      return -1;
    }
  }

  // The split: the rightmost token of the lowest class at bracket depth 0.
  int split = -1;
  int smallest = 10;
  int depth = 0;
  for (int t = a; t <= b; ++t) {
    const int id = m_tokens[(size_t)t];
    if (id == kTokOpenBracket) {
      ++depth;
      continue;
    }
    if (id == kTokCloseBracket) --depth;
    // "<=" moves the split to the right among equals, so "a-b-c" splits at the second minus and
    // means (a-b)-c.
    if (depth == 0 && id / 1000 <= smallest) {
      smallest = id / 1000;
      split = t;
    }
  }
  if (a == b) {
    m_stack.emplace_back(m_tokens[(size_t)a], a);
    return -1;
  }
  if (split < 0) return -1;
  const int id = m_tokens[(size_t)split];

  if (id >= kTokBuiltinFirst && id <= 8898) {
    m_stack.emplace_back(id, split);
    int n = 1;
    if (IsFormulaReference(id)) {
      if (!GetRefArgCount(id, n)) {
        // A compile fault, not a message box and 0 arguments: the compiler also runs on the screening
        // threads, where a box would crash, and going on would drop the call's arguments as a success.
        Fail(L"引用的公式的参数个数没有找到", 0);
        return split;
      }
    } else if (!GetArgCount(id, n)) {
      n = 1;
    }
    // Skips the function name and its opening bracket. Each argument then ends at a comma on its
    // own level or at the call's closing bracket.
    int start = split + 2;
    for (int k = 0; k < n && start <= b + 1; ++k) {
      int t = start;
      int level = 0;
      for (; t <= b; ++t) {
        const int v = m_tokens[(size_t)t];
        if (v == kTokOpenBracket) ++level;
        if (v == kTokCloseBracket && --level < 0) break;
        if (v == kTokComma && level == 0) break;
      }
      const int fault = PushRange(start, t - 1);
      if (fault != -1) return fault;
      start = t + 1;
    }
    return -1;
  }
  if (id >= 8000) return -1;

  // The operator goes in before its operands because AppendStatementProgram empties the stack from
  // the back: "a-b" is stored as -, a, b and runs as b, a, -. The left operand, like a function's
  // first argument, is therefore on top when the step runs.
  m_stack.emplace_back(id, split);
  const int fault = PushRange(a, split - 1);
  if (fault != -1) return fault;
  return PushRange(split + 1, b);
}

// ---- Compile driver ------------------------------------------------------------------------------------

int CFormulaCompiler::PositionOfToken(int index) const
{
  if (index >= 0 && index < (int)m_tokenPos.size()) return m_tokenPos[(size_t)index];
  return m_statementLength;  // past the recorded tokens (a missing ")"): the end of the statement
}

bool CFormulaCompiler::DecodeStep(int id, T_FormulaStep& step) const
{
  step.id = id;
  step.argCount = 0;
  // The order of the tests matters: everything from kTokSignZero up is an operand, and the tests
  // below see only the lower ids.
  if (id >= kTokSignZero) {
    step.kind = EFSOperand;
  } else if (IsFormulaReference(id)) {
    step.kind = EFSNoValue;
    if (!GetArgCount(id, step.argCount)) step.argCount = 0;
  } else if (IsExtFunction(id)) {
    step.kind = EFSExtFunction;
    if (!GetArgCount(id, step.argCount)) step.argCount = 0;
  } else if (id == kTokSetLine || id == kTokSetVar) {
    step.kind = EFSStatement;
    step.argCount = 2;
  } else if (IsOperatorId(id)) {
    step.kind = EFSOperator;
    step.argCount = 2;
  } else if (IsBuiltinId(id)) {
    step.kind = EFSBuiltin;
    if (!GetArgCount(id, step.argCount)) step.argCount = 0;
  } else if (id >= 8048 && id <= 8051) {
    step.kind = EFSNoValue;
    step.argCount = 1;
  } else {
    step.kind = EFSNothing;
  }
  return true;
}

int CFormulaCompiler::AppendStatementProgram()
{
  CFormulaProgram& p = *m_program;
  while (!m_stack.empty()) {
    // Copies the pair; a reference would dangle after pop_back.
    const auto [id, token] = m_stack.back();
    m_stack.pop_back();
    const int pos = PositionOfToken(token);
    if ((int)p.postfix.size() >= kMaxProgram) {
      m_stack.clear();
      return Fail(L"公式编译长度超出", pos);
    }
    T_FormulaStep step;
    DecodeStep(id, step);
    p.postfix.push_back(id);
    p.steps.push_back(step);

    // The stack as the run will see it, to bound the temporaries alive at once.
    if (step.kind == EFSOperand) {
      m_simulated.push_back(false);
      continue;
    }
    if (step.kind == EFSNothing) continue;
    // Replays the step on flags alone. For (b+c)*(d+e) each sum leaves one temporary, two are
    // alive before the product, and the product replaces them with one, so maxTemps becomes 2.
    for (int k = 0; k < step.argCount && !m_simulated.empty(); ++k) {
      if (m_simulated.back()) --m_liveTemps;
      m_simulated.pop_back();
    }
    if (step.kind == EFSStatement) continue;
    // Also done for steps of kind EFSNoValue, which take up a result slot like the others.
    m_simulated.push_back(true);
    if (++m_liveTemps > kMaxTemps) {
      m_stack.clear();
      return Fail(L"中间结果个数超出", pos);
    }
    p.maxTemps = std::max(p.maxTemps, m_liveTemps);
  }
  return -1;
}

void CFormulaCompiler::Compile()
{
  CFormulaProgram& p = *m_program;
  p.errorPos = -1;
  m_statementIndex = -1;
  const int len = (int)m_text.size();
  int start = 0;
  for (int i = 0; i < len; ++i) {
    // Quotes aren't considered, so a ";" inside a text ends the statement and the quote is
    // reported as unmatched.
    const bool separator = m_text[(size_t)i] == L';';
    if (!separator && i != len - 1) continue;
    // An empty statement (";;", a leading ";") is a fault, and so is a last statement of one character
    // that ends the text without ";" ("c" alone, or the one blank a line break leaves after the last ";").
    if (i == start) {
      p.errorText = L"非法字符";
      p.errorPos = i;
      return;
    }
    m_statementStart = start;
    // The separator is left out, but a last character that is no separator belongs to the
    // statement: in "a:1;b:2" the second one starts at 4, ends at 6 and has length 3.
    const std::wstring statement = m_text.substr((size_t)start, (size_t)(i - start + (separator ? 0 : 1)));
    int fault = Tokenize(statement);
    if (fault != -1) {
      p.errorPos = fault + start;
      return;
    }
    // A statement of several blanks yields no tokens and is passed over without a fault.
    if (!m_tokens.empty()) {
      fault = CheckSyntax();
      if (fault != -1) {
        p.errorPos = PositionOfToken(fault) + start;
        return;
      }
      m_stack.clear();
      fault = ToPostfix(0, (int)m_tokens.size() - 1);
      if (fault != -1) {
        p.errorPos = PositionOfToken(fault) + start;
        return;
      }
      fault = AppendStatementProgram();
      if (fault != -1) {
        // This stage already returns a character position, so unlike the two before it the value
        // isn't passed through PositionOfToken.
        p.errorPos = fault + start;
        return;
      }
    }
    start = i + 1;
  }
}
