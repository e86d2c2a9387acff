#pragma once
// CTBSelfDrawTBar: the tool bar of user-drawn chart lines ("自 画 线", re-bar band 6, "tb5", 4663). One check
// button per drawing tool of the chart engine (commands 33497 to 33521), "设置颜色" (33522) and "删除全部"
// (33523). A click on an enabled button posts its command to the notify window (the main frame, which
// forwards it to the active view) while the active view is a K-line chart; the bar mirrors the engine's current tool: every button
// is enabled only while the active view is a K-line chart with a merchandise, and the current tool's button
// is checked. The background is a fixed white to grey gradient the colour store does not change.
//
// Made with new; deletes itself when its window is destroyed. UI thread only.

#include "controls/toolbar/TBWnd2.h"

class CTBSelfDrawTBar : public CTBWnd2
{
public:
  static constexpr UINT kFirstCommand = 33497;
  static constexpr UINT kLastCommand = 33524;
  static constexpr int kButtonCount = 27;

  CTBSelfDrawTBar(CWnd* pNotifyWnd, int nBarId);
  ~CTBSelfDrawTBar() override;

  void InitButtons() override;
  LRESULT OnButtonClick(NMHDR* pHeader) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // The tips follow the language; the captions keep the start-up language's texts.
  bool OnLanguageChanged() override;

  // For every command 33497 .. 33524 that has a button: enabled and checked exactly when listed.
  void ApplyButtonStates(const std::vector<UINT>& enabled, const std::vector<UINT>& checked);

protected:
  BOOL OnEraseBkgnd(CDC* pDC) override;
};
