#pragma once
// Fixtures of the formula library's tests: a library over five files in a per-run temporary folder, plain
// formula files written from a compact description, and a hub stand-in that records what the library tells it.

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/HotKey.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/formula/library/FormularLibHub.h"
#include "tests/common/TempFolder.h"

namespace formula_lib_test {

inline std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// '<index id="name" content="text" often="1" flag="…"/>'
inline std::string Index(const std::string& name, const std::string& text = "c;", int often = 1, unsigned flag = 0x2)
{
  return "<index id=\"" + name + "\" content=\"" + text + "\" often=\"" + std::to_string(often) + "\" flag=\"" +
         std::to_string(flag) + "\" />";
}

// A plain formula file (codetype attribute only when given) with the groups' XML texts.
inline std::string PlainFile(const std::vector<std::string>& groups, const char* codetype = nullptr)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"index\"";
  if (codetype) text += std::string(" codetype=\"") + codetype + "\"";
  text += ">\n";
  for (const auto& g : groups) text += g + "\n";
  return text + "</XMLDATA>\n";
}

inline std::string Technical(const std::string& name, const std::string& group2, const std::string& formulas)
{
  return "<group1 name=\"" + name + "\" type=\"0\"><group2 name=\"" + group2 + "\">" + formulas + "</group2></group1>";
}

inline std::string OneLevel(const std::string& name, int type, const std::string& formulas)
{
  return "<group1 name=\"" + name + "\" type=\"" + std::to_string(type) + "\">" + formulas + "</group1>";
}

// The library's stand-in for the data hub: the notices it sent and the hot-key list it keeps.
class CRecordingHub : public IFormularLibHub
{
public:
  void BroadcastFormulaChange(int code, const CString& name) override { m_aNotices.emplace_back(code, name.Str()); }
  void RemoveHotKeysOfType(int type) override
  {
    for (size_t i = m_aHotKeys.size(); i-- > 0;)
      if (m_aHotKeys[i].m_eHotKeyType == type) m_aHotKeys.erase(m_aHotKeys.begin() + (long)i);
  }
  void AddHotKey(const CHotKey& key) override { m_aHotKeys.push_back(key); }
  bool HasHotKeyFor(const std::wstring& name) const
  {
    for (const auto& k : m_aHotKeys)
      if (k.m_StrSummary.Str() == name) return true;
    return false;
  }

  std::vector<std::pair<int, std::wstring>> m_aNotices;
  std::vector<CHotKey> m_aHotKeys;
};

// Five files in a fresh folder; the library is loaded on demand so a test can write files first.
class LibFolder
{
public:
  LibFolder()
  {
    m_Paths.m_strSys = (m_Folder / "config/sys_index.xml").string();
    m_Paths.m_strModify = (m_Folder / "private/u/config/modify_index.xml").string();
    m_Paths.m_strUser = (m_Folder / "private/u/config/user_index.xml").string();
    m_Paths.m_strUserCloud = (m_Folder / "private/u/config/user_index_online.xml").string();
    m_Paths.m_strOrgCloud = (m_Folder / "private/u/config/org_index_online.xml").string();
  }

  CFormularLib& Load(IFormularLibHub* hub = nullptr)
  {
    m_pLib = std::make_unique<CFormularLib>(m_Paths);
    m_pLib->SetHub(hub);
    m_pLib->LoadAll();
    return *m_pLib;
  }

  std::filesystem::path Path(std::string T_FormularPaths::*member) const { return m_Paths.*member; }

  CTempFolder m_Folder{"qlnx_formula_lib"};
  T_FormularPaths m_Paths;
  std::unique_ptr<CFormularLib> m_pLib;
};

// Writes and loads a library whose "SYSTEM" formula gives the trend-signal lines from the bars, beside an MA, and
// makes it the library in use.
inline void LoadTrendSignalLibrary(LibFolder& lib)
{
  WriteFile(lib.Path(&T_FormularPaths::m_strSys),
            PlainFile({Technical("T", "G",
                                 Index("SYSTEM", "dif21:c-ma(c,3);dif89:c-ma(c,40);qsma:ma(c,5);qsqd:h;qsqdc:l-h;"
                                                 "zhisun:l-1;") +
                                     Index("MA", "ma5:ma(c,5);"))}));
  lib.Load();
  CFormularLib::SetInstance(lib.m_pLib.get());
}

}  // namespace formula_lib_test
