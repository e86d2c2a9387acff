// The view base with a hub over a recording manager and a fake frame: binding, creation and the deferred
// initialisation, the re-request paths, merchandise look-ups, the container index, fonts, the attend
// queries, the global active list view and the choice of a new view's face.

#include <gtest/gtest.h>

#include "ioview/FaceChemeMgr.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewKLine.h"
#include "tests/ioview/IoViewStandIn.h"
#include "ioview/info/IoViewMerchList.h"
#include "model/MmiCommQuote.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

using iotest::CFakeFrame;
using iotest::CTestHub;
using iotest::CTestView;

bool IsRegistered(CViewData& hub, IHubView* view)
{
  // Counts the entries and does not stop at the first hit, so a view entered twice is reported as
  // not registered.
  int n = 0;
  for (int i = 0; i < hub.GetIoViews().GetSize(); ++i) n += hub.GetIoViews()[i] == view ? 1 : 0;
  return n == 1;
}

TEST(IoViewBaseTest, BindingMovesTheViewBetweenHubsOnce)
{
  CTestHub a, b;
  {
    CTestView view;
    view.SetViewData(&a.hub);
    // Binding again to the same hub must not add a second entry, or the hub would hold the view
    // twice.
    view.SetViewData(&a.hub);
    EXPECT_TRUE(IsRegistered(a.hub, &view));
    EXPECT_EQ(a.hub.GetIoViews().GetSize(), 1);
    // The view has to leave the first hub before it is in the second. The hubs are declared
    // outside the block and so outlive the view, whose destructor still has to reach its hub.
    view.SetViewData(&b.hub);
    EXPECT_EQ(a.hub.GetIoViews().GetSize(), 0);
    EXPECT_TRUE(IsRegistered(b.hub, &view));
  }
  EXPECT_EQ(b.hub.GetIoViews().GetSize(), 0);  // the destructor unregisters
}

// A view that posts a message of its own while it is created, as derived views do after the base.
class CPostingView : public CTestView
{
public:
  static constexpr UINT kOwnMessage = WM_USER + 77;
  CPostingView()
  {
    AddMessageHandler(kOwnMessage, [this](WPARAM, LPARAM) {
      log.push_back("own");
      return (LRESULT)0;
    });
  }
  int OnCreate(LPCREATESTRUCT cs) override
  {
    // The base goes first, and its -1 means that creation failed, so nothing is posted then. The
    // own message is thus posted after everything the base has posted in its OnCreate.
    if (CIoViewBase::OnCreate(cs) == -1) return -1;
    PostMessage(kOwnMessage);
    return 0;
  }
};

TEST(IoViewBaseTest, CreationTakesAnIdAndRunsTheDeferredInitialisationLast)
{
  CFakeFrame frame;
  CWnd host;
  CPostingView view;
  ASSERT_TRUE(iotest::CreateIn(host, view));
  EXPECT_EQ(view.GetViewId(), 101);
  // Creation only prepares the deferred part; the view counts as finished once the posted messages
  // have been handled.
  EXPECT_FALSE(view.IsCreateFinished());
  iotest::DrainPosted();
  EXPECT_TRUE(view.IsCreateFinished());
  // "own" was posted after the base's OnCreate had returned, yet it has to come first. A derived
  // view can therefore rely on its own start-up messages being handled before the first forced
  // update.
  const std::vector<std::string> expected{"own", "force-update"};
  EXPECT_EQ(view.log, expected);
}

TEST(IoViewBaseTest, DelayedRequestTimerAndHiddenPaneRequestOnlyWhenTheyShould)
{
  CWnd host;
  CTestView view;
  ASSERT_TRUE(iotest::CreateIn(host, view));
  // The deferred initialisation logs an update of its own; it is run and cleared away so that the
  // counts below start from nothing.
  iotest::DrainPosted();
  view.log.clear();

  // SendMessage calls the handler at once, so no real timer has to run out.
  view.SendMessage(WM_TIMER, KTimerIdDelayRequest);
  EXPECT_EQ(view.Count("force-request"), 0);
  EXPECT_FALSE(view.RequestLastIgnoredReqData());
  view.SetDelayRequest(TRUE);
  view.SendMessage(WM_TIMER, KTimerIdDelayRequest);
  EXPECT_EQ(view.Count("force-request"), 1);
  view.SendMessage(WM_TIMER, KTimerIdDelayRequest + 1);  // another timer asks nothing
  EXPECT_EQ(view.Count("force-request"), 1);
  EXPECT_TRUE(view.RequestLastIgnoredReqData());
  EXPECT_EQ(view.Count("force-request"), 2);
  view.SetDelayRequest(FALSE);
  view.log.clear();

  struct Step
  {
    BOOL hide;
    int requests;
  };
  // The counts add up over the steps. Only the change from hidden to shown asks for data: the
  // first FALSE finds the view shown already and gives 0, the FALSE after the two TRUE gives 1,
  // and the last one changes nothing.
  const Step steps[] = {{FALSE, 0}, {TRUE, 0}, {TRUE, 0}, {FALSE, 1}, {FALSE, 1}};
  for (const Step& s : steps)
  {
    view.SetHideInCollapsedPane(s.hide);
    EXPECT_EQ(view.Count("force-request"), s.requests);
  }
}

