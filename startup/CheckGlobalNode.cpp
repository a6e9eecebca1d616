#include "startup/CheckGlobalNode.h"

namespace hostcore {

void CheckGlobalNode::Start() {
  if (engine::Node::Find(GlobalObjName)) {
    engine::Object::Destroy(GlobalNodePre.get());
    return;
  }
  if (SplashFromLoadingToLogin) SplashFromLoadingToLogin->SetActive(true);
  if (engine::Node* global = GlobalNodePre.get()) {
    global->SetName(GlobalObjName);
    global->SetActive(true);
    engine::Object::DontDestroyOnLoad(global);
  }
}

}  // namespace hostcore
