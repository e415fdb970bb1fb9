/*
 * Tests message boxes and questions in three settings. A child process on a pseudo-terminal reads
 * the answer typed at its "> " prompt. A child whose input is /dev/null picks an answer itself and
 * writes a log line. An in-process Present hook records each request so captions, icons, buttons
 * and flags can be checked. Children are started through TTestChild with a command and its
 * arguments and report their result as one output line. TearDown resets the global message-box
 * services and process flags, so a hook or flag set by one test does not reach the next.
 */
#include "foundation/processes/WinTools.h"
#include "tests/support/ScratchEnvironment.h"
#include "tests/support/TestChild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

namespace orv {
namespace {

// A pseudo-terminal whose far end a child gets as its terminal.
class TPseudoTerminal {
public:
    TPseudoTerminal() {
        // O_NOCTTY keeps the test process from taking this terminal as its controlling terminal.
        // grantpt and unlockpt must both succeed before ptsname names a slave that can be opened.
        Master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!Master.Valid() || ::grantpt(Master.Get()) != 0 || ::unlockpt(Master.Get()) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return;
        }
        Slave.Reset(::open(::ptsname(Master.Get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    }

    int SlaveFd() const { return Slave.Get(); }

    // Everything the child wrote up to its prompt "> ".
    std::string ReadPrompt() {
        std::string text;
        // Reads until the text ends with the prompt. It stops early if nothing arrives within five
        // seconds or if read reports end of file or an error, so a child that never prompts
        // returns what it wrote instead of hanging the test.
        while (!text.ends_with("> ")) {
            pollfd item{Master.Get(), POLLIN, 0};
            char chunk[256];
            if (::poll(&item, 1, 5000) <= 0) {
                break;
            }
            const ssize_t count = ::read(Master.Get(), chunk, sizeof chunk);
            if (count <= 0) {
                break;
            }
            text.append(chunk, static_cast<std::size_t>(count));
        }
        return text;
    }

    void Type(const std::string& line) {
        const std::string input = line + "\n";
        ASSERT_EQ(::write(Master.Get(), input.data(), input.size()),
                  static_cast<ssize_t>(input.size()));
    }

private:
    TFileDescriptor Master;
    TFileDescriptor Slave;
};

class MessageBoxes : public ::testing::Test {
protected:
    void TearDown() override {
        MessageBoxServices() = {};
        ProcessFlags() = {};
    }

    test::TScratchEnvironment Scratch;
};

TEST_F(MessageBoxes, QuestionsAreAnsweredFromTheTerminal) {
    struct TCase {
        std::vector<std::string> Typed;
        std::string Answer;
    };
    // "2" and "нет" give the same answer, and "ОТМЕНА" in capitals is expected to match like "3".
    // An empty line gets the same answer as "д". The unrecognised "может быть" is followed by "3",
    // and that second line decides.
    const TCase cases[] = {
        {{"2"}, "answer 7"}, {{"нет"}, "answer 7"}, {{"ОТМЕНА"}, "answer 2"},
        {{"д"}, "answer 6"}, {{""}, "answer 6"},    {{"может быть", "3"}, "answer 2"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh terminal and child, so input typed in one case can never be read
        // in another.
        TPseudoTerminal terminal;
        test::TTestChild child({"ask", "35", "Установить программу ?"}, terminal.SlaveFd(),
                               terminal.SlaveFd());
        const std::string prompt = terminal.ReadPrompt();
        EXPECT_NE(prompt.find("Подтверждение"), std::string::npos) << prompt;
        EXPECT_NE(prompt.find("Установить программу ?"), std::string::npos);
        EXPECT_NE(prompt.find("1 - Да  2 - Нет  3 - Отмена"), std::string::npos) << prompt;
        for (const auto& line : c.Typed) {
            terminal.Type(line);
        }
        EXPECT_EQ(child.ReadLine(), c.Answer) << c.Typed.front();
        EXPECT_EQ(child.Wait(), 0);
    }
}

TEST_F(MessageBoxes, WithoutTerminalTheSafestButtonAnswersAndIsLogged) {
    struct TCase {
        const char* Flags;
        std::string Answer;
        std::string Logged;
    };
    // Each flag value yields a fixed answer without any input. The log line is the caption, the
    // message and the chosen button's name joined by a colon and an arrow.
    const TCase cases[] = {
        {"35", "answer 2", "Подтверждение: Продолжить ? -> Отмена"},
        {"36", "answer 7", "Подтверждение: Продолжить ? -> Нет"},
        {"18", "answer 3", "Подтверждение: Продолжить ? -> Стоп"},
        {"0", "answer 1", "Подтверждение: Продолжить ? -> OK"},
    };
    for (const auto& c : cases) {
        // Standard input is /dev/null, so the child has no terminal to ask. Its second descriptor
        // is the write end of a pipe, from which the test reads the log line.
        TFileDescriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        int log[2];
        ASSERT_EQ(::pipe2(log, O_CLOEXEC), 0);
        TFileDescriptor logRead(log[0]);
        std::optional<test::TTestChild> child;
        {
            TFileDescriptor logWrite(log[1]);
            child.emplace(std::vector<std::string>{"ask", c.Flags, "Продолжить ?"}, nothing.Get(),
                          logWrite.Get());
        }
        EXPECT_EQ(child->ReadLine(), c.Answer);
        EXPECT_EQ(child->Wait(), 0);
        char buffer[512];
        const ssize_t count = ::read(logRead.Get(), buffer, sizeof buffer);
        // The whole log is expected in one read of at most 512 bytes: exactly one line ending in a
        // newline.
        EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0),
                  c.Logged + "\n");
    }
}

TEST_F(MessageBoxes, WindowsGetTheLanguagesTextsAndTheFlags) {
    std::vector<TMessageBoxRequest> shown;
    // The hook records each request instead of showing a window and answers every one with id::No,
    // so AskYesNo returns false.
    MessageBoxServices().Present = [&](const TMessageBoxRequest& request) {
        shown.push_back(request);
        return id::No;
    };
    EXPECT_FALSE(AskYesNo("Удалить ?"));
    ShowMessageBox(EMessageKind::Warning, "Осторожно", std::nullopt, false);
    // From here PlainMessageBoxes is set, and the later requests are expected with UseOwner false.
    // The edited DialogTexts then change the caption and button text of the next box, and the
    // saved copy restores them before AskQuestion.
    ProcessFlags().PlainMessageBoxes = true;
    const TDialogTexts russian = DialogTexts();
    DialogTexts().Error = "Error";
    DialogTexts().OK = "OK!";
    ShowMessageBox(EMessageKind::Error, "Failed");
    // An explicit caption replaces the one the message kind would give.
    ShowMessageBox(EMessageKind::Information, "Done", "Own caption");

    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Caption, "Подтверждение");
    EXPECT_EQ(shown[0].Icon, EMessageBoxIcon::Question);
    ASSERT_EQ(shown[0].Buttons.size(), 2u);
    EXPECT_EQ(shown[0].Buttons[0].Text, "&Да");
    EXPECT_EQ(shown[0].Buttons[1].Text, "&Нет");
    EXPECT_TRUE(shown[0].TopMost);
    EXPECT_TRUE(shown[0].Centre);
    EXPECT_TRUE(shown[0].UseOwner);
    EXPECT_EQ(shown[1].Caption, "Внимание");
    EXPECT_EQ(shown[1].Icon, EMessageBoxIcon::Warning);
    EXPECT_FALSE(shown[1].Centre);
    EXPECT_EQ(shown[2].Caption, "Error");
    EXPECT_EQ(shown[2].Buttons[0].Text, "OK!");
    EXPECT_FALSE(shown[2].UseOwner);
    EXPECT_EQ(shown[3].Caption, "Own caption");
    DialogTexts() = russian;

    // A question may name its own icon; its caption stays the confirmation's.
    EXPECT_EQ(AskQuestion("Потерять изменения ?", mb::YesNo | mb::IconExclamation), id::No);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[4].Icon, EMessageBoxIcon::Warning);
    EXPECT_EQ(shown[4].Caption, "Подтверждение");
    ASSERT_EQ(shown[4].Buttons.size(), 2u);
}

TEST_F(MessageBoxes, MessagesWithoutAUserAreWrittenAndNeverWaitedFor) {
    TPseudoTerminal terminal;
    // The child prints "shown" on a terminal and with /dev/null as input, though nothing is typed,
    // so showing a message never waits for a reply.
    test::TTestChild onTerminal({"show", "Диск заполнен"}, terminal.SlaveFd(), terminal.SlaveFd());
    EXPECT_EQ(onTerminal.ReadLine(), "shown");

    TFileDescriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    test::TTestChild logged({"show", "Диск заполнен"}, nothing.Get());
    EXPECT_EQ(logged.ReadLine(), "shown");
}

} // namespace
} // namespace orv
