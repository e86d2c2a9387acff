// The formula editor: titles, the shown text, capitals typed, the parameter pages, what it stores, the
// check with its fault places and focus, the kind checks, the changed flags, the password gate and the
// colouring of the formula text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>
#include <vector>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "ui/formula/DialogEDITZBGSHS.h"
#include "ui/formula/DlgFormularPwd.h"
#include "ui/formula/DlgSelectZQ.h"
#include "ui/formula/TaiKlineDlgEditScreenStock.h"

using formula_lib_test::LibFolder;
// Works the formula editor through its controls and button clicks, then compares the boxes shown,
// the fault position, the focus and the resulting formula. The editor takes the given formula as
// const, so results are read from GetFormular and not from the formula passed in. The fixture owns
// the library folder, one editor at a time and the list of box texts. Global hooks answer the
// message boxes and child dialogs at once; a hook must be set before the action that opens its
// dialog and is removed after each test.
typedef CTaiKlineDlgEditScreenStock CEditor;

namespace {

// One parameter as the grid shows it, with the maximum before the minimum: {n, 100, 2, 20} runs
// from 2 to 100 and defaults to 20.
struct T_Param
{
  const wchar_t* name;
  float max, min, def;
};

// An empty name marks the formula as new, which changes the title and leaves the name editable.
// The parameter list must fit the fixed arrays of CFormularContent, as the loop does not check its
// length.
std::unique_ptr<CFormularContent> MakeFormula(int kind, const wchar_t* name, const wchar_t* text, std::vector<T_Param> params = {})
{
  auto f = std::make_unique<CFormularContent>();
  f->m_iKind = kind;
  f->m_strName = name;
  f->m_strContent = text;
  f->m_bNew = name[0] == 0;
  f->m_iParamCount = (int)params.size();
  for (size_t i = 0; i < params.size(); ++i) {
    f->m_strParamName[i] = params[i].name;
    f->m_fParamMax[i] = params[i].max;
    f->m_fParamMin[i] = params[i].min;
    f->m_fParamDefault[i] = params[i].def;
  }
  return f;
}

class EditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
    m_lib = &m_folder.Load();
  }
  // The editor goes first, while the hooks still stand, so a box raised during its destruction is
  // caught. The hooks follow because they refer to this fixture or to locals of the finished test.
  void TearDown() override
  {
    m_editor.reset();
    platform::SetMessageBoxHook(nullptr);
    CDlgFormularPwd::SetAnswerHook(nullptr);
    CDialogEDITZBGSHS::SetAnswerHook(nullptr);
    CDlgSelectZQ::SetAnswerHook(nullptr);
  }

  // The new editor is built before the assignment destroys the previous one, and references from
  // an earlier Open are dead afterwards. Activating the window and running the pending events lets
  // the later focus checks see a real focus.
  CEditor& Open(const CFormularContent& f)
  {
    m_editor = std::make_unique<CEditor>(m_lib, &f);
    EXPECT_TRUE(m_editor->Create(CEditor::IDD, nullptr));
    m_editor->ShowWindow(SW_SHOW);
    m_editor->GetWidget()->activateWindow();
    QApplication::processEvents();
    return *m_editor;
  }
  CString Item(UINT id)
  {
    CString text;
    m_editor->GetDlgItemText((int)id, text);
    return text;
  }
  void Set(UINT id, const wchar_t* text) { m_editor->SetDlgItemText((int)id, text); }
  // The row counts from 0 within the page now showing, so it is not the parameter's number on
  // later pages.
  void SetRow(int row, const wchar_t* name, const wchar_t* max, const wchar_t* min, const wchar_t* def)
  {
    Set(m_editor->GridId(row, CEditor::ColName), name);
    Set(m_editor->GridId(row, CEditor::ColMax), max);
    Set(m_editor->GridId(row, CEditor::ColMin), min);
    Set(m_editor->GridId(row, CEditor::ColDefault), def);
  }
  void SetText(const wchar_t* text) { m_editor->GetFormulaEdit().SetWindowText(text); }
  // Gives the Qt widget behind the edit, for tests that need key events or character formats. It
  // is null if the widget is no QTextEdit.
  QTextEdit* TextWidget() { return qobject_cast<QTextEdit*>(m_editor->GetFormulaEdit().GetWidget()); }
  void Click(UINT id) { m_editor->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  bool Closed() { return !m_editor->IsWindowVisible(); }
  // 0 stands for no focused window.
  int FocusId()
  {
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus->GetDlgCtrlID() : 0;
  }

  // Declared first and so destroyed last, after the members that use the library.
  LibFolder m_folder;
  CFormularLib* m_lib = nullptr;
  std::unique_ptr<CEditor> m_editor;
  std::vector<CString> m_boxes;
};