TEST(IoViewBaseTest, RequestsGoThroughTheHubOnlyWhenBound)
{
  CTestHub hub;
  CTestView view;
  CMmiReqRealtimePrice request;
  request.m_iMarketId = 0;
  request.m_StrCode = L"600001";
  // An unbound view answers TRUE although nothing is sent, so the result does not tell a caller
  // whether a request went out.
  EXPECT_TRUE(view.DoRequestViewData(request));
  EXPECT_TRUE(hub.manager.requests.empty());
  view.SetViewData(&hub.hub);
  EXPECT_TRUE(view.DoRequestViewData(request));
  const auto sent = hub.manager.OfType(ECTReqRealtimePrice);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].commId, -1);
  EXPECT_EQ(sent[0].keys.front(), CMerchKey(0, L"600001"));
}

TEST(IoViewBaseTest, MerchandiseByKeysWithAndWithoutSkipping)
{
  CTestHub hub;
  CTestView view;
  CArray<CMerchKey, const CMerchKey&> keys;
  keys.Add(CMerchKey(0, L"600000"));
  keys.Add(CMerchKey(0, L"999999"));
  keys.Add(CMerchKey(1, L"000001"));
  CArray<CMerch*, CMerch*> merchs;
  // The result counts the merchandise found, not the entries added: without a hub it is 0, but
  // each of the three keys still adds a null entry, which keeps keys and entries in step.
  EXPECT_EQ(view.FindMerchsByKeys(keys, merchs, FALSE), 0);  // no hub: nothing found
  EXPECT_EQ(merchs.GetSize(), 3);
  view.SetViewData(&hub.hub);

  // Market 0 has no 999999. Without skipping, the out array ends as null, 600000, null, 000001;
  // with skipping the second null is missing. Both return 2, and the null at the front is the one
  // put in beforehand.
  for (BOOL skip : {FALSE, TRUE})
  {
    SCOPED_TRACE(skip);
    CArray<CMerch*, CMerch*> out;
    out.Add(nullptr);  // the array is appended to, not cleared
    EXPECT_EQ(view.FindMerchsByKeys(keys, out, skip), 2);
    std::vector<CMerch*> expected{nullptr, hub.Merch(0, L"600000")};
    if (!skip) expected.push_back(nullptr);
    expected.push_back(hub.Merch(1, L"000001"));
    ASSERT_EQ(out.GetSize(), (int)expected.size());
    for (int i = 0; i < out.GetSize(); ++i) EXPECT_EQ(out[i], expected[(size_t)i]);
  }
  EXPECT_EQ(view.FindMerch(1, L"000001"), hub.Merch(1, L"000001"));
}

TEST(IoViewBaseTest, NextMerchandiseWrapsWithinTheMarket)
{
  CTestHub hub;
  CTestView view;
  CMerch* first = hub.Merch(0, L"600000");
  CMerch* last = hub.Merch(0, L"600002");
  EXPECT_EQ(view.GetNextMerch(first, FALSE), nullptr);  // no hub
  view.SetViewData(&hub.hub);
  // The second argument is TRUE for going backwards. After the last code of market 0 comes its
  // first one again, not the first of market 1.
  EXPECT_EQ(view.GetNextMerch(last, FALSE), first);
  EXPECT_EQ(view.GetNextMerch(first, TRUE), last);
  EXPECT_EQ(view.GetNextMerch(first, FALSE), hub.Merch(0, L"600001"));
  EXPECT_EQ(view.GetNextMerch(nullptr, FALSE), nullptr);
}

