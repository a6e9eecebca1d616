#include "startup/SoundManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "startup/Main.h"
#include "startup/ResourceManager.h"
#include "startup/Util.h"

namespace hostcore {

using engine::AudioSource;
using engine::Handle;

namespace {

struct State {
  Handle<AudioSource> audio;        // on "musicAudio"
  Handle<AudioSource> effectAudio;  // on "effectAudio"
  Handle<engine::Node> effectParent;
  std::vector<Handle<AudioSource>> effectAudios;
};

State& S() {
  static State s;
  return s;
}

Handle<AudioSource> MakeSource(const char* nodeName, Handle<engine::Node>* nodeOut) {
  Main* main = Main::Inst();
  if (!main) throw std::logic_error("SoundManager: no Main to put its sources under");
  engine::Node* node = engine::Node::New(nodeName, main->node());
  if (nodeOut) *nodeOut = node;
  return node->AddComponent<AudioSource>();
}

}  // namespace

void SoundManager::ForgetDestroyed() {
  std::erase_if(S().effectAudios, [](const Handle<AudioSource>& h) { return !h; });
}

void SoundManager::Inst() {
  State& s = S();
  if (!s.audio) s.audio = MakeSource("musicAudio", nullptr);
  if (!s.effectAudio) {
    s.effectAudio = MakeSource("effectAudio", &s.effectParent);
    // Extra sources lived on the old node and went with it.
    ForgetDestroyed();
  }
}

engine::AudioClip* SoundManager::LoadAudioClip(const std::string& name, const std::string& abName) {
  return ResourceManager::LoadAsset<engine::AudioClip>(abName, name);
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay, const std::string& abName) {
  Inst();
  AudioSource* music = S().audio.get();
  if (!canPlay) {
    if (music->clip()) {
      music->Stop();
      music->SetClip(nullptr);
    }
    return;
  }
  try {
    music->SetLoop(true);
    music->SetClip(LoadAudioClip(name, abName));
    music->SetVolume(_volume);
    music->Play();
  } catch (const std::exception& e) {
    Util::Log("播放音效异常:" + name + "--" + e.what());
  }
}

void SoundManager::PlaySound(const std::string& name, float volumn, const std::string& abName) {
  Inst();
  engine::AudioClip* clip = LoadAudioClip(name, abName);
  if (!clip) return;
  try {
    S().effectAudio->PlayOneShot(clip, volumn);
  } catch (const std::exception& e) {
    Util::Log("音频加载错误：" + name + "  " + e.what());
  }
}

AudioSource* SoundManager::PlayExtendSound(const std::string& name, float volumn, const std::string& abName) {
  Inst();
  engine::AudioClip* clip = LoadAudioClip(name, abName);
  if (!clip) return nullptr;
  try {
    auto* source = S().effectParent->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volumn);
    S().effectAudios.emplace_back(source);
    return source;
  } catch (const std::exception& e) {
    Util::Log("音频加载错误：" + name + "  " + e.what());
    return nullptr;
  }
}

void SoundManager::StopExtendSound(AudioSource* audio) {
  if (!audio || audio->isDestroyed()) return;
  auto& list = S().effectAudios;
  auto it = std::find_if(list.begin(), list.end(), [&](const Handle<AudioSource>& h) { return h.get() == audio; });
  if (it == list.end()) return;
  list.erase(it);
  engine::Object::Destroy(audio);
}

void SoundManager::SetBackMusicVolume(float value) {
  Inst();
  _volume = value;
  S().audio->SetVolume(value);
}

void SoundManager::SetSoundVolume(float value) {
  Inst();
  _effectVolume = value;
  S().effectAudio->SetVolume(value);
  ForgetDestroyed();
  for (auto& h : S().effectAudios) h->SetVolume(value);
}

AudioSource* SoundManager::musicSource() { return S().audio.get(); }
AudioSource* SoundManager::effectSource() { return S().effectAudio.get(); }

std::vector<AudioSource*> SoundManager::extraSources() {
  std::vector<AudioSource*> out;
  for (auto& h : S().effectAudios)
    if (h) out.push_back(h.get());
  return out;
}

}  // namespace hostcore
