#pragma once

#include "platform/windows/WindowMessages.h"

#include <QObject>
#include <QSocketNotifier>
#include <functional>

// A registered window whose messages arrive as calls on the GUI thread.
namespace orv {

class TMessageWindowNotifier : public QObject {
public:
    using THandler = std::function<void(const TWindowMessage&)>;

    TMessageWindowNotifier(TMessageWindow window, THandler handler, QObject* parent = nullptr);

    TWindowHandle Handle() const { return Window.Handle(); }

private:
    void Dispatch();

    TMessageWindow Window;
    THandler Handler;
    QSocketNotifier Notifier;
};

} // namespace orv
