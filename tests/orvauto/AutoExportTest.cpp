/*
 * Tests exporting a calculation to files of the Text, Word and Excel kinds. Three sets of inputs
 * are calculated with Russian number formats, written without opening, and compared byte for byte
 * with stored fixtures. Other cases rewrite one file with shorter content, export to a path that
 * cannot be created, and open documents through an open command set in the registry. Message boxes
 * are captured into Shown instead of being displayed.
 */
#include "orvauto/export/AutoExport.h"

#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "foundation/processes/WinTools.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestRoot.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    // Fixtures are read from the folder named by ORV_EXPORT_FIXTURES.
    return test::ReadFile(fs::path(ORV_EXPORT_FIXTURES) / name);
}

// The three calculations of the golden documents, in Russian number formats.
TCalculationInputs RussiaPhysical() {
    // Numbers are strings with decimal commas, as the Russian settings read them.
    TCalculationInputs in = DefaultCalculationInputs(EncodeDate(2024, 3, 15));
    in.Cost = "15000";
    in.Rates.CostCurrency = "EUR - ЕВРО";
    in.Rates.EuroCourse = "99,5";
    in.Rates.CostCourse = "99,5";
    in.Rates.TengeCourse = "20,1";
    return in;
}

TCalculationInputs BelarusJuridical() {
    // Built on the Russian inputs, so any field not set here keeps its Russian value.
    TCalculationInputs in = RussiaPhysical();
    in.Country = TCountry::Belarus;
    in.Person = TPersonKind::Juridical;
    in.Cost = "20000";
    in.Rates.CostCurrency = "USD - Доллары США";
    in.Rates.CostCourse = "91,7";
    in.Rates.BelarusRoubleCourse = "28,3";
    return in;
}

TCalculationInputs KazakhstanTruck() {
    TCalculationInputs in = RussiaPhysical();
    in.Country = TCountry::Kazakhstan;
    in.Truck = true;
    in.TruckWeight = "12,5";
    in.Cost = "3500000";
    in.Rates.CostCurrency = "JPY - Японские иены ";
    in.Rates.CostCourse = "61,2";
    in.Rates.CourseQuantity = 100;
    in.Age = TAutoAge::Over7;
    in.Engine = TEngineType::Diesel;
    in.Power = "300";
    in.Volume = "11000";
    return in;
}

class AutoExport : public ::testing::Test {
protected:
    void SetUp() override {
        // Each box's text is kept and answered with Ok, so a test can check which messages
        // appeared.
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Shown.push_back(request.Text);
            return id::Ok;
        };
    }
    // Cleared so that the hook, which captures this fixture, does not outlive it.
    void TearDown() override { MessageBoxServices() = {}; }

    // A sibling of the test root, so a test can put a plain file in its place.
    fs::path Folder() const { return Root.Dir().parent_path() / "exports"; }
    std::string FileIn(std::string_view name) const {
        fs::create_directories(Folder());
        // The folder exists before the path is returned, and the path is in the Windows form that
        // ExportCalculation takes.
        return FullWindowsPath((Folder() / name).string());
    }

    // Writes the document without opening it; its bytes.
    std::string Export(TExportKind kind, const TCalculationInputs& inputs) {
        TCalculatorModel model(TFormatSettings::Russian());
        model.Calculate(inputs);
        const std::string file = FileIn(ExportFileTitle(kind));
        // false means the file is written but not opened, so no open command runs.
        EXPECT_TRUE(ExportCalculation(kind, inputs, model, file, false));
        return test::ReadFile(HostPath(file));
    }

    void SetOpenCommand(const std::string& command) {
        RegSetValue(TRootKey::LocalMachine, "Software\\ORV\\Platform", "OpenCommand",
                    TRegValue::String(command));
    }

    test::TTestRoot Root;
    std::vector<std::string> Shown;
};

