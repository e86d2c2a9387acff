/*
 * Keeps named groups of merchandise as an XML tree with a list of records beside it, and writes
 * the tree back to disk after edits. Load parses the file and builds a record for each named
 * element under the root; an edit changes the tree and the record together, then SaveFile prints
 * the tree. Members are pointers into a merchandise model, so entries the model does not know stay
 * in the tree but are missing from the lists. SetFile comes before Load, and element pointers live
 * only as long as the current document. Observers hear 1 after a change of members and 2 after a
 * change of groups. The user's store adds default files and the handling of a damaged file.
 */
#include "features/userdata/UserBlockManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/AppAccount.h"
#include "common/DamagedFile.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/PinyinInitials.h"
#include "common/XmlText.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"

namespace {

// GetDisplayName swaps the first name for the second in Traditional Chinese and GetStoredName
// swaps it back, so GetServerBlockName can look for the default group under one spelling.
const wchar_t kDefaultGroup[] = L"默认组合";
const wchar_t kDefaultGroupTraditional[] = L"默認組合";

std::filesystem::path ToPath(const CString& s) { return std::filesystem::path(platform::WideToUtf8(s.Str())); }

bool IsTraditional()
{
  CLanguage* language = CLanguage::Instance();
  return language && language->IsTraditionalChinese();
}

// Names and hot keys are read up to 1023 characters.
CString Utf8Attr(const TiXmlElement* e, const char* name, bool& present)
{
  const char* value = e->Attribute(name);
  // Tells a missing attribute from an empty one: Load skips an element without a name, and derives
  // a hot key only when the attribute is missing, so an empty hot key stays empty.
  present = value != nullptr;
  if (!value) return CString();
  std::wstring text = platform::Utf8ToWide(value);
  if (text.size() > 1023) text.resize(1023);
  return CString(text.c_str());
}

std::string ToUtf8(const CString& s) { return platform::WideToUtf8(s.Str()); }

// Cuts UTF-8 text to at most maxBytes without splitting a character.
std::string CutUtf8(std::string text, size_t maxBytes)
{
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte cut off. For two three-byte characters and a limit of 4, text[4]
  // is a continuation byte, so end steps back to 3 and the second character goes whole.
  size_t end = maxBytes;
  while (end > 0 && ((unsigned char)text[end] & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// Takes the declarations out of the elements under node and joins the texts each of them stood between,
// as reading the saved file back would join them: saved apart, they came back as one text with a space.
void DropInnerDeclarations(TiXmlNode* node)
{
  for (TiXmlNode* child = node->FirstChild(); child;) {
    // Taken before the child can be removed, because RemoveChild deletes the node.
    TiXmlNode* next = child->NextSibling();
    if (child->ToDeclaration() && node->ToElement())
      node->RemoveChild(child);
    else if (child->ToElement())
      DropInnerDeclarations(child);
    child = next;
  }
  if (!node->ToElement()) return;
  for (TiXmlNode* child = node->FirstChild(); child;) {
    TiXmlText* text = child->ToText();
    TiXmlText* after = child->NextSibling() ? child->NextSibling()->ToText() : nullptr;
    // CDATA sections are left alone: they are printed as sections of their own and do not run
    // together with the text beside them.
    if (text && after && !text->CDATA() && !after->CDATA()) {
      text->SetValue(std::string(text->Value()) + " " + after->Value());
      node->RemoveChild(after);
      // Stays on the same node, so a longer run folds into it: "a", "b", "c" become "a b" and then
      // "a b c".
      continue;
    }
    child = child->NextSibling();
  }
}

// False only when the file cannot be opened. An empty file gives true and no bytes, and
// ParseDocument then turns it down for want of a root element.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

CSubjectUserBlock::~CSubjectUserBlock()
{
  // An observer may outlive its subject. Clearing its pointer keeps its destructor from calling
  // RemoveObserver on a destroyed object.
  for (CObserverUserBlock* observer : m_aObservers)
    if (observer->m_pSubject == this) observer->m_pSubject = nullptr;
}

void CSubjectUserBlock::RemoveObserver(CObserverUserBlock* observer)
{
  for (auto it = m_aObservers.begin(); it != m_aObservers.end(); ++it)
    if (*it == observer) {
      // The erase invalidates the iterator, so the loop ends here. An observer that is not in the
      // list is simply ignored.
      m_aObservers.erase(it);
      return;
    }
}

// Attaches to the user's store, which this call may create and load.
CObserverUserBlock::CObserverUserBlock() : CObserverUserBlock(CUserBlockManager::Instance()) {}

CObserverUserBlock::CObserverUserBlock(CSubjectUserBlock* subject) : m_pSubject(subject)
{
  if (m_pSubject) m_pSubject->AddObserver(this);
}

CObserverUserBlock::~CObserverUserBlock()
{
  if (m_pSubject) m_pSubject->RemoveObserver(this);
}

// ---------------------------------------------------------------------------------------------------------

CBlockManager::CBlockManager() = default;
// Defaulted here because deleting the document held by m_pDocument needs the complete
// TiXmlDocument type from tinyxml.h.
CBlockManager::~CBlockManager() = default;

void CBlockManager::SetFile(const CString& StrPath)
{
  m_StrFile = StrPath;
  // The records point into the document, so they go before it. Until Load runs there is no
  // document, and SaveFile and AddBlock return 0, so the groups of the former file cannot be
  // written to the new path.
  m_aBlocks.RemoveAll();
  m_pDocument.reset();
}

bool CBlockManager::ParseDocument(const std::string& utf8)
{
  // Frees the former document, and with it every element the records pointed to. Load must rebuild
  // the records afterwards.
  m_pDocument = std::make_unique<TiXmlDocument>();
  // The store writes UTF-8; a damaged byte reads as U+FFFD, so what is saved reads back the same.
  ParseXmlText(*m_pDocument, ValidUtf8(utf8), TIXML_ENCODING_UTF8);
  return !m_pDocument->Error() && m_pDocument->RootElement();
}

// Tries the file, then the file again after OnDamagedFile has dealt with a damaged one, then
// CreateDefaultFile. With a path set, every T_Block or element pointer taken before the call is
// stale after it. When 0 is returned for want of a readable document, the store is left without
// groups.
int CBlockManager::Load()
{
  if (m_StrFile.IsEmpty()) return 0;
  m_pDocument.reset();
  std::string bytes;
  bool read = ReadFileBytes(ToPath(m_StrFile), bytes) && ParseDocument(bytes);
  std::error_code ec;
  // The existence test tells a damaged file from a missing one; a missing file goes straight to
  // the default.
  if (!read && std::filesystem::exists(ToPath(m_StrFile), ec) && OnDamagedFile())
    read = ReadFileBytes(ToPath(m_StrFile), bytes) && ParseDocument(bytes);
  if (!read) {
    m_pDocument.reset();
    m_aBlocks.RemoveAll();
    if (!CreateDefaultFile()) {
      m_pDocument.reset();
      return 0;
    }
  }
  m_aBlocks.RemoveAll();
  TiXmlElement* root = m_pDocument ? m_pDocument->RootElement() : nullptr;
  if (!root) return 0;
  // The tag is not checked: an element with a name attribute becomes a group. One without a name
  // gets no record but stays in the tree and is saved again.
  for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    bool present = false;
    T_Block block;
    block.m_StrName = Utf8Attr(e, "name", present);
    if (!present) continue;
    block.m_StrHotKey = Utf8Attr(e, "hotkey", present);
    if (!present) block.m_StrHotKey = GetPinyinInitials(block.m_StrName);
    // Read as unsigned because the writers print it so: 0xFF000000 is stored as 4278190080, beyond
    // a signed 32-bit int, and the cast brings back the same bits (-16777216).
    if (const char* v = e->Attribute("color")) block.m_iColor = (int)std::strtoul(v, nullptr, 10);
    if (const char* v = e->Attribute("head")) block.m_iHeadType = std::atoi(v);
    if (const char* v = e->Attribute("server")) block.m_iServer = std::atoi(v) != 0 ? 1 : 0;
    block.m_pElement = e;
    ListMembers(block);
    m_aBlocks.Add(block);
  }
  return 1;
}

// Fills both member lists from the tree. Without a model both stay empty, but the elements remain
// in the tree, so a save loses no member.
void CBlockManager::ListMembers(T_Block& block) const
{
  block.m_aMerchs.RemoveAll();
  block.m_aMerchElements.clear();
  if (!block.m_pElement || !m_pModel) return;
  for (TiXmlElement* m = block.m_pElement->FirstChildElement(); m; m = m->NextSiblingElement()) {
    const char* code = m->Attribute("code");
    const char* market = m->Attribute("market");
    if (!code || !market) continue;
    CMerch* merch = nullptr;
    // Both lists grow together or not at all, so one index names the same member in each. For
    // elements A, B, C with B unknown to the model, A is at 0 and C at 1 in both.
    if (m_pModel->FindMerch(CString(platform::Utf8ToWide(code)), std::atoi(market), merch) && merch) {
      block.m_aMerchs.Add(merch);
      block.m_aMerchElements.push_back(m);
    }
  }
}

void CBlockManager::SetMerchModel(const CMerchManager* model)
{
  // Setting the same model again lists nothing anew; if its contents have changed, Load is what
  // refreshes the members.
  if (model == m_pModel) return;
  m_pModel = model;
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) ListMembers(m_aBlocks[i]);
}

// Finds the store's own object for a merchandise by code and market id. Null without a model, so
// nothing can be added to a group before SetMerchModel.
CMerch* CBlockManager::ModelMerch(const CMerch* pMerch) const
{
  CMerch* own = nullptr;
  if (!pMerch || !m_pModel || !m_pModel->FindMerch(pMerch->m_StrCode, pMerch->m_iMarketId, own)) return nullptr;
  return own;
}

// The result is the write's: a save that failed is not reported as done (the edit would be lost at the next
// start without a word).
int CBlockManager::SaveFile()
{
  if (m_StrFile.IsEmpty() || !m_pDocument) return 0;
  // The store's own declaration (it writes UTF-8) in place of the one it read: TinyXML takes a declaration's
  // values as they stand and prints them without escaping, so a damaged one read back differently at every
  // save, and could take the root element with it.
  // A declaration inside an element means nothing and is dropped as well.
  struct NoDeclarationPrinter : TiXmlPrinter
  {
    bool Visit(const TiXmlDeclaration&) override { return true; }
  };
  // Works on the live tree, not on a copy. Only declarations and text nodes are removed, so the
  // element pointers in the records stay valid.
  for (TiXmlNode* node = m_pDocument->FirstChild(); node; node = node->NextSibling()) DropInnerDeclarations(node);
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  NoDeclarationPrinter printer;
  for (const TiXmlNode* node = m_pDocument->FirstChild(); node; node = node->NextSibling()) node->Accept(&printer);
  text += printer.Str();
  const std::filesystem::path path = ToPath(m_StrFile);
  std::error_code ec;
  // An error here is not looked at, since the write below then fails and gives the result.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return platform::ReplaceFileContents(path, text) ? 1 : 0;
}

CString CBlockManager::GetDefaultGroupName() { return kDefaultGroup; }

CString CBlockManager::GetDisplayName(const CString& StrName)
{
  if (IsTraditional() && StrName == kDefaultGroup) return kDefaultGroupTraditional;
  return StrName;
}

CString CBlockManager::GetStoredName(const CString& StrName)
{
  if (IsTraditional() && StrName == kDefaultGroupTraditional) return kDefaultGroup;
  return StrName;
}

// Matches the name as stored, as mapped by GetStoredName or as displayed. Neither Load nor
// AddBlock refuses a duplicate name, and the first match wins. The pointer leads into m_aBlocks,
// so do not keep it across Load, AddBlock or DeleteBlock.
T_Block* CBlockManager::FindBlockByName(const CString& StrName)
{
  if (StrName.IsEmpty()) return nullptr;
  const CString stored = GetStoredName(StrName);
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) {
    T_Block& block = m_aBlocks[i];
    if (block.m_StrName == StrName || block.m_StrName == stored || GetDisplayName(block.m_StrName) == StrName)
      return &block;
  }
  return nullptr;
}

// The copies share the element pointers of the store's records, which go stale at the next Load.
void CBlockManager::GetAllBlocks(CArray<T_Block>& aBlocks) const { aBlocks.Copy(m_aBlocks); }

// An empty group gives 1 with an empty list; 0 means the group was not found. The output is
// cleared in both cases.
int CBlockManager::GetBlockMerchs(const CString& StrName, CArray<CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  T_Block* block = FindBlockByName(StrName);
  if (!block) return 0;
  aMerchs.Copy(block->m_aMerchs);
  return 1;
}

int CBlockManager::IsMerchInBlock(const CMerch* pMerch, const CString& StrName)
{
  T_Block* block = pMerch ? FindBlockByName(StrName) : nullptr;
  if (!block) return 0;
  // Compares pointers, not codes: the same merchandise from another model does not match, which is
  // why AddMerchToBlock maps its argument through ModelMerch first.
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i)
    if (block->m_aMerchs[i] == pMerch) return 1;
  return 0;
}

