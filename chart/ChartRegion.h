#pragma once
// CChartRegion: the region of the region tree that shows data: its curves over node sequences, its user-drawn
// lines, the X-axis nodes and axis divisions its view computes for it, its plot rectangle and margins, the cross
// cursor state and the title strip. Chart views build every chart from these: one main region, one per sub-chart,
// and narrow regions beside and below them for the axes. Whatever a region cannot decide it asks of the view
// through the view parameter (CChartRegionViewParam) and the view's IChartViewHost.
//
// The region owns its curves and its user-drawn lines; it does not own linked regions, the data region or the
// view parameter. UI thread.
//
// Drawing settings. Before each paint the chart view hands every region its face; the setters map onto the
// region's own colours as follows:
//   SetBkColor       first colour (Background)      -> background colour (filled by the region's Draw)
//   SetLineColor     line colour (ChartAxisLine)    -> border colour; also given to every linked region
//   SetTextColor     second colour (Text)           -> title colour
//   SetDrawColor(3)  third colour (ChartAxisLine)   -> marker frame colour
//   SetDrawColor(4)  fourth colour (Fall)           -> kept for the view's own drawing (GetDrawColor)
//   SetDrawColor(5)  fifth colour (ChartAxisLine)   -> kept for the view's own drawing (GetDrawColor)
//   SetDrawColor(6)  sixth colour (0xC08080)        -> marker fill colour
//   SetDrawColor(7)  seventh colour (0xC0FFFF)      -> label text colour (the Y-axis marker label)
// SetDrawColor(1) and SetDrawColor(2) are SetBkColor and SetTextColor. The three text fonts are the title font,
// the label font (SetLabelFont, limited to 13 pixels) and the axis font (kept for the view's axis texts). The
// highlight colour, the text-line height (18 by default) and the measured width of the widest Y-axis text are
// kept for the view's layout and axis code. The cross colour stays the face's mouse-cursor colour.

#include <cstdint>
#include <memory>
#include <initializer_list>
#include <vector>

#include "chart/AxisRecords.h"
#include "chart/ChartViewHost.h"
#include "chart/NodeData.h"
#include "chart/Region.h"
#include "platform/core/Array.h"

class CChartCurve;
class CChartRegionViewParam;
class CDrawingCurve;
class CFont;
class CNodeSequence;
class CSelfDrawCurve;
class CWnd;
class CXTipWnd;

class CChartRegion : public CRegion
{
public:
  // Chart-region flags.
  enum : DWORD
  {
    KMainRegion = 0x1,
    KHorzAxisRegion = 0x2,
    KVertAxisRegion = 0x4,
    KDrawWhenSmall = 0x8,
    KCrossByDblClk = 0x40,
    KHorzDrag = 0x80,
    KLinkedRegion = 0x100,
    KMovingPointer = 0x400,
    KNoCurveTitles = 0x2000,
    KRangeSelect = 0x8000,
    KIgnoreMouse = 0x4000000,
  };
  // Draw-notify phases.
  enum : DWORD
  {
    KPhaseBeforeCurves = 1,
    KPhaseAfterTitle = 2,
  };
  // Posted to the view window when its main region got its first Y axis.
  static constexpr UINT KMsgFirstYAxis = 1357;

  // Stores itself in outSelf before telling the view about its (zero) curves, so the view's handler can already
  // find it there.
  CChartRegion(CChartRegionViewParam* pViewParam, CChartRegion*& outSelf, CString strName, DWORD dwFlags);
  ~CChartRegion() override;

  // Curves -----------------------------------------------------------------------------------------------------
  virtual CChartCurve* NewCurve(DWORD dwFlags);
  CChartCurve* CreateCurve(DWORD dwFlags);
  // Clears the view's hot curve, then removes and deletes the curve; false when it is not in this region.
  BOOL RemoveCurve(CChartCurve* pCurve);
  CChartCurve* GetCurve(int index) const;
  int GetCurveCount() const { return (int)m_aCurves.GetSize(); }
  CChartCurve* GetMainCurve() const;
  void SetMainCurve(CChartCurve* pCurve);

