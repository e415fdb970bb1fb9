#pragma once

#include <string>
#include <string_view>

// The folder of update files last used for a product: a string value per
// product under HKCU "Software\Orv\RenewPath", with section "RenewPath" of the
// common file ("orv.ini" when empty) as the older store read when the
// registry has none.
namespace orv {

std::string GetRenewPath(std::string_view productId, std::string_view commonFile = {});
// Failures are ignored: the folder is only a convenience.
void SetRenewPath(std::string_view productId, std::string_view folder);

} // namespace orv