T_Block* CBlockManager::FindBlockOfMerch(const CMerch* pMerch)
{
  if (!pMerch) return nullptr;
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
    for (INT_PTR j = 0; j < m_aBlocks[i].m_aMerchs.GetSize(); ++j)
      if (m_aBlocks[i].m_aMerchs[j] == pMerch) return &m_aBlocks[i];
  return nullptr;
}

// A group flagged for the server comes first, wherever it stands; the default name counts only
// when none is flagged. Null when there is neither.
T_Block* CBlockManager::GetServerBlockName()
{
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
    if (m_aBlocks[i].m_iServer) return &m_aBlocks[i];
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
    if (m_aBlocks[i].m_StrName == kDefaultGroup) return &m_aBlocks[i];
  return nullptr;
}

CString CBlockManager::GetServerBlockNameText()
{
  T_Block* block = GetServerBlockName();
  return block ? block->m_StrName : CString();
}

int CBlockManager::IsBlockNameUsed(const CString& StrName) const
{
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
    if (m_aBlocks[i].m_StrName == StrName || GetDisplayName(m_aBlocks[i].m_StrName) == StrName) return 1;
  return 0;
}

TiXmlElement* CBlockManager::AppendMerchElement(T_Block& block, CMerch* pMerch)
{
  TiXmlElement element("merch");
  element.SetAttribute("code", CutUtf8(ToUtf8(pMerch->m_StrCode), 255).c_str());
  element.SetAttribute("market", pMerch->m_iMarketId);
  // InsertEndChild stores a clone, so the returned node, not the local element, is the one to
  // keep. The block must have an element.
  TiXmlNode* node = block.m_pElement->InsertEndChild(element);
  return node ? node->ToElement() : nullptr;
}

