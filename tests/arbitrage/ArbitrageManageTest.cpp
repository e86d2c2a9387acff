// Arbitrage models and their file: the writer's exact text, the reader's rules, models kept while their
// instruments are unknown, the index, add, delete and modify with their notices, the alarm synchronisation.

#include <filesystem>

#include "tests/arbitrage/ArbitrageTestSupport.h"

using namespace arbtest;

namespace {

// Every notice becomes one line of text in arrival order, so a test can compare the whole history
// at once. Only names are recorded: a change of alarm or decimals alone would give equal names on
// both sides of a "modify".
struct RecordingNotify : CArbitrageNotify
{
  void OnArbitrageAdd(const T_Arbitrage* a) override { events.push_back("add " + U8(a->GetName())); }
  void OnArbitrageDel(const T_Arbitrage* a) override { events.push_back("del " + U8(a->GetName())); }
  void OnArbitrageModify(const T_Arbitrage* o, const T_Arbitrage* n) override
  {
    events.push_back("modify " + U8(o->GetName()) + " -> " + U8(n->GetName()));
  }
  std::vector<std::string> events;
};

// An alarm centre that holds the alarms a test gives it.
struct StubAlarmCenter : CAlarmCenter
{
  StubAlarmCenter() : CAlarmCenter(nullptr) {}
  // Writes the condition straight into the centre's map, keyed by the model itself, and sends no
  // notice. A test therefore has to call OnAlarmChanged on the manager afterwards.
  void Hold(const T_Arbitrage* a, float up, float down)
  {
    T_AlarmCondition c;
    c.m_fUp = up;
    c.m_fDown = down;
    m_mapArbitrageAlarms[*a] = c;
  }
};

// Serves both as expected output and as reader input. The writer's text is compared byte for byte,
// so the odd blanks, such as the one after "?>", must stay.
const char kHead[] =
    "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
    "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"Arbitrage\">\n";

std::string Element(const std::string& attrs, const std::string& merchs)
{
  return "<Arbitrage " + attrs + " >" + merchs + "</Arbitrage>";
}

// The formula goes in unescaped, so a caller may pass only text without quotes, ampersands or
// angle brackets.
std::string MerchXml(int id, const char* code, const char* formula = "")
{
  return std::string("<Merch id=\"") + std::to_string(id) + "\" code=\"" + code + "\" formular=\"" + formula +
         "\" ></Merch>";
}

}  // namespace

class ArbitrageManageTest : public ArbitrageFixture
{
};

