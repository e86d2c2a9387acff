#pragma once
// CPasswordProtect: protection of the passwords saved in the login files for the current system user.
//
// A password is encrypted (libsodium secretbox: XSalsa20-Poly1305) with a random 32-byte key that lives in a
// key file only this user can read and write (mode 0600; a folder made for it 0700). A key file that others
// may read or write is refused (as ssh refuses such keys): no password is then saved or read back. The stored value is Base64 of
// nonce (24 bytes) | ciphertext (UTF-8 of the password + 16-byte tag). Another user, another key file or a
// damaged value does not decrypt: Unprotect then fails and the caller treats the value as no saved password.
//
// The key file's location is a setting: by default "$XDG_CONFIG_HOME/qlnx/login.key" (else
// "~/.config/qlnx/login.key"); the environment variable QLNX_LOGIN_KEY_FILE or SetKeyFilePath overrides it.
// The key is created on the first Protect. The key is never logged.
//
// Threads: any; the key is read under a lock and cached per path.

#include "platform/core/String.h"

class CPasswordProtect
{
public:
  // Empty path: back to the default location.
  static void SetKeyFilePath(const CString& path);
  static CString GetKeyFilePath();

  // Base64 of the protected password; empty for an empty password, and empty when no key can be had (the
  // password is then not saved).
  static CString Protect(const CString& plain);
  // true with the plain password when value decrypts with this user's key. An empty value gives true and an
  // empty password.
  static bool Unprotect(const CString& value, CString& plain);
};