// Each of the four kinds appears once without a name, as a new formula, and once with one.
TEST_F(EditorTest, TitlesByKindAndTheShownText)
{
  const struct
  {
    int kind;
    const wchar_t* name;
    const wchar_t* title;
  } cases[] = {
      {0, L"", L"新建技术指标公式"},       {0, L"ABC", L"技术指标公式[ABC]"},
      {1, L"", L"新建五彩 K 线公式"},      {1, L"K1", L"五彩 K 线公式[K1]"},
      {2, L"", L"新建条件选股指标公式"},   {2, L"C1", L"条件选股指标公式[C1]"},
      {3, L"", L"新建交易指标公式"},       {3, L"T1", L"交易指标公式[T1]"},
  };
  for (const auto& c : cases) {
    auto f = MakeFormula(c.kind, c.name, L"");
    CEditor& editor = Open(*f);
    CString title;
    editor.GetWindowText(title);
    EXPECT_EQ(title, c.title);
    const CString text = Item(CEditor::IDC_FORMULA);
    // An empty trading formula is shown with the four signal names to fill in; the other kinds
    // start blank.
    if (c.kind == 3)
      EXPECT_EQ(text, L"ENTERLONG: ;\r\nEXITLONG: ;\r\nENTERSHORT: ;\r\nEXITSHORT: ;");
    else
      EXPECT_TRUE(text.IsEmpty()) << c.kind;
    // The name of an existing formula cannot be changed.
    EXPECT_EQ(((CEdit*)editor.GetDlgItem(CEditor::IDC_NAME))->GetStyle() & ES_READONLY ? 1 : 0, c.name[0] ? 1 : 0);
  }
  // The text is shown one statement to a line. The line break already stored after the second
  // statement must not become two.
  auto f = MakeFormula(0, L"TWO", L"a:=close;b:ma(a,5);\r\nc:b;");
  Open(*f);
  EXPECT_EQ(Item(CEditor::IDC_FORMULA), L"a:=close;\r\nb:ma(a,5);\r\nc:b;");
}

TEST_F(EditorTest, TypedLettersBecomeCapitals)
{
  auto f = MakeFormula(0, L"", L"");
  Open(*f);
  QTextEdit* edit = TextWidget();
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("ma(c,5)"));
  // A key event with code 0 that carries only text, so the character cannot be recognised by its
  // key. It must arrive unchanged among the capitals.
  QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("收"));
  QApplication::sendEvent(edit, &chinese);
  EXPECT_EQ(Item(CEditor::IDC_FORMULA), L"MA(C,5)收");
}

// With the range 0 to 100, ABC stores 0 and -3 as 1 but keeps 0.25, so only the zero is replaced
// and not each value below 1. XMA stores both 0 and 0.5 as 2, and MAX with minimum 3 stores 3. The
// parameter dialog differs: there XMA with 0.5 and minimum 0 gives 1.
TEST_F(EditorTest, StoredDefaultsAsATable)
{
  const struct
  {
    const wchar_t* name;
    const wchar_t *max, *min, *def;
    float stored;
  } cases[] = {
      {L"ABC", L"100", L"0", L"0", 1},   {L"XMA", L"100", L"0", L"0", 2},   {L"ABC", L"100", L"10", L"5", 10},
      {L"ABC", L"100", L"0", L"500", 100}, {L"ABC", L"100", L"0", L"-3", 1}, {L"XMA", L"100", L"0", L"0.5", 2},
      {L"MAX", L"100", L"3", L"0", 3},   {L"ABC", L"100", L"0", L"0.25", 0.25f},
  };
  auto f = MakeFormula(0, L"", L"");
  CEditor& editor = Open(*f);
  for (const auto& c : cases) {
    // The fields behind the controls are set directly, so one editor serves all the cases.
    editor.m_strName = c.name;
    editor.m_strParam[0][CEditor::ColMax] = c.max;
    editor.m_strParam[0][CEditor::ColMin] = c.min;
    editor.m_strParam[0][CEditor::ColDefault] = c.def;
    EXPECT_FLOAT_EQ(editor.StoredDefault(0), c.stored) << c.name << " " << c.def;
  }
  EXPECT_EQ(CEditor::FormatParamValue(100.0f), L"100");
  EXPECT_EQ(CEditor::FormatParamValue(0.25f), L"0.25");
  EXPECT_EQ(CEditor::FormatParamValue(0.0f), L"0");
  // -1000 is shown as an empty edit, while an empty text parses as 0. Formatting and parsing
  // therefore do not round-trip for this value.
  EXPECT_EQ(CEditor::FormatParamValue(-1000.0f), L"");
  // Parsing takes the number at the start and ignores the rest; without a number the result is 0.
  EXPECT_FLOAT_EQ(CEditor::ParseParamValue(L"2.5x"), 2.5f);
  EXPECT_FLOAT_EQ(CEditor::ParseParamValue(L"abc"), 0.0f);
  EXPECT_FLOAT_EQ(CEditor::ParseParamValue(L""), 0.0f);
}

