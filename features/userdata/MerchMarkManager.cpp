/*
 * Keeps a user's marks in three forms that have to agree: a map by text key, a map by merchandise
 * pointer and the XML document behind the file. Load fills the key map from the document; SetMark
 * and RemoveMark change the key map first, then the document and the file, then the pointer map,
 * and tell the listeners last. The pointer map is derived data: it is built from the keys at its
 * first use and afterwards patched in place while its valid flag holds. Instance and AttachModel
 * share static state, so the model and the login may come in either order.
 */
#include "features/userdata/MerchMarkManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/AppAccount.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/CodePage.h"

namespace {

const char kMarkElement[] = "mark";
const char kMarkAttrKey[] = "merchId";
const char kMarkAttrType[] = "markType";
const char kMarkAttrTip[] = "markTip";

std::filesystem::path MarkFilePath(const CString& s)
{
  return std::filesystem::path(platform::WideToUtf8(s.Str()));
}

std::string MarkUtf8(const CString& s) { return platform::WideToUtf8(s.Str()); }

// The same six characters that the C locale counts as white space, so ParseMarkKey does not depend
// on the program's locale.
bool IsMarkSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f'; }

// A decimal attribute as a whole number; false when missing or not a number.
bool ReadMarkType(const TiXmlElement* e, int& out)
{
  const char* text = e->Attribute(kMarkAttrType);
  if (!text) return false;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text) return false;
  // The clamp comes before the narrowing to int: where long has 64 bits, 4294967299 would
  // otherwise narrow to 3 and pass as a numbered mark. Clamped to 1000, it fails the range check
  // in Load.
  out = (int)std::clamp<long>(value, -1000, 1000);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

T_MarkData::T_MarkData(int iType)
{
  if (iType >= 1 && iType <= 6) {
    m_iMarkType = iType;
    // The circled digits are consecutive code points, so type 3 gives 0x2460 + 2 = 0x2462, the
    // character ③.
    m_StrTip = CString(std::wstring(1, (wchar_t)(0x2460 + iType - 1)));
  } else if (iType == kText) {
    m_iMarkType = kText;
  }
}

// Market id 1000000 and code "000001" give "01000000000001". Map lookups, document searches and
// saved elements all use this text, so a change of format would orphan the marks in existing
// files.
CString FormatMarkKey(int iMarketId, const CString& StrCode)
{
  CString key;
  key.Format(L"%08d%s", iMarketId, StrCode.GetString());
  return key;
}

// The two outputs are written only on success. "01000000000001" gives market id 1000000 from the
// first eight digits and code "000001" from the rest.
int ParseMarkKey(const CString& StrKey, int& iMarketId, CString& StrCode)
{
  // As "%8d%200s" reads it: blanks skipped, an optional sign, up to eight digits; then blanks skipped and the
  // code up to the next blank.
  const std::wstring& s = StrKey.Str();
  size_t i = 0;
  while (i < s.size() && IsMarkSpace(s[i])) ++i;
  const size_t start = i;
  bool negative = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
    negative = s[i] == L'-';
    ++i;
  }
  long value = 0;
  size_t digits = 0;
  // The width of eight counts the sign too, matching what "%08d" writes: -5 is stored as
  // "-0000005", a sign and seven digits. At most eight digits also keep the value within int.
  while (i < s.size() && i - start < 8 && s[i] >= L'0' && s[i] <= L'9') {
    value = value * 10 + (s[i] - L'0');
    ++i;
    ++digits;
  }
  if (digits == 0) return 0;
  while (i < s.size() && IsMarkSpace(s[i])) ++i;
  size_t end = i;
  while (end < s.size() && end - i < 200 && !IsMarkSpace(s[end])) ++end;
  if (end == i) return 0;
  iMarketId = (int)(negative ? -value : value);
  StrCode = CString(s.substr(i, end - i));
  return 1;
}

CMerchMarkChangeListener::~CMerchMarkChangeListener()
{
  // Peek rather than Instance, so that a dying listener never creates or loads the store. Only the
  // program's store is reached here; a listener of a separately made store leaves it through
  // RemoveListener.
  if (CMerchMarkManager* store = CMerchMarkManager::Peek()) store->RemoveListener(this);
}

// ---------------------------------------------------------------------------------------------------------

