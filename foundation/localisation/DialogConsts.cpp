/*
 * Holds the one mutable set of dialog texts and a table that ties each of its 26 members to a
 * message number. A language loader can assign DialogTexts().*entry.Text for every entry without
 * naming the members.
 */
#include "foundation/localisation/DialogConsts.h"

namespace orv {

TDialogTexts& DialogTexts() {
    // Built on the first call; the language guarantees that this initialisation runs once, even
    // across threads.
    static TDialogTexts texts;
    return texts;
}

// Lists each of the 26 members exactly once; only the number 9 appears twice.
const std::array<TDialogTextNumber, 26> kDialogTextNumbers = {{
    {&TDialogTexts::Warning, 17},     {&TDialogTexts::Error, 18},
    {&TDialogTexts::Information, 19}, {&TDialogTexts::Confirmation, 20},
    {&TDialogTexts::Yes, 6},          {&TDialogTexts::No, 7},
    {&TDialogTexts::OK, 8},           {&TDialogTexts::Cancel, 2},
    {&TDialogTexts::Help, 9},         {&TDialogTexts::HelpNone, 16},
    {&TDialogTexts::HelpCaption, 9},  {&TDialogTexts::Abort, 10},
    {&TDialogTexts::Retry, 11},       {&TDialogTexts::Ignore, 12},
    {&TDialogTexts::All, 13},         {&TDialogTexts::NoToAll, 14},
    {&TDialogTexts::YesToAll, 15},    {&TDialogTexts::CancelQuestion, 21},
    {&TDialogTexts::FormColor, 22},   {&TDialogTexts::FontColor, 23},
    {&TDialogTexts::EditUndo, 24},    {&TDialogTexts::EditCut, 25},
    {&TDialogTexts::EditCopy, 26},    {&TDialogTexts::EditPaste, 27},
    {&TDialogTexts::EditDelete, 28},  {&TDialogTexts::EditSelectAll, 29},
}};

} // namespace orv