int CBlockManager::AddMerchToBlock(CMerch* pGiven, const CString& StrName, int iSaveAndNotify)
{
  // A caller's merchandise of another model (a hub gone since, a second hub) would stay here after its
  // model goes, a pointer to freed memory (a crash): the member is the store's model's own.
  CMerch* pMerch = ModelMerch(pGiven);
  if (!pMerch) return 0;
  T_Block* block = FindBlockByName(StrName);
  if (!block || !block->m_pElement || IsMerchInBlock(pMerch, block->m_StrName)) return 0;
  // The tree comes first: if the insertion fails, neither list has been touched and they stay in
  // step.
  TiXmlElement* element = AppendMerchElement(*block, pMerch);
  if (!element) return 0;
  block->m_aMerchElements.push_back(element);
  block->m_aMerchs.Add(pMerch);
  // With 0 the change stays in memory, so a caller adding many members can save and notify once at
  // the end, as MergeServerStockList does for a new group.
  if (iSaveAndNotify) {
    const int saved = SaveFile();
    // Observers are told even when the save failed, since the member is already in the group; the
    // return value reports the save.
    NotifyObservers(1);
    return saved;
  }
  return 1;
}

int CBlockManager::RemoveMerchFromBlock(CMerch* pMerch, const CString& StrName, int iSaveAndNotify)
{
  T_Block* block = pMerch ? FindBlockByName(StrName) : nullptr;
  if (!block) return 0;
  INT_PTR index = -1;
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize() && index < 0; ++i)
    if (block->m_aMerchs[i] == pMerch) index = i;
  if (index < 0) return 0;
  if ((size_t)index < block->m_aMerchElements.size()) {
    TiXmlElement* element = block->m_aMerchElements[(size_t)index];
    // RemoveChild deletes the element, so its entry must leave m_aMerchElements as well. The
    // parent test makes sure that only a child of this group is removed.
    if (block->m_pElement && element && element->Parent() == block->m_pElement) block->m_pElement->RemoveChild(element);
    block->m_aMerchElements.erase(block->m_aMerchElements.begin() + index);
  }
  block->m_aMerchs.RemoveAt(index);
  if (iSaveAndNotify) {
    const int saved = SaveFile();
    NotifyObservers(1);
    return saved;
  }
  return 1;
}

