/*
 * Exercises saving and loading the letter settings in the current user's OrderRenew key, including
 * the scrambled password format and the range limits on sizes. It also covers the fallbacks that
 * supply a server and address when none is stored: an internet account registry key, or an
 * account.cfg file found through a users depot value. The machine-wide transport settings are
 * checked too. Helper functions build account.cfg byte by byte, so both good and damaged files can
 * be parsed exactly as written.
 */
#include "installer/app/letters/LetterSettings.h"

#include "foundation/settings/RegistryIniFile.h"
#include "installer/app/letters/BatAccountFile.h"
#include "installer/app/letters/LetterTransport.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class LetterSettings : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }

    // Returns the raw stored text of a value, or "<missing>" so that an absent value is told apart
    // from an empty one.
    static std::string Stored(std::string_view name) {
        const auto value = RegQueryValue(TRootKey::CurrentUser, "Software\\ORV\\OrderRenew", name);
        return value ? value->Data : "<missing>";
    }
    static void SetUserValue(std::string_view key, std::string_view name, std::string_view text) {
        RegSetValue(TRootKey::CurrentUser, key, name, TRegValue::String(std::string(text)));
    }

    // The fixture's test root, through which the tests write files under drive_c.
    test::TTestRoot Root;
};

TEST_F(LetterSettings, StoresThePasswordScrambledInHexadecimal) {
    TLetterSettings settings;
    settings.Password = "ab";
    SaveLetterSettings(settings);
    EXPECT_EQ(Stored("Password"), "0360"); // 61^62, 62^2
    // Decoding runs the chain back from the end: 0x60 ^ 2 gives 'b', then 0x03 ^ 'b' gives 'a'.
    EXPECT_EQ(PasswordOfStored("0360"), "ab");
    // Characters that are no hexadecimal digits count as 0: "Z0" is 00.
    EXPECT_EQ(PasswordOfStored("Z061"), "cc");
    // A trailing odd hex digit is dropped, so "036" decodes the same as the two-digit "03".
    EXPECT_EQ(PasswordOfStored("036"), PasswordOfStored("03"));
}

TEST_F(LetterSettings, ThePasswordSurvivesASaveAndALoad) {
    // Cyrillic letters and № come back intact because the password goes through code page 1251.
    // The ö has no place in that code page and comes back as '?'.
    for (const std::string password : {"a", "секрет№1 ё", "p@ss wörd", ""}) {
        TLetterSettings settings;
        settings.ServerAddr = "smtp.example.org";
        settings.Password = password;
        SaveLetterSettings(settings);
        EXPECT_EQ(LoadLetterSettings().Password, password == "p@ss wörd" ? "p@ss w?rd" : password)
            << password;
    }
    // The loop ends with the empty password, which is stored as an empty value rather than left
    // missing.
    EXPECT_EQ(Stored("Password"), "");
}

TEST_F(LetterSettings, EveryValueRoundTripsThroughTheUsersKey) {
    TLetterSettings settings;
    settings.ServerAddr = "smtp.example.org";
    settings.ServerPort = "465";
    settings.SenderEMail = "Я <me@example.org>";
    settings.ToAddress = "me@example.org";
    settings.MaxLetterSize = 1500;
    settings.MaxLettersSize = 7;
    settings.UserID = "me";
    settings.Password = "пароль";
    settings.UseTLS = true;
    settings.SubscriberFIO = "Иванов";
    settings.SubscriberOrg = "Org";
    settings.SubscriberTown = "Town";
    settings.SubscriberPhone = "123";
    settings.SubscriberAltEMail = "alt@example.org";
    SaveLetterSettings(settings);
    EXPECT_EQ(Stored("Password"), "0F101E0517FA"); // EF E0 F0 EE EB FC chained, last ^ 6
    // Booleans are stored as "1", and numbers as decimal text.
    EXPECT_EQ(Stored("UseTLS"), "1");
    EXPECT_EQ(Stored("MaxLetterSize"), "1500");

    const TLetterSettings read = LoadLetterSettings();
    EXPECT_EQ(read.ServerAddr, settings.ServerAddr);
    EXPECT_EQ(read.ServerPort, settings.ServerPort);
    EXPECT_EQ(read.SenderEMail, settings.SenderEMail);
    EXPECT_EQ(read.ToAddress, settings.ToAddress);
    EXPECT_EQ(read.MaxLetterSize, 1500);
    EXPECT_EQ(read.MaxLettersSize, 7);
    EXPECT_EQ(read.UserID, "me");
    EXPECT_EQ(read.Password, "пароль");
    EXPECT_TRUE(read.UseTLS);
    EXPECT_EQ(read.SubscriberFIO, "Иванов");
    EXPECT_EQ(read.SubscriberOrg, "Org");
    EXPECT_EQ(read.SubscriberTown, "Town");
    EXPECT_EQ(read.SubscriberPhone, "123");
    EXPECT_EQ(read.SubscriberAltEMail, "alt@example.org");
}

