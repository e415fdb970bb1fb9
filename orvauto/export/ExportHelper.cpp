/*
 * Holds the parts shared by every exporter. The default section is framed through AddLine calls,
 * and the document is opened by the shell. Finish takes the completed bytes from the subclass and
 * writes them to the target path.
 */
#include "orvauto/export/ExportHelper.h"

#include "foundation/core/Errors.h"
#include "foundation/files/ShTools.h"
#include "platform/files/FileOperations.h"
#include "platform/system/WinError.h"

namespace orv {

void TExportHelper::AddSection(std::string_view heading) {
    const std::string rule(kExportRuleWidth, '*');
    AddLine("");
    AddLine(rule);
    AddLine(" " + std::string(heading));
    AddLine(rule);
}

bool TExportHelper::Open() {
    return ShellOpen(Target);
}

std::string TExportHelper::Finish() {
    const std::string document = TakeDocument();
    try {
        WriteFileAtomically(Target, document);
    } catch (const EWinError& error) {
        // Only platform errors are turned into ESystemError, with their code and a message naming
        // the file; other exceptions pass through unchanged.
        throw ESystemError(error.Code,
                           "Невозможно создать файл \"" + Target + "\". " + error.what());
    }
    return Target;
}

} // namespace orv
