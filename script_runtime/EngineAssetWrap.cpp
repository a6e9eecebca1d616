// Engine.AssetBundle, Engine.TextAsset, Engine.AudioClip, Engine.AudioSource: bundles and
// what scripts load from them, and the audio stand-in's player.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/TextAsset.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/LuaByteBuffer.h"

namespace script {
namespace {

using engine::AssetBundle;
using engine::AudioClip;
using engine::AudioSource;
using engine::TextAsset;

// Returns the asset as the base Object pointer, whatever its kind, since scripts pass just a name
// and no type.
engine::Object* LoadAsset(AssetBundle* b, std::string name) { return b->LoadAsset(name); }
std::vector<std::string> Names(AssetBundle* b) { return b->GetAllAssetNames(); }
bool Contains(AssetBundle* b, std::string name) { return b->Contains(name); }
// The offset comes as a Lua number. Missing, zero, negative and NaN offsets all give 0, and a
// fraction is cut: 128.9 becomes 128. The test must stay ahead of the cast, because converting a
// negative double to an unsigned integer is undefined.
AssetBundle* FromFile(std::string path, std::optional<double> offset) {
  return AssetBundle::LoadFromFile(path, offset && *offset > 0 ? static_cast<std::uint64_t>(*offset) : 0);
}

std::string Text(TextAsset* t) { return t->text(); }
// Wraps the bytes in LuaByteBuffer so they are pushed by that type's rule, apart from the plain
// string Text returns.
LuaByteBuffer Bytes(TextAsset* t) { return LuaByteBuffer(t->bytes()); }

// A double holds whole counts exactly up to 2^53, well beyond the range of a 32-bit integer.
double Samples(AudioClip* c) { return static_cast<double>(c->samples()); }

// A missing scale means 1, so PlayOneShot(clip) passes 1 to the engine, while an explicit 0 is
// kept.
void PlayOneShot(AudioSource* s, AudioClip* clip, std::optional<float> scale) { s->PlayOneShot(clip, scale.value_or(1)); }

}  // namespace

// The three static entries are called on the class; the methods need a loaded bundle.
void RegisterEngineAssetBundle(Binder& b) {
  b.BeginClass<AssetBundle, engine::Object>("AssetBundle")
      .Static("LoadFromFile", &FromFile)
      .Static("GetAllLoadedAssetBundles", &AssetBundle::GetAllLoadedAssetBundles)
      .Static("UnloadAllAssetBundles", &AssetBundle::UnloadAllAssetBundles)
      .Method("LoadAsset", &LoadAsset)
      .Method("GetAllAssetNames", &Names)
      .Method("Contains", &Contains)
      .Method("Unload", &AssetBundle::Unload);
}

void RegisterEngineTextAsset(Binder& b) {
  b.BeginClass<TextAsset, engine::Object>("TextAsset").Getter("text", &Text).Getter("bytes", &Bytes);
}

void RegisterEngineAudioClip(Binder& b) {
  b.BeginClass<AudioClip, engine::Object>("AudioClip")
      .Getter("length", &AudioClip::length)
      .Getter("channels", &AudioClip::channels)
      .Getter("frequency", &AudioClip::frequency)
      .Getter("samples", &Samples);
}

// isPlaying has no setter: scripts start and stop sound through the methods, whereas time can be
// written directly.
void RegisterEngineAudioSource(Binder& b) {
  b.BeginClass<AudioSource, engine::Behaviour>("AudioSource")
      .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
      .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake)
      .Property("time", &AudioSource::time, &AudioSource::SetTime)
      .Getter("isPlaying", &AudioSource::isPlaying)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("PlayOneShot", &PlayOneShot);
}

}  // namespace script
