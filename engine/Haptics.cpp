/*
 * Counts vibration requests in one process-wide integer until Reset zeroes it.
 */
#include "engine/Haptics.h"

namespace engine {
namespace {
int g_vibrations = 0;
}  // namespace

void Haptics::Vibrate() { ++g_vibrations; }
int Haptics::vibrations() { return g_vibrations; }
void Haptics::Reset() { g_vibrations = 0; }

}  // namespace engine
