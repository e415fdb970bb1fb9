#pragma once

#include "platform/files/FileDescriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Window messages between the programs of one user: each registered top-level
// window is a socket in the user's private runtime directory, beside a small
// file with its process, class and title. Messages are posted (never waited
// for); registered messages travel by their name.
namespace orv {

using TWindowHandle = std::uint32_t;

namespace wm {
constexpr std::uint32_t Close = 0x0010;
constexpr std::uint32_t QueryEndSession = 0x0011;
constexpr std::uint32_t User = 0x0400;
constexpr std::int64_t EndSessionLogoff = 0x80000000;
} // namespace wm

struct TWindowMessage {
    std::uint32_t Message = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;
    std::string Name; // the registered message's name; empty for others
};

struct TWindowInfo {
    TWindowHandle Handle = 0;
    pid_t Pid = 0;
    std::string ClassName;
    std::string Title;
};

// The number of a registered message, 0xC000 to 0xFFFF, the same in every
// process for the same name (compared without case, as Windows does).
std::uint32_t RegisterWindowMessage(std::string_view name);

// The mailbox of one registered window; closing it unregisters the window.
class TMessageWindow {
public:
    // None when the runtime directory is unusable; `error` holds the code.
    static std::optional<TMessageWindow> Register(std::string_view className,
                                                  std::string_view title, int& error);

    TMessageWindow(TMessageWindow&& other) noexcept;
    TMessageWindow& operator=(TMessageWindow&&) = delete;
    TMessageWindow(const TMessageWindow&) = delete;
    ~TMessageWindow();

    TWindowHandle Handle() const { return Id; }
    // Readable while messages wait (for an event loop to watch).
    int Fd() const { return Listener.Get(); }
    // The next waiting message, without waiting.
    std::optional<TWindowMessage> Receive();
    // The next message within the time-out (negative: without limit).
    std::optional<TWindowMessage> WaitMessage(int timeoutMs);

private:
    TMessageWindow(TWindowHandle handle, TFileDescriptor listener, std::string directory)
        : Id(handle), Listener(std::move(listener)), Directory(std::move(directory)) {}

    TWindowHandle Id;
    TFileDescriptor Listener;
    std::string Directory;
};

// The registered windows of the user; windows left by dead programs are
// removed on the way.
std::vector<TWindowInfo> EnumerateWindows();
// The first window with this title (and class, unless empty), compared
// without case as FindWindow does.
std::optional<TWindowHandle> FindWindow(std::string_view className, std::string_view title);

bool PostWindowMessage(TWindowHandle window, std::uint32_t message, std::int64_t wParam,
                       std::int64_t lParam);
bool PostRegisteredMessage(TWindowHandle window, std::string_view name, std::int64_t wParam,
                           std::int64_t lParam);
// Posts a registered message to every registered window; returns how many
// windows it reached.
int BroadcastRegisteredMessage(std::string_view name, std::int64_t wParam, std::int64_t lParam);

} // namespace orv
