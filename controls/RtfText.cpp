/*
 * Turns a document of paragraphs and runs into RTF and back. Writing goes over the runs twice:
 * first to collect fonts and colours, then to write the text, which refers to them by table
 * position. Reading is a single pass over a stack of group states: control words change the top
 * state, and characters end up in Emit, which sends them where that state's destination points.
 * Code page bytes are held back until something else arrives, so that a character of several bytes
 * is decoded whole.
 */
#include "controls/RtfText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/core/CodePage.h"

namespace rtf {

CString Paragraph::Text() const
{
  CString text;
  for (const Run& run : runs) text += run.text;
  return text;
}

CString Document::Text() const
{
  CString text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) text += L'\n';
    text += paragraphs[i].Text();
  }
  return text;
}

// Writing ----------------------------------------------------------------------------------------------

namespace {

// The deepest group the reader keeps a state for.
const size_t kMaxGroupDepth = 256;


// A line break within a paragraph is held as U+2028, which keeps it apart from the "\n" that
// Document::Text puts between paragraphs.
const wchar_t kLineSeparator = 0x2028;

void AppendUnicode(std::string* out, unsigned unit)
{
  *out += "\\u" + std::to_string((int)(short)(unsigned short)unit) + "?";
}

// Backslash and braces are RTF syntax and need a backslash before them. The space after \tab and
// \line ends the control word and is not shown; without it, a tab followed by "le" would read as
// the word "table".
void AppendEscaped(std::string* out, const CString& text)
{
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned c = (unsigned)text[i];
    if (c == '\\' || c == '{' || c == '}') {
      *out += '\\';
      *out += (char)c;
    } else if (c == '\t') {
      *out += "\\tab ";
    } else if (c == '\n' || c == kLineSeparator) {
      *out += "\\line ";
    } else if (c < 0x20) {
      // other control characters have no place in the text
    } else if (c < 0x80) {
      *out += (char)c;
    } else if (c > 0xFFFF) {
      // Reached where wchar_t is wider than 16 bits. U+1F600 gives v = 0xF600 and the pair 0xD83D,
      // 0xDE00. Where wchar_t has 16 bits the text already holds the two halves, and each takes
      // the branch below.
      const unsigned v = c - 0x10000;
      AppendUnicode(out, 0xD800 + (v >> 10));
      AppendUnicode(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnicode(out, c);
    }
  }
}

// The position of the value in the table, appended first if it is not there. Write relies on its
// first pass having added every value: an entry appended during the second pass would come after
// the tables were written.
template <class T>
int IndexOf(std::vector<T>* table, const T& value)
{
  auto it = std::find(table->begin(), table->end(), value);
  if (it != table->end()) return (int)(it - table->begin());
  table->push_back(value);
  return (int)table->size() - 1;
}

}  // namespace

