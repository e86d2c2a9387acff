#pragma once
// The user's own blocks (groups, watch lists) in "user_blocks.xml" of the user's configuration folder, and the
// shared base of the block stores.
//
// CBlockManager keeps the parsed document and one T_Block per block element, in file order. Every committed
// edit of the user's store writes the whole file again (to a sibling file renamed over it, so a crash never
// leaves half a file) and then tells the observers: code 1 when the members of a block changed, code 2 when
// the block list changed. Members the merchandise model does not hold are not listed in memory but stay in the
// document, so saving keeps them (replacing a block's members drops them).
//
// The file (UTF-8):
//   <?xml version='1.0' encoding='utf-8' ?>
//   <XMLDATA version='1.0' app='tavrin' data='workspace'>
//   <block name='默认组合' hotkey='wdzx' color='16776960' head='12' server='1'>
//   <merch code='600000' market='1'/>
//   </block>
//   </XMLDATA>
// Element names are not checked when reading; a block needs "name" (hotkey: its pinyin initials when missing;
// color 16776960, head 0, server 0 when missing), a member needs "code" and "market".
//
// The default group is the block named "默认组合"; it is shown as "默認組合" under a traditional Chinese
// language table and found by either spelling.
//
// Runs on the UI thread only; observers are called synchronously from inside the edit, in registration order.

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMerch;
class CMerchManager;
class TiXmlDocument;
class TiXmlElement;

struct T_Block
{
  CString m_StrName;
  CString m_StrOldName;       // the previous name while a rename is announced
  CString m_StrHotKey;        // the keyboard wizard's abbreviation
  int m_iColor = 16776960;    // 0x00BBGGRR
  int m_iChangeName = 0;      // 1 only while a rename is announced
  int m_iHeadType = 0;        // the report column set the block shows in
  CArray<CMerch*> m_aMerchs;  // members in file order; pointers into the model, not owned
  TiXmlElement* m_pElement = nullptr;  // valid until the store reloads its document
  // The element of each member, index for index with m_aMerchs: a repeated member has one element per
  // occurrence, so removing one occurrence removes its own element.
  std::vector<TiXmlElement*> m_aMerchElements;
  int m_iServer = 0;          // 1: the block synchronised with the server
};

class CObserverUserBlock;

class CSubjectUserBlock
{
public:
  // Observers that outlive the store (singletons torn down in either order at exit) forget it.
  virtual ~CSubjectUserBlock();
  void AddObserver(CObserverUserBlock* observer) { m_aObservers.push_back(observer); }
  // Removes the first occurrence.
  void RemoveObserver(CObserverUserBlock* observer);

protected:
  std::vector<CObserverUserBlock*> m_aObservers;
};

// Registers with a store at construction and leaves it at destruction. Code 1: members of a block changed;
// code 2: blocks were added, deleted or renamed.
class CObserverUserBlock
{
public:
  // Registers with the process's user store (made and loaded when needed).
  CObserverUserBlock();
  // Registers with the given store (tests, a second store).
  explicit CObserverUserBlock(CSubjectUserBlock* subject);
  virtual ~CObserverUserBlock();
  CObserverUserBlock(const CObserverUserBlock&) = delete;
  CObserverUserBlock& operator=(const CObserverUserBlock&) = delete;

  virtual void OnUserBlockUpdate(int iCode) {}

private:
  friend class CSubjectUserBlock;
  CSubjectUserBlock* m_pSubject = nullptr;
};

class CBlockManager
{
public:
  CBlockManager();
  virtual ~CBlockManager();
  CBlockManager(const CBlockManager&) = delete;
  CBlockManager& operator=(const CBlockManager&) = delete;

  // Where members are looked up (by code and market id). Null: no member is listed. Members are pointers into
  // this model only: a new model lists the loaded blocks' members again from their elements, so none points
  // into a model that goes.
  void SetMerchModel(const CMerchManager* model);
  const CMerchManager* GetMerchModel() const { return m_pModel; }

  // Sets the path, empties the block list and forgets the document.
  void SetFile(const CString& StrPath);
  const CString& GetFile() const { return m_StrFile; }
  // Reads the file into the block list; 1 or 0. A file that does not load is replaced by the default file
  // when CreateDefaultFile allows (never over an existing file).
  int Load();
  virtual int CreateDefaultFile() = 0;
  // Writes the whole document over the file (through a temporary file); 0 without a path or document, or
  // when writing fails. An edit whose save failed returns 0; its change stays in memory and the next save
  // that succeeds writes it.
  int SaveFile();

  // Queries; names compare exactly, and also by the default group's other spelling.
  T_Block* FindBlockByName(const CString& StrName);
  void GetAllBlocks(CArray<T_Block>& aBlocks) const;
  int GetBlockMerchs(const CString& StrName, CArray<CMerch*>& aMerchs);
  int IsMerchInBlock(const CMerch* pMerch, const CString& StrName);
  T_Block* FindBlockOfMerch(const CMerch* pMerch);
  // The block with the server flag, else "默认组合", else null.
  T_Block* GetServerBlockName();
  CString GetServerBlockNameText();
  int IsBlockNameUsed(const CString& StrName) const;
  int GetBlockCount() const { return (int)m_aBlocks.GetSize(); }

