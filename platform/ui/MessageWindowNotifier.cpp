/*
 * Watches the window's descriptor for readability on the Qt event loop, and each time hands every
 * waiting message to the handler.
 */
#include "platform/ui/MessageWindowNotifier.h"

namespace orv {

TMessageWindowNotifier::TMessageWindowNotifier(TMessageWindow window, THandler handler,
                                               QObject* parent)
    : QObject(parent), Window(std::move(window)), Handler(std::move(handler)),
      Notifier(Window.Fd(), QSocketNotifier::Read) {
    connect(&Notifier, &QSocketNotifier::activated, this, [this] { Dispatch(); });
}

void TMessageWindowNotifier::Dispatch() {
    // Receive returns nothing once no connection is pending, so one activation drains them all.
    while (auto message = Window.Receive()) {
        Handler(*message);
    }
}

} // namespace orv
