/*
 * Marks an X11 window with the EWMH skip-taskbar and skip-pager states so it gets no taskbar
 * button or pager entry. keepOffTaskbar interns the three atoms and merges the two states into the
 * window's _NET_WM_STATE property, which the window manager reads when it maps the window. For a
 * window already shown, it also sends a state-change client message to the root window. Without a
 * Qt X11 application or its connection, it does nothing.
 */
#include "platform/taskbarpresence.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A missing reply gives XCB_ATOM_NONE, and keepOffTaskbar then stops. With only_if_exists 0, the
// server creates the atom if it does not exist yet.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Reads at most 1024 items. A property that is absent, or not of type ATOM with format 32, gives
// an empty list, so only the two skip states are then written back.
std::vector<xcb_atom_t> stateOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmState)
{
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes, so 12 bytes make three atoms.
        atoms.assign(data, data + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
    }
    std::free(reply);
    return atoms;
}

} // namespace

void SystemTaskbarPresence::keepOffTaskbar(QWindow *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    // winId() creates the native window when there is none yet, so the property has a window to go
    // on.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmState = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipped[] = { internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        internAtom(connection, "_NET_WM_STATE_SKIP_PAGER") };
    if (netWmState == XCB_ATOM_NONE || skipped[0] == XCB_ATOM_NONE || skipped[1] == XCB_ATOM_NONE)
        return;

    // A window about to be mapped carries its state as a property, which the window manager reads when it
    // maps the window; Qt adds its own states to what it finds there.
    std::vector<xcb_atom_t> state = stateOf(connection, id, netWmState);
    for (const xcb_atom_t atom : skipped) {
        // Only missing atoms are added, so repeated calls add no duplicates: [ABOVE, SKIP_TASKBAR]
        // becomes [ABOVE, SKIP_TASKBAR, SKIP_PAGER].
        if (std::find(state.begin(), state.end(), atom) == state.end())
            state.push_back(atom);
    }
    // Replace mode writes the whole merged list, which keeps the states that were already there.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(state.size()), state.data());

    // A mapped window has to ask the window manager instead.
    if (window->isVisible()) {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netWmState;
        message.data.data32[0] = 1; // add
        message.data.data32[1] = skipped[0];
        message.data.data32[2] = skipped[1];
        message.data.data32[3] = 1; // from an ordinary application
        // The message goes to the root window of the connection's first screen.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&message));
    }
    // XCB buffers requests, so nothing reaches the server before this flush.
    xcb_flush(connection);
}