  // Linked and data regions --------------------------------------------------------------------------------------
  BOOL AddLinkedRegion(CChartRegion* pRegion);
  int GetLinkedRegionCount() const { return (int)m_aLinkedRegions.GetSize(); }
  CChartRegion* GetLinkedRegion(int index) const { return m_aLinkedRegions[index]; }
  CChartRegion* GetDataRegion() const { return m_pDataRegion; }
  void SetDataRegion(CChartRegion* pRegion) { m_pDataRegion = pRegion; }

  // Geometry ---------------------------------------------------------------------------------------------------
  // The region rectangle less the margins (client coordinates); cached.
  CRect GetPlotRect();
  CRect GetPlotRect() const;
  int ClampYToPlot(int y) const;
  int GetLeftMargin() const { return m_iLeftMargin; }
  int GetRightMargin() const { return m_iRightMargin; }
  int GetTopMargin() const { return m_iTopMargin; }
  int GetBottomMargin() const { return m_iBottomMargin; }
  void SetLeftMargin(int n) { m_iLeftMargin = n; }
  void SetRightMargin(int n) { m_iRightMargin = n; }
  void SetTopMargin(int n) { m_iTopMargin = n; }
  void SetBottomMargin(int n) { m_iBottomMargin = n; }

  CWnd* GetView() const;
  CChartRegionViewParam* GetChartViewParam() const { return m_pChartViewParam; }

  // Axes -------------------------------------------------------------------------------------------------------
  CArray<CAxisNode, CAxisNode&>& GetXAxisNodes() { return m_aXAxisNodes; }
  const CArray<CAxisNode, CAxisNode&>& GetXAxisNodes() const { return m_aXAxisNodes; }
  CArray<CAxisDivide, CAxisDivide&>& GetXDivides() { return m_aXDivides; }
  CArray<CAxisDivide, CAxisDivide&>& GetYDivides() { return m_aYDivides; }

  // Cross cursor state -------------------------------------------------------------------------------------------
  BOOL IsActiveCross() const { return m_bActiveCross; }
  void SetActiveCross(BOOL bActive) { m_bActiveCross = bActive; }
  int GetCrossIndex() const { return m_iCrossIndex; }
  void SetCrossIndex(int index) { m_iCrossIndex = index; }
  void SetCrossSuppressed(BOOL bSuppressed) { m_bCrossSuppressed = bSuppressed; }
  CPoint GetCrossPoint() const { return m_ptCross; }
  void SetCrossPoint(CPoint pt) { m_ptCross = pt; }

  // Picking: the curve or line whose id colour is at a client point of the pick buffer, null when none.
  CDrawingCurve* PickAt(int x, int y) const;

  // User-drawn lines ---------------------------------------------------------------------------------------------
  CArray<CSelfDrawCurve*, CSelfDrawCurve*>& GetSelfDrawCurves() { return m_aSelfDrawCurves; }
  // The region element of the chart XML: "region" with "id" and "selfdrawcount" around each line's element
  // (a line whose element does not parse is left out and not counted).
  CString SelfDrawToXml(int nId);