std::unique_ptr<CMerchMarkManager> CMerchMarkManager::s_pInstance;
bool CMerchMarkManager::s_bLoaded = false;
// Held apart from the instance because a model may be attached before the store exists; Instance
// then hands it over.
const CMerchManager* CMerchMarkManager::s_pModel = nullptr;

// This document has no root element yet, so until a load SetMark changes the maps only and writes
// nothing.
CMerchMarkManager::CMerchMarkManager() : m_pDoc(std::make_unique<TiXmlDocument>()) {}

// Defined here, where TiXmlDocument is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CMerchMarkManager::~CMerchMarkManager() = default;

CMerchMarkManager* CMerchMarkManager::Instance()
{
  if (!s_pInstance) {
    s_pInstance = std::make_unique<CMerchMarkManager>();
    s_pInstance->m_pModel = s_pModel;
  }
  // The user's folder is known only after the login: until then the store stays empty and unloaded.
  if (!s_bLoaded && !GetLoggedInAccountName().IsEmpty()) {
    // Set before the load, so a call of Instance made while the file loads cannot start a second
    // load.
    s_bLoaded = true;
    s_pInstance->LoadFile(GetUserConfigPath() + L"marks.xml");
  }
  return s_pInstance.get();
}

CMerchMarkManager* CMerchMarkManager::Peek() { return s_pInstance.get(); }

void CMerchMarkManager::AttachModel(const CMerchManager* model)
{
  s_pModel = model;
  if (s_pInstance) s_pInstance->SetMerchModel(model);
}

// The pointers in the merchandise map belong to the previous model, so they are dropped at once.
// With no marks the empty map is already correct; otherwise GetMerchMarkMap rebuilds it.
void CMerchMarkManager::SetMerchModel(const CMerchManager* model)
{
  m_pModel = model;
  m_mapByMerch.clear();
  m_bMerchMapValid = m_mapByKey.empty();
}

int CMerchMarkManager::LoadFile(const CString& StrPath)
{
  m_StrFile = StrPath;
  return Load();
}

void CMerchMarkManager::StartNewDocument()
{
  m_pDoc = std::make_unique<TiXmlDocument>();
  CreateXmlRoot(*m_pDoc, "markData");
}

int CMerchMarkManager::Load()
{
  // Both maps are empty from here on and therefore agree, which also holds for the early return
  // below.
  m_bMerchMapValid = true;
  m_mapByKey.clear();
  m_mapByMerch.clear();
  m_pDoc = std::make_unique<TiXmlDocument>();

  const std::filesystem::path path = MarkFilePath(m_StrFile);
  std::error_code ec;
  // The error_code overload does not throw; a failed query counts as no file.
  const bool exists = !m_StrFile.IsEmpty() && std::filesystem::exists(path, ec);
  const bool parsed = exists && LoadXmlFileW(*m_pDoc, m_StrFile.GetString(), TIXML_ENCODING_UTF8);
  // A file that does not parse, or whose document holds no element, would be replaced at the first change:
  // it is kept aside and reported, and the store starts as without a file.
  if (!parsed || !m_pDoc->RootElement()) {
    if (exists) KeepDamagedFileAside(path, nullptr, m_bTellDamaged);
    StartNewDocument();
    return m_pDoc->RootElement() ? 1 : 0;
  }

  TiXmlElement* root = m_pDoc->RootElement();
  for (TiXmlElement* e = root->FirstChildElement(kMarkElement); e; e = e->NextSiblingElement(kMarkElement)) {
    const char* key = e->Attribute(kMarkAttrKey);
    if (!key) continue;
    const CString StrKey(platform::Utf8ToWide(key));
    int market = 0;
    CString code;
    // When a key occurs twice, the first accepted element wins. Skipped elements stay in the
    // document and are written back at the next save.
    if (!ParseMarkKey(StrKey, market, code) || m_mapByKey.count(StrKey.Str())) continue;
    int type = 0;
    // Type 7 is refused as well: having no mark is expressed by the absence of an element.
    if (!ReadMarkType(e, type) || type < 0 || type > 6) continue;
    T_MarkData mark(type);
    if (type == T_MarkData::kText) {
      const char* tip = e->Attribute(kMarkAttrTip);
      if (!tip || !*tip) continue;
      mark.m_StrTip = CString(platform::Utf8ToWide(tip));
    }
    m_mapByKey[StrKey.Str()] = mark;
  }
  m_bMerchMapValid = m_mapByKey.empty();
  return 1;
}