std::string Write(const Document& doc)
{
  std::vector<CString> fonts;
  std::vector<COLORREF> colors;
  // The tables stand before the text in the output, so all faces and colours have to be known
  // before the first run is written.
  for (const Paragraph& p : doc.paragraphs)
    for (const Run& r : p.runs) {
      if (!r.format.face.IsEmpty()) IndexOf(&fonts, r.format.face);
      if (r.format.color != kAutoColor) IndexOf(&colors, r.format.color);
    }

  std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil ";
    AppendEscaped(&out, fonts[i]);
    out += ";}";
  }
  // The empty first entry is the automatic colour. It shifts the others by one: the colour at
  // position 0 of the vector is \cf1, hence the + 1 where the runs are written.
  out += "}\n{\\colortbl ;";
  for (COLORREF c : colors)
    out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
           std::to_string(GetBValue(c)) + ";";
  out += "}\n";

  // Indexed by the value of Align, so the order must follow that enumeration.
  static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
  for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
    const Paragraph& p = doc.paragraphs[i];
    // \par separates paragraphs and does not end the last one: the reader closes that at the
    // document's final brace, and a \par there would read back as an extra empty paragraph.
    if (i) out += "\\par\n";
    out += "\\pard";
    out += kAlign[(int)p.align];
    out += ' ';
    for (const Run& r : p.runs) {
      if (r.pictureType != PictureType::None) {
        static const char kHex[] = "0123456789abcdef";
        out += r.pictureType == PictureType::Png ? "{\\pict\\pngblip\n" : "{\\pict\\jpegblip\n";
        for (size_t k = 0; k < r.picture.size(); ++k) {
          const unsigned char b = (unsigned char)r.picture[k];
          out += kHex[b >> 4];
          out += kHex[b & 15];
          // A line break after every 64 bytes (128 digits); the reader passes over it.
          if (k % 64 == 63) out += '\n';
        }
        out += "}";
        continue;
      }
      if (r.text.IsEmpty()) continue;
      // Each run in a group of its own: nothing of its format leaks into the next.
      out += "{";
      const size_t before = out.size();
      if (r.format.bold) out += "\\b";
      if (r.format.italic) out += "\\i";
      if (r.format.underline) out += "\\ul";
      if (r.format.color != kAutoColor) out += "\\cf" + std::to_string(IndexOf(&colors, r.format.color) + 1);
      if (!r.format.face.IsEmpty()) out += "\\f" + std::to_string(IndexOf(&fonts, r.format.face));
      if (r.format.halfPoints > 0) out += "\\fs" + std::to_string(r.format.halfPoints);
      // Without the space, bold text "12" would read as \b12. In a group with no control word the
      // space would itself be text, so it depends on something having been written.
      if (out.size() != before) out += ' ';  // ends the last control word
      AppendEscaped(&out, r.text);
      out += "}";
    }
  }
  out += "}\n";
  return out;
}

// Reading ----------------------------------------------------------------------------------------------

namespace {

// Where the characters of a group go; Emit and Word both branch on it.
enum class Dest
{
  Text,
  FontTable,
  ColorTable,
  Picture,
  Skip,
};

// What a group can change. Run copies the top state at "{" and drops the copy at "}", so a change
// made inside a group ends with it.
struct GroupState
{
  Dest dest = Dest::Text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int color = 0;  // index into the colour table; 0 automatic
  int font = -1;  // font number; -1 none given
  int halfPoints = 0;
  int skipAfterUnicode = 1;  // \ucN
  Align align = Align::Left;
};

// A byte of a single-byte code page: Western (1252) with its own characters at 0x80-0x9F, any other as
// Latin-1.
wchar_t LatinChar(unsigned char b, UINT codePage)
{
  static const wchar_t kWestern[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
  };
  if (codePage == 1252 && b >= 0x80 && b < 0xA0) return kWestern[b - 0x80];
  return (wchar_t)b;
}

// Destinations whose content is never text of the document.
bool IsSkippedDestination(const std::string& word)
{
  static const char* const kSkipped[] = {
      "info",       "stylesheet", "header",     "headerl",      "headerr",   "headerf",    "footer",
      "footerl",    "footerr",    "footerf",    "object",    "fldinst",    "xe",
      "tc",         "bkmkstart",  "bkmkend",    "themedata",    "datastore", "listtable",  "listoverridetable",
      "rsidtbl",    "generator",  "filetbl",    "revtbl",       "pntext",    "pntxta",     "pntxtb",
      "latentstyles", "colorschememapping", "mmathPr", "pgdsctbl", "nonshppict", "shp", "objdata",
      "result",     "footnote",   "annotation", "atnid",        "atnauthor", "comment",    "author",
  };
  for (const char* s : kSkipped)
    if (word == s) return true;
  return false;
}

// Reads one text into one document and is meant for a single Run. The bottom entry of the stack
// stands for the outside of the document, so a stack of two means that the document's own group is
// open. Text and document belong to the caller and must outlive the reader.
class Reader
{
public:
  Reader(std::string_view text, Document* doc) : m_text(text), m_doc(doc) {}

