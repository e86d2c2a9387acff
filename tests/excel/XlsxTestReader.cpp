/*
 * Unpacks a zip archive held in memory and turns its XML parts into sheets, cells, colours and
 * column widths that can be looked up by index and reference. Load drives two steps in a fixed
 * order: ReadZip fills m_entries with the unpacked bytes by name, then ReadWorkbook parses from
 * there and fills the sheet lists. Within the second step, shared strings and cell formats are
 * read before the sheets, because a cell holds just indexes into them. The look-ups afterwards
 * work on this memory and do not touch the file.
 */
#include "tests/excel/XlsxTestReader.h"

#include <tinyxml.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Does no bounds check, so callers first make sure that at + bytes lies within b. It goes from the
// last byte down, so 50 4B 05 06 gives 0x06054b50.
uint32_t XlsxReadLe(const std::string& b, size_t at, int bytes)
{
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | (uint8_t)b[at + (size_t)i];
  return v;
}

bool XlsxInflateRaw(const std::string& in, size_t size, std::string& out)
{
  z_stream zs{};
  // Negative window bits tell zlib that the data is bare deflate without zlib header and checksum,
  // which is how a zip stores it.
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
    return false;
  out.assign(size, '\0');
  zs.next_in = (Bytef*)in.data();
  zs.avail_in = (uInt)in.size();
  zs.next_out = (Bytef*)out.data();
  zs.avail_out = (uInt)out.size();
  int rc = inflate(&zs, Z_FINISH);
  // The buffer has the size the directory promises, so a stream that ends early or has more to
  // give is rejected.
  bool ok = rc == Z_STREAM_END && zs.total_out == size;
  inflateEnd(&zs);
  return ok;
}

std::string XlsxTextOf(const TiXmlElement* e)
{
  return (e && e->GetText()) ? e->GetText() : "";
}

// "FFRRGGBB" -> "RRGGBB".
std::string XlsxRgbOf(const TiXmlElement* colorElem)
{
  if (!colorElem || !colorElem->Attribute("rgb"))
    return "";
  std::string rgb = colorElem->Attribute("rgb");
  return rgb.size() == 8 ? rgb.substr(2) : rgb;
}

// An absent entry arrives here as an empty string and fails, since an empty document has no root
// element. ReadWorkbook relies on that to notice missing parts.
bool XlsxParse(TiXmlDocument& doc, const std::string& bytes)
{
  doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !doc.Error() && doc.RootElement();
}

}  // namespace

