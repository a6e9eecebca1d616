/*
 * Names a close reason through one switch; each view points at a string literal, so it stays valid
 * for the whole run, and a value outside the enumerators gives "Unknown".
 */
#include "net/mom/SessionCloseReason.h"

namespace mom {

std::string_view ToString(SessionCloseReason reason) {
  switch (reason) {
    case SessionCloseReason::Stop: return "Stop";
    case SessionCloseReason::ClosedByRemotePeer: return "ClosedByRemotePeer";
    case SessionCloseReason::ReadError: return "ReadError";
    case SessionCloseReason::WriteError: return "WriteError";
    case SessionCloseReason::PackError: return "PackError";
    case SessionCloseReason::Replaced: return "Replaced";
  }
  return "Unknown";
}

}  // namespace mom
