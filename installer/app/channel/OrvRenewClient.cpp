/*
 * Runs one request to the update service. The client encodes the program path and command line
 * into the shared buffer under the command lock, signals the server event, and then waits on the
 * client event for each server message. Progress and copy-file messages are answered in the same
 * buffer and acknowledged through the server event; a result, an error or an unknown command ends
 * the exchange. While waiting, the client checks at each kLivenessIntervalMs whether the service's
 * liveness lock is still held.
 */
#include "installer/app/channel/OrvRenewClient.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/channel/RenewObjectNames.h"
#include "installer/engine/archives/MemberFailure.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"

#include <charconv>

namespace orv {
namespace {

// How often a waiting client looks whether the service still runs.
constexpr int kLivenessIntervalMs = 200;

const char* const kServiceGone =
    "Служба обновления OrvRenewService завершила работу, не закончив операцию";

// Ends the lock's hold however the exchange ends.
class TLockHold {
public:
    // This waits without limit, so a second client blocks here until the first exchange ends.
    explicit TLockHold(TMutex& lock) : Lock(lock) { Lock.Acquire(-1); }
    ~TLockHold() { Lock.Release(); }
    TLockHold(const TLockHold&) = delete;
    TLockHold& operator=(const TLockHold&) = delete;

private:
    TMutex& Lock;
};

// Anything but a complete decimal int gives 0 rather than failing, e.g. "12x" or "".
int DecimalOrZero(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

TOrvRenewClient::TOrvRenewClient() : Helper(ERenewSide::Client, kRenewRequestConstant) {}

bool TOrvRenewClient::WaitForService() {
    for (;;) {
        if (Helper.ClientEvent().Wait(kLivenessIntervalMs))
            return true;
        // The service may have answered just before it ended.
        if (!Helper.ServiceAlive())
            return Helper.ClientEvent().Wait(0);
    }
}

void TOrvRenewClient::AnswerProgress(std::string_view parameter, const TRenewProgress& progress) {
    // A parameter without a comma, such as "5", is not reported, but the server event is still
    // signalled so the server stops waiting; "5,x" reports (5, 0).
    if (const auto comma = parameter.find(','); comma != std::string_view::npos && progress)
        progress(DecimalOrZero(parameter.substr(0, comma)),
                 DecimalOrZero(parameter.substr(comma + 1)));
    Helper.ServerEvent().Signal();
}

void TOrvRenewClient::AnswerCopyFile(std::string_view path) {
    std::string reply;
    const std::string tempDir = ProgramTempPath();
    // Without a temporary folder or an existing source file, the reply carries an empty name.
    if (!tempDir.empty() && FileExists(path)) {
        const std::string copy = tempDir + ExtractFileName(path);
        try {
            CopyFile(path, copy, false);
            reply = copy;
        } catch (const EWinError&) {
            // The service learns from the empty name that there is no copy.
        }
    }
    // The answer overwrites the service's message in the buffer before the server event wakes the
    // service.
    Helper.Commands().WriteCommand({std::string(kCopyFileNameCommand), reply});
    Helper.ServerEvent().Signal();
}

TRenewOutcome TOrvRenewClient::RunSetup(std::string_view programPath, std::string_view commandLine,
                                        const TRenewProgress& progress) {
    const std::string block =
        EncodeRenewRequest({Helper.Value(), std::string(programPath), std::string(commandLine)});
    const TLockHold hold(Helper.CommandLock());
    // Written raw because EncodeRenewRequest has already converted the strings and the block
    // starts with the binary constant.
    Helper.Commands().WriteCommand({std::string(kRunOrvSetupCommand), block}, true);
    Helper.ServerEvent().Signal();
    for (;;) {
        if (!WaitForService())
            return {false, kServiceGone};
        const TRenewCommand message = Helper.Commands().ReadCommand();
        if (message.Command == kProgressCommand) {
            AnswerProgress(message.Parameter, progress);
        } else if (message.Command == kCopyFileCommand) {
            AnswerCopyFile(message.Parameter);
        } else if (message.Command == kResultCommand) {
            // Only a parameter equal to kSuccessResult counts as success; the text is empty either
            // way.
            return {message.Parameter == kSuccessResult, {}};
        } else if (message.Command == kErrorCommand) {
            return {false, message.Parameter};
        } else {
            return {false, LangFormatMessage(kRuntimeMessages, 217,
                                             "Неизвестная команда: %s, параметры: %s",
                                             {message.Command, message.Parameter})};
        }
    }
}

bool OrvRenewServicePresent() {
    return SharedMemExists(kRenewCommandBufferName);
}

} // namespace orv
