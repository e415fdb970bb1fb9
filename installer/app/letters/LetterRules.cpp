/*
 * Holds the dialogs' rules and works on the form alone. LetterEnabling derives which controls are
 * open from the dialog, the order kind and the subscription boxes. The setters keep those boxes
 * consistent with each other. ValidateLetter relies on LetterEnabling so that only open fields are
 * checked, and it returns the first problem in a fixed order.
 */
#include "installer/app/letters/LetterRules.h"

#include "installer/app/letters/LetterTexts.h"
#include "platform/text/TextTrim.h"

namespace orv {

TLetterEnabling LetterEnabling(const TLetterForm& form) {
    TLetterEnabling enabling;
    if (form.Dialog == TLetterDialog::RenewOrder) {
        enabling.ProgramList = form.Kind != TOrderKind::CbrCourses;
        enabling.VersionGroup = form.Kind == TOrderKind::Update;
        enabling.FromVersion = enabling.VersionGroup;
        enabling.Dates = form.Kind == TOrderKind::CbrCourses;
        // In the order dialog the subscription members keep their default of true.
        return enabling;
    }
    const bool program = form.Kind == TOrderKind::Update;
    // For example, with "Удалить подписку" set on an update, the program list stays open but the
    // version, type, files, subscriber and size fields close; ordering subscription information
    // also closes the list.
    const bool noSubscription = form.Unsubscribe || form.OrderSubscribeInfo;
    enabling.ProgramList = program && !form.OrderSubscribeInfo;
    enabling.VersionGroup = false;
    enabling.FromVersion = program && !noSubscription;
    enabling.SubscribeMode = program && !noSubscription;
    enabling.SendRenewFiles = !noSubscription && form.Mode != TSubscribeMode::News;
    enabling.SubscriberFields = !noSubscription;
    enabling.SizeLimits = !noSubscription;
    return enabling;
}

void SetUnsubscribe(TLetterForm& form, bool unsubscribe) {
    form.Unsubscribe = unsubscribe;
    if (unsubscribe)
        form.OrderSubscribeInfo = false;
}

void SetOrderSubscribeInfo(TLetterForm& form, bool info) {
    form.OrderSubscribeInfo = info;
    if (info)
        form.Unsubscribe = false;
}

void SetSubscribeMode(TLetterForm& form, TSubscribeMode mode) {
    form.Mode = mode;
    // Changing the type overwrites the files box, so the user's choice there lasts only until the
    // next type change.
    form.SendRenewFilesToLastVersion = mode != TSubscribeMode::News;
}

std::optional<TLetterProblem> ValidateLetter(const TLetterForm& form, bool smtp) {
    const TLetterEnabling enabling = LetterEnabling(form);
    // The checks go in this order: program, its version, the SMTP fields, then the target version;
    // the first failure wins and names the control to focus.
    if (enabling.ProgramList && form.Kind != TOrderKind::CbrCourses) {
        if (form.ProgramId.empty())
            return TLetterProblem{TLetterField::ProgramList,
                                  SendLetterText(TSendLetterText::NoProgram)};
        if (form.Kind == TOrderKind::Update && enabling.FromVersion &&
            Trim(form.FromVersion).empty())
            return TLetterProblem{TLetterField::FromVersion,
                                  SendLetterText(TSendLetterText::NoFromVersion)};
    }
    if (smtp) {
        if (Trim(form.Settings.ToAddress).empty())
            return TLetterProblem{TLetterField::ToAddress,
                                  SendLetterText(TSendLetterText::NoToAddress)};
        if (Trim(form.Settings.ServerAddr).empty())
            return TLetterProblem{TLetterField::ServerAddr,
                                  SendLetterText(TSendLetterText::NoServer)};
    }
    if (form.Dialog == TLetterDialog::RenewOrder && form.Kind == TOrderKind::Update &&
        !form.LastVersion) {
        if (Trim(form.ToVersion).empty())
            return TLetterProblem{TLetterField::ToVersion,
                                  RenewOrderText(TRenewOrderText::NoToVersion)};
        // Both texts are trimmed before comparing, so "5.1 " and "5.1" count as the same version.
        if (Trim(form.ToVersion) == Trim(form.FromVersion))
            return TLetterProblem{TLetterField::ToVersion,
                                  RenewOrderText(TRenewOrderText::SameVersions)};
    }
    return std::nullopt;
}

} // namespace orv
