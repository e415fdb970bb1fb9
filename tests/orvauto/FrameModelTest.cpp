/*
 * Tests the frame's model without a window. Each fixture builds a TOrvAutoFrameModel with Russian
 * format settings and the "C:\\Courses" cache folder, inside a TTestRoot. The tests drive the
 * model only through its public calls: Initialise from an ini or none with a date, InputChanged
 * and Calculate, the BeginUpdate/EndUpdate counter, RatesContextChanged and Save. They then check
 * the calculator rows, the export flag and the rates caption. Further cases cover the common
 * controls version check, the department mail links and the proxy parameters in the settings file.
 */
#include "foundation/core/Errors.h"
#include "foundation/settings/ProgIni.h"
#include "orvauto/about/AboutInfo.h"
#include "orvauto/frame/OrvAutoFrameModel.h"
#include "orvauto/rates/CoursesCache.h"
#include "orvauto/rates/ProxyParams.h"
#include "orvauto/start/ProgramStart.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orv {
namespace {

class FrameModel : public ::testing::Test {
protected:
    // Russian settings give the decimal comma seen in the expected texts, such as "49,5000" and
    // "150,5".
    FrameModel() : Model(TFormatSettings::Russian(), "C:\\Courses") {}

    // Writes the cache of one date with EUR at 49.5 and USD at 35.25, both of nominal 1. The
    // Courses folder is created first under the root's drive C, so that the file at
    // CoursesFilePath("C:\\Courses", date) has a directory to go into.
    void WriteCache(TDateTime date) {
        std::filesystem::create_directories(Root.DriveC() / "Courses");
        WriteCoursesFile(CoursesFilePath("C:\\Courses", date),
                         {{"EUR", "978", 1, 49.5L}, {"USD", "840", 1, 35.25L}},
                         TFormatSettings::Russian());
    }

