#pragma once

#include "foundation/text/FormatSettings.h"
#include "orvauto/rates/CoursesAnswer.h"

#include <optional>
#include <string_view>

// The daily rates as XML: root "ValCurs" (in any case) with "Date" in the form
// dd.mm.yyyy, one child per currency with "NumCode", "CharCode", "Nominal"
// and "Value". The document is read in the encoding its declaration names.
namespace orv {

// Nothing when the bytes are not that document (an HTML page, an empty or a
// cut-off body, an encoding we do not know, no readable date).
std::optional<TCoursesAnswer> ParseCoursesXml(std::string_view bytes,
                                              const TFormatSettings& settings);

} // namespace orv
