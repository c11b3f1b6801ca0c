/*
 * Reads the lock indicators through XKB on an xcb connection. Open checks that the server has XKB,
 * states the XKB version, maps the indicator names to bit positions, then asks the server to send
 * indicator state changes. It returns null at the first step that fails. Afterwards Read asks the
 * server for the current state, and Changed decodes one incoming event. Both turn the 32-bit
 * indicator state into LockKeys through the bits found.
 */
#include "XkbIndicators.h"

#include <xcb/xcb.h>
// The XKB header names a field "explicit", a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <string_view>

namespace {
// Replies are malloc'ed by xcb.
template <typename T> struct Reply {
    T* Ptr;
    explicit Reply(T* ptr) : Ptr(ptr) {}
    ~Reply() { std::free(Ptr); }
    // Not copyable, so each reply is freed exactly once; free(nullptr) does nothing when a request
    // failed.
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return Ptr; }
    explicit operator bool() const { return Ptr != nullptr; }
};

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    // only_if_exists is 1: a name the server has never interned gives XCB_ATOM_NONE instead of a
    // new atom, and so does a failed request.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
} // namespace

std::unique_ptr<XkbIndicators> XkbIndicators::Open(xcb_connection_t* connection) {
    if (connection == nullptr) {
        return nullptr;
    }
    // xcb keeps this data per connection; first_event is the base code that every XKB event
    // arrives with.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (extension == nullptr || !extension->present) {
        return nullptr;
    }
    // XKB expects the client to state its version before other XKB requests; supported is false
    // when the server cannot serve this version.
    Reply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    if (!use || !use->supported) {
        return nullptr;
    }
    std::unique_ptr<XkbIndicators> indicators(
        new XkbIndicators(connection, extension->first_event));
    // The unique_ptr frees the object when none of the three names matched.
    if (!indicators->FindIndicatorBits()) {
        return nullptr;
    }
    // Only this event type is touched: what Qt itself selects stays selected.
    xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD,
                          XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0, 0, nullptr);
    // No reply is awaited here, so without the flush the request would wait in xcb's buffer until
    // something else flushes it.
    xcb_flush(connection);
    return indicators;
}

// The indicators are found by name: which bit is which depends on the
// server's keyboard description.
bool XkbIndicators::FindIndicatorBits() {
    const xcb_atom_t caps = Atom(connection_, "Caps Lock");
    const xcb_atom_t num = Atom(connection_, "Num Lock");
    const xcb_atom_t scroll = Atom(connection_, "Scroll Lock");
    Reply<xcb_xkb_get_names_reply_t> names(
        xcb_xkb_get_names_reply(connection_,
                                xcb_xkb_get_names(connection_, XCB_XKB_ID_USE_CORE_KBD,
                                                  XCB_XKB_NAME_DETAIL_INDICATOR_NAMES),
                                nullptr));
    if (!names) {
        return false;
    }
    // The reply's variable part is unpacked into list; only indicatorNames is read below.
    xcb_xkb_get_names_value_list_t list{};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(names.Ptr), names->nTypes,
                                        names->indicators, names->virtualMods, names->groupNames,
                                        names->nKeys, names->nKeyAliases, names->nRadioGroups,
                                        names->which, &list);
    // One name for each set bit of the indicators mask, lowest bit first.
    int next = 0;
    // For example, a mask of 0b101 carries two names: the first for bit 0, the second for bit 2.
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t mask = 1u << bit;
        if ((names->indicators & mask) == 0) {
            continue;
        }
        const xcb_atom_t name = list.indicatorNames[next++];
        // An unnamed indicator is skipped, which also keeps a NONE returned by Atom from ever
        // matching.
        if (name == XCB_ATOM_NONE) {
            continue;
        }
        if (name == caps) {
            capsBit_ = mask;
        } else if (name == num) {
            numBit_ = mask;
        } else if (name == scroll) {
            scrollBit_ = mask;
        }
    }
    // A lock whose name was not found keeps a mask of 0, so FromState always reports it as off.
    return (capsBit_ | numBit_ | scrollBit_) != 0;
}

LockKeys XkbIndicators::Read() const {
    Reply<xcb_xkb_get_indicator_state_reply_t> reply(xcb_xkb_get_indicator_state_reply(
        connection_, xcb_xkb_get_indicator_state(connection_, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    // A failed request reports all three locks as off.
    return reply ? FromState(reply->state) : LockKeys{};
}

bool XkbIndicators::Changed(const void* xcbEvent, LockKeys& keys) const {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit of response_type marks an event sent by another client; masking it off lets such
    // events be decoded too.
    if ((event->response_type & 0x7F) != firstEvent_) {
        return false;
    }
    // Every XKB event shares the one event code; the second byte tells them apart.
    const auto* notify = reinterpret_cast<const xcb_xkb_indicator_state_notify_event_t*>(event);
    if (notify->xkbType != XCB_XKB_INDICATOR_STATE_NOTIFY) {
        return false;
    }
    // state is the whole indicator mask after the change, not only the bits that changed.
    keys = FromState(notify->state);
    return true;
}

LockKeys XkbIndicators::FromState(std::uint32_t state) const {
    // For example, with capsBit_ 0x1 and numBit_ 0x2, a state of 0x3 gives Caps and Num on.
    return LockKeys{(state & capsBit_) != 0, (state & numBit_) != 0, (state & scrollBit_) != 0};
}
