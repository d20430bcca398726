// Nothing surrounds an event on Windows: the message loop needs no per-event state.
#include "../EventScope.h"

namespace host {

EventScope::EventScope() {}

EventScope::~EventScope() {}

} // namespace host
