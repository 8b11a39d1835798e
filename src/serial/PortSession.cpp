/*
 * Ties opening and closing the port to one object's lifetime, passing the same log sink to both.
 */
#include "serial/PortSession.hpp"

#include <utility>

namespace Velmara::SerComm {

PortSession::PortSession(CommSet& port, SerialLogSink sink) : port_(port), sink_(std::move(sink)) {
  port_.Open(sink_);
}

PortSession::~PortSession() { port_.Close(sink_); }

}  // namespace Velmara::SerComm
