#pragma once
// IChartBarView: what the K-line tool bars ask of the active chart view beyond IToolBarView: its K-line
// period, the continuous contract, grid lines, the cross-hair, zoom and scrolling. The chart views
// implement it; a view without it is answered as a chart without a K-line region (period index 13) and
// takes none of these actions.
//
// UI thread only.

#include "platform/core/WinTypes.h"

// IGridLineBarView: the grid-line switch of the tool bars' grid-line buttons, which list views with a line
// option of their own (the merchandise list) offer as well as the charts.
class IGridLineBarView
{
public:
  virtual ~IGridLineBarView() = default;
  virtual BOOL IsGridLines() const = 0;
  virtual void SetGridLines(BOOL bShow) = 0;
};

class IChartBarView : public IGridLineBarView
{
public:
  // 0 1 minute, 1 day, 2 5 minutes ... 10 month (command - 32790); 13 without a K-line region.
  virtual int GetPeriodIndex() const = 0;
  virtual void ShowContinuousContract(int periodIndex) = 0;
  // The cross-hair flag of the main region; SetActiveCross sets it on the main and every sub-region.
  virtual BOOL IsActiveCross() const = 0;
  virtual void SetActiveCross(BOOL bActive) = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  // 20 bars earlier or later.
  virtual void MoveLeft() = 0;
  virtual void MoveRight() = 0;
};