int CMerchMarkManager::Save()
{
  if (m_StrFile.IsEmpty() || !m_pDoc) return 0;
  const std::filesystem::path path = MarkFilePath(m_StrFile);
  std::error_code ec;
  // The folder may not exist before the first save. An error here is not examined, because the
  // write below then fails and gives the result.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return SaveXmlFileW(*m_pDoc, m_StrFile.GetString()) ? 1 : 0;
}

int CMerchMarkManager::GetMark(int iMarketId, const CString& StrCode, T_MarkData& out) const
{
  auto it = m_mapByKey.find(FormatMarkKey(iMarketId, StrCode).Str());
  if (it == m_mapByKey.end()) return 0;
  out = it->second;
  return 1;
}

int CMerchMarkManager::GetMark(const CMerch* pMerch, T_MarkData& out) const
{
  if (!pMerch) return 0;
  return GetMark(pMerch->m_iMarketId, pMerch->m_StrCode, out);
}

// Compares the UTF-8 bytes of the key. The element belongs to m_pDoc, so the pointer is good only
// until that element is removed or the document is replaced.
TiXmlElement* CMerchMarkManager::FindMarkElement(const std::string& key) const
{
  TiXmlElement* root = m_pDoc ? m_pDoc->RootElement() : nullptr;
  if (!root) return nullptr;
  for (TiXmlElement* e = root->FirstChildElement(kMarkElement); e; e = e->NextSiblingElement(kMarkElement)) {
    const char* id = e->Attribute(kMarkAttrKey);
    if (id && key == id) return e;
  }
  return nullptr;
}

// Returns 1 without writing or telling anyone when the mark is unchanged, and 0 for a type outside
// 0 to 6 or a text mark without text. Type 7 is therefore refused; a mark is taken away with
// RemoveMark.
int CMerchMarkManager::SetMark(int iMarketId, const CString& StrCode, const T_MarkData& mark)
{
  const CString key = FormatMarkKey(iMarketId, StrCode);
  T_MarkData old;
  auto it = m_mapByKey.find(key.Str());
  if (it != m_mapByKey.end()) {
    if (it->second == mark) return 1;
    // Copied now, because the assignment to the map below overwrites the entry that the iterator
    // refers to.
    old = it->second;
  }
  if (mark.m_iMarkType < 0 || mark.m_iMarkType > 6) return 0;
  if (mark.m_iMarkType == T_MarkData::kText && mark.m_StrTip.IsEmpty()) return 0;
  // A numbered mark always carries its own digit.
  const T_MarkData stored = mark.m_iMarkType == T_MarkData::kText ? mark : T_MarkData(mark.m_iMarkType);
  m_mapByKey[key.Str()] = stored;

  if (TiXmlElement* root = m_pDoc ? m_pDoc->RootElement() : nullptr) {
    const std::string utf8Key = MarkUtf8(key);
    TiXmlElement* e = FindMarkElement(utf8Key);
    if (!e) {
      TiXmlElement fresh(kMarkElement);
      fresh.SetAttribute(kMarkAttrKey, utf8Key.c_str());
      // InsertEndChild adds a copy of the element, so the edits below must go to the returned node
      // and not to the local one.
      e = root->InsertEndChild(fresh)->ToElement();
    }
    e->SetAttribute(kMarkAttrType, stored.m_iMarkType);
    // An element changed from text to numbered must lose its old tip, or the file would carry text
    // that no longer belongs to the mark.
    if (stored.m_iMarkType == T_MarkData::kText)
      e->SetAttribute(kMarkAttrTip, MarkUtf8(stored.m_StrTip).c_str());
    else
      e->RemoveAttribute(kMarkAttrTip);
    Save();
  }

  // A map that is not valid is left alone: its next use rebuilds it from the keys, which already
  // hold the new mark.
  if (m_bMerchMapValid && m_pModel) {
    CMerch* merch = nullptr;
    if (m_pModel->FindMerch(StrCode, iMarketId, merch) && merch) SyncMerchMap(merch, stored);
  }
  TellListeners(iMarketId, StrCode, old);
  return 1;
}

