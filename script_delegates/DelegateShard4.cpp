// Rows whose number is 4 modulo kDelegateShards.
#define HALL_DELEGATE_SHARD 4
#include "script_delegates/DelegateShard.inc"