int CBlockManager::ReplaceBlockMerchs(const CArray<CMerch*>& aMerchs, const CString& StrName, int iAppend,
                                      int iSaveAndNotify)
{
  T_Block* block = FindBlockByName(StrName);
  if (!block || !block->m_pElement) return 0;
  if (iAppend) {
    // AddMerchToBlock leaves out what is already in the group; saving waits until the whole list
    // is in.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
      if (aMerchs[i]) AddMerchToBlock(aMerchs[i], block->m_StrName, 0);
  } else {
    // Every member element goes, also those the model does not hold.
    while (TiXmlElement* child = block->m_pElement->FirstChildElement()) block->m_pElement->RemoveChild(child);
    // aMerchs must not be the block's own list, because it is emptied here before aMerchs is read.
    block->m_aMerchs.RemoveAll();
    block->m_aMerchElements.clear();
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
      CMerch* merch = ModelMerch(aMerchs[i]);
      if (!merch) continue;
      block->m_aMerchElements.push_back(AppendMerchElement(*block, merch));
      block->m_aMerchs.Add(merch);
    }
  }
  if (!iSaveAndNotify) return 1;
  const int saved = SaveFile();
  NotifyObservers(1);
  return saved;
}

int CBlockManager::MoveMerchInBlock(int iUp, const CString& StrName, CMerch* pMerch)
{
  T_Block* block = pMerch ? FindBlockByName(StrName) : nullptr;
  if (!block || !block->m_pElement) return 0;
  INT_PTR index = -1;
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize() && index < 0; ++i)
    if (block->m_aMerchs[i] == pMerch) index = i;
  if (index < 0 || (size_t)index >= block->m_aMerchElements.size()) return 0;
  TiXmlElement* old = block->m_aMerchElements[(size_t)index];
  if (!old || old->Parent() != block->m_pElement) return 0;
  // A lone member has nowhere to move: this counts as success, with no save and no notice.
  if (block->m_aMerchs.GetSize() == 1) return 1;
  // The neighbour comes from the tree, so it may be a node that is not in the member list. At
  // either end there is none and the move returns 0.
  TiXmlNode* neighbour = iUp ? old->PreviousSibling() : old->NextSibling();
  if (!neighbour) return 0;
  TiXmlElement copy("merch");
  copy.SetAttribute("code", old->Attribute("code") ? old->Attribute("code") : "");
  copy.SetAttribute("market", old->Attribute("market") ? old->Attribute("market") : "");
  // The copy goes in before the old element is removed. Moving C up in A, B, C gives A, C, B, C
  // and then A, C, B.
  TiXmlNode* inserted = iUp ? block->m_pElement->InsertBeforeChild(neighbour, copy)
                            : block->m_pElement->InsertAfterChild(neighbour, copy);
  if (!inserted) return 0;
  block->m_pElement->RemoveChild(old);
  const int saved = SaveFile();
  // Rebuilds the lists in the order of the file; block and its elements are stale from here on.
  // After a failed save this brings back the order still on disk.
  Load();
  NotifyObservers(1);
  return saved;
}

