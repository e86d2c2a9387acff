/*
 * Plays WAV files through one shared QSoundEffect, created at the first file that exists and
 * reused afterwards. Uninstalling withdraws the callback before the effect is destroyed.
 */
#include "app/SoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "common/CommonUtil.h"
#include "platform/core/CodePage.h"

namespace {

std::unique_ptr<QSoundEffect>& SoundEffect()
{
  static std::unique_ptr<QSoundEffect> effect;  // UI thread only
  return effect;
}

}  // namespace

bool PlayWavFile(const CString& file)
{
  std::unique_ptr<QSoundEffect>& effect = SoundEffect();
  if (effect && effect->isPlaying()) return false;  // never stops a sound that plays
  const std::string path = platform::WideToUtf8(file.Str());
  // With an error code passed in, a file system error makes the check false instead of throwing.
  std::error_code missing;
  if (path.empty() || !std::filesystem::is_regular_file(path, missing)) return false;
  if (!effect) effect = std::make_unique<QSoundEffect>();
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(path, missing).string()));
  // A repeated sound keeps the source it already has.
  if (effect->source() != url) effect->setSource(url);
  effect->play();
  return true;
}

void InstallSoundPlayer()
{
  // The callback drops the result, so its callers don't learn whether the sound played.
  SetSoundPlayer([](const CString& file) { PlayWavFile(file); });
}

void UninstallSoundPlayer()
{
  SetSoundPlayer(nullptr);
  if (SoundEffect()) SoundEffect()->stop();
  SoundEffect().reset();
}