TEST_F(ArbitrageManageTest, WritesTheExactTextAndReadsItBack)
{
  CMerch* f1 = Find(2007, L"IF2501");
  CMerch* f2 = Find(2007, L"IF2502");
  CMerch* ih = Find(2007, L"IH2501");
  CMerch* stock = Find(1, L"600000");
  // The formula need not compute anything here; its tail puts a quote, an ampersand and both angle
  // brackets through the escaping. The stock, an extra instrument of leg A, must come out as an
  // OtherMerch inside that leg's element.
  T_Arbitrage ratio = Model(0, 0, f1, f2, nullptr, L"IF2501*2+\"&<>", CString(), {stock});
  ratio.m_iAlarm = 1;
  ratio.m_fUp = 1.5f;
  ratio.m_fDown = 0.25f;
  T_Arbitrage fly = Model(1, 1, f1, f2, ih);
  fly.m_iSaveDec = 3;
  // Adding a model already writes the file, which is why no save call precedes ReadFile. The order
  // of the two adds is the order of the elements.
  manage->AddArbitrage(ratio);
  manage->AddArbitrage(fly);
  const std::string expected =
      std::string(kHead) +
      "<Arbitrage arbtype = \"0\" pricetype = \"0\" savedec = \"2\" alarm = \"1\" up = \"1.500000\" down = "
      "\"0.250000\"  >\n"
      "<Merch id = \"2007\" code = \"IF2501\" formular = \"IF2501*2+&quot;&amp;&lt;&gt;\" >\n"
      "\t<OtherMerch id=\"1\" code=\"600000\" />\n"
      "</Merch>\n"
      "<Merch id = \"2007\" code = \"IF2502\" formular = \"\" >\n"
      "</Merch>\n"
      "</Arbitrage>\n"
      "<Arbitrage arbtype = \"1\" pricetype = \"1\" savedec = \"3\" alarm = \"0\" up = \"0.000000\" down = "
      "\"0.000000\"  >\n"
      "<Merch id = \"2007\" code = \"IF2501\" formular = \"\" >\n</Merch>\n"
      "<Merch id = \"2007\" code = \"IF2502\" formular = \"\" >\n</Merch>\n"
      "<Merch id = \"2007\" code = \"IH2501\" formular = \"\" >\n</Merch>\n"
      "</Arbitrage>\n"
      "</XMLDATA>";
  EXPECT_EQ(ReadFile(), expected);

  // A second manager has an empty list of its own, so what it holds after loading can only come
  // from the file.
  CArbitrageManage reread(hub.get());
  reread.SetFilePath(FilePath());
  ASSERT_EQ(reread.LoadArbitrages(), 1);
  EXPECT_EQ(reread.IsLoaded(), 1);
  ASSERT_EQ(reread.GetArbitrageList().GetSize(), 2);
  EXPECT_TRUE(reread.GetArbitrageList()[0] == ratio);
  EXPECT_TRUE(reread.GetArbitrageList()[1] == fly);
  EXPECT_EQ(reread.GetArbitrageList()[0].m_ArbA.m_pFormula->GetFormula(), CString(L"IF2501*2+\"&<>"));
  EXPECT_EQ(reread.GetArbitrageList()[0].m_ArbA.m_pFormula->GetParamNames().count(L"600000"), 1u);
  // A butterfly joins legs A and C in the first bracket and sets B against them, although the file
  // lists A, B, C. Price type 1 joins the brackets with a minus, type 0 with a slash.
  EXPECT_EQ(fly.GetName(), CString(L"(IF2501 + IH2501)-(IF2502)"));
  EXPECT_EQ(Model(0, 0, f1, f2).GetName(), CString(L"(IF2501)/(IF2502)"));
}

TEST_F(ArbitrageManageTest, ReaderRules)
{
  struct Case
  {
    const char* what;
    std::string element;
    // Tells whether the element yields a model, not whether the load succeeds: LoadArbitrages
    // returns 1 even when the only element is dropped. The fields below count only when this is
    // true.
    bool loads;
    int saveDec;
    float up;
    int legC;  // 1: a leg C was read
  };
  const std::string two = MerchXml(2007, "IF2501") + MerchXml(2007, "IF2502");
  // A savedec of 0, 5 or none becomes 2, while 4 is kept. A third Merch is ignored for arbtype 0
  // but is leg C for arbtype 1, which is dropped with only two.
  const std::vector<Case> cases = {
      {"savedec 0", Element("arbtype=\"0\" pricetype=\"1\" savedec=\"0\"", two), true, 2, 0, 0},
      {"savedec 5", Element("arbtype=\"0\" pricetype=\"1\" savedec=\"5\"", two), true, 2, 0, 0},
      {"savedec missing", Element("arbtype=\"0\" pricetype=\"1\"", two), true, 2, 0, 0},
      {"savedec 4, bounds", Element("arbtype=\"0\" pricetype=\"1\" savedec=\"4\" up=\"3.5\"", two), true, 4, 3.5f, 0},
      {"three Merch for two legs", Element("arbtype=\"0\" pricetype=\"1\"", two + MerchXml(2007, "IH2501")), true, 2,
       0, 0},
      {"butterfly of two", Element("arbtype=\"1\" pricetype=\"1\"", two), false, 0, 0, 0},
      {"butterfly of three", Element("arbtype=\"1\" pricetype=\"1\"", two + MerchXml(2007, "IH2501")), true, 2, 0, 1},
      {"no pricetype", Element("arbtype=\"0\"", two), false, 0, 0, 0},
      {"other element", "<Model arbtype=\"0\" pricetype=\"0\">" + two + "</Model>", false, 0, 0, 0},
  };
  // One manager loads all the cases, so each load must replace the list: "butterfly of two"
  // expects 0 models right after a case that left 1.
  for (const Case& c : cases)
  {
    WriteFile(std::string(kHead) + c.element + "</XMLDATA>");
    ASSERT_EQ(manage->LoadArbitrages(), 1) << c.what;
    ASSERT_EQ(manage->GetArbitrageList().GetSize(), c.loads ? 1 : 0) << c.what;
    if (!c.loads)
      continue;
    const T_Arbitrage& a = manage->GetArbitrageList()[0];
    EXPECT_EQ(a.m_iSaveDec, c.saveDec) << c.what;
    EXPECT_EQ(a.m_fUp, c.up) << c.what;
    EXPECT_EQ(a.m_fDown, 0) << c.what;
    EXPECT_EQ(a.m_iAlarm, 0) << c.what;
    EXPECT_EQ(a.m_ArbC.m_pMerch != nullptr, c.legC == 1) << c.what;
  }
}

