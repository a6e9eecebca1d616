// Rows whose number is 0 modulo kDelegateShards.
#define HALL_DELEGATE_SHARD 0
#include "script_delegates/DelegateShard.inc"