TEST(IoViewBaseTest, IndexPreNextStaysInsideTheContainer)
{
  // The container owns what it holds: it is made first and goes last.
  CIoViewManager container;
  CTestView view, other;
  view.SetIndexPreNext(0);
  EXPECT_EQ(view.GetIndexPreNext(), -1);  // no container
  // Both sides are needed: the container has to know the views to give them a rank, and each view
  // has to know its container to check an index against it.
  container.AddIoView(&view);
  container.AddIoView(&other);
  view.SetIoViewManager(&container);
  other.SetIoViewManager(&container);
  const struct
  {
    int set;
    int kept;
  } cases[] = {{-1, 1}, {0, 0}, {1, 1}, {2, 1}, {-5, 1}};  // added first: rank 1 behind the other
  // Two views allow the indexes 0 and 1. These are kept as set, while -1, 2 and -5 all read back
  // as 1.
  for (const auto& c : cases)
  {
    view.SetIndexPreNext(c.set);
    EXPECT_EQ(view.GetIndexPreNext(), c.kept) << c.set;
  }
}

TEST(IoViewBaseTest, FontIndexesOutsideTheFourGiveFontZero)
{
  CTestView view;
  LOGFONT big;
  big.lfHeight = -30;
  wcscpy(big.lfFaceName, L"Big");
  LOGFONT normal;
  normal.lfHeight = -16;
  wcscpy(normal.lfFaceName, L"Normal");
  view.SetIoViewFont(ESFNormal, normal);
  view.SetIoViewFont(ESFBig, big);
  // An index outside 0 to 3 is answered with font 0, so callers never get a null font. The font
  // object below follows the same rule and is even the same object.
  for (int i : {-1, 4, 7}) EXPECT_EQ(view.GetIoViewFont(i)->lfHeight, -16) << i;
  EXPECT_EQ(view.GetIoViewFont(ESFBig)->lfHeight, -30);
  EXPECT_EQ(view.GetIoViewFontObject(7), view.GetIoViewFontObject(0));
  EXPECT_EQ(view.GetIoViewFontObject(0)->Data().lfHeight, -16);
  // The view's font object follows its own font, and another view's fonts never touch it.
  CTestView other;
  other.SetIoViewFont(ESFNormal, big);
  // This pointer is taken before the other view builds its font for the same index. A font object
  // shared between views would now show -30.
  CFont* mine = view.GetIoViewFontObject(0);
  EXPECT_EQ(other.GetIoViewFontObject(0)->Data().lfHeight, -30);
  EXPECT_EQ(mine->Data().lfHeight, -16);
  EXPECT_EQ(view.GetFaceFont(9).lfHeight, -16);
}

TEST(IoViewBaseTest, AttendQueries)
{
  CTestHub hub;
  CMerch* a = hub.Merch(0, L"600000");
  CMerch* b = hub.Merch(0, L"600001");
  CMerch* c = hub.Merch(1, L"000001");
  CMerch* unattended = hub.Merch(0, L"600002");
  CTestView view;
  // The third argument is what makes IsAttendNews answer TRUE for a further down; b is attended
  // without it.
  view.Attend(a, EDSTPrice | EDSTKLine, 1);
  view.Attend(b, EDSTTick);
  view.Attend(nullptr, EDSTPrice);
  view.Attend(c, EDSTPrice);

  struct Case
  {
    CMerch* merch;
    int kinds;
    bool attend;
    bool inMask;
  };
  // One common kind is enough: b is attended for ticks only and still answers TRUE for price and
  // tick together. Kind 0 has nothing in common with an entry and answers FALSE, and so does a
  // null merchandise.
  const Case cases[] = {
      {a, EDSTPrice, true, true},       {a, EDSTKLine, true, true},     {a, EDSTTick, false, false},
      {a, 0, false, false},             {b, EDSTTick, true, true},      {b, EDSTPrice | EDSTTick, true, true},
      {unattended, EDSTPrice, false, false}, {nullptr, EDSTPrice, false, false},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(testing::Message() << k.kinds);
    EXPECT_EQ(view.IsAttendData(k.merch, k.kinds), k.attend);
    EXPECT_EQ(view.IsAttendDataInMask(k.merch, k.kinds) != FALSE, k.inMask);
  }
  EXPECT_TRUE(view.IsAttendNews(a));
  EXPECT_FALSE(view.IsAttendNews(b));

  // Two entries of market 0 give market 0 twice; the entry without merchandise gives nothing.
  CArray<T_AttendMarketData, const T_AttendMarketData&> markets;
  // The array starts with an entry that must be gone afterwards: three results and not four show
  // that the query clears the array first, unlike the look-up by keys.
  markets.Add(T_AttendMarketData());
  view.GetAttendMarketDataArray(markets);
  ASSERT_EQ(markets.GetSize(), 3);
  EXPECT_EQ(markets[0], (T_AttendMarketData{0, EDSTPrice | EDSTKLine}));
  EXPECT_EQ(markets[1], (T_AttendMarketData{0, EDSTTick}));
  EXPECT_EQ(markets[2], (T_AttendMarketData{1, EDSTPrice}));

  // The scatter chart's property: every merchandise for exactly the price kind.
  view.SetAttendAllPrices(TRUE);
  EXPECT_TRUE(view.IsAttendData(unattended, EDSTPrice));
  EXPECT_FALSE(view.IsAttendData(unattended, EDSTPrice | EDSTGeneral));
  EXPECT_TRUE(view.IsAttendData(a, EDSTPrice | EDSTGeneral));

  // A new list replaces the look-up.
  CSmartAttendMerchArray list;
  list.Add(CSmartAttendMerch(unattended, EDSTKLine));
  // Has to be off before the next queries, or a would still answer TRUE for the price although the
  // new list no longer names it.
  view.SetAttendAllPrices(FALSE);
  view.SetAttends(list);
  EXPECT_FALSE(view.IsAttendData(a, EDSTPrice));
  EXPECT_TRUE(view.IsAttendData(unattended, EDSTKLine));
  view.ClearAttends();
  EXPECT_FALSE(view.IsAttendData(unattended, EDSTKLine));
}