TEST_F(EditorTest, SavesTheLeadingCompleteParametersAndLines)
{
  auto f = MakeFormula(0, L"", L"");
  CEditor& editor = Open(*f);
  Set(CEditor::IDC_NAME, L"MYIND");
  SetRow(0, L"N", L"100", L"1", L"5");
  SetRow(1, L"M", L"50", L"1", L"10");
  // A name without values makes the row incomplete, so only the two rows before it are stored.
  SetRow(2, L"K", L"", L"", L"");
  Set(editor.GridId(2, CEditor::ColName), L"K");
  Set(editor.LineId(0), L"20");
  Set(editor.LineId(2), L"80");
  SetText(L"ma(close,n);ma(close,m);");
  Click(IDOK);
  // A refused save leaves the editor open, and the last box text then says why.
  ASSERT_TRUE(Closed()) << (m_boxes.empty() ? std::wstring() : m_boxes.back().Str());
  const CFormularContent& out = *editor.GetFormular();
  EXPECT_EQ(out.m_iParamCount, 2);
  // Typed as N, stored in small letters.
  EXPECT_EQ(out.m_strParamName[0], L"n");
  EXPECT_FLOAT_EQ(out.m_fParamDefault[1], 10.0f);
  EXPECT_EQ(out.m_iLineCount, 1);
  EXPECT_FLOAT_EQ(out.m_fLines[0], 20.0f);
  EXPECT_EQ(out.m_strName, L"MYIND");
  // A newly made formula counts as changed content.
  EXPECT_TRUE(editor.m_bContentChanged);
}

TEST_F(EditorTest, NameRulesAndTheDuplicateCheckAsksTheLibrary)
{
  auto cloud = MakeFormula(0, L"CLOUDONE", L"close;");
  m_lib->AddUserFormular(L"自编", cloud.get());
  ASSERT_TRUE(m_lib->ToOrgCloud(L"CLOUDONE"));
  // Blanks and the two reserved names share one message. A name already in the library gets its
  // own message, which repeats the name.
  const struct
  {
    const wchar_t* name;
    const wchar_t* message;
  } cases[] = {
      {L"  ", L"指标名为空或非法,\n请重新输入"},
      {L"STOCKFILTER", L"指标名为空或非法,\n请重新输入"},
      {L"STOCKMODEKLINE", L"指标名为空或非法,\n请重新输入"},
      {L"CLOUDONE", L"CLOUDONE名称已存在,请重新选择."},
  };
  for (const auto& c : cases) {
    auto f = MakeFormula(0, L"", L"");
    Open(*f);
    Set(CEditor::IDC_NAME, c.name);
    // A valid text, so the name is the one fault that can stop the save.
    SetText(L"close;");
    m_boxes.clear();
    Click(IDOK);
    EXPECT_FALSE(Closed()) << c.name;
    ASSERT_EQ(m_boxes.size(), 1u) << c.name;
    EXPECT_EQ(m_boxes[0], c.message);
  }
}