  static CString GetDefaultGroupName();
  static CString GetDisplayName(const CString& StrName);
  static CString GetStoredName(const CString& StrName);

  // Edits. "Save and notify" means SaveFile, then NotifyObservers with the code. A merchandise given to an edit
  // is taken as the model's own of its code and market; one the model does not hold is not a member.
  // Appends a member; 0 for null, an unknown block, a merchandise the model does not hold or a member already
  // there. Saves and notifies 1 when asked.
  int AddMerchToBlock(CMerch* pMerch, const CString& StrName, int iSaveAndNotify);
  int RemoveMerchFromBlock(CMerch* pMerch, const CString& StrName, int iSaveAndNotify);
  // Append set: adds the missing ones; clear: the block holds exactly these (nulls and merchandise the model
  // does not hold skipped). Save and notify 1
  // unless iSaveAndNotify is 0 (the caller saves and tells once after several groups; 1 is returned then).
  int ReplaceBlockMerchs(const CArray<CMerch*>& aMerchs, const CString& StrName, int iAppend, int iSaveAndNotify = 1);
  // One place up or down; 0 at the end it moves towards. Save, reload and notify 1.
  int MoveMerchInBlock(int iUp, const CString& StrName, CMerch* pMerch);
  // Appends a block (its members are not written); save and notify 2. 0 for an empty name or no document.
  int AddBlock(T_Block& block);
  // Name, hot key, colour and header type from values (the server flag stays). While observers hear code 2
  // of a changed name, the record holds the previous name and the renamed flag. 0 for an unknown block or a
  // block without element (nothing changed then).
  int RenameBlock(const CString& StrName, const T_Block& values);
  int DeleteBlock(const CString& StrName);

  // Tells every observer; the observer count. The base has none.
  virtual int NotifyObservers(int iCode) { return 0; }

protected:
  // A file that exists but did not load: the user's store keeps it aside and starts from a default; true
  // when the file should be read again. The base leaves it alone.
  virtual bool OnDamagedFile() { return false; }
  // Parses text into a fresh document (the document is kept even when parsing fails, so callers can tell).
  bool ParseDocument(const std::string& utf8);
  TiXmlElement* AppendMerchElement(T_Block& block, CMerch* pMerch);
  // The block's members from its member elements, looked up in the model.
  void ListMembers(T_Block& block) const;
  // The model's own merchandise of pMerch's code and market; null without a model or when it holds none.
  CMerch* ModelMerch(const CMerch* pMerch) const;

  CString m_StrFile;
  std::unique_ptr<TiXmlDocument> m_pDocument;
  CArray<T_Block> m_aBlocks;
  const CMerchManager* m_pModel = nullptr;
};

class CUserBlockManager : public CBlockManager, public CSubjectUserBlock
{
public:
  CUserBlockManager() = default;

  // The process's store, made on first use; loaded then only when a user is logged in (before the login it
  // stays empty and touches no file until InitForUser).
  static CUserBlockManager* Instance();
  // Points the process's store at the logged-in user's file (copying the shipped default "config/
  // user_blocks.xml" there first when the user has none) and the model, and loads it. Called after the login.
  static void InitForUser(const CMerchManager* model);
  // Before the model goes: the process's store (when made) forgets the model and its members.
  static void DetachModel();
  // The colour a merchandise's name takes: that of the first group (file order) of the process's store that
  // holds it, unless the group's colour is 0xFF000000 (none). False without a store, a group or a colour.
  static bool GetMerchBlockColor(const CMerch* pMerch, COLORREF& out);

  // The user's file from the shipped default when the user has none and the default holds a "block"; then
  // SetFile and Load. Used by InitForUser; tests call it with paths of their own.
  int LoadUserFile(const CString& StrUserFile, const CString& StrShippedDefault);

  // The five-line built-in default, written only when the file does not exist.
  int CreateDefaultFile() override;
  int NotifyObservers(int iCode) override;

  // Whether a damaged file is reported in a message box (tests of the store itself turn it off).
  void SetTellDamagedFile(bool bTell) { m_bTellDamaged = bTell; }

  static const char* BuiltInDefaultText();

protected:
  bool OnDamagedFile() override;

private:
  // Copies the shipped default to the user's file when the user has none and the default's root holds a
  // "block" first.
  void CopyShippedDefault();

  CString m_StrShippedDefault;
  bool m_bTellDamaged = true;
  static std::unique_ptr<CUserBlockManager> s_pInstance;
};

// The system blocks of "sys_blocks.xml" in the shared configuration folder; only queried.
class CSysBlockManager : public CBlockManager
{
public:
  // Made and loaded on first call.
  static CSysBlockManager* Instance();
  int CreateDefaultFile() override { return 1; }

private:
  static std::unique_ptr<CSysBlockManager> s_pSysInstance;
};
