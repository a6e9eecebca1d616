// Rows whose number is 3 modulo kDelegateShards.
#define HALL_DELEGATE_SHARD 3
#include "script_delegates/DelegateShard.inc"
