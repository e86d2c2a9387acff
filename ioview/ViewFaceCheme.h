#pragma once
// CViewFaceCheme: the named colour set of one kind of view (conventional, text, K-line, commodity
// quotation, flash, time-price, volume-price), an ordered list of colour items and of font items, with
// its XML text and the rule that finds an item by its key. The seven concrete kinds are in FaceChemes.h;
// a palette (CFaceChemeGroup) is itself a CViewFaceCheme that holds one scheme of each kind.
//
// XML written (attribute and element texts escaped):
//   <FaceChemeItem Name="…" GroupId="k" KeyName="…" >\r\n
//     <ColorItem Name="…" GroupId="k" Index="i" KeyName="…">colour as signed decimal</ColorItem>\r\n …
//     <Font_Item FontName="…" FontSize=… Weight=… Italic=… Underline=… CharSet=… FontOutPrecision=…
//                GroupId=… Index=… KeyName="…"/>\n …
//   </FaceChemeItem>\r\n                      (or "/>\r\n" right after the opening text when empty)
// Only the colours are read back: ColorItem elements by their "Index".
//
// Runs on the UI thread.

#include <vector>

#include "platform/core/String.h"

class TiXmlElement;

// One colour item.
struct T_SysColorObject
{
  T_SysColorObject() = default;
  T_SysColorObject(const CString& name, int index, int color, const CString& keyName, int groupId)
      : Name(name), Index(index), Color(color), KeyName(keyName), GroupId(groupId)
  {
  }

  // Appends one "ColorItem" line to out.
  virtual bool ToXml(CString& out) const;
  // The element's text read as a signed decimal becomes Color; no text leaves it. False without element.
  virtual bool FromXml(const TiXmlElement* element);

  CString Name;
  int Index = 0;
  int Color = 0x12345678;  // COLORREF bits; 0x12345678 marks an item that was not found
  CString KeyName;
  int GroupId = 7;  // kind of the owning scheme, 7 for none
};

// One font item. No kind of scheme fills its font list; the records are kept, written and copied.
struct T_SysFontObject
{
  virtual bool ToXml(CString& out) const;
  // Reads nothing.
  virtual bool FromXml(const TiXmlElement* element) { return true; }

  CString FontName = L"Arial";
  int FontSize = 12;  // points
  int Weight = 400;
  unsigned char Italic = 0;
  unsigned char Underline = 0;
  int CharSet = 1;
  int FontOutPrecision = 0;
  int Index = 0;
  CString KeyName;
  int GroupId = 7;
};

class CViewFaceCheme
{
public:
  CViewFaceCheme() = default;
  CViewFaceCheme(const CViewFaceCheme& other);
  CViewFaceCheme& operator=(const CViewFaceCheme& other);
  virtual ~CViewFaceCheme() = default;

  virtual bool ToXml(CString& out) const;
  virtual bool FromXml(const TiXmlElement* element);
  // Palette operations: the base removes every item; a kind then adds its rows in that palette's colours.
  virtual void InitWhiteCheme() { Clear(); }
  virtual void InitLightYellowCheme() { Clear(); }
  virtual void InitDarkBlueCheme() { Clear(); }
  virtual void InitBlackCheme() { Clear(); }
  // A new, empty scheme of the same class (caller owns it); the base gives null.
  virtual CViewFaceCheme* Clone() const { return nullptr; }
  // Index of the item of a key; a kind answers its item count when none matches, the base -1.
  virtual int GetItemIndex(const CString& key, bool plainKey) const { return -1; }
  // Sets the colour of the item with that plain key; false when there is none.
  virtual bool SetItemColor(int color, const CString& key);
  virtual void OnLanguageChanged() {}

  void SetInfo(const CString& name, int groupId, const CString& keyName);
  void Reset();
  void Clear();
  bool AddColorItem(const CString& name, int index, int color, const CString& keyName);
  bool AddColor(const T_SysColorObject& item);
  bool HasColor(const T_SysColorObject& item) const;
  bool SetColor(const T_SysColorObject& item);
  T_SysColorObject GetColor(int i) const;
  T_SysFontObject GetFont(int i) const;
  void SetColorName(const CString& name, int i);
  bool SetFontNameSize(const CString& name, int size, int i);
  CString GetName() const { return m_StrName; }
  int GetGroupId() const { return m_iGroupId; }
  const CString& GetKeyName() const { return m_StrKeyName; }
  int GetColorCount() const { return (int)m_aColors.size(); }
  int GetFontCount() const { return (int)m_aFonts.size(); }

protected:
  // Writes the element named elementName with the items; shared with the palette's writer.
  void WriteElement(CString& out, const wchar_t* elementName) const;

  CString m_StrName;
  int m_iGroupId = 7;
  CString m_StrKeyName;
  std::vector<T_SysColorObject> m_aColors;
  std::vector<T_SysFontObject> m_aFonts;
};

// Parses a decimal integer with an optional sign after leading blanks (C locale). Reads as far as digits
// go; isNumber is false when no digit was found (the result is then 0). Values beyond 32 bits keep their
// low 32 bits, as colours written unsigned by other tools do.
int ParseXmlDecimal(const char* text, bool* isNumber = nullptr);
// The attribute name of element as an int; false when it is missing or not a number.
bool GetXmlIntAttribute(const TiXmlElement* element, const char* name, int& value);