// Five named parameters fill page 0 and the first row of page 1. Opening a page requires a name
// for each parameter on the pages before it.
TEST_F(EditorTest, TabGatingKeepsThePageWhileAnEarlierParameterHasNoName)
{
  auto f = MakeFormula(0, L"P", L"close;",
                       {{L"a", 10, 1, 2}, {L"b", 10, 1, 2}, {L"c", 10, 1, 2}, {L"d", 10, 1, 2}, {L"e", 10, 1, 2}});
  CEditor& editor = Open(*f);
  // Page 2 needs parameters 1 to 8. The refusal must hold both the page number and the tab control
  // at 0, or the tab would show another page than the grid.
  editor.SelectPage(2);  // parameter 6 has no name
  EXPECT_EQ(editor.m_nCurTab, 0);
  EXPECT_EQ(editor.GetTab().GetCurSel(), 0);
  // Page 1 needs only parameters 1 to 4, so the missing sixth name does not matter.
  editor.SelectPage(1);
  EXPECT_EQ(editor.m_nCurTab, 1);
  EXPECT_EQ(Item(editor.GridId(0, CEditor::ColName)), L"e");
  EXPECT_EQ(Item(editor.GridId(1, CEditor::ColName)), L"");
  // Going back must still find the first page's values in the shared grid controls.
  editor.SelectPage(0);
  EXPECT_EQ(Item(editor.GridId(3, CEditor::ColName)), L"d");
}

// A fault position is the parameter's number times 10 plus the column: 1 name, 2 maximum, 3
// minimum, 4 default. So 21 is the name of the second parameter and -1 means no fault. In the case
// that gives 41, the missing fourth name wins over the second row's default out of range, so the
// fields of all rows are checked before the ranges. A repeated or reserved name gives 11 whichever
// row holds it.
TEST_F(EditorTest, ParameterFaultsWithTheirFocus)
{
  const struct
  {
    std::vector<std::vector<const wchar_t*>> rows;  // name, max, min, default
    int pos;
    const wchar_t* message;
  } cases[] = {
      {{{L"N", L"100", L"1", L"5"}, {L"", L"", L"", L""}, {L"M", L"9", L"1", L"2"}}, -1, L""},
      {{{L"N", L"100", L"1", L"5"}, {L"", L"10", L"1", L"5"}}, 21, L"参数名不能空."},
      {{{L"N", L"100", L"1", L"5"}, {L"M-1", L"10", L"1", L"5"}}, 21, L"参数名组成非法"},
      {{{L"1N", L"100", L"1", L"5"}}, -1, L""},
      {{{L"N", L"", L"1", L"5"}}, 12, L"输入值不能空."},
      {{{L"N", L"1e2", L"1", L"5"}}, 12, L"输入值不合法."},
      {{{L"N", L"100", L"1", L"x"}}, 14, L"输入值不合法."},
      // A default out of range is fault 14 whatever the parameter: the focus goes to grid row 1's default.
      {{{L"N", L"100", L"1", L"5"}, {L"M", L"100", L"10", L"5"}}, 14, L"缺省值不在合法的范围."},
      {{{L"N", L"100", L"1", L"5"}, {L"M", L"100", L"10", L"5"}, {L"K", L"3", L"1", L"2"}, {L"", L"3", L"1", L"2"}}, 41,
       L"参数名不能空."},
      {{{L"MA", L"100", L"1", L"5"}}, 11, L"参数名重复或是系统关键字."},
      {{{L"N", L"100", L"1", L"5"}, {L"N", L"100", L"1", L"5"}}, 11, L"参数名重复或是系统关键字."},
  };
  // Maps the last digit of the position to a grid column. Digits start at 1, so entry 0 only fills
  // the place.
  const int focusIds[5] = {0, CEditor::ColName, CEditor::ColMax, CEditor::ColMin, CEditor::ColDefault};
  for (const auto& c : cases) {
    auto f = MakeFormula(0, L"", L"");
    CEditor& editor = Open(*f);
    for (size_t r = 0; r < c.rows.size(); ++r) SetRow((int)r, c.rows[r][0], c.rows[r][1], c.rows[r][2], c.rows[r][3]);
    SetText(L"close;");
    m_boxes.clear();
    // With TRUE the check shows one box for either outcome, a pass included.
    editor.CheckFormular(TRUE);
    EXPECT_EQ(editor.m_nErrorPos, c.pos) << c.message;
    ASSERT_EQ(m_boxes.size(), 1u);
    if (c.pos == -1) {
      EXPECT_EQ(m_boxes[0], L"测试通过.");
      continue;
    }
    EXPECT_EQ(m_boxes[0], c.message);
    // 21 splits into k 2 and col 1, which is grid row 1, column name.
    const int k = c.pos / 10, col = c.pos % 10;
    if (k <= 4) {
      EXPECT_EQ(FocusId(), (int)editor.GridId(k - 1, focusIds[col])) << c.pos;
    }
  }
  // A row without values ends the list: what follows is cleared.
  auto f = MakeFormula(0, L"", L"");
  CEditor& editor = Open(*f);
  // Row 1 is left blank between two filled rows. The check must empty the third row's fields, so
  // that its values are not stored behind a gap.
  SetRow(0, L"N", L"100", L"1", L"5");
  SetRow(2, L"M", L"9", L"1", L"2");
  SetText(L"close;");
  editor.CheckFormular(FALSE);
  EXPECT_EQ(editor.m_strParam[2][CEditor::ColName], L"");
  EXPECT_EQ(editor.m_strParam[2][CEditor::ColMax], L"");
}

