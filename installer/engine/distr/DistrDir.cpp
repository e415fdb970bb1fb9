#include "installer/engine/distr/DistrDir.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/setup/EngineMessages.h"
#include "platform/text/TextCase.h"

namespace orv {

void ValidateDistrDir(std::string_view targetDir, std::string_view installDir) {
    const std::string target = IncludeTrailingBackslash(targetDir);
    const std::string install = IncludeTrailingBackslash(installDir);
    // With the backslash added, both "D:" and "D:\" have three characters, so both are refused
    // here.
    if (target.size() <= 3)
        RaiseRuntime(205, "Дистрибутив не может быть создан в этом каталоге");
    if (SameText(target, install))
        RaiseRuntime(206, "Дистрибутив не может быть создан в каталоге установки программы");
    if (SameText(target, install + "DISTR\\"))
        RaiseRuntime(207, "Дистрибутив не может быть создан в каталоге, который "
                          "содержит файлы для построения дистрибутива");
}

} // namespace orv