int CBlockManager::AddBlock(T_Block& block)
{
  if (block.m_StrName.IsEmpty() || !m_pDocument) return 0;
  TiXmlElement* root = m_pDocument->RootElement();
  if (!root) return 0;
  TiXmlElement element("block");
  // The limit of 511 bytes holds 170 three-byte characters (510 bytes); a 171st would be split, so
  // CutUtf8 drops it.
  element.SetAttribute("name", CutUtf8(ToUtf8(block.m_StrName), 511).c_str());
  element.SetAttribute("hotkey", CutUtf8(ToUtf8(block.m_StrHotKey), 511).c_str());
  element.SetAttribute("color", std::to_string((unsigned)block.m_iColor).c_str());
  element.SetAttribute("head", block.m_iHeadType);
  element.SetAttribute("server", block.m_iServer ? "1" : "0");
  TiXmlNode* node = root->InsertEndChild(element);
  if (!node) return 0;
  // The new group starts empty, whatever members the caller's block carries. The caller's block
  // only receives the element pointer.
  T_Block record = block;
  record.m_aMerchs.RemoveAll();
  record.m_aMerchElements.clear();
  record.m_pElement = node->ToElement();
  block.m_pElement = record.m_pElement;
  m_aBlocks.Add(record);
  // A 0 from here does not mean the group is absent: it is already in memory. MergeServerStockList
  // therefore looks the name up before giving up.
  const int saved = SaveFile();
  NotifyObservers(2);
  return saved;
}

