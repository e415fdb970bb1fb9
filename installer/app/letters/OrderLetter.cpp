/*
 * Composes the order letter from a TLetterForm. OrderValues picks the program and the version or
 * date pair, OrderType names the request, and LetterSubject and LetterBody turn these into text.
 * LetterBody calls both helpers itself, so a caller needs only the form. The order type decides
 * which fields follow the common header lines and ToAddress.
 */
#include "installer/app/letters/OrderLetter.h"

#include "installer/app/letters/LetterTexts.h"

namespace orv {

namespace {

// The subscription dialog chooses subscription order types whatever the form's Kind is.
bool IsSubscription(const TLetterForm& form) {
    return form.Dialog == TLetterDialog::Subscribe;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

constexpr std::string_view kSubscribeModeNames[] = {"News", "Files", "Links"};

} // namespace

TOrderValues OrderValues(const TLetterForm& form) {
    TOrderValues values;
    // For the courses, the form's program id and name are replaced by kCbrCoursesProgramId and the
    // localized courses name, in either dialog.
    const bool courses = form.Kind == TOrderKind::CbrCourses;
    values.ProgramId = courses ? std::string(kCbrCoursesProgramId) : form.ProgramId;
    values.ProgramName =
        courses ? SendLetterText(TSendLetterText::CbrCoursesName) : form.ProgramName;
    // A subscription carries only the starting version, or none for the courses. ToValue stays
    // empty.
    if (IsSubscription(form)) {
        values.FromValue = courses ? std::string() : form.FromVersion;
        return values;
    }
    switch (form.Kind) {
    case TOrderKind::Update:
        values.FromValue = form.FromVersion;
        // Choosing the last version writes kAnyVersion instead of the chosen target.
        values.ToValue = form.LastVersion ? std::string(kAnyVersion) : form.ToVersion;
        break;
    case TOrderKind::Distribution:
        values.FromValue = kAnyVersion;
        values.ToValue = kAnyVersion;
        break;
    // For the courses, the From and To values hold dates, not versions.
    case TOrderKind::CbrCourses:
        values.FromValue = form.FromDate;
        values.ToValue = form.ToDate;
        break;
    }
    return values;
}

std::string OrderType(const TLetterForm& form) {
    if (IsSubscription(form)) {
        // An unsubscribe request outranks the info request.
        if (form.Unsubscribe)
            return "Unsubscribe";
        return form.OrderSubscribeInfo ? "SubscribeInfo" : "Subscribe";
    }
    switch (form.Kind) {
    case TOrderKind::Update:
        return "RenewOrder";
    case TOrderKind::Distribution:
        return "DistrOrder";
    case TOrderKind::CbrCourses:
        // CbrCourses, and any value outside the listed cases, ends in "CbrCoursesOrder".
        break;
    }
    return "CbrCoursesOrder";
}

// The subject depends on Kind alone, so subscription letters get the subject of their kind too.
std::string LetterSubject(const TLetterForm& form) {
    switch (form.Kind) {
    case TOrderKind::Update:
        return SendLetterFormat(TSendLetterText::UpdateSubject, OrderValues(form).ProgramName);
    case TOrderKind::Distribution:
        return SendLetterFormat(TSendLetterText::DistributionSubject,
                                OrderValues(form).ProgramName);
    case TOrderKind::CbrCourses:
        break;
    }
    return SendLetterText(TSendLetterText::CbrCoursesSubject);
}

std::vector<std::string> LetterBody(const TLetterForm& form) {
    const TOrderValues values = OrderValues(form);
    const std::string type = OrderType(form);
    // The info request leaves out the program id and name lines. An empty id or name is left out
    // in every type.
    const bool info = type == "SubscribeInfo";
    std::vector<std::string> lines = {
        std::string(kLetterFrameLine),
        LetterTitleLine(),
        LetterNoticeLine(3),
        LetterNoticeLine(2),
        std::string(kLetterFrameLine),
        " ",
        "[RenewOrder]",
        "  OrderType   : " + type,
    };
    if (!info && !values.ProgramId.empty())
        lines.push_back("  ProgramID   : " + values.ProgramId);
    if (!info && !values.ProgramName.empty())
        lines.push_back("  ProgramName : " + values.ProgramName);
    lines.push_back("  ToAddress   : " + form.Settings.ToAddress);

    // Unsubscribe and info letters end right after ToAddress, with no size lines.
    if (type == "Unsubscribe" || info)
        return lines;
    if (type == "RenewOrder") {
        lines.push_back("  FromVersion : " + values.FromValue);
        lines.push_back("  ToVersion   : " + values.ToValue);
        lines.push_back("  CanDistr    : " + Flag(form.CanDistrib));
    } else if (type == "CbrCoursesOrder") {
        lines.push_back("  FromDate    : " + values.FromValue);
        lines.push_back("  ToDate      : " + values.ToValue);
    } else if (type == "Subscribe") {
        // A courses subscription has no version or mode lines, but still gets the subscriber's
        // details.
        if (form.Kind != TOrderKind::CbrCourses) {
            lines.push_back("  FromVersion : " + values.FromValue);
            // Mode indexes the three-name table, so it must be 0 to 2: mode 1 writes "Files".
            lines.push_back("  SubscribeMode   : " +
                            std::string(kSubscribeModeNames[static_cast<int>(form.Mode)]));
        }
        const TLetterSettings& s = form.Settings;
        lines.push_back("  SubscriberFIO   : " + s.SubscriberFIO);
        lines.push_back("  SubscriberOrg   : " + s.SubscriberOrg);
        lines.push_back("  SubscriberTown  : " + s.SubscriberTown);
        lines.push_back("  SubscriberPhone : " + s.SubscriberPhone);
        lines.push_back("  SubscriberAltEMail : " + s.SubscriberAltEMail);
    }
    // These size lines close every other type. DistrOrder gets only these lines, because its
    // kAnyVersion values are not written.
    lines.push_back("  MaxLetterSize  : " + std::to_string(form.Settings.MaxLetterSize));
    lines.push_back("  MaxLettersSize : " + std::to_string(form.Settings.MaxLettersSize));
    // This flag appears only in Subscribe letters, after the sizes.
    if (type == "Subscribe")
        lines.push_back("  SendRenewFilesToLastVersion : " +
                        Flag(form.SendRenewFilesToLastVersion));
    return lines;
}

} // namespace orv