// Starts from a fresh object, because the reading steps append to the lists and a second Load
// would otherwise add to the first one's sheets and formats.
bool CXlsxTestReader::Load(const std::string& path)
{
  *this = CXlsxTestReader();
  std::ifstream in(path, std::ios::binary);
  if (!in)
  {
    m_error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ReadZip(ss.str()) && ReadWorkbook();
}

// End of central directory: signature 50 4B 05 06, entries at 10 (2), directory size at 12 (4), offset at 16 (4).
// Central entry: 50 4B 01 02, method at 10, compressed size 20, size 24, name length 28, extra 30, comment 32,
// local header offset 42, name at 46. Local header: 50 4B 03 04, name length 26, extra 28, data at 30 + both.
bool CXlsxTestReader::ReadZip(const std::string& b)
{
  // 22 bytes is an end record without a comment; the check also keeps the subtraction below from
  // wrapping around.
  if (b.size() < 22)
  {
    m_error = "too short for a zip";
    return false;
  }
  size_t eocd = std::string::npos;
  // Searches backwards because an archive comment may follow the record. With exactly 22 bytes i
  // starts at 1 and is lowered to 0 before the body runs.
  for (size_t i = b.size() - 22 + 1; i-- > 0;)
    if (XlsxReadLe(b, i, 4) == 0x06054b50)
    {
      eocd = i;
      break;
    }
  if (eocd == std::string::npos)
  {
    m_error = "no end of central directory";
    return false;
  }
  uint32_t count = XlsxReadLe(b, eocd + 10, 2);
  size_t at = XlsxReadLe(b, eocd + 16, 4);
  for (uint32_t n = 0; n < count; ++n)
  {
    if (at + 46 > b.size() || XlsxReadLe(b, at, 4) != 0x02014b50)
    {
      m_error = "bad central directory entry";
      return false;
    }
    uint32_t method = XlsxReadLe(b, at + 10, 2);
    size_t packed = XlsxReadLe(b, at + 20, 4), size = XlsxReadLe(b, at + 24, 4);
    size_t nameLen = XlsxReadLe(b, at + 28, 2), extra = XlsxReadLe(b, at + 30, 2), comment = XlsxReadLe(b, at + 32, 2);
    size_t local = XlsxReadLe(b, at + 42, 4);
    if (at + 46 + nameLen > b.size() || local + 30 > b.size())
    {
      m_error = "entry out of bounds";
      return false;
    }
    std::string name = b.substr(at + 46, nameLen);
    // The local header has its own name and extra lengths, which may differ from the directory's.
    // With local 0, a name of 15 and no extra field the data starts at 45.
    size_t data = local + 30 + XlsxReadLe(b, local + 26, 2) + XlsxReadLe(b, local + 28, 2);
    if (XlsxReadLe(b, local, 4) != 0x04034b50 || data + packed > b.size())
    {
      m_error = "bad local header of " + name;
      return false;
    }
    std::string raw = b.substr(data, packed), out;
    if (method == 0)
      out = raw;
    else if (method != 8 || !XlsxInflateRaw(raw, size, out))
    {
      m_error = "cannot inflate " + name;
      return false;
    }
    m_entries[name] = out;
    at += 46 + nameLen + extra + comment;
  }
  return true;
}

bool CXlsxTestReader::ReadWorkbook()
{
  TiXmlDocument book, rels, shared, styles;
  if (!XlsxParse(book, Entry("xl/workbook.xml")) || !XlsxParse(rels, Entry("xl/_rels/workbook.xml.rels")))
  {
    m_error = "no workbook part";
    return false;
  }
  // Maps a relationship id to its part: an "rId1" with target "worksheets/sheet1.xml" is later
  // looked up as "xl/worksheets/sheet1.xml".
  std::map<std::string, std::string> targets;
  for (auto* r = rels.RootElement()->FirstChildElement("Relationship"); r; r = r->NextSiblingElement("Relationship"))
    if (r->Attribute("Id") && r->Attribute("Target"))
      targets[r->Attribute("Id")] = r->Attribute("Target");

  std::vector<std::string> strings;
  if (HasEntry("xl/sharedStrings.xml"))
  {
    if (!XlsxParse(shared, Entry("xl/sharedStrings.xml")))
    {
      m_error = "bad shared strings";
      return false;
    }
    for (auto* si = shared.RootElement()->FirstChildElement("si"); si; si = si->NextSiblingElement("si"))
    {
      // Plain text sits in one t element, formatted text in several runs, which are joined in
      // order. An empty item is still pushed, so that the indexes in the cells keep matching.
      std::string text = XlsxTextOf(si->FirstChildElement("t"));
      for (auto* run = si->FirstChildElement("r"); run; run = run->NextSiblingElement("r"))
        text += XlsxTextOf(run->FirstChildElement("t"));
      strings.push_back(text);
    }
  }

  // The styles part may be missing: m_xfs then stays empty and cells keep empty colours.
  if (XlsxParse(styles, Entry("xl/styles.xml")))
  {
    // A font or fill without a colour still takes a slot as "", because fontId and fillId are
    // positions in these lists.
    std::vector<std::string> fonts, fills;
    if (auto* f = styles.RootElement()->FirstChildElement("fonts"))
      for (auto* font = f->FirstChildElement("font"); font; font = font->NextSiblingElement("font"))
        fonts.push_back(XlsxRgbOf(font->FirstChildElement("color")));
    if (auto* f = styles.RootElement()->FirstChildElement("fills"))
      for (auto* fill = f->FirstChildElement("fill"); fill; fill = fill->NextSiblingElement("fill"))
      {
        auto* pattern = fill->FirstChildElement("patternFill");
        fills.push_back(pattern ? XlsxRgbOf(pattern->FirstChildElement("fgColor")) : "");
      }
    if (auto* x = styles.RootElement()->FirstChildElement("cellXfs"))
      for (auto* xf = x->FirstChildElement("xf"); xf; xf = xf->NextSiblingElement("xf"))
      {
        int fontId = 0, fillId = 0;
        xf->QueryIntAttribute("fontId", &fontId);
        xf->QueryIntAttribute("fillId", &fillId);
        T_Xf entry;
        if (fontId >= 0 && (size_t)fontId < fonts.size()) entry.m_fontRgb = fonts[(size_t)fontId];
        if (fillId >= 0 && (size_t)fillId < fills.size()) entry.m_fillRgb = fills[(size_t)fillId];
        m_xfs.push_back(entry);
      }
  }

  auto* sheets = book.RootElement()->FirstChildElement("sheets");
  for (auto* s = sheets ? sheets->FirstChildElement("sheet") : nullptr; s; s = s->NextSiblingElement("sheet"))
  {
    m_sheetNames.push_back(s->Attribute("name") ? s->Attribute("name") : "");
    const char* rid = s->Attribute("r:id");
    std::string part = rid && targets.count(rid) ? "xl/" + targets[rid] : "";
    TiXmlDocument sheetDoc;
    if (part.empty() || !XlsxParse(sheetDoc, Entry(part)))
    {
      m_error = "no worksheet part for " + m_sheetNames.back();
      return false;
    }
    T_Sheet sheet;
    if (auto* cols = sheetDoc.RootElement()->FirstChildElement("cols"))
      for (auto* c = cols->FirstChildElement("col"); c; c = c->NextSiblingElement("col"))
      {
        int lo = 0, hi = 0;
        double width = 0;
        c->QueryIntAttribute("min", &lo);
        c->QueryIntAttribute("max", &hi);
        c->QueryDoubleAttribute("width", &width);
        sheet.m_cols.push_back({{lo, hi}, width});
      }
    auto* data = sheetDoc.RootElement()->FirstChildElement("sheetData");
    for (auto* row = data ? data->FirstChildElement("row") : nullptr; row; row = row->NextSiblingElement("row"))
      for (auto* c = row->FirstChildElement("c"); c; c = c->NextSiblingElement("c"))
      {
        T_ReadCell cell;
        cell.m_type = c->Attribute("t") ? c->Attribute("t") : "";
        cell.m_bFormula = c->FirstChildElement("f") != nullptr;
        c->QueryIntAttribute("s", &cell.m_iStyle);
        std::string value = XlsxTextOf(c->FirstChildElement("v"));
        if (cell.m_type == "s")
        {
          // The value is a zero-based position, so 2 means the third string; one past the table
          // gives empty text, not a failure.
          size_t index = std::strtoul(value.c_str(), nullptr, 10);
          cell.m_text = index < strings.size() ? strings[index] : "";
        }
        else if (cell.m_type == "inlineStr")
          cell.m_text = XlsxTextOf(c->FirstChildElement("is") ? c->FirstChildElement("is")->FirstChildElement("t") : nullptr);
        else
          cell.m_text = value;
        if (cell.m_iStyle >= 0 && (size_t)cell.m_iStyle < m_xfs.size())
        {
          cell.m_fontRgb = m_xfs[(size_t)cell.m_iStyle].m_fontRgb;
          cell.m_fillRgb = m_xfs[(size_t)cell.m_iStyle].m_fillRgb;
        }
        sheet.m_cells[c->Attribute("r") ? c->Attribute("r") : ""] = cell;
      }
    m_sheets.push_back(std::move(sheet));
  }
  return true;
}

std::string CXlsxTestReader::Entry(const std::string& name) const
{
  auto it = m_entries.find(name);
  return it == m_entries.end() ? std::string() : it->second;
}

// The pointer leads into this reader's own map, so it must not be used after the next Load.
const CXlsxTestReader::T_ReadCell* CXlsxTestReader::Cell(size_t sheet, const std::string& ref) const
{
  if (sheet >= m_sheets.size())
    return nullptr;
  auto it = m_sheets[sheet].m_cells.find(ref);
  return it == m_sheets[sheet].m_cells.end() ? nullptr : &it->second;
}

const std::map<std::string, CXlsxTestReader::T_ReadCell>* CXlsxTestReader::Cells(size_t sheet) const
{
  return sheet < m_sheets.size() ? &m_sheets[sheet].m_cells : nullptr;
}

double CXlsxTestReader::ColumnWidth(size_t sheet, int iCol) const
{
  if (sheet >= m_sheets.size())
    return 0;
  // Both ends of a range count: with (2, 4) -> 9.5, column 4 gets 9.5. The first matching range
  // wins.
  for (const auto& [range, width] : m_sheets[sheet].m_cols)
    if (iCol >= range.first && iCol <= range.second)
      return width;
  return 0;
}
