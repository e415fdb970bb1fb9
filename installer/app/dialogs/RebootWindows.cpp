/*
 * Gathers the restart question's texts from the language file, with built-in Russian defaults, and
 * takes Cancel from the shared dialog texts.
 */
#include "installer/app/dialogs/RebootWindows.h"

#include "foundation/localisation/DialogConsts.h"
#include "foundation/localisation/OrvLang.h"

namespace orv {

TRebootWindowsTexts RebootWindowsTexts() {
    // Key 4 is the caption, key 1 the body and key 2 the button. The #13#10 sequences in the
    // default are passed on unchanged here.
    return {LangGetMessage(kRebootWindowsSection, 4, "Перезапуск Windows"),
            LangGetMessage(kRebootWindowsSection, 1,
                           "Для завершения установки системных файлов программе установки "
                           "#13#10требуется перезапустить Windows. Закройте все приложения, "
                           "включая #13#10сеансы DOS, сохранив на диске последние версии рабочих "
                           "файлов, а #13#10затем вернитесь в данное окно и нажмите кнопку "
                           "Продолжить.#13#10#13#10После перезагрузки установка будет завершена."),
            LangGetMessage(kRebootWindowsSection, 2, "Продолжить"), DialogTexts().Cancel};
}

} // namespace orv
