// Rows whose number is 1 modulo kDelegateShards.
#define HALL_DELEGATE_SHARD 1
#include "script_delegates/DelegateShard.inc"
