/*
 * One object acts as window, view parameter, host and draw listener, so a region tree under test
 * has a single partner. Size, paint and timer events enter the tree at m_pRoot; the regions ask
 * back through the overrides for axes, colours, fonts and data, and many of those calls leave an
 * entry in m_calls for tests to count. Public fields hold the answers a test can set beforehand.
 * CFakeChart builds such a view in the order window, region, size, data; after that, Prepare has
 * to run before Draw.
 */
#pragma once
// A stand-in chart view for the engine's tests: a window that implements the view parameter's operations and the
// view-host interface, records the call-backs it receives, lays its X axis out as evenly spaced nodes over each
// region's plot, and has a distinct face colour for every key.

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/WndHost.h"
#include "tests/common/GuiTestApp.h"

// Face colours of the fake view, one per key (0x00BBGGRR).
inline COLORREF FakeFaceColor(int key)
{
  switch (key) {
    case ECC_Background: return 0x000000;
    case ECC_Text: return 0xC0C0C0;
    case ECC_ChartAxisLine: return 0x0000A0;
    case ECC_KLineRise: return 0x2020F0;
    case ECC_KLineKeep: return 0xE0E0E0;
    case ECC_KLineFall: return 0x20C020;
    case ECC_Rise: return 0x3030E0;
    case ECC_Keep: return 0xD0D0D0;
    case ECC_Fall: return 0x30B030;
    case ECC_Volume: return 0x00D0D0;
    case ECC_Amount: return 0x00A0FF;
    case ECC_Volume2: return 0xFF8000;
    // The remaining keys get a colour computed from the key: 10 gives red 80, green 100, blue 150,
    // which is 0x00966450. Blue grows fastest from the highest start and still fits its byte at
    // key 62, where it is 254.
    default: return RGB(60 + key * 2, 90 + key, 130 + key * 2);
  }
}

class CFakeChartView : public CWnd, public CChartRegionViewParam, public IChartViewHost, public CRegionDrawNotify
{
public:
  // One recorded call-back. The entries are brace-initialised by position, so the field order
  // matters. The region is null where the call-back names none, and value stays 0 unless the
  // call-back has a number to keep, such as the curve count or the draw phase.
  struct Call
  {
    std::string name;
    CChartRegion* region = nullptr;
    int value = 0;
  };

  CFakeChartView() : CChartRegionViewParam(nullptr)
  {
    SetViewWnd(this);
    LOGFONT lf;
    // A negative height asks for a character height of 12 rather than a cell height.
    lf.lfHeight = -12;
    m_font.CreateFontIndirect(&lf);
    AddMessageHandler(CChartRegion::KMsgFirstYAxis, [this](WPARAM, LPARAM) {
      m_firstAxisPosts++;
      return (LRESULT)0;
    });
  }
  ~CFakeChartView() override
  {
    // The clean-up runs in the destructor body, while the overrides and m_calls still exist, so a
    // region that calls back as it is destroyed still finds a complete view.
    ReleaseMemDC();
    // Destruction starts at the root, so m_pRoot has to be set again from GetRoot() after regions
    // are added around it, as CInputChart does.
    if (m_pRoot) CRegion::DestroyRegionTree(m_pRoot);
    DestroyWindow();
  }