  // Title and drawing settings -------------------------------------------------------------------------------------
  void SetTitle(const CString& text) { m_StrTitle = text; }
  CString GetTitle() const { return m_StrTitle; }
  void SetLineColor(COLORREF clr);
  void SetTextColor(COLORREF clr) { SetDrawColor(2, clr); }
  void SetDrawColor(int nIndex, COLORREF clr);
  COLORREF GetDrawColor(int nIndex) const;
  COLORREF GetTitleColor() const { return m_clrTitle; }
  void SetTitleColor(COLORREF clr) { m_clrTitle = clr; }
  COLORREF GetLabelTextColor() const { return m_clrLabelText; }
  COLORREF GetMarkerFrameColor() const { return m_clrMarkerFrame; }
  COLORREF GetMarkerFillColor() const { return m_clrMarkerFill; }
  COLORREF GetCrossColor() const { return m_clrCross; }
  // The face's mouse-cursor colour: the cross lines and the texts of their boxes.
  void SetCrossColor(COLORREF clr) { m_clrCross = clr; }
  // A copy of the font limited to 13 pixels high; null changes nothing.
  void SetLabelFont(CFont* pFont);
  CFont* GetLabelFont() const { return m_pLabelFont.get(); }
  void SetTitleFont(CFont* pFont) { m_pTitleFont = pFont; }
  CFont* GetTitleFont() const { return m_pTitleFont; }
  void SetAxisFont(CFont* pFont) { m_pAxisFont = pFont; }
  CFont* GetAxisFont() const { return m_pAxisFont; }
  void SetExtraText(const CString& text) { m_StrExtraText = text; }
  CString GetExtraText() const { return m_StrExtraText; }
  void SetHighlightColor(COLORREF clr) { m_clrHighlight = clr; }
  COLORREF GetHighlightColor() const { return m_clrHighlight; }
  void SetTextLineHeight(int n) { m_iTextLineHeight = n; }
  int GetTextLineHeight() const { return m_iTextLineHeight; }
  void SetYAxisTextWidth(int n) { m_iYAxisTextWidth = n; }
  int GetYAxisTextWidth() const { return m_iYAxisTextWidth; }
  int GetMarkerHeight() const { return m_iMarkerHeight; }
  // The region's floating tip window (a popup owned by the view window; null when the view had no window).
  CXTipWnd* GetTipWnd() const { return m_pTipWnd.get(); }

  // Region tree ------------------------------------------------------------------------------------------------
  void PrepareDraw(CDC* pChartDC, CDC* pPickDC) override;
  void Draw(CDC* pDC, CDC* pPickDC) override;
  void DrawOverlay(CDC* pDC) override;
  BOOL HasOverlay() override;
  // The repaint of a pushed change (ChartRegionLive.cpp): a chart whose axes, scales and layout are as its last
  // paint drew them redraws its title line and the nodes from the first whose value changed to its right edge;
  // an axis region, all of it (the latest-price marker moves in it).
  BOOL GetLiveDirtyRects(CArray<CRect, CRect&>& out) override;

  // Title line and value labels (ChartRegionTitle.cpp) ------------------------------------------------------------
  // The title line into pDC and its pick colours into pPickDC; nRefresh 1 rewrites the values only.
  virtual void DrawTitle(CDC* pDC, CDC* pPickDC, int nRefresh);
  // The width the ordinary title line's texts take from the region's left edge, in the title font on the DC:
  // the leading title, the region's title and the shown curves' labels and titles, each with its space. A
  // control put on the line (the tick chart's value grid) starts right of it.
  int GetTitleLineExtent(CDC* pDC) const;
  // One piece at the running rectangle's left; cut to fit (then false). The running left advances.
  BOOL DrawTitleText(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, const CString& text, CRect& rcRunning,
                     BOOL bAddSpace);
  // The curves' value texts for the node under x (or the last node), then the title line is redrawn.
  void UpdateCrossTitles(int x, int y, BOOL bAtLast);
  // Texts of the title pieces: the latest price with its change against the reference ("12.34 2.50% ▲0.30 ", no
  // percentage at a reference of 0) and the face colour key it is drawn in; the value of an indicator line at a
  // node (the formatter's 0 for a missing value, the short form for "MA" lines); the percentage of "右y轴".
  static CString TitlePriceText(float fLatest, float fReference, int nDecimals, int& nColourKey);
  static CString IndexValueText(const CString& strLineName, const CNodeData& node, int nDecimals);
  static CString IndexValueText(const CString& strLineName, float fValue, bool bNoValue, int nDecimals);
  // The decimals of indicator values in the title, whether written at a computation or under the cross: two, or
  // the merchandise's own when it prices in finer steps; with two alone a 3-decimal warrant's MA5 0.047 and MA10
  // 0.049 would both read 0.05 (a plainly wrong figure); values from a thousand up keep two.
  static int IndexValueDecimals(int nMerchDecimals);
  static CString AxisPercentText(float fPercent);
  void DrawTrendTitle(CDC* pDC, int nIndex, int nRefresh);
  void DrawPriceMarker(CDC* pDC);
  void DrawMarkerBox(CDC* pDC, int left, int top, int right, int bottom);
  virtual void DrawMarkerText(CDC* pDC, CRect rect, CPoint point);
  // The sub-chart buttons (+, ×, previous and next indicator, 指) right-aligned in the title strip.
  void SetTitleButtons(BOOL bShow) { m_bTitleButtons = bShow; }
  BOOL HasTitleButtons() const { return m_bTitleButtons; }
  // The id of the title button at a client point, 0 when none.
  int TitleButtonAt(int x, int y);
  int GetTipIndex() const { return m_iTipIndex; }

