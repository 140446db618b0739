// CompositorWatch: the selection's owner asked once, then followed through XFixes selection notices.
#include "CompositorWatch.h"

#include <QCoreApplication>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "X11Connection.h"

namespace {

// The number of the screen whose root window is `root`.
int screenNumber(xcb_connection_t* c, xcb_window_t root)
{
    int n = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++n)
        if (it.data->root == root)
            return n;
    return 0;
}

constexpr std::uint32_t OwnerChanges = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
    | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
    | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;

} // namespace

CompositorWatch::CompositorWatch(WId window, QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    const auto geometry = x11Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), nullptr));
    if (!geometry)
        return;
    root_ = geometry->root;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber(c, root_));
    selection_ = x11Atom(name.c_str());
    if (selection_ == XCB_ATOM_NONE)
        return;

    // Notices first, then the owner: a manager that starts in between is not missed.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        // The server speaks XFixes to a client only after it has asked for the version.
        x11Reply(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        selectionNotify_ = std::uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        xcb_xfixes_select_selection_input(c, root_, selection_, OwnerChanges);
        watching_ = true;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    const auto owner = x11Reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    running_ = owner && owner->owner != XCB_NONE;
}

CompositorWatch::~CompositorWatch()
{
    if (!watching_)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* c = x11Connection()) {
        xcb_xfixes_select_selection_input(c, root_, selection_, 0);
        xcb_flush(c);
    }
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const auto* notice = x11EventAs<xcb_xfixes_selection_notify_event_t>(eventType, message, selectionNotify_);
    if (!notice || notice->selection != selection_)
        return false;
    // A destroyed owner window or a closed owner client leaves the selection without an owner.
    const bool running = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notice->owner != XCB_NONE;
    if (running != running_) {
        running_ = running;
        emit changed(running_);
    }
    // Left for Qt and any other filter to see as well.
    return false;
}