TEST_F(AutoExport, WholeDocumentsMatchTheirHandMadeBytes) {
    const struct {
        const char* Name;
        TExportKind Kind;
        TCalculationInputs Inputs;
        const char* Fixture;
    } cases[] = {
        {"physical person in Russia", TExportKind::Text, RussiaPhysical(), "RussiaPhysical.txt"},
        {"juridical person in Belarus", TExportKind::Word, BelarusJuridical(),
         "BelarusJuridical.rtf"},
        {"truck in Kazakhstan", TExportKind::Excel, KazakhstanTruck(), "KazakhstanTruck.xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Export(c.Kind, c.Inputs), Fixture(c.Fixture)) << c.Name;
}

TEST_F(AutoExport, ExportingAgainReplacesTheWholeFile) {
    for (const TExportKind kind : {TExportKind::Text, TExportKind::Word, TExportKind::Excel}) {
        // A juridical truck in Kazakhstan is exported first so that the shorter Russian export
        // differs from it. The Russian export matching its fixture shows that nothing of the
        // earlier file remains.
        TCalculationInputs longer = KazakhstanTruck();
        longer.Person = TPersonKind::Juridical;
        const std::string first = Export(kind, longer);
        const std::string second = Export(kind, RussiaPhysical());
        EXPECT_NE(first, second);
        if (kind == TExportKind::Text) {
            EXPECT_EQ(second, Fixture("RussiaPhysical.txt"));
        }
        // Written beside and renamed: nothing else is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()),
                  static_cast<long>(kind) + 1);
    }
}

TEST_F(AutoExport, AFileThatCannotBeWrittenIsAnErrorAndNothingOpens) {
    const fs::path record = Root.Dir().parent_path() / "opened.txt";
    SetOpenCommand(QuoteArgument(ORV_TEST_CHILD) + " record " + QuoteArgument(record.string()));
    TCalculatorModel model(TFormatSettings::Russian());
    model.Calculate(RussiaPhysical());
    // A file stands where the folder would be.
    std::ofstream(Folder()) << "file";
    const std::string target = FullWindowsPath((Folder() / "orvauto.rtf").string());
    try {
        ExportCalculation(TExportKind::Word, RussiaPhysical(), model, target, true);
        ADD_FAILURE() << "no error";
    } catch (const ESystemError& error) {
        // Only the start of the message is fixed: the quoted target, then the system's text.
        EXPECT_EQ(
            std::string(error.what()).rfind("Невозможно создать файл \"" + target + "\". ", 0), 0u)
            << error.what();
    }
    // The error is thrown instead, so no open command ran and no box was shown.
    EXPECT_FALSE(fs::exists(record));
    EXPECT_TRUE(Shown.empty());
}

TEST_F(AutoExport, DocumentsOpenWithTheirApplicationAndNotepadComesFirst) {
    const fs::path record = Root.Dir().parent_path() / "opened.txt";
    SetOpenCommand(QuoteArgument(ORV_TEST_CHILD) + " record " + QuoteArgument(record.string()));
    TCalculatorModel model(TFormatSettings::Russian());
    model.Calculate(RussiaPhysical());
    const std::string text = FileIn("orvauto.txt");
    const std::string sheet = FileIn("orvauto.xls");

    // No Notepad here: the text goes to the application of its kind.
    EXPECT_TRUE(ExportCalculation(TExportKind::Text, RussiaPhysical(), model, text, true));
    EXPECT_TRUE(ExportCalculation(TExportKind::Excel, RussiaPhysical(), model, sheet, true));
    // Both documents reached the open command, one line each, in export order.
    EXPECT_EQ(test::ReadFile(record),
              HostPath(text).string() + "\n" + HostPath(sheet).string() + "\n");

    // Notepad where Windows keeps it is started with the file.
    const fs::path notepadRecord = Root.Dir().parent_path() / "notepad.txt";
    const fs::path notepad = HostPath(GetSystemDir() + "\\notepad.exe");
    fs::create_directories(notepad.parent_path());
    // The script writes its first argument beside the record and renames it, so a reader never
    // sees a partial record.
    std::ofstream(notepad) << "#!/bin/sh\necho \"$1\" > '" << notepadRecord.string()
                           << ".new'\nmv '" << notepadRecord.string() << ".new' '"
                           << notepadRecord.string() << "'\n";
    fs::permissions(notepad, fs::perms::owner_all);
    EXPECT_TRUE(ExportCalculation(TExportKind::Text, RussiaPhysical(), model, text, true));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // ExportCalculation returns without waiting for the started program, so the record is polled
    // for.
    while (!fs::exists(notepadRecord) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::ReadFile(notepadRecord), HostPath(text).string() + "\n");

    // Nothing starts: the message, and the document stays written.
    SetOpenCommand(QuoteArgument(ORV_TEST_CHILD) + " exit 4");
    // When opening fails, the result is false, exactly one message is shown, and the written sheet
    // stays.
    EXPECT_FALSE(ExportCalculation(TExportKind::Excel, RussiaPhysical(), model, sheet, true));
    EXPECT_EQ(Shown, std::vector<std::string>{"Ошибка при запуске приложения."});
    EXPECT_TRUE(fs::exists(HostPath(sheet)));
}

} // namespace
} // namespace orv