TEST_F(ArbitrageManageTest, AModelOfAnUnknownInstrumentSurvivesASaveAndResolvesLater)
{
  const std::string two = MerchXml(2007, "IF2501") + MerchXml(2007, "IF2502");
  // Leg A is known and leg B is not, so one missing instrument is enough to hold back the whole
  // model.
  const std::string unknown = Element("arbtype=\"0\" pricetype=\"0\"", MerchXml(2007, "IF2501") +
                                                                          MerchXml(2007, "IF2509", "IF2509*2"));
  WriteFile(std::string(kHead) + Element("arbtype=\"0\" pricetype=\"1\"", two) + unknown + "</XMLDATA>");
  ASSERT_EQ(manage->LoadArbitrages(), 1);
  ASSERT_EQ(manage->GetArbitrageList().GetSize(), 1);
  EXPECT_EQ(manage->GetUnresolvedElements().size(), 1u);
  // This add rewrites the file. The unresolved element has to be written along with the listed
  // models, or the user's model would be lost here.
  manage->AddArbitrage(Model(0, 0, Find(2007, L"IH2501"), Find(2007, L"IF2502")));
  EXPECT_NE(ReadFile().find("IF2509"), std::string::npos) << ReadFile();

  // The contract arrives with the markets: the next load resolves it.
  CMerch* f1 = Find(2007, L"IF2501");
  CMarket* market = f1->m_pMarket;
  CMerchInfo info;
  info.m_iMarketId = 2007;
  info.m_StrCode = L"IF2509";
  market->AddMerch(info);
  ASSERT_NE(Find(2007, L"IF2509"), nullptr);
  ASSERT_EQ(manage->LoadArbitrages(), 1);
  // Three are the model loaded at first, the one added above and the one whose contract has just
  // arrived.
  EXPECT_EQ(manage->GetArbitrageList().GetSize(), 3);
  EXPECT_TRUE(manage->GetUnresolvedElements().empty());
}

