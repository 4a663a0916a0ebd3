#pragma once
#include <cstdint>
#include <vector>

namespace zorvat {

// How a message travels, each kind on a lane of its own. Reliable arrives once and in order;
// unreliable-ordered may be lost and drops anything older than a packet already received on its
// lane; unreliable may be lost or reordered. INPUT is unreliable-ordered too, kept apart so the
// clients' input never shares a sequence with the host's snapshots.
enum class ChannelKind : std::uint8_t { RELIABLE = 0, UNRELIABLE_ORDERED = 1, UNRELIABLE = 2, INPUT = 3 };
inline constexpr int CHANNEL_KINDS = 4;

// Why a connection ended, as the side that sees the end can tell.
enum class DisconnectReason : std::uint8_t {
  NONE = 0,
  LEFT,            // the other side closed or disconnected on purpose
  TIMED_OUT,       // the link went quiet after it was up
  CONNECT_FAILED,  // a client never got through to the host
  FULL,            // the host had no room for another client
  KICKED,          // the host sent this client away (or, on the host, we did)
  WRONG_VERSION,   // the other side speaks another protocol version
};

enum class NetEventType : std::uint8_t { CONNECTED, DISCONNECTED, RECEIVED };

// One thing that happened on the transport since the last poll.
struct NetEvent {
  NetEventType type = NetEventType::RECEIVED;
  int peer = 0;  // the other side's peer id: 1 is the host, clients count from 2
  DisconnectReason reason = DisconnectReason::NONE;
  ChannelKind channel = ChannelKind::RELIABLE;
  std::vector<std::uint8_t> bytes;
};

enum class SendResult : std::uint8_t {
  OK,
  NOT_CONNECTED,  // no transport open, or a client still connecting
  NO_PEER,        // no connected peer has that id
  TOO_LARGE,      // over the size limit of its channel kind
  FAILED,         // the transport would not queue it
};

}  // namespace zorvat
