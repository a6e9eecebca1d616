// HostCore.Tebrix_SoundManager: music, one-shot and extra effect sources, volumes and New.
// A source reaches scripts as an engine behaviour (as its own class once the engine binds it).

#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"
#include "startup/SoundManager.h"

namespace hostcore {
namespace {

engine::Behaviour* PlayExtendSound(const std::string& name, float volumn, const std::string& abName) {
  return SoundManager::PlayExtendSound(name, volumn, abName);
}

// A source already stopped (destroyed) or made elsewhere changes nothing.
int StopExtendSound(lua_State* L) {
  script::StackCheck check(L, 0);
  if (!lua_isnoneornil(L, 1) && !script::ClassRegistry::ToProxy(L, 1)) script::ArgError(L, 1, "AudioSource");
  auto* source = dynamic_cast<engine::AudioSource*>(script::ToObject<engine::Object>(L, 1));
  return script::Guarded(L, [&] {
    SoundManager::StopExtendSound(source);
    return check.Return();
  });
}

}  // namespace

void Tebrix_HostCore_Tebrix_SoundManagerWrap::Register(script::Binder& b) {
  b.BeginClass<SoundManager>("Tebrix_SoundManager")
      .RawStatic("New", &NewInstance<SoundManager>)
      .Static("PlayBacksound", &SoundManager::PlayBacksound)
      .Static("PlaySound", &SoundManager::PlaySound)
      .Static("PlayExtendSound", &PlayExtendSound)
      .RawStatic("StopExtendSound", &StopExtendSound)
      .Static("SetBackMusicVolume", &SoundManager::SetBackMusicVolume)
      .Static("SetSoundVolume", &SoundManager::SetSoundVolume);
}

}  // namespace hostcore