// An indicator needs at least one output, and a := assignment draws none. A stock selection
// formula must have exactly one. A trading formula may output only under its signal names, in
// capitals or small letters.
TEST_F(EditorTest, TextAndKindChecks)
{
  const struct
  {
    int kind;
    const wchar_t* text;
    bool passes;
    const wchar_t* message;
  } cases[] = {
      {0, L"   ", false, L"公式内容不能为空."},
      {0, L"a:=close;", false, L"公式必须至少画一条线."},
      {0, L"close;open;", true, L""},
      {2, L"close>open;close<open;", false, L"条件选股公式只能有一个输出条件."},
      {2, L"close>open;", true, L""},
      {3, L"BUY:close>open;", false, L"交易公式输出变量名错误."},
      {3, L"enterlong:close>open;EXITLONG:close<open;", true, L""},
      {3, L"EnterShort:close>open;exitshort:close<open;", true, L""},
  };
  for (const auto& c : cases) {
    auto f = MakeFormula(c.kind, L"", L"");
    CEditor& editor = Open(*f);
    SetText(c.text);
    m_boxes.clear();
    editor.CheckFormular(TRUE);
    EXPECT_EQ(editor.m_nErrorPos == -1, c.passes) << c.text;
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], c.passes ? CString(L"测试通过.") : CString(c.message)) << c.text;
    // The checks for kinds 2 and 3 judge the formula as a whole, so their fault lies at the end of
    // the text: "BUY:close>open;" gives 15.
    if (!c.passes && c.kind != 0) {
      EXPECT_EQ(editor.m_nErrorPos, CString(c.text).GetLength()) << c.text;
    }
  }
}

TEST_F(EditorTest, AnEmptyTextIsReportedOverAParameterFault)
{
  // 测试公式 on a blank text with a parameter that has values but no name: the text's fault is the one
  // shown, at the end of the text, with the focus in the formula text.
  auto f = MakeFormula(0, L"", L"");
  CEditor& editor = Open(*f);
  // On its own this row would be fault 11, a parameter without a name.
  SetRow(0, L"", L"100", L"1", L"5");
  SetText(L"  ");
  m_boxes.clear();
  Click(CEditor::IDC_TEST);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], L"公式内容不能为空.");
  // Two blanks, so the end of the text is position 2.
  EXPECT_EQ(editor.m_nErrorPos, 2);
  EXPECT_EQ(FocusId(), (int)CEditor::IDC_FORMULA);
  // 保存 refuses it with the save message.
  m_boxes.clear();
  // A valid name lets the save get past the name rules and reach the check of the text.
  Set(CEditor::IDC_NAME, L"KX");
  Click(IDOK);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], L"您编辑的公式没有通过语法检查, 请单击[测试公式]获得帮助.");
  EXPECT_FALSE(Closed());
}

TEST_F(EditorTest, ACompileFaultOnLineTwentyIsScrolledIntoView)
{
  CString text;
  for (int i = 1; i <= 60; ++i) {
    CString line;
    line.Format(i == 20 ? L"a%d:close+;\r\n" : L"a%d:close;\r\n", i);
    text += line;
  }
  auto f = MakeFormula(0, L"", L"");
  CEditor& editor = Open(*f);
  SetText(text);
  // Starts from the very top, so the later scroll position can only come from the check.
  editor.GetFormulaEdit().LineScroll(-100);
  ASSERT_EQ(editor.GetFormulaEdit().GetFirstVisibleLine(), 0);
  editor.CheckFormular(FALSE);
  ASSERT_NE(editor.m_nErrorPos, -1);
  const int faultLine = CString(text.Left(editor.m_nErrorPos)).Replace(L"\n", L"\n");
  EXPECT_EQ(faultLine, 19);
  // The fault line is not put at the very top: one line above it stays visible.
  EXPECT_EQ(editor.GetFormulaEdit().GetFirstVisibleLine(), 18);
}

