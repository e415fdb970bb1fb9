/*
 * Widget tests of the frame, built on TWindowTest. As the tests use it, Start opens the form,
 * Restart reopens it, Ini() seeds the settings file beforehand, and Boxes collects the texts of
 * the message boxes shown. Controls are found by their object names. The tests check the
 * first-start defaults, recalculation while typing, rates from a cache or a local HTTP server, the
 * red marking of rates, the truck mass labels, the juridical page, the inputs kept across a
 * restart and the refusal of dates before 2004. The file also defines TWindowTest::Text.
 */
#include "orvauto/rates/CoursesSettings.h"
#include "tests/orvauto/LocalServer.h"
#include "tests/orvauto/RatesFixtures.h"
#include "tests/orvauto_ui/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace orv::test {

// A line edit is looked for first, then a label. A name that is neither fails the test without
// stopping it and yields an empty string.
std::string TWindowTest::Text(const char* name) const {
    if (auto* field = Form->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return field->text().toStdString();
    if (auto* label = Form->findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text().toStdString();
    ADD_FAILURE() << "no text control " << name;
    return {};
}

namespace {

// The four rate fields, checked together for their texts, their colour and their buttons.
const char* const kRateFields[] = {"edtEuroCourse", "edtCostCourse", "edtTengeCourse",
                                   "edtBelarusRoubleCourse"};

// The tests expect this base colour where the rates shown do not come from a cache of the date,
// and expect it gone where they do.
bool LightRed(const QLineEdit* field) {
    return field->palette().color(QPalette::Base) == QColor(255, 200, 200);
}

class Frame : public TWindowTest {
protected:
    // These work on any QAbstractButton, so radio buttons, check boxes and push buttons alike.
    bool Checked(const char* name) const { return Find<QAbstractButton>(name)->isChecked(); }
    void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
};

TEST_F(Frame, FirstStartWithoutSettingsOrCache) {
    Start();
    EXPECT_EQ(Find<QDateEdit>("edtDate")->date(), QDate::currentDate());
    EXPECT_TRUE(Checked("cbCustomsUnion"));
    EXPECT_TRUE(Checked("rbRussia"));
    EXPECT_TRUE(Checked("rbCar"));
    EXPECT_TRUE(Checked("rbPhysicalPerson"));
    EXPECT_EQ(Find<QSpinBox>("edtCost")->value(), 0);
    EXPECT_EQ(Find<QComboBox>("edtCostCurrency")->currentText(),
              QString::fromUtf8("USD - Доллары США"));
    EXPECT_EQ(Find<QSpinBox>("edtVolume")->value(), 2000);
    EXPECT_EQ(Find<QDoubleSpinBox>("edtPower")->value(), 100);
    // The radio groups are named by their index, so "0" is the first choice of each group.
    EXPECT_TRUE(Checked("rgpPowerUnit0"));
    EXPECT_TRUE(Checked("rgpEngineType0"));
    EXPECT_TRUE(Checked("rgpMadeIn1"));
    EXPECT_TRUE(Checked("rgpAutoAge1"));
    // The truck mass keeps its default of 7 but stays disabled while a car is chosen.
    EXPECT_EQ(Find<QDoubleSpinBox>("edtTruckWeight")->value(), 7);
    EXPECT_FALSE(Find<QDoubleSpinBox>("edtTruckWeight")->isEnabled());
    for (const char* name : kRateFields) {
        EXPECT_EQ(Text(name), "") << name;
        EXPECT_TRUE(LightRed(Find<QLineEdit>(name))) << name;
        // Each rate field carries three actions: a download, the proxy settings and a third one
        // hidden at first start.
        const QList<QAction*> buttons = Find<QLineEdit>(name)->actions();
        ASSERT_EQ(buttons.size(), 3);
        EXPECT_EQ(buttons[0]->toolTip(), QString::fromUtf8("Загрузить с ЦБ России"));
        EXPECT_EQ(buttons[1]->toolTip(), QString::fromUtf8("Настройки прокси-сервера"));
        EXPECT_FALSE(buttons[2]->isVisible());
    }
    EXPECT_EQ(Find<QGroupBox>("grpCourses")->title(), QString::fromUtf8("Курсы валют"));
    // The calculation at the end of loading enables the exports.
    for (const char* name : {"btnNotepad", "btnWord", "btnExcel"})
        EXPECT_TRUE(Find<QPushButton>(name)->isEnabled()) << name;
    EXPECT_EQ(Find<QStackedWidget>("pcPersonType")->currentWidget()->objectName(),
              "tsPhysicalPerson");
    // A first start with nothing stored raises no message box.
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Frame, TypingARateRecalculatesAtOnce) {
    Start();
    const std::string before = Text("edtCustomsTaxSumRub");
    Find<QSpinBox>("edtCost")->setValue(20000);
    auto* euro = Find<QLineEdit>("edtEuroCourse");
    euro->setFocus();
    // A dot typed here shows up as the environment's decimal separator, as does the comma typed
    // further down.
    QTest::keyClicks(euro, "50.5");
    const std::string separator = Form->Frame()->Model().FormatSettings().DecimalSeparator;
    EXPECT_EQ(Text("edtEuroCourse"), "50" + separator + "5");
    QTest::keyClicks(Find<QLineEdit>("edtCostCourse"), "35,25");
    EXPECT_EQ(Text("edtCostCourse"), "35" + separator + "25");
    // Each keystroke recalculates with no further call. This field shows the SingleCustomsRate
    // row.
    EXPECT_NE(Text("edtCustomsTaxSumRub"), before);
    EXPECT_EQ(Text("edtCustomsTaxSumRub"),
              Form->Frame()->Model().Calculator().Row(TPaymentRow::SingleCustomsRate).Rub);
    EXPECT_FALSE(Text("edtTotalSumRub").empty());
}

TEST_F(Frame, CacheFillsTheRatesOfTheDate) {
    WriteCache(Today());
    Start();
    // Here the format comes from the environment, so the expected texts take its separators.
    const TFormatSettings fs = TFormatSettings::FromEnvironment();
    const std::string sep = fs.DecimalSeparator;
    EXPECT_EQ(Text("edtEuroCourse"), "49" + sep + "5000");
    EXPECT_EQ(Text("edtCostCourse"), "35" + sep + "2500");
    EXPECT_EQ(Text("edtTengeCourse"), "19" + sep + "5000");
    // Rates from the cache show with four decimals and lose the red marking.
    EXPECT_EQ(Text("edtBelarusRoubleCourse"), "3" + sep + "6000");
    EXPECT_EQ(Find<QSpinBox>("edtCourseQuantity")->value(), 1);
    for (const char* name : kRateFields)
        EXPECT_FALSE(LightRed(Find<QLineEdit>(name))) << name;
    EXPECT_EQ(Find<QGroupBox>("grpCourses")->title().toStdString(),
              "Курсы валют на " + FormatDateDMY(Today(), fs.DateSeparator));
}

TEST_F(Frame, ACountryChangeWithoutCacheKeepsAndReddensTheRates) {
    // The settings are seeded before Start, so the frame opens with these rates and this cost.
    Ini().WriteString("OrvAutoFrame", "EuroCourse", "50");
    Ini().WriteString("OrvAutoFrame", "CostCourse", "40");
    Ini().WriteFloat("OrvAutoFrame", "Cost", 10000);
    Start();
    EXPECT_EQ(Text("edtEuroCourse"), "50");
    const std::string russia = Text("edtTotalSumRub");
    // Without a cache, switching to Belarus keeps the typed rates and marks all four fields red.
    // The total shown still follows the model's calculation.
    Click("rbBelarus");
    EXPECT_EQ(Text("edtEuroCourse"), "50");
    EXPECT_EQ(Text("edtCostCourse"), "40");
    for (const char* name : kRateFields)
        EXPECT_TRUE(LightRed(Find<QLineEdit>(name))) << name;
    EXPECT_EQ(Text("edtTotalSumRub"),
              Form->Frame()->Model().Calculator().Row(TPaymentRow::Total).Rub);
    EXPECT_EQ(Form->Frame()->Model().Inputs().Inputs.Country, TCountry::Belarus);
    EXPECT_FALSE(russia.empty());
}

TEST_F(Frame, TruckMassLabels) {
    Start();
    Click("rbTruck");
    auto* mass = Find<QDoubleSpinBox>("edtTruckWeight");
    EXPECT_TRUE(mass->isEnabled());
    const std::pair<double, const char*> cases[] = {{21, "тонна"}, {12, "тонн"},  {3, "тонны"},
                                                    {1, "тонна"},  {22, "тонны"}, {7, "тонн"}};
    for (const auto& [tonnes, unit] : cases) {
        // The unit label follows the same plural rule as MassUnitText, including 21 and 22.
        mass->setValue(tonnes);
        EXPECT_EQ(Text("lblTruckWeightUnit"), unit) << tonnes;
    }
    Click("rbCar");
    EXPECT_FALSE(mass->isEnabled());
}

TEST_F(Frame, TheJuridicalPageShowsExciseDutyAndVat) {
    Start();
    Find<QSpinBox>("edtCost")->setValue(15000);
    QTest::keyClicks(Find<QLineEdit>("edtEuroCourse"), "50");
    QTest::keyClicks(Find<QLineEdit>("edtCostCourse"), "40");
    // Choosing a juridical person switches the stacked page. The VAT row feeds
    // edtExtCostTaxSumRub.
    Click("rbJuridicalPerson");
    EXPECT_EQ(Find<QStackedWidget>("pcPersonType")->currentWidget()->objectName(), "tsJuridical");
    for (const char* name :
         {"edtExciseSumRub", "edtJuridicalCustomsTaxSumRub", "edtExtCostTaxSumRub"})
        EXPECT_FALSE(Text(name).empty()) << name;
    EXPECT_EQ(Text("edtExtCostTaxSumRub"),
              Form->Frame()->Model().Calculator().Row(TPaymentRow::Vat).Rub);
    Click("rbPhysicalPerson");
    EXPECT_EQ(Find<QStackedWidget>("pcPersonType")->currentWidget()->objectName(),
              "tsPhysicalPerson");
}

TEST_F(Frame, StoredInputsSurviveARestart) {
    Start();
    Click("rbTruck");
    Click("rbKazakhstan");
    Click("rbJuridicalPerson");
    Find<QSpinBox>("edtCost")->setValue(12300);
    // Index 3 of the currency list is the DKK entry.
    Find<QComboBox>("edtCostCurrency")->setCurrentIndex(3); // DKK, a text ending in a blank
    Find<QSpinBox>("edtVolume")->setValue(3100);
    Find<QDoubleSpinBox>("edtPower")->setValue(150.5);
    Click("rgpPowerUnit1");
    Click("rgpEngineType1");
    Click("rgpMadeIn0");
    Click("rgpAutoAge3");
    Find<QDoubleSpinBox>("edtTruckWeight")->setValue(12.5);
    QTest::keyClicks(Find<QLineEdit>("edtEuroCourse"), "51");
    Find<QCheckBox>("cbCustomsUnion")->setChecked(false);
    // Every input set above comes back after the restart except the date and the customs union, as
    // the checks below show.
    Restart();
    EXPECT_TRUE(Checked("rbTruck"));
    EXPECT_TRUE(Checked("rbKazakhstan"));
    EXPECT_TRUE(Checked("rbJuridicalPerson"));
    EXPECT_EQ(Find<QStackedWidget>("pcPersonType")->currentWidget()->objectName(), "tsJuridical");
    EXPECT_EQ(Find<QSpinBox>("edtCost")->value(), 12300);
    EXPECT_EQ(Find<QComboBox>("edtCostCurrency")->currentText(),
              QString::fromUtf8("DKK - Датские кроны "));
    EXPECT_EQ(Find<QSpinBox>("edtVolume")->value(), 3100);
    EXPECT_EQ(Find<QDoubleSpinBox>("edtPower")->value(), 150.5);
    EXPECT_TRUE(Checked("rgpPowerUnit1"));
    EXPECT_TRUE(Checked("rgpEngineType1"));
    EXPECT_TRUE(Checked("rgpMadeIn0"));
    EXPECT_TRUE(Checked("rgpAutoAge3"));
    EXPECT_EQ(Find<QDoubleSpinBox>("edtTruckWeight")->value(), 12.5);
    EXPECT_EQ(Text("edtEuroCourse"), "51");
    // Neither the date nor the customs union is kept.
    EXPECT_TRUE(Checked("cbCustomsUnion"));
    EXPECT_EQ(Find<QDateEdit>("edtDate")->date(), QDate::currentDate());
}

TEST_F(Frame, ADateBefore2004IsRefusedAndChangesNoResult) {
    Start();
    const std::string total = Text("edtTotalSumRub");
    // A date before 2004 raises exactly one message box. The total shown stays equal to the
    // model's total, and the exports stay enabled.
    Find<QDateEdit>("edtDate")->setDate(QDate(2003, 12, 31));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Text("edtTotalSumRub"),
              Form->Frame()->Model().Calculator().Row(TPaymentRow::Total).Rub);
    EXPECT_TRUE(Find<QPushButton>("btnNotepad")->isEnabled());
}

TEST_F(Frame, ADownloadFromALocalServerFillsTheRates) {
    const std::string today = FormatDateDMY(Today(), '.');
    std::string answer = kXmlAnswer;
    // Only the first occurrence is replaced, which is the ValCurs Date attribute, so the answer
    // carries today's date and matches the calculation date.
    answer.replace(answer.find("25.04.2014"), 10, today);
    TLocalServer server([&answer](httplib::Server& http) {
        http.Get("/scripts/XML_daily.asp",
                 [&answer](const httplib::Request&, httplib::Response& response) {
                     response.set_content(answer, "text/xml");
                 });
    });
    // The download host is taken from the settings file, so the request goes to the local server.
    Ini().WriteString(kCoursesDownloadSection, "CbrHost", server.Url());
    Start();
    ASSERT_TRUE(Text("edtEuroCourse").empty());
    // The first action of a rate field starts the download. A success shows exactly one message
    // box.
    Find<QLineEdit>("edtEuroCourse")->actions()[0]->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Загрузка курсов валют прошла успешно.");
    const std::string sep = TFormatSettings::FromEnvironment().DecimalSeparator;
    EXPECT_EQ(Text("edtEuroCourse"), "49" + sep + "1234");
    EXPECT_EQ(Text("edtCostCourse"), "35" + sep + "5012");
    // Downloaded rates of the date lose the red marking, and the total follows the new rates.
    EXPECT_FALSE(LightRed(Find<QLineEdit>("edtEuroCourse")));
    EXPECT_EQ(Text("edtTotalSumRub"),
              Form->Frame()->Model().Calculator().Row(TPaymentRow::Total).Rub);
}

} // namespace
} // namespace orv::test
