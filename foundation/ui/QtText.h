#pragma once

#include <QString>
#include <string_view>

namespace orv {

// A UTF-8 text of ours for Qt.
inline QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace orv