TEST_F(LetterSettings, DefaultsAndLimits) {
    TLetterSettings read = LoadLetterSettings();
    // With nothing stored, the port is "25", the limits are 7000 and 30, and TLS is off.
    EXPECT_EQ(read.ServerPort, "25");
    EXPECT_EQ(read.MaxLetterSize, 7000);
    EXPECT_EQ(read.MaxLettersSize, 30);
    EXPECT_FALSE(read.UseTLS);
    SetUserValue("Software\\ORV\\OrderRenew", "MaxLetterSize", "99999");
    SetUserValue("Software\\ORV\\OrderRenew", "MaxLettersSize", "-4");
    // Stored values outside the allowed range are clamped on load: 99999 down to 20000, and -4 up
    // to 0.
    read = LoadLetterSettings();
    EXPECT_EQ(read.MaxLetterSize, 20000);
    EXPECT_EQ(read.MaxLettersSize, 0);
}

TEST_F(LetterSettings, WithoutAServerTheInternetAccountGivesServerAndAddress) {
    const std::string key = "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";
    SetUserValue(key, "SMTP Server", "mail.example.org");
    SetUserValue(key, "SMTP Email Address", "user@example.org");
    // With no server in the user's key, the account key 00000001 supplies ServerAddr from "SMTP
    // Server" and ToAddress from "SMTP Email Address".
    TLetterSettings read = LoadLetterSettings();
    EXPECT_EQ(read.ServerAddr, "mail.example.org");
    EXPECT_EQ(read.ToAddress, "user@example.org");

    // A stored server keeps the stored fields.
    TLetterSettings own;
    own.ServerAddr = "own.example.org";
    own.ToAddress = "own@example.org";
    // Once a server is saved, the load keeps both stored fields and ignores the account key.
    SaveLetterSettings(own);
    read = LoadLetterSettings();
    EXPECT_EQ(read.ServerAddr, "own.example.org");
    EXPECT_EQ(read.ToAddress, "own@example.org");
}

// One record of "account.cfg": number, length, bytes.
std::string Record(std::uint32_t number, std::string_view bytes) {
    std::string record;
    for (const std::uint32_t value : {number, static_cast<std::uint32_t>(bytes.size())})
        for (int shift = 0; shift < 32; shift += 8)
            record += static_cast<char>((value >> shift) & 0xFF);
    return record + std::string(bytes);
}
// A string inside a record: its 32-bit length and the bytes.
std::string Text(std::string_view bytes) {
    // Cuts off the first four bytes, which hold the number (here equal to the length), leaving
    // only the length prefix and the bytes. Text("ab") is 02 00 00 00 'a' 'b'.
    return Record(static_cast<std::uint32_t>(bytes.size()), bytes).substr(4);
}

// Records 1 to 10 with the given bytes of records 2 and 10.
std::string Account(std::string_view address = Text("user@bat.example"),
                    std::string_view server = Text("smtp.bat.example")) {
    std::string file;
    // Records other than 2 and 10 hold number*3 filler bytes; record 3, for instance, holds nine
    // 'x'.
    for (std::uint32_t number = 1; number <= 10; ++number)
        file += Record(number, number == 2    ? address
                               : number == 10 ? server
                                              : std::string(number * 3, 'x'));
    return file;
}

