#pragma once
// CFaceScheme: the one store of colours and fonts that every view, page, splitter, grid and dialog draws
// with: the 73 system colours and 4 system fonts (the standard style), the current set the style dialog
// last handed in (which a spreading face change gives the views), the effect range and palette index, the
// three frame colours, four named styles, one face per view type and one per page, and the key tables
// that name colours and fonts in files. Colours are COLORREF (0x00bbggrr); fonts are LOGFONT records whose
// heights are logical pixels at the screen's LOGPIXELSY.
//
// Built-in defaults: colours from the scheme manager's current palette when the store is made (white),
// fonts "Arial" at 12, 10, 18 and 10 points, weight 400. The files default_face.ini and ioviewface.xml are
// read by LoadSysFonts/LoadSysColors/LoadIoViewFace; until their readers exist, no file is found and the
// defaults stay. The system fonts are loaded again when the screen's LOGPIXELSY differs from the one they
// were converted at.
//
// One store per document (CTavrinDoc holds it), reached through Instance. Runs on the UI thread.

#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "ioview/SysFace.h"
#include "ioview/ViewFaceCheme.h"
#include "platform/gui/Font.h"

class CFaceChemeGroup;
class CTavrinDoc;
class CWnd;

class CFaceScheme
{
public:
  struct T_StyleData
  {
    CString Name;
    int Index = 0;
    COLORREF Colors[ESCCount] = {};
    T_SysFont Fonts[ESFCount];
  };

  struct T_FontKeyDefault
  {
    const wchar_t* Key;
    int Value;
  };

  CFaceScheme();
  ~CFaceScheme();
  CFaceScheme(const CFaceScheme&) = delete;
  CFaceScheme& operator=(const CFaceScheme&) = delete;

  // The store; null before it is made and after it is gone.
  static CFaceScheme* Instance() { return s_pInstance; }
  // After login: keeps the document (every call) and loads once per store: fonts and colours of the
  // standard style, current set, frame colours, one face per registered view type, the four styles,
  // ioviewface.xml; the page faces are emptied.
  void Init(CTavrinDoc* pDocument);
  CTavrinDoc* GetDocument() const { return m_pDocument; }
  bool IsInitialised() const { return m_bInitialised; }

  // ---- colours ----
  COLORREF GetSysColor(int i) const;
  COLORREF GetCurColor(int i) const;
  void GetCurColors(COLORREF* pColors) const;
  // The current colours take the given ones, then style 0's; false when there is no style.
  BOOL SetCurColors(const COLORREF* pColors);
  COLORREF GetActiveFrameColor() const { return m_ActiveFrameColor; }
  // The background of the windows the store colours (splitter bars): the desktop's button face.
  COLORREF GetBkColor() const;
  void SetActiveFrameColor(const COLORREF& c) { m_ActiveFrameColor = c; }
  COLORREF GetBackColor() const { return m_BackColor; }
  void SetBackColor(const COLORREF& c) { m_BackColor = c; }
  COLORREF GetSpliterColor() const { return m_SpliterColor; }
  void SetSpliterColor(const COLORREF& c) { m_SpliterColor = c; }
  COLORREF GetOutOfRangeColor() const { return m_OutOfRangeColor; }
  static COLORREF GetHighlightTextColor() { return 0x0003CEFB; }
  static COLORREF GetReverseColor(const COLORREF& c) { return 0xFFFFFF - c; }

  // ---- fonts ----
  // System font i (outside 0..3: the default font); reloaded first when the screen's resolution changed.
  const T_SysFont* GetSysFont(int i);
  T_SysFont& CopySysFont(T_SysFont& out, int i);
  // Builds system font i (outside 0..3: the default font) into the caller's font object. Fonts are handed
  // out by value: no call of anybody else changes a font a caller holds.
  BOOL GetSysFontObject(int i, CFont& font);
  // A font from f's height, weight and face name (ANSI_CHARSET for exactly "System", else
  // DEFAULT_CHARSET), antialiased; false for a null record.
  static BOOL CreateFaceFont(CFont& font, const T_SysFont* f);
  void GetCurFonts(T_SysFont* pFonts) const;
  BOOL SetCurFonts(const T_SysFont* pFonts);
  bool CanZoomInFont(int iHeight) const;
  bool CanZoomOutFont(int iHeight) const;
  // The height one size step larger or smaller (steps 4..72 points); unchanged at the ends and outside.
  int GetZoomedFontHeight(bool bBigger, int iHeight) const;
  // The screen's logical resolution the heights are given at.
  int GetLogPixelsY() const;
  // Tests and a resolution change: the source of LOGPIXELSY (empty: the screen DC's).
  static void SetLogPixelsYSource(std::function<int()> source);

  // ---- key tables ----
  static const T_SysColorObject& GetSysColorKey(int i) { return s_aSysColorKeys[i]; }
  static int GetSysColorKeyCount() { return ESCCount; }
  static const T_FontKeyDefault& GetFontKeyDefault(int i) { return s_aSysFontDefaults[i]; }
  static void GetFontKeyNames(int i, CString& name, CString& height, CString& weight, CString& charset,
                              CString& outPrecision);
  static const wchar_t* GetStyleName(int i);
  // The palette item key of colour i ("EQC_Background" …) and its plain form ("Background" …).
  static const wchar_t* GetPaletteItemKey(int i);
  static CString GetPlainItemKey(int i);