  // Cross cursor (ChartRegionCross.cpp) --------------------------------------------------------------------------
  // Modes: 0 the mouse point, 1 a point the view places, 2 the keyboard (x < 0: the node at the cross index).
  void DrawCross(CDC* pDC, int x, int y, int nMode);
  void DrawCrossAtNode(CDC* pDC, int nIndex, int nMode);
  void DrawCrossLine(CDC* pDC, int nPos, BOOL bHorizontal);
  // Moves the cross index to the nearest node without KEmpty, from nIndex down (backward) or up; false without
  // a main curve or node sequence.
  BOOL MoveCrossToValidNode(int nIndex, BOOL bBackward);
  // The title values and, with the cross on, the cross for a client point, as a mouse move there would; with
  // bKeepIndex the cross index stays where the view put it.
  void ShowValuesAtPoint(int x, int y, BOOL bKeepIndex);

  // Input (ChartRegionInput.cpp) ------------------------------------------------------------------------------
  void OnLButtonDown(int x, int y, int nPass) override;
  void OnLButtonUp(int x, int y) override;
  void OnRButtonDown(int x, int y) override;
  void OnLButtonDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseLeave(int x, int y) override;
  void OnDragMove(int x, int y) override;
  void OnDragEnd(int x, int y) override;
  BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnRegionMessage(int nCode, int nParam) override;
  // What lies under a client point in the pick buffer: a user-drawn line (outCurve only) or a chart curve with its
  // node sequence and a copy of the node under x. bSelect clears every selection of the tree first.
  BOOL HitTest(int x, int y, CDrawingCurve*& outCurve, CNodeSequence*& outNodes, CNodeData& outNode, BOOL bSelect);
  void SelectChartCurve(CChartCurve* pCurve, const CNodeData& node);
  void SelectSelfDrawLine(CSelfDrawCurve* pLine);
  // The Delete key: the selected curve goes to the view (OnCurveDropped with no target), else the selected line is
  // deleted.
  virtual void DeleteSelected();
  // Confines the pointer to the plot up to the last node while a line is moved or drawn.
  void ClipCursorToNodes();

  // Self-draw input (ChartRegionSelfDraw.cpp); client coordinates ------------------------------------------------
  virtual void BeginSelfDraw(int x, int y);
  virtual void DragSelfDraw(int x, int y);
  virtual void EndSelfDraw(int x, int y);
  virtual void PreviewThirdPoint(int x, int y);
  virtual void PlaceThirdPoint(int x, int y);
  void ResetSelfDrawInput();
  // Conversions through the main curve, region-relative coordinates.
  BOOL PointToNodeValue(int x, int y, int64_t& id, float& value);
  BOOL CheckPointOnNode(int x, int y, int& outX, int& outY);
  BOOL NodeValueToPoint(int64_t id, float value, int& x, int& y);
  // Reaches bars before and after the shown ones through the view's full K-line list.
  BOOL NodeIdToX(int64_t id, int& x);
  BOOL OffsetValuesByDrag(int x1, int y1, int x2, int y2, float& a, float& b);
  BOOL OffsetIdsByDrag(int x1, int y1, int x2, int y2, int64_t& a, int64_t& b);
  CPoint GetInputPoint(int i) const { return m_ptInput[i]; }

protected:
  void DrawCrossOverlay(CDC* pDC);
  // A box of the cross: a one-pixel red frame around the text in the cross colour, filled first unless the fill
  // is CLR_INVALID.
  void DrawCrossBox(CDC* pDC, const CRect& box, const CString& text, COLORREF clrFill);
  void DrawRangeSelection(CDC* pDC);
  // The range rectangle a drag left to be shown (false when there is none to draw).
  BOOL GetRangeSelectionFrame(CRect& frame) const;
  // Switches the cross off and tells the view (OnCrossNode with show 0).
  void SwitchCrossOff();
  // The cross's report of node n to the view (OnCrossNode) when the view window has the focus and the view does
  // not suppress reports.
  void ReportCrossNode(int n, int y, BOOL bFocusOnly);
  BOOL ViewHasFocus() const;
  void DrawTitleButtons(CDC* pDC);
  // Which of a curve's texts the ordinary title line holds (DrawTitle and GetTitleLineExtent agree on them).
  bool IsCurveOnTitleLine(const CChartCurve* curve) const;
  bool HasTitleLabel(const CChartCurve* curve) const;
  bool ShowsCurveTitle(const CChartCurve* curve) const;
  // Creates the line from the input points and appends it; the tool becomes none and the chart is redrawn.
  CSelfDrawCurve* CreateSelfDrawLine(int nTool, const CString& text);