int CBlockManager::RenameBlock(const CString& StrName, const T_Block& values)
{
  T_Block* block = FindBlockByName(StrName);
  // Checked before anything changes; an empty name is refused: no lookup finds a block without a name, so its
  // members could never be reached again (lost data).
  if (!block || !block->m_pElement || values.m_StrName.IsEmpty()) return 0;
  // Copied before the record changes, because the comparison below and m_StrOldName need the
  // former name.
  const CString oldName = block->m_StrName;
  const CString newName = GetStoredName(values.m_StrName);
  block->m_StrName = newName;
  block->m_StrHotKey = values.m_StrHotKey;
  block->m_iColor = values.m_iColor;
  block->m_iHeadType = values.m_iHeadType;
  if (newName != oldName) {
    block->m_StrOldName = oldName;
    // Set only while the observers run, so that they can tell a rename from another change and
    // find the former name in m_StrOldName.
    block->m_iChangeName = 1;
  }
  TiXmlElement* e = block->m_pElement;
  e->SetAttribute("name", CutUtf8(ToUtf8(block->m_StrName), 511).c_str());
  e->SetAttribute("hotkey", CutUtf8(ToUtf8(block->m_StrHotKey), 511).c_str());
  e->SetAttribute("color", std::to_string((unsigned)block->m_iColor).c_str());
  e->SetAttribute("head", block->m_iHeadType);
  // The server flag is the record's own; the one in values is ignored.
  e->SetAttribute("server", block->m_iServer ? "1" : "0");
  const int saved = SaveFile();
  NotifyObservers(2);
  // The record may have moved while observers ran; find it again by its new name.
  if (T_Block* after = FindBlockByName(newName)) after->m_iChangeName = 0;
  return saved;
}

int CBlockManager::DeleteBlock(const CString& StrName)
{
  if (!m_pDocument) return 0;
  T_Block* block = FindBlockByName(StrName);
  if (!block) return 0;
  // Deletes the members' elements along with the group's. The record's element pointers are dead
  // from here, so the record is removed next, before the save and the notice.
  if (block->m_pElement && block->m_pElement->Parent()) block->m_pElement->Parent()->RemoveChild(block->m_pElement);
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
    if (&m_aBlocks[i] == block) {
      m_aBlocks.RemoveAt(i);
      break;
    }
  const int saved = SaveFile();
  NotifyObservers(2);
  return saved;
}

// ---------------------------------------------------------------------------------------------------------

std::unique_ptr<CUserBlockManager> CUserBlockManager::s_pInstance;

// CreateDefaultFile parses this text, so it must keep a root element. The server attribute makes
// its group the one GetServerBlockName returns.
const char* CUserBlockManager::BuiltInDefaultText()
{
  return "<?xml version='1.0' encoding='utf-8' ?>\n"
         "<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
         "<block name='默认组合' hotkey='wdzx' color='16776960' head='12' server='1'>\n"
         "</block>\n"
         "</XMLDATA>\n";
}

// The load is tied to an empty path, so a load that failed is not repeated at each call. No model
// is set here, so the member lists stay empty until SetMerchModel.
CUserBlockManager* CUserBlockManager::Instance()
{
  if (!s_pInstance) s_pInstance = std::make_unique<CUserBlockManager>();
  // Before the login there is no user's folder: the store stays empty and holds no file. Its first use once
  // the user is known (the login's block-list step) loads the user's file; SetFile comes first, so a use
  // while that load tells of a damaged file does not load it again.
  if (s_pInstance->GetFile().IsEmpty() && !GetLoggedInAccountName().IsEmpty())
    s_pInstance->LoadUserFile(CString(platform::Utf8ToWide(GetUserBlocksXmlPath())),
                              CString(platform::Utf8ToWide(GetDefaultUserBlocksXmlPath())));
  return s_pInstance.get();
}

void CUserBlockManager::InitForUser(const CMerchManager* model)
{
  // The observers registered so far stay with the one store.
  if (!s_pInstance) s_pInstance = std::make_unique<CUserBlockManager>();
  // Set before the load, so that Load lists the members against this model.
  s_pInstance->SetMerchModel(model);
  s_pInstance->LoadUserFile(CString(platform::Utf8ToWide(GetUserBlocksXmlPath())),
                            CString(platform::Utf8ToWide(GetDefaultUserBlocksXmlPath())));
}

