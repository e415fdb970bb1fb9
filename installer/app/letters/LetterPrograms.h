#pragma once

#include "installer/app/letters/LetterForm.h"
#include "installer/engine/common/ProductTypes.h"

#include <string>
#include <string_view>
#include <vector>

// Which program a letter is about: the pick list of the maker's programs and
// the set-up of the dialog for one of them.
namespace orv {

struct TProgramChoice {
    int Slot = 0; // in the product type table
    std::string Name;
};
// Every slot of the table with a name, in slot order.
std::vector<TProgramChoice> ProgramPickList(const TProductTypeTable& table);

// Sets the dialog up for a program (installed directory and identifier,
// either may be empty) and an order kind (0 update, 1 distribution, 2
// currency rates; a distribution is an update where the dialog has no
// distribution order). With an identifier the program is its table entry and
// an update is from any version; the directory's "Setup.ini" then gives the
// identifier, the name and the version held.
void SetUpForProgram(TLetterForm& form, const TProductTypeTable& table, std::string_view dir,
                     std::string_view id, int kind);

// The user picked a slot: an update of its installed copy when one is found,
// else a distribution order without a version.
void ChooseProgram(TLetterForm& form, const TProductTypeTable& table, int slot);

} // namespace orv
