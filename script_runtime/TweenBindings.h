#pragma once
// The tweening library's script module `Tween` (open at the call): one Register per class row. Main thread only.

namespace script {

class Binder;

void RegisterTweenTweens(Binder& b);
void RegisterTweenTween(Binder& b);
void RegisterTweenSequence(Binder& b);
void RegisterTweenTweener(Binder& b);
void RegisterTweenEase(Binder& b);
void RegisterTweenLoopType(Binder& b);
void RegisterTweenRotateMode(Binder& b);
void RegisterTweenPathType(Binder& b);
void RegisterTweenPathMode(Binder& b);

}  // namespace script
