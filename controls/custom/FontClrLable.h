#pragma once
// CFontClrLable: a static text with its own colour and font (face, size, bold, italic, underline), an
// optional border and sunken edge, flashing (the text blinks, or the background alternates between two
// brushes, on timer 1 every 500 ms) and a link mode. The login dialogs show their coloured labels with it.
//
// Without flashing the label has no background of its own: the parent shows behind the text, whatever
// SetBkColor was given. In text flashing the background is the background brush; in background flashing
// the background brush and the alternate brush take turns, and the one of the phase it stopped in stays.
//
// A click opens the label's text only when SetLink(TRUE) made the label a link and the text is an http or
// https address with a host, through the link opener (the desktop's browser unless a test replaced it);
// the text is never run as a program or opened as a file.
//
// Runs on the UI thread.

#include <functional>

#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/Static.h"

class CFontClrLable : public CStatic
{
public:
  static constexpr UINT_PTR FLASH_TIMER_ID = 1;
  static constexpr UINT FLASH_INTERVAL = 500;

  enum
  {
    FLASH_NONE = 0,
    FLASH_TEXT = 1,
    FLASH_BACKGROUND = 2,
  };

  CFontClrLable();
  ~CFontClrLable() override;

  void SetText(const CString& text);
  void SetTextColor(COLORREF clr);
  void SetFontBold(BOOL bBold);
  void SetFontUnderline(BOOL bUnderline);
  void SetFontItalic(BOOL bItalic);
  // A character height in pixels.
  void SetFontSize(int iSize);
  // At most 31 characters of the name are kept.
  void SetFontName(const CString& name);
  void SetSunken(BOOL bSunken);
  void SetBorder(BOOL bBorder);
  // The brush of the flashing background (no repaint).
  void SetBkColor(COLORREF clr);
  void FlashText(BOOL bActivate);
  void FlashBackground(BOOL bActivate);
  void SetLink(BOOL bLink);
  void SetLinkCursor(HCURSOR hCursor) { m_hLinkCursor = hCursor; }

  COLORREF GetTextColor() const { return m_clrText; }
  const LOGFONT& GetLogFont() const { return m_logFont; }
  CFont* GetTextFont() { return &m_font; }
  int GetFlashMode() const { return m_iFlashMode; }
  BOOL GetPhase() const { return m_bPhase; }
  BOOL IsFlashing() const { return m_bFlashing; }
  COLORREF GetBkColor() const { return m_clrBk; }
  COLORREF GetAlternateColor() const { return m_clrAlternate; }

  // Where a clicked link goes (the desktop's browser by default); nullptr puts the default back.
  using LinkOpener = std::function<void(const CString& address)>;
  static void SetLinkOpener(LinkOpener opener);

  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void PreSubclassWindow() override;

private:
  // Makes the font again from the description and repaints the label.
  void ApplyFont();
  void Redraw();
  void StopFlashing();

  COLORREF m_clrText;
  COLORREF m_clrBk;
  COLORREF m_clrAlternate;
  CBrush m_brushBk;
  CBrush m_brushAlternate;
  LOGFONT m_logFont;
  CFont m_font;
  CString m_strSaved;
  BOOL m_bPhase = FALSE;
  BOOL m_bFlashing = FALSE;  // set by the first flash and never cleared
  BOOL m_bLink = TRUE;
  int m_iFlashMode = FLASH_NONE;
  HCURSOR m_hLinkCursor = nullptr;
};
