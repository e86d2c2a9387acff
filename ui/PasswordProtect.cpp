#include "ui/PasswordProtect.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <sodium.h>

#include "common/Base64.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"

namespace {

std::mutex g_lock;
CString g_keyPath;       // the setting; empty: default
CString g_cachedPath;    // the path the cached key was read from
std::string g_cachedKey; // crypto_secretbox_KEYBYTES bytes when cached

std::filesystem::path DefaultKeyFile()
{
  const char* env = std::getenv("QLNX_LOGIN_KEY_FILE");
  if (env && *env)
    return std::filesystem::path(env);
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".config";
  }
  return base / "qlnx" / "login.key";
}

std::filesystem::path KeyFileLocked()
{
  if (!g_keyPath.IsEmpty())
    return std::filesystem::path(platform::NativePath(g_keyPath.GetString()));
  return DefaultKeyFile();
}

// A key file that others may read or write is refused, as ssh refuses such keys: whoever could read it
// could decrypt the saved passwords, whoever could write it could plant a key of their own.
bool IsOwnerOnly(const std::filesystem::path& path)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status))
    return false;
  return (status.permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
}

bool ReadKey(const std::filesystem::path& path, std::string& key)
{
  if (!IsOwnerOnly(path))
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != crypto_secretbox_KEYBYTES)
    return false;
  key = bytes;
  return true;
}

// Creates a new random key readable and writable by this user only. The key file is owner-only from its
// creation, and a key that another process created meanwhile wins. A folder that is made here is the
// owner's alone; a folder that exists already keeps its mode (it may be shared, the key file is not).
bool CreateKey(const std::filesystem::path& path, std::string& key)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  unsigned char bytes[crypto_secretbox_KEYBYTES];
  crypto_secretbox_keygen(bytes);
  fs::path temp = path;
  temp += ".new";
  fs::remove(temp, ec);  // left by an earlier failure
  std::string secret((const char*)bytes, sizeof bytes);
  sodium_memzero(bytes, sizeof bytes);
  const bool written = platform::WriteNewOwnerOnlyFile(temp, secret);
  sodium_memzero(secret.data(), secret.size());
  if (!written)
    return false;
  if (fs::exists(path, ec)) {
    fs::remove(temp, ec);
    return ReadKey(path, key);
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return ReadKey(path, key);
}

// The key of the current setting; create: make one when there is none.
bool GetKey(bool create, std::string& key)
{
  std::lock_guard<std::mutex> guard(g_lock);
  if (sodium_init() < 0)
    return false;
  const std::filesystem::path path = KeyFileLocked();
  const CString pathText = platform::WindowsPath(path.string());
  if (!g_cachedKey.empty() && g_cachedPath == pathText) {
    key = g_cachedKey;
    return true;
  }
  if (!ReadKey(path, key) && !(create && CreateKey(path, key)))
    return false;
  g_cachedKey = key;
  g_cachedPath = pathText;
  return true;
}

}  // namespace

void CPasswordProtect::SetKeyFilePath(const CString& path)
{
  std::lock_guard<std::mutex> guard(g_lock);
  g_keyPath = path;
  g_cachedKey.clear();
  g_cachedPath.Empty();
}

CString CPasswordProtect::GetKeyFilePath()
{
  std::lock_guard<std::mutex> guard(g_lock);
  return platform::WindowsPath(KeyFileLocked().string());
}

CString CPasswordProtect::Protect(const CString& plain)
{
  if (plain.IsEmpty())
    return CString();
  std::string key;
  if (!GetKey(true, key))
    return CString();
  const std::string message = platform::WideToUtf8(plain.Str());
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size());
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, (const unsigned char*)message.data(),
                        message.size(), box.data(), (const unsigned char*)key.data());
  sodium_memzero(key.data(), key.size());
  std::vector<char> text(box.size() * 4 / 3 + 8);
  int length = (int)text.size();
  if (Base64Encode(text.data(), length, box.data(), (int)box.size()) < 0)
    return CString();
  return CString(platform::Utf8ToWide(std::string_view(text.data(), (size_t)length)));
}

bool CPasswordProtect::Unprotect(const CString& value, CString& plain)
{
  plain.Empty();
  if (value.IsEmpty())
    return true;
  const std::string text = platform::WideToUtf8(value.Str());
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '/' || c == '=';
    if (!ok)
      return false;
  }
  std::vector<unsigned char> box(text.size() * 3 / 4 + 4);
  const int length = Base64Decode(box.data(), text.c_str(), (int)text.size());
  if (length < (int)(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
    return false;
  std::string key;
  if (!GetKey(false, key))
    return false;
  std::vector<unsigned char> message((size_t)length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES + 1);
  const int rc = crypto_secretbox_open_easy(message.data(), box.data() + crypto_secretbox_NONCEBYTES,
                                            (unsigned long long)length - crypto_secretbox_NONCEBYTES, box.data(),
                                            (const unsigned char*)key.data());
  sodium_memzero(key.data(), key.size());
  if (rc != 0)
    return false;
  plain = CString(platform::Utf8ToWide(
      std::string_view((const char*)message.data(), message.size() - 1)));
  sodium_memzero(message.data(), message.size());
  return true;
}