    test::TTestRoot Root;
    TOrvAutoFrameModel Model;
    // 25.04.2014 is the date the caption "Курсы валют на 25.04.2014" shows further down.
    const TDateTime Day = EncodeDate(2014, 4, 25);
};

TEST_F(FrameModel, InputsCalculateOnlyAfterAFirstCalculation) {
    Model.Inputs().Inputs = DefaultCalculationInputs(Day);
    // No Calculate has run yet, so this change does not calculate, and the exports stay disabled.
    Model.InputChanged();
    EXPECT_FALSE(Model.ExportsEnabled());
    Model.Calculate();
    EXPECT_TRUE(Model.ExportsEnabled());
    const std::string before = Model.Calculator().Row(TPaymentRow::Total).Rub;
    Model.Inputs().Inputs.Cost = "20000";
    Model.Inputs().Inputs.Rates.EuroCourse = "50";
    Model.Inputs().Inputs.Rates.CostCourse = "35";
    // After the first Calculate, the same call recalculates: cost 20000 at 50 and 35 changes the
    // total in roubles.
    Model.InputChanged();
    EXPECT_NE(Model.Calculator().Row(TPaymentRow::Total).Rub, before);
}

// Two BeginUpdate calls need two EndUpdate calls. The Calculate, RatesContextChanged and
// ClearAndRecalculate made in between are held, and the exports turn on only at the outer end.
TEST_F(FrameModel, TheUpdateCounterHoldsTheCalculationUntilItsEnd) {
    Model.Inputs().Inputs = DefaultCalculationInputs(Day);
    Model.BeginUpdate();
    Model.BeginUpdate();
    Model.Calculate();
    Model.RatesContextChanged();
    Model.ClearAndRecalculate();
    Model.EndUpdate();
    // The counter still stands at 1 here, so nothing has been calculated yet.
    EXPECT_FALSE(Model.ExportsEnabled());
    Model.EndUpdate();
    EXPECT_TRUE(Model.ExportsEnabled());
    // A third end does not take the counter below zero.
    Model.EndUpdate(); // an extra end changes nothing
    EXPECT_FALSE(Model.Updating());
}

// A first start from a settings file that does not exist yet gives the defaults. Save stores the
// changes, and a second model reads them back with a later date.
TEST_F(FrameModel, FirstStartAndStoredInputs) {
    const std::string file = "C:\\ORV\\orvauto.ini";
    {
        TProgIni ini(file, false, false);
        Model.Initialise(&ini, Day);
        EXPECT_EQ(Model.Inputs().Inputs.Date, Day);
        EXPECT_TRUE(Model.Inputs().Inputs.CustomsUnion);
        EXPECT_EQ(Model.Inputs().Inputs.Rates.CostCurrency, "USD - Доллары США");
        EXPECT_EQ(Model.Inputs().Inputs.Volume, "2000");
        EXPECT_EQ(Model.Inputs().Inputs.MadeIn, TMadeIn::Foreign);
        EXPECT_EQ(Model.Inputs().Inputs.Age, TAutoAge::From3To5);
        // No cache was written, so the rates do not match the date. Initialise still ends with a
        // calculation, which enables the exports.
        EXPECT_FALSE(Model.RatesMatchDate());
        EXPECT_TRUE(Model.ExportsEnabled());
        TFrameInputs& in = Model.Inputs();
        in.Inputs.Truck = true;
        in.Inputs.Country = TCountry::Kazakhstan;
        in.Inputs.Person = TPersonKind::Juridical;
        in.Numbers.Power = 150.5;
        in.Inputs.Rates.CostCurrency = "DKK - Датские кроны ";
        in.Inputs.Rates.TengeCourse = "19,5";
        Model.Save(ini);
    }
    // The first TProgIni has left its scope before this one opens the same file, so the saved
    // values are read from the file.
    TProgIni ini(file, false, true);
    // Juridical is stored as "1" and Kazakhstan as "2".
    EXPECT_EQ(ini.ReadString("OrvAutoFrame", "PersonType", ""), "1");
    EXPECT_EQ(ini.ReadString("OrvAutoFrame", "Country", ""), "2");
    TOrvAutoFrameModel again(TFormatSettings::Russian(), "C:\\Courses");
    // The date is not read from the file: the Day + 1 passed here is what comes back.
    again.Initialise(&ini, Day + 1);
    EXPECT_EQ(again.Inputs().Inputs.Date, Day + 1);
    EXPECT_TRUE(again.Inputs().Inputs.Truck);
    EXPECT_EQ(again.Inputs().Inputs.Country, TCountry::Kazakhstan);
    EXPECT_EQ(again.Inputs().Inputs.Person, TPersonKind::Juridical);
    // The number 150.5 comes back as text with the decimal comma.
    EXPECT_EQ(again.Inputs().Inputs.Power, "150,5");
    // The list text comes back with its trailing blank, which the ini file loses.
    EXPECT_EQ(again.Inputs().Inputs.Rates.CostCurrency, "DKK - Датские кроны ");
    EXPECT_EQ(again.Inputs().Inputs.Rates.TengeCourse, "19,5");
}

// AutoAge 9 and MadeIn -1 lie outside their choices and take the first-start defaults, From3To5
// and Foreign.
TEST_F(FrameModel, OutOfRangeChoicesTakeTheirDefaults) {
    TProgIni ini("C:\\ORV\\orvauto.ini", false, false);
    ini.WriteInteger("OrvAutoFrame", "AutoAge", 9);
    ini.WriteInteger("OrvAutoFrame", "MadeIn", -1);
    ini.WriteInteger("OrvAutoFrame", "Country", 7); // any other number is Kazakhstan
    Model.Initialise(&ini, Day);
    EXPECT_EQ(Model.Inputs().Inputs.Age, TAutoAge::From3To5);
    EXPECT_EQ(Model.Inputs().Inputs.MadeIn, TMadeIn::Foreign);
    EXPECT_EQ(Model.Inputs().Inputs.Country, TCountry::Kazakhstan);
}

// The cache of Day fills the rates and the dated caption. Moving the date keeps the rate texts but
// drops the match and the date from the caption.
TEST_F(FrameModel, RatesOfAnotherDateAreKeptButDoNotMatch) {
    WriteCache(Day);
    Model.Initialise(nullptr, Day);
    EXPECT_TRUE(Model.RatesMatchDate());
    EXPECT_EQ(Model.Inputs().Inputs.Rates.EuroCourse, "49,5000");
    EXPECT_EQ(Model.RatesCaption(), "Курсы валют на 25.04.2014");
    Model.Inputs().Inputs.Date = Day + 1;
    Model.RatesContextChanged();
    EXPECT_FALSE(Model.RatesMatchDate());
    EXPECT_EQ(Model.Inputs().Inputs.Rates.EuroCourse, "49,5000");
    EXPECT_EQ(Model.RatesCaption(), "Курсы валют");
    // The kept rates still feed a calculation.
    EXPECT_FALSE(Model.Calculator().Row(TPaymentRow::Total).Rub.empty());
    // The rates of a date the download answered with: shown, marked as not the calculation date's.
    EXPECT_FALSE(Model.FillRatesFromCache(Day));
    EXPECT_EQ(Model.RatesCaption(), "Курсы валют на 25.04.2014");
}

// 31.12.2003 makes RatesContextChanged throw EOrvError after the result rows are emptied. Updating
// is false afterwards, so the update counter does not stay raised by the throw.
TEST_F(FrameModel, ADateBefore2004EmptiesTheClearedRowsAndRaises) {
    Model.Initialise(nullptr, Day);
    Model.Inputs().Inputs.Date = EncodeDate(2003, 12, 31);
    EXPECT_THROW(Model.RatesContextChanged(), EOrvError);
    EXPECT_TRUE(Model.Calculator().Row(TPaymentRow::Total).Rub.empty());
    EXPECT_FALSE(Model.Updating());
}

// An empty version counts as current, as does any version of 4.72 or above. "10.0" passing while
// "4.71" fails shows that the parts are compared as numbers, not as text.
TEST(ProgramStart, CommonControlsVersions) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},     {"4.72", true},  {"4.72.3110.1", true}, {"5.80", true}, {"6.0", true},
        {"10.0", true}, {"4.71", false}, {"4.7", false},        {"4", false},   {"3.99.1", false},
    };
    for (const auto& [version, current] : cases)
        EXPECT_EQ(CommonControlsCurrent(version), current) << version;
}