  // False only when the opening is not "{\rtf". A text that breaks off later still counts as read
  // and keeps the paragraphs found so far.
  bool Run()
  {
    m_doc->paragraphs.clear();
    size_t start = 0;
    while (start < m_text.size() && (m_text[start] == ' ' || m_text[start] == '\r' || m_text[start] == '\n' ||
                                     m_text[start] == '\t'))
      ++start;
    if (m_text.substr(start, 5) != "{\\rtf") return false;
    m_pos = start;
    m_stack.push_back(GroupState());
    m_paragraph = Paragraph();
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '{') {
        // Pending bytes belong to the state they were read in, so they are flushed before the
        // stack changes.
        FlushBytes();
        ++m_pos;
        // Groups nested deeper than any real document are passed over whole, without a state each.
        if (m_stack.size() >= kMaxGroupDepth) {
          // SkipGroup also consumes the closing brace, so the stack stays in step with the groups.
          SkipGroup();
          continue;
        }
        m_stack.push_back(m_stack.back());
        // Groups inside a picture (its properties, its id) are not picture data.
        if (m_stack.back().dest == Dest::Picture) m_stack.back().dest = Dest::Skip;
        continue;
      }
      if (c == '}') {
        FlushBytes();
        ++m_pos;
        // Completes an entry that had no ";" before its brace. After a ";" no entry is open and
        // the call does nothing.
        if (m_stack.back().dest == Dest::FontTable) EndFont();
        if (m_stack.back().dest == Dest::Picture && m_stack.size() > 2) {
          // Popped first, because EndPicture adds the run according to the state of the enclosing
          // group.
          m_stack.pop_back();
          EndPicture();
          m_unicodeSkip = 0;
          continue;
        }
        m_unicodeSkip = 0;
        if (m_stack.size() == 2) {
          // The document's own group closes: its last paragraph ends with the group's paragraph state.
          EndParagraph();
          m_ended = true;
          break;
        }
        if (m_stack.size() > 1) m_stack.pop_back();
        continue;
      }
      if (c == '\\') {
        ControlWord();
        continue;
      }
      ++m_pos;
      // Line ends are mere layout in RTF. They pass without a flush, so a character whose bytes
      // they separate is still decoded whole.
      if (c == '\r' || c == '\n') continue;
      if ((unsigned char)c >= 0x80) {
        m_bytes += c;  // raw bytes of the document's code page
        continue;
      }
      FlushBytes();
      Char((unsigned char)c);
    }
    FlushBytes();
    if (!m_ended) {
      // The text ends inside groups: the paragraph read so far belongs to the text, not to an unfinished
      // picture or skipped group around the end.
      while (m_stack.size() > 2 && State().dest != Dest::Text) m_stack.pop_back();
      EndParagraph();
    }
    return true;
  }

