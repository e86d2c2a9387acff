#pragma once
// IToolBarView: a business view as the tool bars see it: its view command, its merchandise, a fresh request
// of its data, a command posted to it and the state of its tab container. The view base
// (ioview/) implements it; GetMerch and ForceRequestViewData are the very operations the data hub calls on
// the view (IHubView), one implementation serving both. A chart or list view adds its chart operations
// (IChartBarView, IGridLineBarView in ChartBarView.h), which the tool bars find by a cast of this interface.
//
// UI thread only.

#include "platform/core/WinTypes.h"

class CMerch;

// A view's tab container as the tool bars show it.
struct T_ToolBarContainer
{
  BOOL bCanBack = FALSE;     // it can step back through its views (46985)
  BOOL bCanForward = FALSE;  // and forward (46986)
  BOOL bBoldFont = FALSE;    // the bold view-font state the style dialog last set for its views
};

class IToolBarView
{
public:
  virtual ~IToolBarView() = default;
  // The view command of the view's registry record (33351 the K-line chart, 33357 the quote report ...);
  // 0 for a view without a record.
  virtual int GetViewCommand() const = 0;
  // The merchandise the view shows, or null.
  virtual CMerch* GetMerch() = 0;
  // The view asks the hub for its data again.
  virtual void ForceRequestViewData() = 0;
  // A command posted to the view's window (it runs later, as a menu command of the view).
  virtual void PostViewCommand(UINT nId) = 0;
  // The view's tab container as the tool bars show it; FALSE (the record left as it was) for a view outside
  // a container.
  virtual BOOL GetContainerState(T_ToolBarContainer& state) const = 0;
};