// Blanks in the name become %20, the Cyrillic letters stay as they are, and the address goes in
// angle brackets.
TEST(AboutInfo, MailLinksCarryTheDepartmentsNameWithBlanksEncoded) {
    EXPECT_EQ(DepartmentMailto("Отдел продаж", "sales@example.org"),
              "mailto:Отдел%20продаж%20<sales@example.org>");
}

// With a proxy in use, WriteProxyParams stores the password scrambled and UseWinInet as "1". An
// empty password is written as an empty value.
TEST(ProxyParams, WrittenAsTheDownloadReadsThem) {
    test::TTestRoot root;
    TProgIni ini("C:\\ORV\\orvauto.ini", false, false);
    TProxyParams params;
    params.UseProxy = true;
    params.Server = "proxy";
    params.Port = "8080";
    params.Password = "a";
    WriteProxyParams(ini, params);
    // One byte is stored as its two digits xor 1.
    EXPECT_EQ(ini.ReadString("CoursesDownload", "ProxyPassword", ""), "60");
    EXPECT_EQ(ini.ReadString("CoursesDownload", "UseWinInet", ""), "1");
    params.Password.clear();
    WriteProxyParams(ini, params);
    // Getting "" back rather than the default "x" shows that the key is still written, with an
    // empty value.
    EXPECT_EQ(ini.ReadString("CoursesDownload", "ProxyPassword", "x"), "");
    EXPECT_EQ(ReadProxyParams(ini).Server, "proxy");
}

// Scrambling hides nothing: the settings file that takes a proxy password,
// having been readable by all, is made readable by its owner only; without a
// password it keeps its permissions.
TEST(ProxyParams, APasswordGoesOnlyIntoAFileReadableByItsOwner) {
    test::TTestRoot root;
    // The file starts with one unrelated entry and permissions 0644.
    const std::filesystem::path host = root.Write("drive_c/ORV/orvauto.ini", "[A]\r\nb=1\r\n");
    std::filesystem::permissions(host, std::filesystem::perms(0644));
    // Returns only the permission bits of the file on the host.
    auto mode = [&host] {
        struct stat info {};
        EXPECT_EQ(::stat(host.c_str(), &info), 0);
        return info.st_mode & 0777;
    };
    TProxyParams params;
    params.UseProxy = true;
    params.UserName = "user";
    {
        TProgIni ini("C:\\ORV\\orvauto.ini", false, false);
        WriteProxyParams(ini, params);
        ini.UpdateFile();
        // Writing without a password, even with the file updated, keeps 0644.
        EXPECT_EQ(mode(), 0644u);
        params.Password = "пароль";
        WriteProxyParams(ini, params);
    }
    // Once the TProgIni holding a password has left its scope, the file is readable by its owner
    // only.
    EXPECT_EQ(mode(), 0600u);
    // A fresh reader gets the password back unscrambled.
    EXPECT_EQ(ReadProxyParams(TProgIni("C:\\ORV\\orvauto.ini", false, true)).Password, "пароль");
}

} // namespace
} // namespace orv