private:
  GroupState& State() { return m_stack.back(); }

  // Handles what follows a backslash: either a single symbol, dealt with here, or a word of
  // letters with an optional number, handed on to Word.
  void ControlWord()
  {
    ++m_pos;  // the backslash
    if (m_pos >= m_text.size()) return;
    const char c = m_text[m_pos];
    if (!std::isalpha((unsigned char)c)) {
      ++m_pos;
      switch (c) {
        // The bytes only gather here, because one character may take two escapes: \'d6\'d0 is a
        // single character in GBK. The next FlushBytes decodes them together.
        case '\'': {
          const std::string hex(m_text.substr(m_pos, 2));
          m_pos = std::min(m_text.size(), m_pos + 2);
          // A cut or malformed escape gives no byte.
          if (hex.size() != 2 || !std::isxdigit((unsigned char)hex[0]) || !std::isxdigit((unsigned char)hex[1])) return;
          // An escape counts as one fallback character, whatever byte it names.
          if (m_unicodeSkip > 0) {
            --m_unicodeSkip;
            return;
          }
          m_bytes += (char)std::strtol(hex.c_str(), nullptr, 16);
          return;
        }
        case '*':
          // A destination this reader does not know; the shape picture holder is read for its picture.
          if (m_text.substr(m_pos, 8) != "\\shppict") State().dest = Dest::Skip;
          return;
        case '\\': case '{': case '}':
          FlushBytes();
          Char((unsigned char)c);
          return;
        case '~': FlushBytes(); Char(0xA0); return;
        case '_': FlushBytes(); Char(0x2011); return;
        // A backslash before a line end means \par. With "\r\n" the "\r" ends the paragraph and
        // Run then passes over the "\n".
        case '\r': case '\n': FlushBytes(); EndParagraph(); return;
        default: return;  // \- optional hyphen and other symbols show nothing
      }
    }
    // The word may change the format, so bytes read before it have to go out under the old one.
    FlushBytes();
    const size_t wordStart = m_pos;
    while (m_pos < m_text.size() && std::isalpha((unsigned char)m_text[m_pos])) ++m_pos;
    const std::string word(m_text.substr(wordStart, m_pos - wordStart));
    bool hasParam = false;
    long param = 0;
    const size_t numStart = m_pos;
    if (m_pos < m_text.size() && (m_text[m_pos] == '-' || std::isdigit((unsigned char)m_text[m_pos]))) {
      ++m_pos;
      while (m_pos < m_text.size() && std::isdigit((unsigned char)m_text[m_pos])) ++m_pos;
      const std::string num(m_text.substr(numStart, m_pos - numStart));
      hasParam = num != "-";
      param = std::strtol(num.c_str(), nullptr, 10);
    }
    // One space belongs to the control word; a second one is text.
    if (m_pos < m_text.size() && m_text[m_pos] == ' ') ++m_pos;
    // Dealt with before Word, which returns at once in a skipped group: there too the data may
    // contain braces that would upset the nesting.
    if (word == "bin") {
      // Binary data of the length given: passed over, never read as RTF (at most to the end of the text).
      if (hasParam && param > 0) {
        const size_t length = std::min((size_t)param, m_text.size() - m_pos);
        if (State().dest == Dest::Picture) m_pictureBytes.append(m_text.substr(m_pos, length));
        m_pos += length;
      }
      return;
    }
    Word(word, hasParam, param);
  }

  // Passes over the rest of a group whose "{" was just read, nested groups included.
  void SkipGroup()
  {
    size_t depth = 1;
    while (m_pos < m_text.size() && depth > 0) {
      const char c = m_text[m_pos];
      if (c == '\\') {
        // Steps over the backslash and the character after it, so that \{ and \} do not count as
        // braces.
        m_pos = std::min(m_text.size(), m_pos + 2);
        continue;
      }
      if (c == '{') ++depth;
      if (c == '}') --depth;
      ++m_pos;
    }
  }

  void Word(const std::string& word, bool hasParam, long param)
  {
    GroupState& s = State();
    if (s.dest == Dest::Skip) return;
    if (word == "uc") {
      s.skipAfterUnicode = (int)std::max(0L, param);
      return;
    }
    if (word == "u" && hasParam) {
      // Undoes the signed form: -244 becomes 65292, which is 0xFF0C.
      Unicode((unsigned)(param < 0 ? param + 65536 : param));
      // Set after the character has gone out. Unicode hands it to Emit and not to Char, so it is
      // not itself counted as a fallback.
      m_unicodeSkip = s.skipAfterUnicode;
      return;
    }
    if (s.dest == Dest::Picture) {
      if (word == "pngblip") m_pictureType = PictureType::Png;
      if (word == "jpegblip") m_pictureType = PictureType::Jpeg;
      // Other picture forms (metafiles, bitmaps) are left out.
      if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "dibitmap" || word == "wbitmap")
        m_pictureOther = true;
      return;
    }
    if (word == "pict") {
      // The state belongs to the group, but the picture's data is kept in members, so they are
      // reset here for each new picture.
      s.dest = Dest::Picture;
      m_pictureType = PictureType::None;
      m_pictureOther = false;
      m_pictureBytes.clear();
      m_pictureNibble = -1;
      return;
    }
    if (IsSkippedDestination(word)) {
      s.dest = Dest::Skip;
      return;
    }
    if (word == "fonttbl") {
      s.dest = Dest::FontTable;
      return;
    }
    if (word == "colortbl") {
      s.dest = Dest::ColorTable;
      // Drops the automatic entry the table starts with; the entries of the text's own table then
      // count from 0.
      m_colors.clear();
      m_red = m_green = m_blue = 0;
      m_colorSet = false;
      return;
    }
    if (word == "ansicpg" && hasParam) {
      m_codePage = (UINT)param;
      return;
    }
    if (s.dest == Dest::ColorTable) {
      if (word == "red") m_red = (int)param, m_colorSet = true;
      if (word == "green") m_green = (int)param, m_colorSet = true;
      if (word == "blue") m_blue = (int)param, m_colorSet = true;
      return;
    }
    if (s.dest == Dest::FontTable) {
      if (word == "f" && hasParam) {
        // A new number also closes an entry that had no ";".
        EndFont();
        m_fontNumber = (int)param;
        m_fontName.clear();
      }
      return;
    }
    // A bare \b switches on, \b0 switches off; italic and underline work the same way.
    const bool on = !hasParam || param != 0;
    if (word == "par") {
      EndParagraph();
    } else if (word == "pard") {
      // Alignment is the one paragraph property kept, so \pard has nothing else to reset; the
      // character format stays.
      s.align = Align::Left;
    } else if (word == "plain") {
      s.bold = s.italic = s.underline = false;
      s.color = 0;
      s.font = -1;
      s.halfPoints = 0;
    } else if (word == "b") {
      s.bold = on;
    } else if (word == "i") {
      s.italic = on;
    } else if (word == "ul") {
      s.underline = on;
    } else if (word == "ulnone") {
      s.underline = false;
    } else if (word == "cf") {
      s.color = (int)param;
    } else if (word == "f") {
      s.font = hasParam ? (int)param : -1;
    } else if (word == "fs") {
      s.halfPoints = (int)param;
    } else if (word == "ql") {
      s.align = Align::Left;
    } else if (word == "qc") {
      s.align = Align::Center;
    } else if (word == "qr") {
      s.align = Align::Right;
    } else if (word == "qj") {
      s.align = Align::Justify;
    } else if (word == "line") {
      Char(kLineSeparator);
    } else if (word == "tab") {
      Char('\t');
    } else if (word == "emdash") {
      Char(0x2014);
    } else if (word == "endash") {
      Char(0x2013);
    } else if (word == "bullet") {
      Char(0x2022);
    } else if (word == "lquote") {
      Char(0x2018);
    } else if (word == "rquote") {
      Char(0x2019);
    } else if (word == "ldblquote") {
      Char(0x201C);
    } else if (word == "rdblquote") {
      Char(0x201D);
    }
  }

  void Unicode(unsigned unit)
  {
    if (unit >= 0xD800 && unit < 0xDC00) {
      m_highSurrogate = unit;
      return;
    }
    if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate) {
      const unsigned c = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
      m_highSurrogate = 0;
      Emit(c);
      return;
    }
    m_highSurrogate = 0;
    Emit(unit);
  }

  // One character of the input (after escapes); the fallback characters after \u are dropped.
  void Char(unsigned c)
  {
    if (m_unicodeSkip > 0) {
      --m_unicodeSkip;
      return;
    }
    Emit(c);
  }

  void Emit(unsigned c)
  {
    GroupState& s = State();
    switch (s.dest) {
      case Dest::Skip: return;
      case Dest::Picture: {
        // Hex digits of the picture's bytes; blanks and anything else between them are passed over.
        int v = -1;
        if (c >= '0' && c <= '9') v = (int)(c - '0');
        if (c >= 'a' && c <= 'f') v = (int)(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') v = (int)(c - 'A' + 10);
        if (v < 0) return;
        // Two digits make a byte: "4" waits as the high half, then "f" completes 0x4F. The wait
        // lasts across line ends between the digits.
        if (m_pictureNibble < 0) {
          m_pictureNibble = v;
        } else {
          m_pictureBytes += (char)((m_pictureNibble << 4) | v);
          m_pictureNibble = -1;
        }
        return;
      }
      case Dest::ColorTable:
        if (c == ';') {
          // An entry without components is the automatic colour, while \red0\green0\blue0 is
          // black; m_colorSet tells them apart.
          m_colors.push_back(m_colorSet ? RGB(m_red, m_green, m_blue) : kAutoColor);
          m_red = m_green = m_blue = 0;
          m_colorSet = false;
        }
        return;
      case Dest::FontTable:
        if (c == ';')
          EndFont();
        else if (m_fontNumber >= 0)
          m_fontName += (wchar_t)c;
        return;
      case Dest::Text: break;
    }
    CharFormat f;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    // Index 0 and indexes outside the table give the automatic colour. In the same way an unknown
    // font number leaves the face empty.
    f.color = s.color > 0 && s.color < (int)m_colors.size() ? m_colors[(size_t)s.color] : kAutoColor;
    auto font = m_fonts.find(s.font);
    if (font != m_fonts.end()) f.face = CString(font->second);
    f.halfPoints = s.halfPoints;
    m_paragraph.align = s.align;
    // Characters of equal format join the last run, so neighbouring groups of the same format read
    // back as one run. A picture run holds no text, so text after it starts a new one.
    if (m_paragraph.runs.empty() || m_paragraph.runs.back().format != f ||
        m_paragraph.runs.back().pictureType != PictureType::None) {
      rtf::Run run;
      run.format = f;
      m_paragraph.runs.push_back(std::move(run));
    }
    m_paragraph.runs.back().text += (wchar_t)c;
  }

  // The picture group closed: a PNG or JPEG picture becomes a run of the enclosing text.
  void EndPicture()
  {
    const PictureType type = m_pictureOther ? PictureType::None : m_pictureType;
    std::string bytes;
    bytes.swap(m_pictureBytes);
    m_pictureType = PictureType::None;
    m_pictureOther = false;
    m_pictureNibble = -1;
    if (type == PictureType::None || bytes.empty() || State().dest != Dest::Text) return;
    m_paragraph.align = State().align;
    rtf::Run run;
    run.pictureType = type;
    run.picture = std::move(bytes);
    m_paragraph.runs.push_back(std::move(run));
  }

  // Stores the open font entry under its number, without trailing blanks. A number of -1 means
  // that none is open, which lets ";", the closing brace and the next \f all call this. A number
  // defined twice keeps the later name.
  void EndFont()
  {
    if (m_fontNumber < 0) return;
    std::wstring name = m_fontName;
    while (!name.empty() && name.back() == L' ') name.pop_back();
    m_fonts[m_fontNumber] = name;
    m_fontNumber = -1;
    m_fontName.clear();
  }

  void EndParagraph()
  {
    // Needed for a backslash before a line end, which calls this directly even inside a skipped
    // group or a table.
    if (State().dest != Dest::Text) return;
    m_paragraph.align = State().align;
    m_doc->paragraphs.push_back(m_paragraph);
    m_paragraph = Paragraph();
  }

  // Decodes the gathered bytes and sends them out under the current state. It has to run before
  // the state changes or another character is added, or the text would get the wrong format or
  // order. The result goes to Emit, since fallback escapes were already dropped before gathering.
  void FlushBytes()
  {
    if (m_bytes.empty()) return;
    std::wstring text;
    if (m_codePage == CP_GBK || m_codePage == CP_UTF8)
      text = platform::BytesToWide(m_bytes, m_codePage);
    else
      for (char b : m_bytes) text += LatinChar((unsigned char)b, m_codePage);
    m_bytes.clear();
    for (wchar_t c : text) Emit((unsigned)c);
  }

  std::string_view m_text;
  Document* m_doc;
  size_t m_pos = 0;
  std::vector<GroupState> m_stack;
  bool m_ended = false;
  Paragraph m_paragraph;
  std::string m_bytes;
  UINT m_codePage = CP_GBK;  // when the text names none
  int m_unicodeSkip = 0;
  unsigned m_highSurrogate = 0;
  std::vector<COLORREF> m_colors{kAutoColor};
  int m_red = 0, m_green = 0, m_blue = 0;
  bool m_colorSet = false;
  std::map<int, std::wstring> m_fonts;
  // The number of the font entry being read; -1 when none is open.
  int m_fontNumber = -1;
  std::wstring m_fontName;
  PictureType m_pictureType = PictureType::None;
  bool m_pictureOther = false;
  std::string m_pictureBytes;
  // The high half of a picture byte that waits for its second digit; -1 when there is none.
  int m_pictureNibble = -1;
};

}  // namespace

bool Read(std::string_view text, Document* doc)
{
  if (!doc) return false;
  Reader reader(text, doc);
  if (reader.Run()) return true;
  doc->paragraphs.clear();
  return false;
}

}  // namespace rtf