  // A visible top-level window of the given client size.
  void Open(int width, int height)
  {
    // Qt needs its application object before the first widget is created.
    EnsureGuiApplication();
    // A popup without border or caption has no frame, so the window rectangle is also the client
    // area.
    CreateEx(0, nullptr, L"chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
  }
  // Passing FALSE requests no repaint; the tree learns the new size through OnSize.
  void Resize(int width, int height) { MoveWindow(0, 0, width, height, FALSE); }

  // The root of the tree; regions made by the tests are kept by the tree and go with it.
  CRegion* m_pRoot = nullptr;
  // Also decides which region OnCalcYAxis gives divisions to.
  CChartRegion* m_pMain = nullptr;
  CChartRegion* m_pMarker = nullptr;
  CChartCurve* m_pHot = nullptr;
  std::vector<CChartRegion*> m_subCharts;
  // Entry 0 is the reference sequence from which OnCalcXAxis takes its node count and times. This
  // class does not delete the sequences.
  std::vector<CNodeSequence*> m_dataSets;
  int m_kind = KChartKLine;
  int m_yDivisions = 1;
  int m_firstAxisPosts = 0;
  BOOL m_buySell = FALSE;
  std::vector<Call> m_calls;
  std::vector<int> m_prepareOrder;  // 1 for PrepareDraw-time axis call-backs, 2 for draw notifications
  CString m_lineText;
  bool m_hasLineText = false;

  int CountCalls(const std::string& name) const
  {
    int n = 0;
    for (const Call& c : m_calls) n += c.name == name;
    return n;
  }

  // The picture the window shows, at its device ratio.
  QImage Picture()
  {
    platform::WndSurface* surface = platform::WndAccess::Surface(this);
    // The deep copy keeps a picture unchanged by later paints, so a test can compare before and
    // after. Without a surface the result is a null image.
    return surface ? surface->image.copy() : QImage();
  }
  // The same in logical pixels (one sample per GDI pixel).
  QImage Snapshot()
  {
    const QImage picture = Picture();
    const qreal ratio = picture.devicePixelRatio();
    if (picture.isNull() || ratio == 1.0) return picture;
    // At ratio 2 a 400 x 200 picture becomes 200 x 100. Fast transformation picks existing pixels
    // instead of blending them, so exact colour comparisons still work.
    QImage logical = picture.scaled(QSize((int)(picture.width() / ratio), (int)(picture.height() / ratio)),
                                    Qt::IgnoreAspectRatio, Qt::FastTransformation);
    logical.setDevicePixelRatio(1.0);
    return logical;
  }

  // CWnd
  void OnSize(UINT nType, int cx, int cy) override
  {
    CWnd::OnSize(nType, cx, cy);
    // The root is still null while Open creates the window, because the tree is built afterwards.
    if (m_pRoot) m_pRoot->OnViewSize();
  }
  void OnPaint(CDC* pDC) override
  {
    if (m_pRoot) m_pRoot->Paint();
  }
  // TRUE reports the background as dealt with; filling it is left to the regions.
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override
  {
    if (m_pRoot) m_pRoot->Timer((UINT)id);
  }

  // CChartRegionViewParam
  void OnNodesReleased(CChartRegion* r, CChartCurve*, CNodeSequence*) override { m_calls.push_back({"released", r}); }
  void OnCurveHover(CChartRegion* r, CChartCurve*, CNodeSequence*, CNodeData*, int, int, int) override
  {
    m_calls.push_back({"hover", r});
  }
  void OnRegionRButtonDown(CChartRegion* r, CChartCurve*, CNodeSequence*, CNodeData*, int, int) override
  {
    m_calls.push_back({"rbutton", r});
  }
  void OnSelfDrawRButtonDown(CChartRegion* r, CSelfDrawCurve*, int, int) override { m_calls.push_back({"selfdraw", r}); }
  void OnCurveDropped(CChartRegion* r, CChartCurve*, CChartRegion*) override { m_calls.push_back({"dropped", r}); }
  void OnCurveCountChanged(CChartRegion* r, int n) override { m_calls.push_back({"count", r, n}); }
  void OnCrossNode(CChartRegion* r, int, const CNodeData&, float, float, int) override { m_calls.push_back({"cross", r}); }
  void OnCrossText(CString, int) override {}
  CWnd* GetView() override { return this; }
  CString GetNodeTimeText(const CNodeData& node) override
  {
    CString s;
    // The time text is simply the node's id in decimal, so the third node of CFakeChart reads
    // "1120".
    s.Format(L"%d", (int)node.m_iID);
    return s;
  }
  CString FormatValue(float v, int, BOOL) override { return FloatToString(v, 2, FALSE, TRUE, FALSE); }
  void OnCalcXAxis(CChartRegion* r, CDC*, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>&) override
  {
    m_calls.push_back({"calcx", r});
    m_prepareOrder.push_back(1);
    // Emptied before the data check, so a view without data ends with no nodes rather than those
    // of an earlier layout. The call is recorded in either case.
    nodes.SetSize(0);
    const CNodeSequence* ref = m_dataSets.empty() ? nullptr : m_dataSets[0];
    const int count = ref ? ref->GetSize() : 0;
    if (count == 0) return;
    const CRect plot = r->GetPlotRect();
    const float slot = (float)plot.Width() / (float)count;
    for (int i = 0; i < count; i++) {
      CAxisNode node;
      // Both edges are truncated from the same product, so neighbouring slots meet without gap or
      // overlap. For a plot 200 wide from x = 0 with 3 nodes, slot is 66.67: node 0 covers 0..65
      // and node 1 covers 66..132 with its centre at 99.
      node.m_iStartPixel = plot.left + (int)(slot * (float)i);
      node.m_iEndPixel = plot.left + (int)(slot * (float)(i + 1)) - 1;
      node.m_iCenterPixel = (node.m_iStartPixel + node.m_iEndPixel) / 2;
      node.m_fPixelWidth = slot;
      node.m_iTime = ref->m_aNodes[i].m_iID;
      nodes.Add(node);
    }
  }
  void OnCalcYAxis(CChartRegion* r, CDC*, CArray<CAxisDivide, CAxisDivide&>& divides) override
  {
    m_calls.push_back({"calcy", r});
    // Regions other than the main one get no divisions. Nothing is added to m_prepareOrder here,
    // so a 1 in that list stands for an X axis call.
    divides.SetSize(r == m_pMain ? m_yDivisions : 0);
  }
  CString GetRegionKey(CChartRegion*) override { return CString(); }

  // IChartViewHost
  int GetChartKind() const override { return m_kind; }
  CChartRegion* GetMainRegion() const override { return m_pMain; }
  CChartRegion* GetPriceMarkerRegion() const override { return m_pMarker; }
  CChartCurve* GetHotCurve() const override { return m_pHot; }
  void SetHotCurve(CChartCurve* c) override { m_pHot = c; }
  int GetSubChartCount() const override { return (int)m_subCharts.size(); }
  // The index is not checked; callers must stay below GetSubChartCount().
  CChartRegion* GetSubChartRegion(int i) const override { return m_subCharts[(size_t)i]; }
  int GetDataSetCount() const override { return (int)m_dataSets.size(); }
  CNodeSequence* GetDataSetNodes(int i) const override { return m_dataSets[(size_t)i]; }
  BOOL GetIndexLineText(void*, const CChartRegion*, const CChartCurve*, CString& text) const override
  {
    // The text is handed over even when the result is FALSE, so callers have to go by the return
    // value.
    text = m_lineText;
    return m_hasLineText;
  }
  int IsPriceRising() const override { return 0; }
  int IsCrossReportSuppressed() const override { return 0; }
  void OnChartRegionRemoved(CChartRegion* r) override { m_calls.push_back({"removed", r}); }
  COLORREF GetIoViewColor(int key) const override { return FakeFaceColor(key); }
  CFont* GetIoViewFontObject(int) override { return &m_font; }
  // Points into m_font, so it must not be used after the view is gone.
  const LOGFONT* GetIoViewFont(int) const override { return &m_font.Data(); }
  BOOL IsShowVolBuySellColor() const override { return m_buySell; }

  // CRegionDrawNotify
  void OnRegionDraw(CDC*, CDC*, CRegion*, DWORD phase) override
  {
    m_calls.push_back({"notify", nullptr, (int)phase});
    m_prepareOrder.push_back(2);
  }

private:
  CFont m_font;
};

// A chart region that records the tree's events.
class CRecordingRegion : public CChartRegion
{
public:
  CRecordingRegion(CFakeChartView* view, CString name, DWORD flags)
      : CChartRegion(view, m_self, std::move(name), flags), m_view(view)
  {
  }
  // The mouse overrides record without calling CChartRegion, so its own reaction to the mouse does
  // not run. PrepareDraw and Draw record first and then pass the call on, so layout and picture
  // still come about.
  void OnMouseMove(int x, int y) override { m_events.push_back("move"); }
  void OnMouseHover(int x, int y) override { m_events.push_back("hover"); }
  void OnMouseLeave(int x, int y) override { m_events.push_back("leave"); }
  void OnLButtonDown(int x, int y, int pass) override { m_events.push_back(pass ? "down1" : "down0"); }
  void OnRButtonDown(int x, int y) override { m_events.push_back("rdown"); }
  void OnDragMove(int x, int y) override { m_events.push_back("drag"); }
  void PrepareDraw(CDC* a, CDC* b) override
  {
    m_events.push_back("prepare");
    CChartRegion::PrepareDraw(a, b);
  }
  void Draw(CDC* a, CDC* b) override
  {
    m_events.push_back("draw");
    CChartRegion::Draw(a, b);
  }
  int Count(const std::string& e) const
  {
    int n = 0;
    for (const auto& x : m_events) n += x == e;
    return n;
  }

