#pragma once
// What a <Class>Wrap.cpp includes: the module and class builders and every marshalling trait.

#include "script_runtime/Binder.h"
#include "script_runtime/DelegateHooks.h"
#include "script_runtime/HostArray.h"
#include "script_runtime/ObjectStack.h"
#include "script_runtime/Runtime.h"
#include "script_runtime/Value.h"
#include "script_runtime/ValueStack.h"