int CMerchMarkManager::SetMark(CMerch* pMerch, const T_MarkData& mark)
{
  if (!pMerch) return 0;
  return SetMark(pMerch->m_iMarketId, pMerch->m_StrCode, mark);
}

void CMerchMarkManager::RemoveMark(int iMarketId, const CString& StrCode)
{
  const CString key = FormatMarkKey(iMarketId, StrCode);
  T_MarkData old;
  bool had = false;
  if (auto it = m_mapByKey.find(key.Str()); it != m_mapByKey.end()) {
    old = it->second;
    had = true;
    m_mapByKey.erase(it);
  }
  // Searched for independently of the map, so an element that Load passed over, such as one with
  // type 9, is removed too.
  if (TiXmlElement* e = FindMarkElement(MarkUtf8(key))) e->Parent()->RemoveChild(e);
  Save();
  if (m_bMerchMapValid && m_pModel) {
    CMerch* merch = nullptr;
    if (m_pModel->FindMerch(StrCode, iMarketId, merch) && merch) m_mapByMerch.erase(merch);
  }
  // Listeners hear only of a mark that the store really held, although the file is written either
  // way.
  if (had) TellListeners(iMarketId, StrCode, old);
}

void CMerchMarkManager::RemoveMark(CMerch* pMerch)
{
  if (pMerch) RemoveMark(pMerch->m_iMarketId, pMerch->m_StrCode);
}

int CMerchMarkManager::SyncMerchMap(CMerch* pMerch, const T_MarkData& mark)
{
  if (!pMerch) return 0;
  if (!m_bMerchMapValid) return 1;
  if (mark.m_iMarkType == T_MarkData::kNone) {
    m_mapByMerch.erase(pMerch);
    return 1;
  }
  if (mark.m_iMarkType == T_MarkData::kText && mark.m_StrTip.IsEmpty()) return 0;
  m_mapByMerch[pMerch] = mark;
  return 1;
}

int CMerchMarkManager::BuildMerchMap()
{
  m_mapByMerch.clear();
  // Without a model the map stays empty and invalid, so a later call tries again once a model is
  // set.
  if (!m_pModel) return 0;
  for (const auto& [key, mark] : m_mapByKey) {
    int market = 0;
    CString code;
    // Keys that do not parse or that the model does not know are left out here but remain in the
    // key map and the file.
    if (!ParseMarkKey(CString(key), market, code)) continue;
    CMerch* merch = nullptr;
    if (m_pModel->FindMerch(code, market, merch) && merch) m_mapByMerch[merch] = mark;
  }
  m_bMerchMapValid = true;
  return 1;
}

// The reference is to the live map: later changes show through it, and a new model or a load
// empties it.
const CMerchMarkManager::MerchMarkMap& CMerchMarkManager::GetMerchMarkMap()
{
  if (!m_bMerchMapValid) BuildMerchMap();
  return m_mapByMerch;
}

void CMerchMarkManager::AddListener(CMerchMarkChangeListener* listener)
{
  // Registering twice has no effect, so a listener gets one call per change and one removal is
  // enough.
  if (!listener || std::find(m_aListeners.begin(), m_aListeners.end(), listener) != m_aListeners.end()) return;
  m_aListeners.push_back(listener);
}

void CMerchMarkManager::RemoveListener(CMerchMarkChangeListener* listener)
{
  auto it = std::find(m_aListeners.begin(), m_aListeners.end(), listener);
  if (listener && it != m_aListeners.end()) m_aListeners.erase(it);
}

void CMerchMarkManager::TellListeners(int iMarketId, const CString& StrCode, const T_MarkData& oldMark)
{
  // A listener may leave (or destroy another) while it is told: each is looked up again before its call.
  const std::vector<CMerchMarkChangeListener*> listeners = m_aListeners;
  // The lookup compares addresses only and never touches a listener that has gone. One added
  // during the round is not in the copy and first hears of the next change.
  for (CMerchMarkChangeListener* listener : listeners)
    if (std::find(m_aListeners.begin(), m_aListeners.end(), listener) != m_aListeners.end())
      listener->OnMerchMarkChanged(iMarketId, StrCode, oldMark);
}