  // ---- palettes and schemes ----
  // Writes the 73 colours into a palette (null: the current one) by plain item key.
  void WriteColorsToPalette(const COLORREF* pColors, CFaceChemeGroup* pPalette);
  // Reads colour i of a palette (-1: current) for all 73: into pColors, or into the key table.
  void ReadPaletteColors(COLORREF* pColors, int iPalette, const BOOL& bToArray);
  // Overwrites the colours that the palette's scheme of a kind defines.
  void ApplyKindColors(COLORREF* pColors, int iKind, int iPalette);
  // The scheme of a view's type (by its registry record's command) applied to its colours.
  void ApplyViewTypeScheme(const CWnd* pView, COLORREF* pColors, int iPalette);
  // The colour index an item of a scheme stands for; -1 for none.
  static int GetSysColorIndex(const CViewFaceCheme* pScheme, int iItem);
  // The scheme kind of a view command (33374 text, 33351 K-line, 33357 quotations, 33352 flash,
  // 33354 time-price, 33367 volume-price); -1 for others.
  static int GetSchemeKindOfCmd(int iCmdId);

  // ---- styles ----
  BOOL SetCustomStyleColors(const COLORREF* pColors);
  BOOL SetCustomStyleFonts(const T_SysFont* pFonts);
  const std::vector<T_StyleData>& GetStyles() const { return m_aStyles; }

  // ---- faces of view types and pages ----
  struct T_IoViewTypeFaceObject
  {
    T_IoViewTypeFaceObject();
    T_IoViewTypeFaceObject(CRuntimeClass* pClass, const COLORREF* pColors, const T_SysFont* pFonts);
    CRuntimeClass* RuntimeClass = nullptr;
    COLORREF Colors[ESCCount] = {};
    T_SysFont Fonts[ESFCount];
  };
  struct T_ChildFrameFaceObject
  {
    T_ChildFrameFaceObject();
    CWnd* ChildFrame = nullptr;
    COLORREF Colors[ESCCount] = {};
    T_SysFont Fonts[ESFCount];
  };
  void SetIoViewTypeFace(const T_IoViewTypeFaceObject& face);
  BOOL GetIoViewTypeFace(const CWnd* pView, T_IoViewTypeFaceObject& out) const;
  const std::vector<T_IoViewTypeFaceObject>& GetIoViewTypeFaces() const { return m_aIoViewTypeFaces; }
  void SetChildFrameFace(const T_ChildFrameFaceObject& face);
  BOOL GetChildFrameFace(const CWnd* pPage, T_ChildFrameFaceObject& out) const;
  void RemoveChildFrameFace(const CWnd* pPage);
  const std::vector<T_ChildFrameFaceObject>& GetChildFrameFaces() const { return m_aChildFrameFaces; }

  // ---- files ----
  // "./config/<account folder>/default_face.ini": the account's folder named as the path table names user
  // folders, so no account name leads outside "./config/".
  CString GetFaceIniPath() const;
  // The value of a key in the section of a style; a missing key or 9999 gives the built-in default (the
  // colour key's palette colour, the font key's default, else 0).
  int GetFaceIniInt(int iStyle, const CString& StrKey) const;
  // The standard style's fonts ("Arial", heights from points) and colours (default_face.ini; the built-in
  // defaults for what it lacks).
  void LoadSysFonts();
  void LoadSysColors(int iStyle);
  // View-type faces, styles and the effect range from ioviewface.xml (the user's, else the shared copy);
  // FALSE when it is missing or unreadable or the reading stopped early (what came before stays applied).
  BOOL LoadIoViewFace();
  BOOL LoadIoViewFaceFrom(const CString& StrPath);
  // Builds the file's text into out; with a main window, replaces the user's ioviewface.xml with it.
  CString& SaveIoViewFace(CString& out);
  // The file the last save with a main window could not write (the earlier file stays); empty when it worked.
  const CString& GetLastWriteFailure() const { return m_StrLastWriteFailure; }
  // Replaces the file at a path with the text (UTF-8, no mark) through a temporary file; FALSE when it
  // cannot be written (the file is left as it was).
  static BOOL WriteIoViewFaceFile(const CString& StrPath, const CString& StrText);

  // Public: the style dialog writes them, views and the frame read them.
  int FaceEffectRange = EFERSingleIoView;
  int PaletteIndex = 1;

private:
  void ReloadFontsIfResolutionChanged();
  static const T_SysColorObject& PaletteItem(CFaceChemeGroup* pPalette, int i, T_SysColorObject& store);

  COLORREF m_ActiveFrameColor = 0x0000FF;
  COLORREF m_BackColor = 0xFFFFFF;
  COLORREF m_SpliterColor;
  CTavrinDoc* m_pDocument = nullptr;  // the owner, not owned
  T_SysFont m_aSysFonts[ESFCount];
  // Colours start zeroed and the out-of-range colour white, so a view made before Init draws plainly.
  COLORREF m_aSysColors[ESCCount] = {};
  COLORREF m_OutOfRangeColor = 0xFFFFFF;
  T_SysFont m_DefaultFont;
  COLORREF m_aCurColors[ESCCount] = {};
  T_SysFont m_aCurFonts[ESFCount];
  std::vector<T_StyleData> m_aStyles;
  std::vector<T_IoViewTypeFaceObject> m_aIoViewTypeFaces;
  std::vector<T_ChildFrameFaceObject> m_aChildFrameFaces;
  int m_iFontsLogPixelsY = 0;  // LOGPIXELSY the system fonts were converted at
  CString m_StrLastWriteFailure;
  bool m_bInitialised = false;

  static CFaceScheme* s_pInstance;
  static T_SysColorObject s_aSysColorKeys[ESCCount];
  static const T_FontKeyDefault s_aSysFontDefaults[16];
};

// The face schemes' types under the names the views use.
typedef CFaceScheme::T_IoViewTypeFaceObject T_IoViewTypeFaceObject;
typedef CFaceScheme::T_ChildFrameFaceObject T_ChildFrameFaceObject;
