#pragma once

#include <string>

// What the letter dialogs hold: the values of their controls, without the
// controls. The dialogs keep one of these in step with their widgets; the
// rules, the composer and the three ways of sending work on it alone.
namespace orv {

// The order kinds in the numbers the callers pass (0 update, 1 distribution,
// 2 currency rates).
enum class TOrderKind { Update = 0, Distribution = 1, CbrCourses = 2 };

// The items of "Тип подписки" in their order.
enum class TSubscribeMode { News = 0, Files = 1, Links = 2 };

enum class TLetterDialog { RenewOrder, Subscribe };

// The stored part (section "OrderRenew"); the password unscrambled.
struct TLetterSettings {
    std::string ServerAddr;
    std::string ServerPort = "25";
    std::string SenderEMail;
    std::string ToAddress;
    int MaxLetterSize = 7000; // KiB, 0 = unlimited
    int MaxLettersSize = 30;  // MiB, 0 = unlimited
    std::string UserID;
    std::string Password;
    bool UseTLS = false;
    std::string SubscriberFIO;
    std::string SubscriberOrg;
    std::string SubscriberTown;
    std::string SubscriberPhone;
    std::string SubscriberAltEMail;
};

inline constexpr int kMaxLetterSizeLimit = 20000;
inline constexpr int kMaxLettersSizeLimit = 100;
inline constexpr int kLetterSizeStep = 100;

struct TLetterForm {
    TLetterDialog Dialog = TLetterDialog::RenewOrder;
    TOrderKind Kind = TOrderKind::Update;

    // The chosen program: its slot in the product type table (0 when none
    // is chosen from the list), its identifier, the text the pick list shows
    // and the directory of its installed copy (may be empty).
    int ProgramSlot = 0;
    std::string ProgramId;
    std::string ProgramName;
    std::string InstalledDir;

    std::string FromVersion;

    // The update order dialog.
    bool LastVersion = true;
    std::string ToVersion;
    bool CanDistrib = false;
    std::string FromDate; // as shown, "DD.MM.YYYY"
    std::string ToDate;

    // The subscription dialog.
    TSubscribeMode Mode = TSubscribeMode::Files;
    bool Unsubscribe = false;
    bool OrderSubscribeInfo = false;
    bool SendRenewFilesToLastVersion = true;

    TLetterSettings Settings;
};

} // namespace orv
