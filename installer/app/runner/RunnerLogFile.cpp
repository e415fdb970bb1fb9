/*
 * Writes the runner's message rows to a log file, either one chosen in a save dialog or a fixed
 * file in the program's temporary path that is then opened with ShellOpen. WriteLog does the work
 * for both: it reads an existing file, and when asked it offers replace, append or cancel. It puts
 * a header in front of a log that starts empty, adds the rows, and writes the whole text in one
 * atomic write.
 */
#include "foundation/files/ShTools.h"
#include "foundation/localisation/DialogConsts.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/engine/setup/EngineMessages.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/PathMapping.h"

namespace orv {

namespace {

constexpr std::string_view kLogFileName = "orvsetup.log";

// The buttons of the question about an existing log file.
constexpr int kReplace = id::Yes;
// Replace and Append reuse the Yes and No identifiers, so an answer of id::No means append.
constexpr int kAppend = id::No;

} // namespace

bool TOperationRunner::WriteLog(const std::string& fileName, bool ask) {
    const std::string file = FullWindowsPath(fileName);
    // The old contents are read only when the file exists; they are needed for appending and to
    // know whether to ask.
    std::optional<std::string> old;
    if (FileExists(file))
        old = TWinFile(file, kAccessRead, kShareRead, TCreation::OpenExisting).ReadAll();
    bool append = false;
    // Without asking, an existing file is always replaced.
    if (ask && old) {
        TMessageBoxRequest request;
        request.Caption = DialogTexts().Confirmation;
        request.Text = RuntimeText(184, "Файл \"%s\" существует.", {fileName});
        request.Icon = EMessageBoxIcon::Question;
        request.Buttons = {{kReplace, RuntimeText(185, "Заменить")},
                           {kAppend, RuntimeText(186, "Добавить")},
                           {id::Cancel, RuntimeText(187, "Отмена")}};
        request.DefaultId = kReplace;
        request.EscapeId = id::Cancel;
        request.SafestId = id::Cancel;
        const int answer = Ask(request);
        if (answer == id::Cancel)
            return false;
        append = answer == kAppend;
    }
    // Appending to an empty file gets the header just like a new file.
    std::string text = append ? std::move(*old) : std::string();
    if (text.empty()) {
        const std::string version = EngineObject ? EngineObject->Version : std::string();
        text = LogFileHeader(RuntimeText(188, "%s (версия %s)", {WindowCaption(), version}),
                             RuntimeText(189, "Программы ОРВ: установка и обслуживание"),
                             RuntimeText(190, "Журнал сообщений программы установки"));
    }
    text += LogFileRows(MessageRows);
    WriteFileAtomically(file, text);
    return true;
}

void TOperationRunner::SaveLogToFile() {
    const std::optional<std::string> fileName = FrontEnd.ChooseLogFile(
        {"Файлы журналов (*.log)|*.log|Все файлы (*.*)|*.*", std::string(kLogFileName)});
    if (!fileName)
        return;
    if (WriteLog(*fileName, true))
        Show(kMessageInformation,
             InformationText(61, "Журнал сохранен в файле \"%s\".", {*fileName}));
}

void TOperationRunner::OpenLogInNotepad() {
    const std::string fileName = ProgramTempPath() + std::string(kLogFileName);
    // The answer is ignored: with ask false WriteLog never cancels, and the temporary file is
    // rewritten on every call.
    WriteLog(fileName, false);
    ShellOpen(fileName);
}

} // namespace orv