TEST(IoViewBaseTest, GlobalActiveListViewIsClearedWhenItGoes)
{
  CFakeFrame frame;
  std::unique_ptr<CIoViewBase> report = std::make_unique<CIoViewMerchList>();  // the merchandise list: a list type
  auto kline = std::make_unique<CIoViewStandIn>(2);  // a view of another type
  CTestView unregistered;
  report->OnIoViewActive();
  EXPECT_EQ(CIoViewBase::GetIoViewActive(), report.get());
  // Neither the view of another type nor the one outside the registry may take the place of the
  // list.
  kline->OnIoViewActive();
  unregistered.OnIoViewActive();
  EXPECT_EQ(CIoViewBase::GetIoViewActive(), report.get());
  kline.reset();
  EXPECT_EQ(CIoViewBase::GetIoViewActive(), report.get());
  // The active view is kept as a plain static pointer, so the list has to clear it as it goes. The
  // destruction of the other view above left it alone.
  report.reset();
  EXPECT_EQ(CIoViewBase::GetIoViewActive(), nullptr);
}

TEST(IoViewBaseTest, SingleReportLinkOnlyFromTheActiveViewWhileTheWizardLinks)
{
  CTestHub hub;
  CFakeFrame frame;
  CWnd host;
  CTestView list, single;
  list.SetViewData(&hub.hub);
  ASSERT_TRUE(iotest::CreateIn(host, list));
  // The fake frame hands out this view when it is asked to create one, so the test can see what
  // the new view is told.
  frame.toCreate = &single;
  CMerch* merch = hub.Merch(0, L"600001");

  // A link needs three things together: the list is the frame's active view, the wizard is linking
  // and there is a merchandise. Each of the first three calls lacks just one of them, and the
  // fourth has them all.
  CIoViewBase::SetWizardLink(TRUE);
  list.LinkSingleReportMerch(merch);  // not the active view
  EXPECT_TRUE(frame.created.empty());
  frame.active = &list;
  CIoViewBase::SetWizardLink(FALSE);
  list.LinkSingleReportMerch(merch);  // the wizard is not linking
  EXPECT_TRUE(frame.created.empty());
  CIoViewBase::SetWizardLink(TRUE);
  list.LinkSingleReportMerch(nullptr);
  EXPECT_TRUE(frame.created.empty());
  list.LinkSingleReportMerch(merch);
  // The flag is static and would stay on for later tests, so it is cleared before the assertion
  // that can leave the test early.
  CIoViewBase::SetWizardLink(FALSE);
  ASSERT_EQ(frame.created, std::vector<int>{KIoViewCmdSingleReport});
  EXPECT_EQ(single.Count("merch-changed"), 1);
  EXPECT_EQ(single.GetMerch(), merch);
}

TEST(IoViewBaseTest, KeyboardWizardOwnerGoesBackWhenTheViewIsDestroyed)
{
  CFakeFrame frame;
  CWnd host;
  CTestView view, other;
  ASSERT_TRUE(iotest::CreateIn(host, view));
  // -1 is the fake frame's mode from before anyone called it. A view that does not own the wizard
  // must not reset it for the one that does.
  other.SetKeyboardWizardOwner(FALSE);  // not the owner: nothing
  EXPECT_EQ(frame.wizardMode, -1);
  view.SetKeyboardWizardOwner(TRUE);
  EXPECT_EQ(frame.wizardOwner, &view);
  EXPECT_EQ(frame.wizardMode, KKeyboardWizardModeView);
  view.DestroyWindow();
  EXPECT_EQ(frame.wizardOwner, nullptr);
}

