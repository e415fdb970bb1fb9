/*
 * Passes a mail draft as xdg-email style options to the configured mail command and reports
 * whether it succeeded.
 */
#include "platform/shell/MailComposer.h"

#include "platform/shell/DesktopCommand.h"

namespace orv {

bool ComposeMail(const TMailDraft& draft) {
    return RunDesktopCommand(
        DesktopCommand("MailCommand", "xdg-email"),
        {"--utf8", "--subject", draft.Subject, "--body", draft.Body, draft.Recipient});
}

} // namespace orv