TEST_F(LetterSettings, TheBatAccountFileGivesServerAndAddress) {
    // Bytes after record 10 are ignored.
    auto account = ParseBatAccount(Account() + "trailing bytes are never read");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Server, "smtp.bat.example");
    EXPECT_EQ(account->Address, "user@bat.example");

    // Code page 1251, and a string shorter than its record.
    account = ParseBatAccount(Account(Text("\xCF\xF0\xE8\xE2\xE5\xF2") + "pad", Text("")));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Address, "Привет");
    EXPECT_EQ(account->Server, "");

    const std::string longest(200, 's');
    // Record 10 is 200 bytes long: a length prefix claiming 200, then 196 's'. The claimed string
    // would overrun its record by four bytes.
    account = ParseBatAccount(Account(Text(""), Record(200, "").substr(0, 4) + longest.substr(4)));
    EXPECT_FALSE(account); // a string of 200 bytes cannot fit a record of 200
    // The same 196 bytes behind a true length prefix fill the 200-byte record exactly and are
    // accepted.
    account = ParseBatAccount(Account(Text(""), Text(longest.substr(4))));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Server, longest.substr(4));
}

TEST_F(LetterSettings, ADamagedBatAccountFileGivesNothing) {
    const std::string good = Account();
    std::string wrongNumber = good;
    // A first record numbered 2 instead of 1 is rejected.
    wrongNumber[0] = 2;
    std::string longRecord = good;
    longRecord[4] = static_cast<char>(201); // record 1 claims 201 bytes
    // Inserting 198 'x' after the three original filler bytes makes record 1 really hold 201
    // bytes. The only fault left is the record's size.
    longRecord.insert(8 + 3, 201 - 3, 'x');
    const std::string lastRecord = Record(10, Text("smtp.bat.example"));
    // The cases are: no bytes at all; too few bytes for one record header; record 10 truncated;
    // record 10 missing; and, in the last case, record 1 claiming 0xFFFFFFFF bytes.
    const std::string cases[] = {
        "",
        good.substr(0, 7),
        good.substr(0, good.size() - 1),                 // record 10 cut short
        good.substr(0, good.size() - lastRecord.size()), // no record 10
        wrongNumber,
        longRecord,
        Account(Record(201, "").substr(0, 4) + std::string(196, 'a')), // a string beyond 200
        Account(Text("abc").substr(0, 5)),                             // a string beyond its record
        Account("\x01\x02"),                                           // no room for the length
        std::string("\x01\0\0\0\xFF\xFF\xFF\xFF", 8),
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(ParseBatAccount(bytes)) << testing::PrintToString(bytes);
}

TEST_F(LetterSettings, TheBatAccountIsFoundThroughItsUsersDepot) {
    Root.Write("drive_c/Bat/Mail/account.cfg", Account());
    SetUserValue("Software\\RIT\\The Bat!\\Users Depot", "Dir #1", "C:\\Bat\\Mail");
    TLetterSettings read = LoadLetterSettings();
    EXPECT_EQ(read.ServerAddr, "smtp.bat.example");
    EXPECT_EQ(read.ToAddress, "user@bat.example");

    // A damaged file leaves the fields empty.
    Root.Write("drive_c/Bat/Mail/account.cfg", Account().substr(0, 40));
    // The first 40 bytes hold only part of the records, so parsing fails and both fields stay
    // empty rather than half filled.
    read = LoadLetterSettings();
    EXPECT_EQ(read.ServerAddr, "");
    EXPECT_EQ(read.ToAddress, "");

    // So does a folder that does not exist.
    SetUserValue("Software\\RIT\\The Bat!\\Users Depot", "Dir #1", "C:\\Nowhere");
    EXPECT_EQ(LoadLetterSettings().ServerAddr, "");
}

TEST_F(LetterSettings, TheTransportSettingsOfTheMachine) {
    TLetterTransport transport = ReadLetterTransport();
    // With no machine values, the defaults are the order mailbox, no certificate file and a 30000
    // ms timeout.
    EXPECT_EQ(transport.OrderMailbox, "orders@orv.example");
    EXPECT_EQ(transport.TrustedCertificates, "");
    EXPECT_EQ(transport.Timeout.count(), 30000);
    // The transport values live in the OrderRenew section of the local machine's Software\ORV key,
    // and Timeout counts milliseconds.
    TRegistryIniFile machine("Software\\ORV", TRootKey::LocalMachine);
    machine.WriteString("OrderRenew", "OrderMailbox", "box@example.org");
    machine.WriteString("OrderRenew", "TrustedCertificates", "C:\\ca.pem");
    machine.WriteInteger("OrderRenew", "Timeout", 500);
    transport = ReadLetterTransport();
    EXPECT_EQ(transport.OrderMailbox, "box@example.org");
    EXPECT_EQ(transport.TrustedCertificates, "C:\\ca.pem");
    EXPECT_EQ(transport.Timeout.count(), 500);
}

} // namespace
} // namespace orv