// A new view's face by the store's effect range: ranges 0 and 1, with and without a saved face.
TEST(IoViewBaseTest, InitialFaceFollowsTheEffectRange)
{
  COLORREF custom[ESCCount];
  // Each colour is a grey of its own, up to 0x484848 for index 72, so a wrong slot would show. The
  // font heights below run from -40 downwards in the same way, which makes the small font -41.
  for (int i = 0; i < ESCCount; ++i) custom[i] = 0x010101 * (COLORREF)i;
  T_SysFont fonts[ESFCount];
  for (int i = 0; i < ESFCount; ++i) fonts[i].lfHeight = -40 - i;
  CRuntimeClass* klineClass = CIoViewManager::GetIoViewObjectByCmd(33351)->m_pIoViewClass;
  CRuntimeClass* newsClass = CIoViewManager::GetIoViewObjectByCmd(33386)->m_pIoViewClass;

  enum Kind
  {
    KLine,
    News,
    Unregistered  // a class outside the registry: no face of its type
  };
  struct Case
  {
    int range;
    int palette;
    Kind kind;
    bool saveFace;
    int useFaceCheme;
  };
  // Range 0 ignores a face even if one is saved, and range 1 without a saved face has nothing to
  // take; both end with palette 1 and the store's system colours and fonts. With a saved face the
  // view takes over the store's palette index, 2 or 3, chosen to differ from 1.
  const Case cases[] = {
      {EFERSingleIoView, 2, KLine, true, 1},
      {EFERSameTypeIoView, 2, Unregistered, false, 1},
      {EFERSameTypeIoView, 2, KLine, true, 2},
      {EFERSameTypeIoView, 3, News, true, 3},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "range " << c.range << " kind " << c.kind);
    CFaceScheme store;
    store.Init(nullptr);
    store.FaceEffectRange = c.range;
    store.PaletteIndex = c.palette;
    if (c.saveFace) store.SetIoViewTypeFace(T_IoViewTypeFaceObject(c.kind == KLine ? klineClass : newsClass, custom, fonts));
    // Declared after the store, so the view is destroyed while the store still exists.
    std::unique_ptr<CIoViewBase> view;
    if (c.kind == Unregistered)
      view = std::make_unique<CTestView>();
    else
    {
      if (c.kind == KLine)
        view = std::make_unique<CIoViewKLine>();
      else
        view.reset(static_cast<CIoViewBase*>(newsClass->CreateObject()));
    }
    view->InitialIoViewFace(view.get());
    EXPECT_EQ(view->GetUseFaceCheme(), c.useFaceCheme);
    const bool customFace = c.useFaceCheme != 1;
    EXPECT_EQ(view->GetIoViewColor(ESCTime), customFace ? custom[ESCTime] : store.GetSysColor(ESCTime));
    EXPECT_EQ(view->GetIoViewFont(ESFSmall)->lfHeight, customFace ? -41 : store.GetSysFont(ESFSmall)->lfHeight);
    // A K-line view takes its palette's K-line scheme on top (the white one without a saved face).
    const CFaceChemeGroup* palette = CFaceChemeMgr::Instance()->FindGroup(customFace ? c.palette : 1);
    // Item 13 of the K-line scheme stands for ESCGuideLine1. For a K-line view the palette is laid
    // over the face, so this slot shows the palette's colour even when the saved face has another;
    // the news view keeps the face's own.
    const COLORREF guide = (COLORREF)palette->GetKLineScheme()->GetColor(13).Color;
    if (c.kind == KLine)
      EXPECT_EQ(view->GetIoViewColor(ESCGuideLine1), guide);
    else
      EXPECT_EQ(view->GetIoViewColor(ESCGuideLine1), customFace ? custom[ESCGuideLine1] : store.GetSysColor(ESCGuideLine1));
    // The store's frame colours come from the view.
    EXPECT_EQ(store.GetActiveFrameColor(), view->GetIoViewColor(ESCAcWinFrame));
    EXPECT_EQ(store.GetSpliterColor(), view->GetIoViewColor(ESCSpliter));
    EXPECT_EQ(store.GetBackColor(), view->GetIoViewColor(ESCBackground));
  }
}

}  // namespace
