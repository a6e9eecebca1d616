// Rows whose number is 2 modulo kDelegateShards.
#define HALL_DELEGATE_SHARD 2
#include "script_delegates/DelegateShard.inc"
