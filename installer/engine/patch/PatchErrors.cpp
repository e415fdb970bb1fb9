/*
 * Builds the two patch errors' messages through the localisation layer from numbered entries of
 * the runtime message table, each given a Russian text, the second with the file path filled in.
 */
#include "installer/engine/patch/PatchErrors.h"

#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"

#include <string>

namespace orv {

EPatchDamaged::EPatchDamaged()
    : EOrvError(LangGetMessage(kRuntimeMessages, 320, "Файл обновления повреждён")) {}

EPackedFileDamaged::EPackedFileDamaged(std::string_view path)
    : EOrvError(LangFormatMessage(kRuntimeMessages, 321, "Неверный формат сжатых данных файла (%s)",
                                  {std::string(path)})) {}

} // namespace orv
