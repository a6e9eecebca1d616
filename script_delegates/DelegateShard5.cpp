// Rows whose number is 5 modulo kDelegateShards.
#define HALL_DELEGATE_SHARD 5
#include "script_delegates/DelegateShard.inc"
