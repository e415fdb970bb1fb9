/*
 * Registers or unregisters an OLE server only when it is a program with no .tlb file beside it, by
 * running it with "/regserver" or "/unregserver". Every other file raises message 169.
 */
#include "installer/engine/install/OleServer.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/ExecApi.h"
#include "installer/engine/setup/EngineMessages.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

namespace orv {

void RegisterOleServer(const std::string& file, bool unregister) {
    if (SameText(ExtractFileExt(file), ".exe") && !FileExists(ChangeFileExt(file, ".tlb"))) {
        int error = 0;
        // StartProcess returning 0 means the start failed, which is reported with the system
        // message for `error`.
        if (StartProcess("\"" + file + "\"" + (unregister ? " /unregserver" : " /regserver"), false,
                         &error) == 0)
            throw EOrvError(SysErrorMessage(error));
        return;
    }
    RaiseRuntime(169, "Ошибка загрузки %s", {file});
}

} // namespace orv