  std::vector<std::string> m_events;

private:
  CChartRegion* m_self = nullptr;
  CFakeChartView* m_view;
};

// A 200 x 100 view with one main region whose plot is the whole view, and a reference sequence of closes.
struct CFakeChart
{
  CFakeChartView view;
  CChartRegion* region = nullptr;
  CNodeSequence* nodes = nullptr;

  explicit CFakeChart(const std::vector<float>& closes = {})
  {
    view.Open(200, 100);
    // The constructor stores the new region in view.m_pMain, which is why the result of new is not
    // kept and the next line reads the pointer from there.
    new CChartRegion(&view, view.m_pMain, L"main", CChartRegion::KMainRegion);
    region = view.m_pMain;
    view.m_pRoot = region;
    // The window got its size before the tree existed, so the region has to be told to take it
    // over here.
    region->OnViewSize();
    nodes = view.CreateNodes();
    for (size_t i = 0; i < closes.size(); i++) {
      CNodeData node;
      // Ids start at 1000 and rise by 60, so they are distinct and ascending.
      node.m_iID = 1000 + (int64_t)i * 60;
      // All four prices equal the close, so a node has no price spread; a close of 10.5 also gives
      // a volume of 1050.
      node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = closes[i];
      node.m_fVolume = closes[i] * 100;
      nodes->Add(node);
    }
    // Registered even when closes is empty: the view then has one data set of size 0 and an X axis
    // without nodes.
    view.m_dataSets.push_back(nodes);
  }
  // Lays the X axis out and gives the curve the range lo..hi.
  void Prepare(CChartCurve* curve, float lo, float hi)
  {
    region->PrepareDraw(view.GetChartBufferDC(), view.GetPickBufferDC());
    // Set after PrepareDraw so that the given range is the one in force, whatever the preparation
    // did to it.
    curve->SetAxisRange(lo, hi, TRUE);
  }
  // Draws this one curve straight into the chart and pick buffers, bypassing the region's own
  // Draw. It lays nothing out itself and relies on the axis and range left by Prepare.
  void Draw(CChartCurve* curve) { curve->Draw(view.GetChartBufferDC(), view.GetPickBufferDC(), 0); }
};

