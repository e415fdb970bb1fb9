#pragma once

#include "foundation/core/Crc_32.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/app/ui/mainform/MessageList.h"
#include "tests/installer/app_ui/mainform/MainFormFixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QProgressBar>
#include <QTimer>
#include <functional>

namespace orv::test {

// The window with its operation runner on a small distribution in C:\distr
// (three loose files and the description), which installs into
// C:\ORV\ORVAUTO. Questions are answered by `Answer` (Yes by default; No to
// starting the program after an install).
class TMainFormRunTest : public TMainFormTest {
protected:
    TMainFormRunTest() {
        Loose("orvauto.exe", "program 1", "o");
        Loose("orvauto.ini", "settings 1");
        Loose("readme.txt", "read me", "o");
        WriteDescription("distr", "6.01");
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Boxes.push_back(request.Text);
            if (request.Buttons.size() <= 1)
                return id::Ok;
            return Answering(request.Text);
        };
        Answering = [](const std::string& text) {
            return text.find("Запустить программу") != std::string::npos ? id::No : id::Yes;
        };
    }
    ~TMainFormRunTest() override {
        Form.reset();
        Runner.reset();
    }

    static std::string ListLine(const std::string& name, const std::string& content,
                                const std::string& flags = {}) {
        return name + " Len=" + std::to_string(content.size()) +
               " CRC=" + Crc32Text(Crc32(content)) + (flags.empty() ? "" : " St=" + flags) +
               "\r\n";
    }
    // A file of the distribution in `folder` with its list line; "o" replaces
    // it on an update, where files without a flag keep the user's copy.
    void Loose(const std::string& name, const std::string& content, const std::string& flags = {},
               const std::string& folder = "distr") {
        Root.Write("drive_c/" + folder + "/" + name, content);
        Lines += ListLine(name, content, flags);
    }
    // The description of a version (update files and backups named "oa")
    // and the program list of the files given so far.
    void WriteDescription(const std::string& folder, const std::string& version) {
        const std::string setup = Utf8ToCp1251(
            "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nProductName1=Калькулятор\r\n"
            "Version=" +
            version +
            "\r\nFilesLst=orvauto.lst\r\nMainFile=orvauto.exe\r\n"
            "DefaultDir=\\ORV\\ORVAUTO\r\nTmpl=oa\r\n");
        Root.Write("drive_c/" + folder + "/Setup.ini", setup);
        Root.Write("drive_c/" + folder + "/orvauto.lst",
                   Lines + ListLine("Setup.ini", setup, "Io"));
    }

    // The window and its runner on a start directory, shown.
    TMainForm& StartWithRunner(const std::string& dir = "C:\\distr\\") {
        Form.reset();
        Runner.reset();
        Form = std::make_unique<TMainForm>();
        TRunnerOptions options;
        options.StartDir = dir;
        Runner = std::make_unique<TOperationRunner>(options, *Form);
        Runner->CreateEngine("");
        Form->AttachRunner(*Runner);
        Form->Model().SetStartDirectory(dir);
        Form->ShowMode();
        Form->show();
        QApplication::processEvents();
        return *Form;
    }
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    // The rows of the message list.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < Form->Messages()->topLevelItemCount(); ++i)
            rows.push_back(Form->Messages()->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    // The boxes and rows, for the message of a failed expectation.
    std::string Dump() const {
        std::string text;
        for (const std::string& box : Boxes)
            text += "box: " + box + "\n";
        for (const std::string& row : Rows())
            text += "row: " + row + "\n";
        return text;
    }
    bool HasRow(const std::string& text) const {
        for (const std::string& row : Rows())
            if (row == text)
                return true;
        return false;
    }
    int ErrorRows() const {
        int errors = 0;
        for (int i = 0; i < Form->Messages()->topLevelItemCount(); ++i)
            errors += Form->Messages()->Kind(i) == 0 ? 1 : 0;
        return errors;
    }
    // Installs through the window into C:\ORV\ORVAUTO.
    void InstallThroughTheWindow() {
        StartWithRunner();
        ClickInstall();
    }
    // The folder typed in, then "Установить".
    void ClickInstall() {
        QLineEdit* edit = Find<QLineEdit>("edtInstallDirectory");
        edit->setText("\\ORV\\ORVAUTO");
        emit edit->textEdited(edit->text());
        Form->DriveBox()->setEditText("C:");
        Click("btnInstall");
    }
    std::filesystem::path Installed() const { return Root.DriveC() / "ORV/ORVAUTO"; }

    // Acts on the modal dialog of that name once it is shown (the runner
    // pumps events before it opens, so the timer looks until it is there).
    void WhenDialogShows(const char* name, std::function<void(QDialog&)> act) {
        auto* timer = new QTimer(Form.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act = std::move(act)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != QLatin1String(name))
                return;
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        });
        timer->start(20);
    }

    std::string Lines;
    std::unique_ptr<TOperationRunner> Runner;
    std::function<int(const std::string&)> Answering;
};

} // namespace orv::test