TEST_F(ArbitrageManageTest, DamagedFileKeptAsideAndAReadWithoutHubIsNoLoad)
{
  WriteFile("<XMLDATA><Arbitrage");
  EXPECT_EQ(manage->LoadArbitrages(), 0);
  EXPECT_EQ(manage->IsLoaded(), 0);
  // The damaged text moves to a new name, so a later save to Arbitrage.xml cannot overwrite it.
  EXPECT_TRUE(std::filesystem::exists(work.Path() / "Arbitrage.xml.broken-1"));
  EXPECT_FALSE(std::filesystem::exists(work.Path() / "Arbitrage.xml"));

  WriteFile(std::string(kHead) + Element("arbtype=\"0\" pricetype=\"1\"", MerchXml(2007, "IF2501") +
                                                                            MerchXml(2007, "IF2502")) +
            "</XMLDATA>");
  // With the shared view data cleared and a null constructor argument, the manager has no hub from
  // either source. The failed load must leave the file in place and the manager unloaded, because
  // the same object loads it once the shared data is back.
  CIoViewBase::SetDocumentViewData(nullptr);
  CArbitrageManage early(nullptr);
  early.SetFilePath(FilePath());
  EXPECT_EQ(early.LoadArbitrages(), 0);
  EXPECT_EQ(early.IsLoaded(), 0);
  CIoViewBase::SetDocumentViewData(hub.get());
  EXPECT_EQ(early.LoadArbitrages(), 1);
  EXPECT_EQ(early.GetArbitrageList().GetSize(), 1);
}

TEST_F(ArbitrageManageTest, IndexAddDeleteModifyAndTheirNotices)
{
  CMerch* f1 = Find(2007, L"IF2501");
  CMerch* f2 = Find(2007, L"IF2502");
  CMerch* s1 = Find(1, L"IF2501");  // same code, other market
  CMerch* stock = Find(1, L"600000");
  RecordingNotify notify;
  // Registering twice must still give one notice per change, and the null entry must be skipped
  // when notices go out.
  manage->AddArbitrageNotify(&notify);
  manage->AddArbitrageNotify(&notify);
  manage->AddArbitrageNotify(nullptr);

  const T_Arbitrage a = Model(0, 1, f1, f2);
  const T_Arbitrage b = Model(0, 1, s1, f2);
  manage->AddArbitrage(a);
  manage->AddArbitrage(a);
  manage->AddArbitrage(b);
  // Two events for three adds: the repeated model is dropped silently.
  EXPECT_EQ(notify.events, (std::vector<std::string>{"add (IF2501)-(IF2502)", "add (IF2501S)-(IF2502)"}));
  CArray<T_Arbitrage> ofF2;
  manage->GetArbitragesOfMerch(f2, ofF2);
  EXPECT_EQ(ofF2.GetSize(), 2) << "two models differing by a leg's market are two entries";
  CArray<CMerch*, CMerch*> all;
  manage->GetAllMerchs(all);
  // Four legs but three instruments, as f2 is shared by both models.
  EXPECT_EQ(all.GetSize(), 3);

  // An edit made while the alarm changed in the list still applies; the list keeps its alarm.
  manage->GetArbitrageList()[0].m_iAlarm = 1;
  manage->GetArbitrageList()[0].m_fUp = 9;
  const T_Arbitrage edited = Model(0, 1, f1, f2, nullptr, L"IF2501+600000", CString(), {stock});
  // The caller's copy still has alarm 0 while the listed model has 1, so the lookup must not
  // compare alarm fields. The new values also carry alarm 0, which must not overwrite the list's.
  manage->ModifyArbitrage(a, edited);
  ASSERT_EQ(manage->GetArbitrageList().GetSize(), 2);
  const T_Arbitrage& now = manage->GetArbitrageList()[0];
  EXPECT_TRUE(now.IsSameModel(edited));
  EXPECT_EQ(now.m_iAlarm, 1);
  EXPECT_EQ(now.m_fUp, 9);
  CArray<T_Arbitrage> ofStock;
  manage->GetArbitragesOfMerch(stock, ofStock);
  // The stock is no leg, only a name in leg A's formula, yet the index finds the model by it after
  // the edit.
  EXPECT_EQ(ofStock.GetSize(), 1);
  EXPECT_EQ(notify.events.back(), "modify (IF2501)-(IF2502) -> (IF2501+600000)-(IF2502)");

  // Swapped legs make a different model, so nothing is deleted and the count stays at two adds and
  // one modify.
  manage->DelArbitrage(Model(0, 1, f2, f1));  // not in the list
  EXPECT_EQ(notify.events.size(), 3u);
  manage->DelArbitrage(b);
  EXPECT_EQ(notify.events.back(), "del (IF2501S)-(IF2502)");
  EXPECT_EQ(manage->GetArbitrageList().GetSize(), 1);
  // One removal undoes both registrations. It is also needed because the manager outlives this
  // local object.
  manage->RemoveArbitrageNotify(&notify);
  manage->AddArbitrage(b);
  EXPECT_EQ(notify.events.size(), 4u);
}

