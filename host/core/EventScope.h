// What surrounds each event the host hands to the plug-in. On the macOS flavour that is an autorelease
// pool, as the application's event loop keeps one per event; elsewhere it is nothing.
#pragma once

namespace host {

class EventScope {
  public:
    EventScope();
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

  private:
    void* mPool = nullptr;
};

} // namespace host