TEST_F(EditorTest, ChangedFlags)
{
  // A changed default counts as parameters only, a changed line or chart place as content only.
  // The "nothing" case shows that opening and saving alone raises neither flag.
  const struct
  {
    const char* change;
    bool content, params;
  } cases[] = {{"default", false, true}, {"line", true, false}, {"main", true, false}, {"nothing", false, false}};
  for (const auto& c : cases) {
    auto f = MakeFormula(0, L"FLAGS", L"ma(close,n);", {{L"n", 100, 1, 5}});
    f->m_dwFlag = 0x2 | 0x200000;
    CEditor& editor = Open(*f);
    const std::string change = c.change;
    if (change == "default") Set(editor.GridId(0, CEditor::ColDefault), L"7");
    if (change == "line") Set(editor.LineId(0), L"50");
    // Both buttons of the pair are set, so the result does not depend on SetCheck clearing the
    // other one.
    if (change == "main") {
      ((CButton*)editor.GetDlgItem(CEditor::IDC_MAINCHART))->SetCheck(1);
      ((CButton*)editor.GetDlgItem(CEditor::IDC_SUBCHART))->SetCheck(0);
    }
    Click(IDOK);
    ASSERT_TRUE(Closed()) << c.change;
    EXPECT_EQ(editor.m_bContentChanged != 0, c.content) << c.change;
    EXPECT_EQ(editor.m_bParamsChanged != 0, c.params) << c.change;
  }
}

TEST_F(EditorTest, AResizeGivesTheFormulaTextTheRoomBelowTheGrid)
{
  auto f = MakeFormula(0, L"SIZE", L"close;");
  CEditor& editor = Open(*f);
  // Turns a control's screen rectangle into the editor's client coordinates, the frame in which
  // both expected rectangles are given.
  const auto rectOf = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    editor.ScreenToClient(&r);
    return r;
  };
  CWnd* lastName = editor.GetDlgItem((int)editor.GridId(CEditor::kGridRows - 1, CEditor::ColName));
  ASSERT_NE(lastName, nullptr);
  // Opened at its template place (6, 153 dialog units, 441 x 120).
  CRect opened(6, 153, 6 + 441, 153 + 120);
  // Converts the dialog units to pixels in place, so the comparison holds for whatever font the
  // dialog uses.
  editor.MapDialogRect(&opened);
  EXPECT_EQ(rectOf(editor.GetFormulaEdit()), opened);
  // Resized: 12 pixels below the last row's name edit, 5 pixels short of the right and bottom edges.
  CRect window;
  editor.GetWindowRect(&window);
  // The zeros are no position: SWP_NOMOVE leaves the window where it is and only the size grows.
  editor.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
  // The resize must have reached the editor before its controls are measured.
  QApplication::processEvents();
  CRect client;
  editor.GetClientRect(&client);
  const CRect expected(5, rectOf(*lastName).bottom + 12, client.right - 5, client.bottom - 5);
  EXPECT_EQ(rectOf(editor.GetFormulaEdit()), expected);
}

// The cycles dialog gives back 0x104, without the two high bits the formula had. The editor must
// replace 0x2 by that answer and keep 0x10000 and 0x200000 itself, since the dialog drops 0x200000
// even when it is given.
TEST_F(EditorTest, CyclesKeepTheTimeSharingAndTickBits)
{
  auto f = MakeFormula(0, L"CYC", L"close;");
  f->m_dwFlag = 0x2 | 0x10000 | 0x200000;
  CEditor& editor = Open(*f);
  CDlgSelectZQ::SetAnswerHook([](CDlgSelectZQ& d) {
    d.m_dwFlags = 0x4 | 0x100;
    return (INT_PTR)IDOK;
  });
  Click(CEditor::IDC_CYCLES);
  EXPECT_EQ(editor.GetFormular()->m_dwFlag, 0x4u | 0x100 | 0x10000 | 0x200000);
}

