#pragma once
// The keyboard's Caps Lock, Num Lock and Scroll Lock indicators as the X
// server's XKB extension reports them: read once, then from the indicator
// change events it is asked to send on the connection.

#include "LockKeys.h"

#include <cstdint>
#include <memory>

struct xcb_connection_t;

class XkbIndicators {
  public:
    // Null when the server has no XKB or names none of the three indicators.
    static std::unique_ptr<XkbIndicators> Open(xcb_connection_t* connection);

    LockKeys Read() const;
    // True for an indicator change event (an xcb_generic_event_t), with the
    // new state.
    bool Changed(const void* xcbEvent, LockKeys& keys) const;

  private:
    XkbIndicators(xcb_connection_t* connection, std::uint8_t firstEvent)
        : connection_(connection), firstEvent_(firstEvent) {}
    bool FindIndicatorBits();
    LockKeys FromState(std::uint32_t state) const;

    xcb_connection_t* connection_;
    std::uint8_t firstEvent_;
    std::uint32_t capsBit_ = 0;
    std::uint32_t numBit_ = 0;
    std::uint32_t scrollBit_ = 0;
};
