/*
 * Turns formula documents into the bytes kept on disk and back, and checks them on the way.
 * Loading runs from UnpackFormularDoc through ParseFormularDocBytes, which replaces malformed
 * UTF-8, picks the form by the root's codetype and rebuilds a plain document from a Base64 body.
 * Writing runs from WriteFormularDoc through BuildStoredFormularText to a file replacement that
 * carries the old mode over. PrepareStoredFormularText joins both directions: it checks a
 * document, encodes it and parses the result again. The functions share no mutable state. A
 * document's own value is the path it is written to, so it must be set before WriteFormularDoc.
 */
#include "ioview/formula/library/FormularDoc.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/XmlText.h"
#include "platform/core/ReplaceFile.h"

using namespace formulaxml;

namespace {

// A character's position here is its six-bit value. Sextet is the inverse, so the two must change
// together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for every other character. '=' is among those, so the decoder has to deal
// with padding before it calls this.
int Sextet(char c)
{
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The result is placed between double quotes, so an apostrophe can stay as it is. Null counts as
// empty text, which lets StartTag pass on an attribute the root does not have.
std::string EscapeAttribute(const char* value)
{
  std::string out;
  for (const char* p = value ? value : ""; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

// Writer and decoder both build the root tag here, so these four attributes are all that a stored
// file keeps of the root; a new root attribute has to be added here or it is lost at the next
// save.
std::string StartTag(const TiXmlElement& root, const char* codetype)
{
  return "<XMLDATA version=\"" + EscapeAttribute(root.Attribute("version")) + "\" app=\"" +
         EscapeAttribute(root.Attribute("app")) + "\" data=\"" + EscapeAttribute(root.Attribute("data")) +
         "\" codetype=\"" + EscapeAttribute(codetype) + "\">";
}

bool ReadWholeFile(const char* path, std::string& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Replaces the file, keeping the mode of the file it replaces.
bool WriteFileKeepingMode(const char* path, const std::string& bytes)
{
  struct stat st{};
  // The mode has to be read before the replacement, because afterwards path names the new file.
  const bool existed = ::stat(path, &st) == 0;
  if (existed) ::chmod(path, st.st_mode | S_IWUSR);  // a read-only file is made writable to be saved
  if (!platform::ReplaceFileContents(path, bytes)) return false;
  // The replacement is a new file with a mode of its own, so the old bits are put back here, with
  // owner write added: 0444 ends as 0644.
  if (existed) ::chmod(path, st.st_mode | S_IWUSR);
  return true;
}

const char* const kSysTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"index\">\n"
    "<group1 name=\"技术指标公式\" type=\"0\"><group2 name=\"技术指标\" /></group1>\n"
    "<group1 name=\"条件选股公式\" type=\"2\"><group2 name=\"条件选股\" /></group1>\n"
    "<group1 name=\"交易系统公式\" type=\"3\" />\n"
    "<group1 name=\"五彩K线\" type=\"1\" />\n"
    "</XMLDATA>\n";
const char* const kUserTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"index\">\n"
    "<group1 name=\"自编技术公式\" type=\"0\"><group2 name=\"自编\" /></group1>\n"
    "<group1 name=\"自编条件选股公式\" type=\"2\"><group2 name=\"自编\" /></group1>\n"
    "<group1 name=\"自编交易系统公式\" type=\"3\" />\n"
    "<group1 name=\"自编五彩K线\" type=\"1\" />\n"
    "</XMLDATA>\n";
const char* const kOrgTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"index\">\n"
    "<group1 name=\"机构技术公式\" type=\"0\"><group2 name=\"自编\" /></group1>\n"
    "<group1 name=\"机构条件选股公式\" type=\"2\"><group2 name=\"自编\" /></group1>\n"
    "<group1 name=\"机构交易系统公式\" type=\"3\" />\n"
    "<group1 name=\"机构五彩K线\" type=\"1\" />\n"
    "</XMLDATA>\n";

// Parses the text before writing it, so a malformed template does not reach the disk, and fills
// slot only once the file is written. The file is plain XML without codetype; UnpackFormularDoc
// converts it when it is first loaded.
bool WriteTemplate(const char* text, const char* path, std::unique_ptr<TiXmlDocument>& slot)
{
  if (!path || !*path) return false;
  auto doc = std::make_unique<TiXmlDocument>(path);
  doc->Parse(text, nullptr, TIXML_ENCODING_UTF8);
  if (doc->Error() || !WriteFileKeepingMode(path, text)) return false;
  slot = std::move(doc);
  return true;
}

// Returns false so that a check can give its reason and leave in one statement. A caller that
// passed no why loses only the text.
bool Fail(std::string* why, const std::string& text)
{
  if (why) *why = text;
  return false;
}

bool CheckIndex(const TiXmlElement& index, std::string* why)
{
  // Only the formula text itself may be longer than the limit. Lengths are counted in UTF-8 bytes,
  // not characters, so 2047 bytes hold 682 Chinese characters of three bytes each.
  for (const TiXmlAttribute* a = index.FirstAttribute(); a; a = a->Next())
    if (std::strcmp(a->Name(), "content") != 0 && std::strlen(a->Value()) > (size_t)kMaxFormulaAttributeBytes)
      return Fail(why, std::string("attribute too long: ") + a->Name());
  int params = 0, lines = 0, extra = 0;
  for (const TiXmlElement* c = index.FirstChildElement(); c; c = c->NextSiblingElement()) {
    const std::string& name = c->ValueStr();
    // Picks the counter for this element name. Null means a name that does not belong in a
    // formula, which refuses the whole document instead of skipping the element.
    int* count = name == "param" ? &params : name == "line" ? &lines : name == "extraY" ? &extra : nullptr;
    if (!count) return Fail(why, "unknown element in a formula: " + name);
    ++*count;
    for (const TiXmlAttribute* a = c->FirstAttribute(); a; a = a->Next())
      if (std::strlen(a->Value()) > (size_t)kMaxFormulaAttributeBytes)
        return Fail(why, std::string("attribute too long: ") + a->Name());
  }
  // The three kinds may be mixed in any order, so the totals are compared after the loop. Sixteen
  // parameters pass, seventeen do not.
  if (params > CFormularContent::kMaxParams || lines > CFormularContent::kMaxLines ||
      extra > CFormularContent::kMaxExtraY)
    return Fail(why, "too many parameters, lines or extra Y values");
  return true;
}

bool CheckFormulas(const TiXmlElement& parent, std::string* why)
{
  for (const TiXmlElement* f = parent.FirstChildElement(); f; f = f->NextSiblingElement()) {
    if (f->ValueStr() != "index") return Fail(why, "unexpected element: " + f->ValueStr());
    if (!CheckIndex(*f, why)) return false;
  }
  return true;
}

bool NameWithinLimit(const TiXmlElement& e, std::string* why)
{
  const char* name = e.Attribute("name");
  if (name && std::strlen(name) > (size_t)kMaxFormulaAttributeBytes) return Fail(why, "group name too long");
  return true;
}

// The XML reader trusts the lengths that UTF-8 lead bytes announce and reads past the end of a text cut
// inside a character: every byte that does not begin a complete, well-formed sequence (and every NUL)
// becomes '?', so well-formed files read unchanged and damaged ones cannot take the reader out of bounds.
std::string WellFormedUtf8(const std::string& in)
{
  std::string out;
  out.reserve(in.size());
  const size_t n = in.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = (unsigned char)in[i];
    // The lead byte gives the sequence length, and 0 marks a byte that cannot start one: a stray
    // continuation byte, 0xC0 and 0xC1 (which could only begin overlong forms) and everything
    // above 0xF4.
    size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    // The length test comes before any following byte is looked at, so the loop below stays inside
    // the text.
    bool ok = len != 0 && c != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = ((unsigned char)in[i + k] & 0xC0) == 0x80;
    if (ok && len == 3) {
      const unsigned char d = (unsigned char)in[i + 1];
      // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one from
      // 0xA0 up would be a surrogate.
      ok = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
    } else if (ok && len == 4) {
      const unsigned char d = (unsigned char)in[i + 1];
      // After 0xF0 a second byte below 0x90 would be overlong, and after 0xF4 one from 0x90 up
      // would lie beyond U+10FFFF.
      ok = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
    }
    if (!ok) {
      // Only one byte is consumed, so a good character right behind a damaged one is still found.
      // The output is as long as the input: a text ending in the cut sequence E4 B8 ends in two
      // question marks.
      out += '?';
      ++i;
      continue;
    }
    out.append(in, i, len);
    i += len;
  }
  return out;
}

}  // namespace

// Works in groups of four characters. For "QUI=" the values 16 and 20 give 65 ('A'), then 20 and 8
// give 66 ('B'), and the '=' ends the group after two bytes. On failure bytes may already hold the
// part decoded so far.
bool DecodeFormularBase64(std::string_view text, std::string& bytes)
{
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3);
  size_t i = 0;
  while (i < text.size()) {
    // Blanks are skipped here as well as inside a group, because blanks after the last group would
    // otherwise open an empty group and fail as truncated.
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    char g[4];
    int k = 0;
    while (k < 4 && i < text.size()) {
      if (IsBlank(text[i])) {
        ++i;
        continue;
      }
      g[k++] = text[i++];
    }
    if (k < 4) return false;
    const int a = Sextet(g[0]), b = Sextet(g[1]);
    if (a < 0 || b < 0) return false;
    bytes += (char)((a << 2) | (b >> 4));
    // Two padding characters stand for one byte, so '=' in third place is valid only with another
    // behind it.
    if (g[2] == '=') {
      if (g[3] != '=') return false;
      continue;  // a padded group ends a segment
    }
    const int c = Sextet(g[2]);
    if (c < 0) return false;
    bytes += (char)(((b & 15) << 4) | (c >> 2));
    if (g[3] == '=') continue;
    const int d = Sextet(g[3]);
    if (d < 0) return false;
    bytes += (char)(((c & 3) << 6) | d);
  }
  return true;
}

std::string EncodeFormularBase64(std::string_view in)
{
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // Three bytes make 24 bits. The casts to unsigned char keep bytes from 0x80 up from being
    // sign-extended into the other positions.
    const unsigned v = ((unsigned char)in[i] << 16) | ((unsigned char)in[i + 1] << 8) | (unsigned char)in[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over, and the missing ones count as zero bits. "AB" gives "QUI=", a
  // single "A" gives "QQ==".
  if (i < in.size()) {
    const unsigned v = ((unsigned char)in[i] << 16) | (i + 1 < in.size() ? (unsigned char)in[i + 1] << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// out is set only on success, while form can already be set when the call fails, so form means
// nothing after a false result.
bool ParseFormularDocBytes(const std::string& bytes, std::unique_ptr<TiXmlDocument>& out, EFormularDocForm& form,
                           std::string* why)
{
  auto doc = std::make_unique<TiXmlDocument>();
  const std::string text = WellFormedUtf8(bytes);
  doc->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = doc->RootElement();
  if (doc->Error() || !root) return Fail(why, doc->Error() ? doc->ErrorDesc() : "no root element");
  // root and codetype point into doc, which therefore has to stay alive until the plain text below
  // has been put together.
  const char* codetype = root->Attribute("codetype");
  if (!codetype) {
    form = EFormularDocForm::PlainNoCode;
    out = std::move(doc);
    return true;
  }
  if (std::strcmp(codetype, "0") != 0) {
    form = EFormularDocForm::PlainOther;
    out = std::move(doc);
    return true;
  }
  form = EFormularDocForm::Stored;
  std::string body;
  // A root without text leaves body empty and gives a document with no groups, which is not an
  // error.
  if (const char* text = root->GetText())
    if (!DecodeFormularBase64(text, body)) return Fail(why, "the body is not Base64");
  // The body is a run of sibling elements without a root, so it is wrapped in a copy of the
  // original root tag before parsing. The decoded bytes need their own UTF-8 pass, since the first
  // one saw only their Base64 characters. codetype "0" stays on the decoded root.
  const std::string plain = std::string("<?xml version='1.0' encoding='utf-8' ?>\n") + StartTag(*root, codetype) +
                            "\n" + WellFormedUtf8(body) + "\n</XMLDATA>";
  auto decoded = std::make_unique<TiXmlDocument>();
  decoded->Parse(plain.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (decoded->Error() || !decoded->RootElement())
    return Fail(why, decoded->Error() ? decoded->ErrorDesc() : "no root element");
  out = std::move(decoded);
  return true;
}

bool CheckFormularDoc(const TiXmlDocument& doc, std::string* why)
{
  const TiXmlElement* root = doc.RootElement();
  if (!root || root->ValueStr() != "XMLDATA") return Fail(why, "the root is not XMLDATA");
  for (const TiXmlElement* g1 = root->FirstChildElement(); g1; g1 = g1->NextSiblingElement()) {
    if (g1->ValueStr() != "group1") return Fail(why, "unexpected element: " + g1->ValueStr());
    if (!NameWithinLimit(*g1, why)) return false;
    const long long type = ReadInteger(g1->Attribute("type"));
    // These two types hold formulas directly; any other type value is checked as a group with a
    // group2 level.
    if (type == 1 || type == 3) {
      if (!CheckFormulas(*g1, why)) return false;
      continue;
    }
    for (const TiXmlElement* g2 = g1->FirstChildElement(); g2; g2 = g2->NextSiblingElement()) {
      if (g2->ValueStr() != "group2") return Fail(why, "unexpected element: " + g2->ValueStr());
      if (!NameWithinLimit(*g2, why) || !CheckFormulas(*g2, why)) return false;
    }
  }
  return true;
}

namespace {

// "id" and "content" of every "index" element, in document order.
std::vector<std::string> FormulaKeys(const TiXmlElement* root)
{
  std::vector<std::string> keys;
  std::vector<const TiXmlElement*> stack{root};
  while (!stack.empty()) {
    const TiXmlElement* e = stack.back();
    stack.pop_back();
    if (e->ValueStr() == "index") {
      const char* id = e->Attribute("id");
      const char* content = e->Attribute("content");
      // The line feed separates the two parts, so id "a" with content "bc" does not compare equal
      // to id "ab" with content "c".
      keys.push_back(std::string(id ? id : "") + '\n' + (content ? content : ""));
      continue;
    }
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) children.push_back(c);
    // Children go on the stack in reverse, so the first one is popped first and the keys come out
    // in document order, which the caller's comparison depends on.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return keys;
}

}  // namespace

bool PrepareStoredFormularText(const TiXmlDocument& doc, std::string& stored, std::string* why)
{
  if (!CheckFormularDoc(doc, why)) return false;
  stored = BuildStoredFormularText(*doc.RootElement());
  std::unique_ptr<TiXmlDocument> back;
  EFormularDocForm form;
  // The text is read with the same parser that a later load uses, so what passes here can be
  // loaded. The general reason set below replaces the parser's own.
  if (!ParseFormularDocBytes(stored, back, form, why) || !CheckFormularDoc(*back, why))
    return Fail(why, "the document does not read back from its stored form");
  if (FormulaKeys(back->RootElement()) != FormulaKeys(doc.RootElement()))
    return Fail(why, "the document reads back with other formulas");
  return true;
}

// Each first-level element is printed and encoded by itself, so padding may occur in the middle of
// the body. Only elements are walked: comments directly under the root are not written.
std::string BuildStoredFormularText(const TiXmlElement& root)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" + StartTag(root, "0") + "\n";
  for (const TiXmlElement* child = root.FirstChildElement(); child; child = child->NextSiblingElement()) {
    TiXmlPrinter printer;
    child->Accept(&printer);
    text += EncodeFormularBase64(printer.Str());
  }
  return text + "</XMLDATA>";
}

bool UnpackFormularDoc(const char* path, std::unique_ptr<TiXmlDocument>& doc)
{
  if (!path || !*path) return false;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  EFormularDocForm form;
  std::unique_ptr<TiXmlDocument> parsed;
  if (!ParseFormularDocBytes(bytes, parsed, form)) return false;
  // Binds the document to its file. WriteFormularDoc takes the target path from this value, so it
  // must be set before the rewrite below.
  parsed->SetValue(path);
  if (form == EFormularDocForm::PlainNoCode) {
    // A plain file is rewritten in the stored form at its first load.
    parsed->RootElement()->SetAttribute("codetype", "0");
    // The load does not depend on this write, so a plain file in a place that cannot be written
    // still opens. A root without any element is left on disk as it is.
    if (parsed->RootElement()->FirstChildElement()) WriteFormularDoc(parsed.get(), parsed->RootElement());
  }
  doc = std::move(parsed);
  return true;
}

bool WriteFormularDoc(TiXmlDocument* doc, TiXmlElement* root)
{
  // An empty document value means that there is no path to write to.
  if (!doc || !root || doc->ValueStr().empty()) return false;
  // Marks the document in memory too. The written tag carries "0" in any case, even when the
  // document came with another codetype.
  if (!root->Attribute("codetype")) root->SetAttribute("codetype", "0");
  return WriteFileKeepingMode(doc->Value(), BuildStoredFormularText(*root));
}

bool WriteSysIndexTemplate(const char* path, std::unique_ptr<TiXmlDocument>& slot)
{
  return WriteTemplate(kSysTemplate, path, slot);
}

bool WriteUserIndexTemplate(const char* path, std::unique_ptr<TiXmlDocument>& slot)
{
  return WriteTemplate(kUserTemplate, path, slot);
}

bool WriteOrgIndexTemplate(const char* path, std::unique_ptr<TiXmlDocument>& slot)
{
  return WriteTemplate(kOrgTemplate, path, slot);
}

std::string PrintFormularCloudXml(const TiXmlDocument& source)
{
  // The edits below are made on a copy, so the caller's document keeps its codetype and its
  // attributes.
  TiXmlDocument doc(source);
  if (TiXmlElement* root = doc.RootElement()) {
    // The text printed here is plain. With codetype "0" left on it, ParseFormularDocBytes would
    // look for a Base64 body, find no text under the root and return a document without formulas.
    root->RemoveAttribute("codetype");
    // Clear passwords of older files leave the machine hashed only.
    std::vector<TiXmlElement*> stack{root};
    while (!stack.empty()) {
      TiXmlElement* e = stack.back();
      stack.pop_back();
      if (e->ValueStr() == "index") {
        const char* pw = e->Attribute("password");
        if (pw && *pw) {
          CFormularContent probe;
          probe.m_strPassword = FromUtf8(pw);
          // A value already hashed must not go through SetPassword again: the hash of a hash would
          // no longer match the real password.
          if (!probe.IsPasswordHashed()) {
            probe.SetPassword(probe.m_strPassword);
            e->SetAttribute("password", ToUtf8(probe.m_strPassword).c_str());
          }
        }
        continue;
      }
      for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) stack.push_back(c);
    }
  }
  TiXmlPrinter printer;
  printer.SetLineBreak("\r\n");
  doc.Accept(&printer);
  return printer.Str();
}
