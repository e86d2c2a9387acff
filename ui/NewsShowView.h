#pragma once
// CNewsShowView: a scrolling view that shows a text laid out as rich text (CNewTextLable) on a white page:
// a news article followed by the fixed disclaimer (ShowNewsArticle), or a title and a text (ShowAboutText,
// the About box's disclaimer). The layout rectangle is the client area less 20 pixels on the right (room
// for the vertical bar), with margins of 10 pixels; the scroll sizes follow the laid-out extent plus 1
// pixel. One wheel notch scrolls the standard amount once.
//
// Made on the heap by its host, which calls Create, OnInitialUpdate and one of the layout operations once;
// the object deletes itself when its window is destroyed (unless SetAutoDelete(false)).
//
// UI thread.

#include "controls/richtext/NewTextLable.h"
#include "platform/gui/ScrollView.h"

class CNewsShowView : public CScrollView
{
public:
  CNewsShowView();
  ~CNewsShowView() override;

  // A visible child over `rect` of the parent.
  BOOL Create(CWnd* pParent, const RECT& rect, UINT nID = 0);
  void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }

  void OnInitialUpdate() override;
  // Appends the article's runs (title, time, rule, content, the dark red rule and the disclaimer); empty
  // texts add nothing.
  void ShowNewsArticle(const CString& title, const CString& time, const CString& content);
  // Appends a red title and the text below it.
  void ShowAboutText(const CString& title, const CString& content);
  // The scroll sizes from the laid-out extent (plus 1 pixel), when it changed.
  void UpdateScrollSizes();

  const CNewTextLable& GetText() const { return m_text; }
  CSize GetLastTotal() const { return m_lastTotal; }
  // The article's colours.
  static constexpr COLORREF kTextColour = 0x696969;
  static constexpr COLORREF kRuleColour = 0x000099;

  void OnDraw(CDC* pDC) override;

protected:
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void PostNcDestroy() override;

private:
  void StartLayout();
  // Appends one run after the previous one: a text (a lone "\n" opens the next paragraph), or a rule.
  void AppendText(const CString& text, const CGraphTextFont& font, int align);
  void AppendRule(const CGraphTextFont& font, int rulePos);
  // The index of the label's last character (the end of its last paragraph).
  int EndIndex() const;

  CNewTextLable m_text;
  CSize m_lastTotal{0, 0};
  bool m_bAutoDelete = true;
};