bool CUserBlockManager::GetMerchBlockColor(const CMerch* pMerch, COLORREF& out)
{
  // Reads s_pInstance directly, so asking for a colour neither creates nor loads the store.
  if (!s_pInstance || !pMerch) return false;
  const T_Block* block = s_pInstance->FindBlockOfMerch(pMerch);
  // 0xFF000000 counts as no colour. Only the first group holding the merchandise is asked; later
  // ones are not tried. out is written only when the result is true.
  if (!block || (unsigned)block->m_iColor == 0xFF000000u) return false;
  out = (COLORREF)(unsigned)block->m_iColor & 0x00FFFFFFu;
  return true;
}

void CUserBlockManager::DetachModel()
{
  if (!s_pInstance) return;
  // Empties the member lists so that no pointer into the departing model remains; the tree keeps
  // the members for the next model.
  s_pInstance->SetMerchModel(nullptr);
  s_pInstance->Load();
}

int CUserBlockManager::LoadUserFile(const CString& StrUserFile, const CString& StrShippedDefault)
{
  SetFile(StrUserFile);
  m_StrShippedDefault = StrShippedDefault;
  // Must come before Load, which would otherwise find no file and write the built-in default
  // instead of the shipped one.
  CopyShippedDefault();
  return Load();
}

bool CUserBlockManager::OnDamagedFile()
{
  // When the file cannot be put aside, it is still there, CreateDefaultFile refuses to replace it,
  // and Load ends with 0 and no groups.
  if (!KeepDamagedFileAside(ToPath(m_StrFile), nullptr, m_bTellDamaged)) return false;
  CopyShippedDefault();
  return true;
}

void CUserBlockManager::CopyShippedDefault()
{
  const std::filesystem::path user = ToPath(m_StrFile);
  std::error_code ec;
  if (!m_StrFile.IsEmpty() && !std::filesystem::exists(user, ec) && !m_StrShippedDefault.IsEmpty()) {
    std::string bytes;
    TiXmlDocument shipped;
    if (ReadFileBytes(ToPath(m_StrShippedDefault), bytes)) {
      ParseXmlText(shipped, bytes, TIXML_ENCODING_UTF8);
      const TiXmlElement* root = shipped.Error() ? nullptr : shipped.RootElement();
      // A default list that does not read is kept aside (the user told); the user starts as without one.
      if (!root) KeepDamagedFileAside(ToPath(m_StrShippedDefault), nullptr, m_bTellDamaged);
      const TiXmlElement* first = root ? root->FirstChildElement() : nullptr;
      // A shipped list whose first element is not a block is not copied, so the built-in default
      // is used instead.
      if (first && first->ValueStr() == "block") {
        if (user.has_parent_path()) std::filesystem::create_directories(user.parent_path(), ec);
        // Never over a file that appeared meanwhile.
        if (!std::filesystem::exists(user, ec)) platform::ReplaceFileContents(user, bytes);
      }
    }
  }
}

int CUserBlockManager::CreateDefaultFile()
{
  if (m_StrFile.IsEmpty()) return 0;
  const std::filesystem::path path = ToPath(m_StrFile);
  std::error_code ec;
  // A damaged file of the user is never replaced.
  if (std::filesystem::exists(path, ec)) return 0;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::string text = BuiltInDefaultText();
  platform::ReplaceFileContents(path, text);
  // The result is the parse's, not the write's: if the file could not be written, the default
  // group still works in memory and a later SaveFile tries again.
  return ParseDocument(text) ? 1 : 0;
}

std::unique_ptr<CSysBlockManager> CSysBlockManager::s_pSysInstance;

// Loaded once, at first use. No model is set here, so the groups list no members until
// SetMerchModel is called.
CSysBlockManager* CSysBlockManager::Instance()
{
  if (!s_pSysInstance) {
    s_pSysInstance = std::make_unique<CSysBlockManager>();
    s_pSysInstance->SetFile(CString(platform::Utf8ToWide(GetSysBlocksXmlPath())));
    s_pSysInstance->Load();
  }
  return s_pSysInstance.get();
}

int CUserBlockManager::NotifyObservers(int iCode)
{
  // A copy: an observer may leave the list while it is told.
  const std::vector<CObserverUserBlock*> observers = m_aObservers;
  int count = 0;
  for (CObserverUserBlock* observer : observers)
    if (observer && std::find(m_aObservers.begin(), m_aObservers.end(), observer) != m_aObservers.end()) {
      observer->OnUserBlockUpdate(iCode);
      ++count;
    }
  return count;
}