  CArray<CSelfDrawCurve*, CSelfDrawCurve*> m_aSelfDrawCurves;
  CArray<CChartCurve*, CChartCurve*> m_aCurves;
  CArray<CChartRegion*, CChartRegion*> m_aLinkedRegions;
  CChartRegion* m_pDataRegion = nullptr;
  CString m_StrTitle;
  BOOL m_bActiveCross = FALSE;
  int m_iCrossIndex = 0;
  BOOL m_bCrossSuppressed = FALSE;
  CRect m_rcPlot{0, 0, 0, 0};
  int m_iLeftMargin = 0;
  int m_iRightMargin = 0;
  int m_iTopMargin = 0;
  int m_iBottomMargin = 0;
  CPoint m_ptCross{-1, -1};
  COLORREF m_clrLabelText = 0xC0C0C0;
  std::unique_ptr<CFont> m_pLabelFont;
  COLORREF m_clrMarkerFrame = 0x0000FF;
  COLORREF m_clrMarkerFill = 0x800000;
  COLORREF m_clrTitle = 0xC0C0C0;
  CFont* m_pTitleFont = nullptr;
  COLORREF m_clrCross;
  CPoint m_ptInput[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
  int64_t m_iInputId[3] = {0, 0, 0};
  float m_fInputValue[3] = {0.0f, 0.0f, 0.0f};
  CArray<CAxisNode, CAxisNode&> m_aXAxisNodes;
  CArray<CAxisDivide, CAxisDivide&> m_aXDivides;
  CArray<CAxisDivide, CAxisDivide&> m_aYDivides;
  int m_iMarkerHeight = 18;
  int m_iTipIndex = -1;
  std::unique_ptr<CXTipWnd> m_pTipWnd;
  // Y-axis settings the view keeps for its axis computation; the engine does not read them.
  float m_fAxisParams[7] = {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, -1.0f};

  // Drawing settings kept for the view.
  COLORREF m_clrDraw4 = 0;
  COLORREF m_clrDraw5 = 0;
  CFont* m_pAxisFont = nullptr;
  CString m_StrExtraText;
  COLORREF m_clrHighlight = 0;
  int m_iTextLineHeight = 18;
  int m_iYAxisTextWidth = 0;
  BOOL m_bTitleButtons = FALSE;

private:
  // What the picture of the region is drawn against (its place, margins, axes, curves and their scales) as its
  // last paint drew it, kept as copies compared field by field (texts too: nothing is hashed).
  struct CLiveCurveKey
  {
    int64_t id = 0;
    uint32_t flag = 0;
    BOOL ranged = FALSE;
    uint32_t lo = 0;  // the axis range's bits: an invalid range kept as NaN is the same NaN
    uint32_t hi = 0;
    bool operator==(const CLiveCurveKey& o) const = default;
  };
  struct CLiveState
  {
    bool known = false;
    CRect rect{0, 0, 0, 0};
    CRect plot{0, 0, 0, 0};
    int margins[4] = {0, 0, 0, 0};
    DWORD flags = 0;
    BOOL cross = FALSE;
    CPoint ptCross{-1, -1};
    int crossIndex = 0;
    CString title;
    std::vector<CAxisNode> xNodes;
    std::vector<CAxisDivide> xDivides;
    std::vector<CAxisDivide> yDivides;
    std::vector<CLiveCurveKey> curves;
    INT_PTR selfDraw = 0;
  };
  static CLiveCurveKey CurveKey(CChartCurve* curve);
  // Whether the region is drawn against what it was at its last paint; records that now.
  bool LiveStateUnchanged() const;
  void NoteLiveStateKey();
  void NoteLiveState();
  // How far beside its bar a price mark of any of the prices reaches, in the chart buffer's font for the marks.
  int PriceMarkReach(const std::vector<float>& prices);

  // One text of the ordinary title line as it lands on the chart buffer: its box (text extent) and how it is drawn.
  struct CTitlePiece
  {
    CRect rect;
    CString text;
    COLORREF clrText = 0;
    COLORREF clrBk = 0;
    int iBkMode = 0;
    bool operator==(const CTitlePiece& o) const
    {
      return rect == o.rect && text == o.text && clrText == o.clrText && iBkMode == o.iBkMode && clrBk == o.clrBk;
    }
  };
  // The texts of a title line in the order drawn; the slots are kept from line to line (their texts reuse their
  // storage), so measuring a line allocates nothing once the texts have been seen.
  struct CTitleLine
  {
    std::vector<CTitlePiece> aPieces;
    size_t nCount = 0;
    void Clear() { nCount = 0; }
    size_t size() const { return nCount; }
    const CTitlePiece& operator[](size_t i) const { return aPieces[i]; }
    void Add(const CRect& rect, const CString& text, COLORREF clrText, COLORREF clrBk, int iBkMode);
  };
  // The title line's texts as DrawTitle would draw them now, nothing drawn; false when the line is not the ordinary
  // one of texts (its record cannot tell what changed).
  bool MeasureTitleLine(CTitleLine& pieces);
  // The title texts the chart buffer shows, recorded as they are drawn into it; m_bTitlePiecesKnown false when
  // the last title drawn there was not the ordinary line. While m_pTitleMeasure is set DrawTitle draws nothing and
  // records into it instead.
  void NoteTitlePiece(CDC* pDC, const CRect& rect, const CString& text);
  CTitleLine m_aTitlePieces;
  CTitleLine m_TitleNow;  // the measurement of the last GetLiveDirtyRects
  bool m_bTitlePiecesKnown = false;
  CTitleLine* m_pTitleMeasure = nullptr;
  CTitleLine* m_pTitleRecord = nullptr;
  bool m_bTitleLineOrdinary = false;  // what the last measurement found
  // The extents of the title texts in the title font, kept from paint to paint: a line measured and drawn again
  // asks the DC only for the texts that changed. Used while DrawTitle has the title font selected.
  struct CTitleExtent
  {
    CString text;
    CSize size{0, 0};
  };
  CSize TitleTextExtent(CDC* pDC, const CString& text);
  std::vector<CTitleExtent> m_aTitleExtents;
  size_t m_nTitleExtentNext = 0;  // the slot the next new text takes once all are used
  LOGFONT m_TitleExtentFont{};
  unsigned m_nTitleExtentGeneration = 0;
  bool m_bTitleFontSelected = false;
  // While the title line is drawn (not refreshed): the cross titles it rewrites first leave the buttons to it.
  bool m_bDrawingTitleLine = false;

  // Of an axis region: the pieces its view drew into it at its last paint (m_bAxisPiecesKnown false when the view
  // could not tell, or when the region draws more than them), and those it would draw now.
  bool AskAxisPieces(CChartAxisPieces& pieces);
  bool AddChangedAxisPieces(CArray<CRect, CRect&>& out, const CRect& whole);
  void NoteAxisPieces();
  CChartAxisPieces m_AxisPieces;
  CChartAxisPieces m_AxisPiecesNow;
  bool m_bAxisPiecesKnown = false;

  CChartRegionViewParam* m_pChartViewParam;
  CLiveState m_Live;
  std::vector<std::vector<CNodeData>> m_aLiveNodes;
  // The paint (m_nPaintSerial) in which GetLiveDirtyRects found the state as recorded, and the first changed node of
  // each curve it found then (-1 none): recording the state after that paint's drawing takes only what changed.
  uint64_t m_nLiveCheckedPaint = 0;
  std::vector<int> m_aLiveFirst;
};
