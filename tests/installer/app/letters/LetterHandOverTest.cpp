/*
 * Tests handing an order letter to the mail program. The MailCommand from the platform settings in
 * the registry is tried first, OpenCommand with a mailto link is the fallback, and EOrvError is
 * thrown when both fail. Each command runs the test child program, which either records its
 * arguments into a file or exits with a given code.
 */
#include "installer/app/letters/LetterHandOver.h"

#include "foundation/core/Errors.h"
#include "installer/app/letters/OrderLetter.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/processes/CommandLine.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class LetterHandOver : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        // A distribution order for the program named Авто gives the subject checked in the tests.
        Form.Kind = TOrderKind::Distribution;
        Form.ProgramId = "ORVAUTO";
        Form.ProgramName = "Авто";
        Form.Settings.ToAddress = "me@example.org";
    }
    static void SetCommand(std::string_view setting, const std::string& command) {
        RegSetValue(TRootKey::LocalMachine, kPlatformSettingsKey, setting,
                    TRegValue::String(command));
    }
    // Builds a command line that runs the test child in record mode, quoting the program and the
    // output file so each stays a single argument.
    std::string Recorder(const std::filesystem::path& file) const {
        return QuoteArgument(ORV_TEST_CHILD) + " record " + QuoteArgument(file.string());
    }
    static std::string Joined(const std::vector<std::string>& lines, std::string_view end) {
        std::string text;
        for (const std::string& line : lines)
            text += line + std::string(end);
        return text;
    }

    test::TTestRoot Root;
    TLetterForm Form;
};

TEST_F(LetterHandOver, TheMailProgramGetsSubjectBodyAndRecipient) {
    const auto record = Root.Dir() / "mail.txt";
    SetCommand("MailCommand", Recorder(record));
    SetCommand("OpenCommand", Recorder(Root.Dir() / "open.txt"));
    HandToMailProgram(Form, "orders@orv.example");
    // The recorder writes each argument on a line of its own.
    EXPECT_EQ(test::ReadFile(record), "--utf8\n--subject\nЗаказ дистрибутива программы Авто\n"
                                      "--body\n" +
                                          Joined(LetterBody(Form), "\n") +
                                          "Заказ обновлений <orders@orv.example>\n");
    // The mail program succeeded, so the open command was not run.
    EXPECT_FALSE(std::filesystem::exists(Root.Dir() / "open.txt"));
}

TEST_F(LetterHandOver, AFailingMailProgramGivesWayToTheMailtoLink) {
    const auto record = Root.Dir() / "open.txt";
    // The child exits with code 3, which counts as failure and sends the letter through the open
    // command instead.
    SetCommand("MailCommand", QuoteArgument(ORV_TEST_CHILD) + " exit 3");
    SetCommand("OpenCommand", Recorder(record));
    HandToMailProgram(Form, "orders@orv.example");
    const std::string link = test::ReadFile(record);
    // The link starts with the recipient, then the subject and the body, with spaces as %20 and
    // line ends as %0D%0A. The record holds a single newline at its end, so the whole link arrived
    // as one argument.
    EXPECT_EQ(link.rfind("mailto:Заказ%20обновлений%20<orders@orv.example>?subject=Заказ%20"
                         "дистрибутива%20программы%20Авто&body={****",
                         0),
              0u)
        << link;
    EXPECT_NE(
        link.find("*}%0D%0A%20%0D%0A[RenewOrder]%0D%0A%20%20OrderType%20%20%20:%20DistrOrder"),
        std::string::npos)
        << link;
    EXPECT_EQ(link.back(), '\n');
    EXPECT_EQ(link.find('\n'), link.size() - 1);

    // A mail command that cannot be started at all also falls back to the open command.
    SetCommand("MailCommand", "no-such-mail-program-here");
    std::filesystem::remove(record);
    HandToMailProgram(Form, "orders@orv.example");
    EXPECT_TRUE(std::filesystem::exists(record));
}

TEST_F(LetterHandOver, NeitherWayWorkingIsAnError) {
    SetCommand("MailCommand", QuoteArgument(ORV_TEST_CHILD) + " exit 4");
    SetCommand("OpenCommand", QuoteArgument(ORV_TEST_CHILD) + " exit 4");
    EXPECT_THROW(HandToMailProgram(Form, "orders@orv.example"), EOrvError);
}

} // namespace
} // namespace orv