TEST_F(EditorTest, InsertFunctionPutsTheHeadAtTheCaret)
{
  auto f = MakeFormula(0, L"", L"");
  CEditor& editor = Open(*f);
  SetText(L"X:;");
  // An empty selection at 2 puts the caret between the colon and the semicolon of "X:;".
  editor.GetFormulaEdit().SetSelection(2, 2);
  CDialogEDITZBGSHS::SetAnswerHook([](CDialogEDITZBGSHS& d) {
    // Stands for a choice in the picker. Only the part before the "---" may reach the formula
    // text.
    d.SetChosenText(L"MA(X,N)---计算X的N天移动平均值");
    return (INT_PTR)IDOK;
  });
  Click(CEditor::IDC_INSERT);
  EXPECT_EQ(Item(CEditor::IDC_FORMULA), L"X:MA(X,N);");
  EXPECT_EQ(editor.m_strInsert, L"MA(X,N)");
}

// ---- the password gate ----

TEST_F(EditorTest, PasswordGate)
{
  // The third case is a cancelled prompt, which must keep the editor shut without calling the
  // password wrong. "Secret" fails because case counts.
  const struct
  {
    INT_PTR answer;
    const wchar_t* typed;
    bool opens;
    bool wrongMessage;
  } cases[] = {{IDOK, L"secret", true, false}, {IDOK, L"Secret", false, true}, {IDCANCEL, L"", false, false}};
  for (const auto& c : cases) {
    auto f = MakeFormula(0, L"LOCKED", L"ma(close,5);", {{L"n", 100, 1, 5}});
    f->m_bProtected = 1;
    f->m_strDesc = L"private";
    ASSERT_TRUE(f->SetPassword(L"secret"));
    // Set before Open, as the password is asked for while the editor is opening.
    CDlgFormularPwd::SetAnswerHook([&](CDlgFormularPwd& d) {
      d.m_strInput = c.typed;
      return c.answer;
    });
    m_boxes.clear();
    CEditor& editor = Open(*f);
    QApplication::processEvents();  // the posted cancel
    EXPECT_EQ(!Closed(), c.opens) << c.typed;
    EXPECT_EQ(!m_boxes.empty() && m_boxes[0] == L"密码错误!", c.wrongMessage);
    if (c.opens) {
      EXPECT_EQ(Item(CEditor::IDC_NAME), L"LOCKED");
      EXPECT_EQ(Item(CEditor::IDC_PASSWORD), L"");  // never shown
      continue;
    }
    // A refused editor must not have filled its controls at any moment, so the description and the
    // parameters are looked at as well as the text.
    for (UINT id : {(UINT)CEditor::IDC_NAME, (UINT)CEditor::IDC_DESC, (UINT)CEditor::IDC_FORMULA, (UINT)CEditor::IDC_PASSWORD,
                    editor.GridId(0, CEditor::ColName), editor.GridId(0, CEditor::ColDefault)})
      EXPECT_TRUE(Item(id).IsEmpty()) << id;
    CString title;
    editor.GetWindowText(title);
    // The title would give the name away even with empty controls.
    EXPECT_EQ(title.Find(L"LOCKED"), -1);
  }
}

TEST_F(EditorTest, PasswordEditReplacesKeepsOrClears)
{
  // With protection on, an empty edit keeps the old password and a typed one replaces it. Taking
  // the check off ends the protection, and CheckPassword must still accept "secret".
  const struct
  {
    bool checked;
    const wchar_t* typed;
    const wchar_t* accepted;
    bool protectedAfter;
  } cases[] = {{true, L"", L"secret", true}, {true, L"new1", L"new1", true}, {false, L"", L"secret", false}};
  for (const auto& c : cases) {
    auto f = MakeFormula(0, L"LOCKED", L"close;");
    f->m_bProtected = 1;
    ASSERT_TRUE(f->SetPassword(L"secret"));
    CDlgFormularPwd::SetAnswerHook([](CDlgFormularPwd& d) {
      d.m_strInput = L"secret";
      return (INT_PTR)IDOK;
    });
    CEditor& editor = Open(*f);
    ((CButton*)editor.GetDlgItem(CEditor::IDC_PROTECT))->SetCheck(c.checked ? 1 : 0);
    // The message reports a click but does not toggle the box, so the check mark has to be set
    // before it.
    Click(CEditor::IDC_PROTECT);
    Set(CEditor::IDC_PASSWORD, c.typed);
    Click(IDOK);
    ASSERT_TRUE(Closed());
    const CFormularContent& out = *editor.GetFormular();
    EXPECT_EQ(out.m_bProtected != 0, c.protectedAfter);
    EXPECT_TRUE(out.CheckPassword(c.accepted)) << c.typed;
    // A password that remains after saving must be held as a hash, not as plain text.
    if (out.HasPassword()) {
      EXPECT_TRUE(out.IsPasswordHashed());
    }
  }
}

