#include "device/Vibrator.h"

namespace device {

namespace {
int g_count = 0;
}

void Vibrator::Vibrate() { ++g_count; }

int Vibrator::count() { return g_count; }

}  // namespace device