TEST_F(ArbitrageManageTest, AlarmSynchronisationWithTheCentre)
{
  StubAlarmCenter center;
  manage->SetAlarmCenter(&center);
  center.AddAlarmNotify(manage.get());
  const T_Arbitrage a = Model(0, 1, Find(2007, L"IF2501"), Find(2007, L"IF2502"));
  manage->AddArbitrage(a);
  // Points into the list's own storage, so it is taken after the add, which could move the
  // elements.
  T_Arbitrage* listed = &manage->GetArbitrageList()[0];
  center.Hold(listed, 12, 3);
  manage->OnAlarmChanged(listed, EACArbitrageAdd);
  EXPECT_EQ(manage->GetArbitrageList()[0].m_iAlarm, 1);
  EXPECT_EQ(manage->GetArbitrageList()[0].m_fUp, 12);
  EXPECT_NE(ReadFile().find("up = \"12.000000\" down = \"3.000000\""), std::string::npos);

  manage->OnAlarmChanged(&manage->GetArbitrageList()[0], EACMerchAdd);  // other types: nothing
  // A null model must be ignored even with a type that would otherwise clear an alarm.
  manage->OnAlarmChanged(nullptr, EACArbitrageDel);
  EXPECT_EQ(manage->GetArbitrageList()[0].m_iAlarm, 1);
  // The stub still holds the condition, so the cleared alarm and bounds come from the notice type,
  // not from another look into the centre.
  manage->OnAlarmChanged(&manage->GetArbitrageList()[0], EACArbitrageDel);
  EXPECT_EQ(manage->GetArbitrageList()[0].m_iAlarm, 0);
  EXPECT_EQ(manage->GetArbitrageList()[0].m_fUp, 0);
  EXPECT_NE(ReadFile().find("alarm = \"0\" up = \"0.000000\""), std::string::npos);
  // Both links are cut before the local centre is destroyed, since the manager lives on in the
  // fixture.
  center.RemoveAlarmNotify(manage.get());
  manage->SetAlarmCenter(nullptr);
}

TEST_F(ArbitrageManageTest, ArbitrageMerchsAndTypeNames)
{
  CMerch* f1 = Find(2007, L"IF2501");
  CMerch* f2 = Find(2007, L"IF2502");
  CMerch* stock = Find(1, L"600000");
  CArray<CMerch*, CMerch*> out;
  // Filled beforehand so that the size of 0 below shows the output is cleared even when the call
  // fails.
  out.Add(stock);
  EXPECT_EQ(GetArbitrageMerchs(Model(1, 0, f1, f2), out), 0) << "a butterfly without leg C";
  EXPECT_EQ(out.GetSize(), 0);
  // f2 is both leg B and an extra instrument, so four mentions give three entries.
  EXPECT_EQ(GetArbitrageMerchs(Model(0, 0, f1, f2, nullptr, L"IF2501*600000", CString(), {stock, f2}), out), 1);
  ASSERT_EQ(out.GetSize(), 3);
  // The result is sorted by pointer value; strictly rising neighbours also rule out duplicates.
  EXPECT_LT(out[0], out[1]);
  EXPECT_LT(out[1], out[2]);
  EXPECT_EQ(GetArbitrageTypeName(0), CString(L"两腿套利"));
  EXPECT_EQ(GetArbitrageTypeName(1), CString(L"蝶式套利"));
  EXPECT_EQ(GetArbitrageTypeName(2), CString(L"未知套利模型"));
}
