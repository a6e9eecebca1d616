/*
 * Forwards initialisation to the live Android bridge component, or only logs a warning when there
 * is none.
 */
#include "platform/Client.h"

#include "engine/Log.h"
#include "platform/AndroidSDKManager.h"

namespace hostcore {

void Client::Init() {
  if (AndroidSDKManager* bridge = AndroidSDKManager::instance()) {
    bridge->Init();
    return;
  }
  engine::Log::Warning("Client.Init: no AndroidSDKManager in the scene");
}

}  // namespace hostcore
