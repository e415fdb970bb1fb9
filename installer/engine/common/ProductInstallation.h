#pragma once

#include <string>
#include <string_view>

// Finding an installed product of the family: a directory is an installation
// when it holds both "InstCfg.ini" and "Setup.ini" and its description names a
// version.
namespace orv {

struct TProductInfo {
    bool Found = false;
    std::string Name;
    std::string Version;
};

// The product section is the given one, else "Products"/"Product1". The name
// is "ProductName1" of the current language's section when that has one,
// else of the product section.
TProductInfo ReadProductInfo(std::string_view dir, std::string_view productSection = {});

// The installation directory of a product (as its record stores it), or
// empty: among the sections of the common file ("orv.ini" when empty) whose
// "ProductID" is the product, the installation with the greatest version (text
// comparison; the first of equals). When the common file has none, "orv.cfg"
// is made sure of and searched.
std::string FindProductInstallation(std::string_view productId, std::string_view commonFile = {});

} // namespace orv