// ---- colouring ----

QColor ColourAt(QTextEdit* edit, int position)
{
  QTextCursor cursor(edit->document());
  // charFormat describes the character before the cursor, so the cursor goes one place past the
  // character asked for.
  cursor.setPosition(position + 1);
  return cursor.charFormat().foreground().color();
}

TEST_F(EditorTest, TypingInTheSecondStatementRecoloursItOnly)
{
  auto f = MakeFormula(0, L"", L"");
  Open(*f);
  SetText(L"X1:CLOSE;X2:OPEN;X3:HIGH;");
  QTextEdit* edit = TextWidget();
  // Paint everything black, then change the second statement only.
  QTextCursor all(edit->document());
  all.select(QTextCursor::Document);
  QTextCharFormat black;
  black.setForeground(Qt::black);
  // Black works as a marker: a statement that is coloured again loses it, one left alone keeps it.
  all.mergeCharFormat(black);
  QTextCursor caret(edit->document());
  // Position 16 is the semicolon after OPEN. The insertion puts "+" at 16 and "1" at 17 and moves
  // HIGH from 20 to 22.
  caret.setPosition(16);
  caret.insertText(QStringLiteral("+1"));
  QApplication::processEvents();
  EXPECT_EQ(Item(CEditor::IDC_FORMULA), L"X1:CLOSE;X2:OPEN+1;X3:HIGH;");
  EXPECT_EQ(ColourAt(edit, 3), QColor(Qt::black));    // CLOSE, first statement
  EXPECT_EQ(ColourAt(edit, 22), QColor(Qt::black));   // HIGH, third statement
  EXPECT_EQ(ColourAt(edit, 16), QColor(0, 150, 0));   // +
  EXPECT_EQ(ColourAt(edit, 17), QColor(0, 0, 255));   // 1
}

TEST_F(EditorTest, DeletingTheFirstCharactersRecoloursTheRest)
{
  auto f = MakeFormula(0, L"", L"");
  Open(*f);
  SetText(L"OC;");  // an unknown name: not coloured, but remembered as the last text
  QTextEdit* edit = TextWidget();
  QTextCursor first(edit->document());
  first.setPosition(0);
  // Comparing old and new text from the end finds no changed character here, so a recolouring that
  // relies on that alone would do nothing.
  first.deleteChar();  // the rest of the text equals the end of the last one
  QApplication::processEvents();
  EXPECT_EQ(Item(CEditor::IDC_FORMULA), L"C;");
  // C had no colour as part of the unknown OC, so red can only come from colouring after the
  // deletion.
  EXPECT_EQ(ColourAt(edit, 0), QColor(255, 0, 0));  // CLOSE, a known name
}

// The first pixel of the exact colour inside the text, or none.
bool HasPixel(const QImage& image, const QColor& colour)
{
  // The match is exact. Smoothed letter edges are mixed colours, so it takes one pixel of full
  // colour inside a stroke to succeed.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

TEST_F(EditorTest, RendersNumbersOperatorsAndKeywordsInTheirColours)
{
  auto f = MakeFormula(0, L"DEMO", L"MID:MA(CLOSE,20);UP:MID+2*STD(CLOSE,20);DN:MID-2*STD(CLOSE,20);",
                       {{L"n", 100, 2, 20}, {L"p", 10, 1, 2}});
  f->m_strDesc = L"布林带";
  f->m_iLineCount = 1;
  f->m_fLines[0] = 50;
  CEditor& editor = Open(*f);
  // Pending events run first, so the picture is taken after any outstanding colouring and layout.
  QApplication::processEvents();
  // Only the text widget is grabbed, so a coloured pixel elsewhere in the editor cannot satisfy
  // the checks.
  const QImage text = editor.GetFormulaEdit().GetWidget()->grab().toImage();
  EXPECT_TRUE(HasPixel(text, QColor(0, 0, 255)));    // 20, 2
  EXPECT_TRUE(HasPixel(text, QColor(0, 150, 0)));    // operators and brackets
  EXPECT_TRUE(HasPixel(text, QColor(255, 0, 0)));    // MA, CLOSE, STD
  editor.GetWidget()->grab().toImage().save(TestImagePath("editor.png"));
}

}  // namespace
