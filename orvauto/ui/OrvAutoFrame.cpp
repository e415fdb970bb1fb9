/*
 * Hosts the customs calculation: the frame builds input widgets, a rates group and result grids,
 * and keeps them in step with FrameModel. Every user change goes through a Connect handler that
 * writes the widget's value into FrameModel.Inputs() and tells the model what kind of change it
 * was, inside React, which reports errors and then calls ShowModel to repaint rates, captions,
 * result cells and enabled states from the model. The Loading flag mutes those handlers while the
 * frame sets widgets itself. The constructor builds and connects, Initialise then loads the model
 * and shows its inputs once, and the destructor saves the inputs.
 */
#include "orvauto/ui/OrvAutoFrame.h"

#include "calc/Currencies.h"
#include "foundation/core/Errors.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "orvauto/rates/CoursesCache.h"
#include "orvauto/rates/CoursesSettings.h"
#include "orvauto/ui/Pictures.h"
#include "orvauto/ui/ProxyParamsDialog.h"
#include "orvauto/ui/WindowDownloadUi.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {

namespace {

// fromUtf8 takes the size explicitly because a string_view need not end in a null.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
    return text.toStdString();
}

// Object names of one result row's rate, roubles and currency cells; a null Rate means the row has
// no rate cell.
struct TRowCells {
    TPaymentRow Row;
    const char* Rate;
    const char* Rub;
    const char* Val;
};

// BuildResults looks entries up by RowIndex(row), not by their Row field, so this order must match
// the rows' indices.
constexpr std::array<TRowCells, kPaymentRowCount> kRowCells = {{
    {TPaymentRow::CustomsFee, "edtCustomsRegRate", "edtCustomsRegSumRub", "edtCustomsRegSumVal"},
    {TPaymentRow::SingleCustomsRate, "edtCustomsTaxRate", "edtCustomsTaxSumRub",
     "edtCustomsTaxSumVal"},
    {TPaymentRow::Excise, "edtExciseRate", "edtExciseSumRub", "edtExciseSumVal"},
    {TPaymentRow::CustomsDuty, "edtJuridicalCustomsTaxRate", "edtJuridicalCustomsTaxSumRub",
     "edtJuridicalCustomsTaxSumVal"},
    {TPaymentRow::Vat, "edtExtCostTaxRate", "edtExtCostTaxSumRub", "edtExtCostTaxSumVal"},
    {TPaymentRow::Total, "edtTotalRate", "edtTotalSumRub", "edtTotalSumVal"},
    {TPaymentRow::Recycling, "edtUtilRate", "edtUtilSumRub", "edtUtilSumVal"},
    {TPaymentRow::Deposit, "edtDepositSum", "edtDepositSumRub", "edtDepositSumVal"},
    {TPaymentRow::CostWithoutCustoms, nullptr, "edtTotalCostRub", "edtTotalCostVal"},
    {TPaymentRow::CostWithCustoms, nullptr, "edtTotalCosWithCustomstRub",
     "edtTotalCosWithCustomstVal"},
}};

// Fixed width of the row titles and of the empty head cell, so the cell columns of the separate
// result grids line up.
constexpr int kRowTitleWidth = 220;
constexpr int kInputLabelWidth = 150;
// Base colour of the four rate fields while FrameModel.RatesMatchDate() is false.
const QColor kLightRed(255, 200, 200);

// The model keeps TDateTime values and the date edit works in QDate, so each date passes through
// these two.
QDate QDateOf(TDateTime date) {
    const TDateParts parts = DecodeDate(date);
    return QDate(parts.Year, parts.Month, parts.Day);
}

TDateTime TDateOf(const QDate& date) {
    return EncodeDate(date.year(), date.month(), date.day());
}

// The id given to the group is what checkedId() returns and button(id) finds; Connect and
// ShowInputs cast it to and from the model's enums.
QRadioButton* Choice(QWidget* parent, QButtonGroup* group, int id, const char* name,
                     std::string_view text) {
    auto* button = new QRadioButton(Q(text), parent);
    button->setObjectName(name);
    group->addButton(button, id);
    return button;
}

// A group of exclusive choices named `name` (the buttons are name + index).
QGroupBox* ChoiceBox(QWidget* parent, QButtonGroup*& group, const char* name, const QString& title,
                     const auto& texts, bool horizontal) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    // The group is parented to the box and handed back through the reference; button ids run from
    // 0 in the order of texts, the first being named e.g. "rgpMadeIn0".
    group = new QButtonGroup(box);
    group->setObjectName(name);
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    int id = 0;
    for (std::string_view text : texts) {
        const std::string itemName = std::string(name) + std::to_string(id);
        auto* button = new QRadioButton(Q(text), box);
        button->setObjectName(QString::fromStdString(itemName));
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return box;
}

QLabel* Label(QWidget* parent, const QString& text, const char* name = nullptr);

} // namespace

// The four ages in two columns, so the box is no taller than the inputs beside it.
QGroupBox* TOrvAutoFrame::AgeBox(QWidget* parent) {
    // Inputs, rates and results are not involved here; this box sets the AutoAge member directly
    // instead of going through ChoiceBox.
    auto* box = new QGroupBox(Q(kAutoAgeLabel), parent);
    box->setObjectName("rgpAutoAge");
    AutoAge = new QButtonGroup(box);
    AutoAge->setObjectName("rgpAutoAge");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    // Ids go down the columns: ids 0 and 1 fill column 0, id 2 starts column 1 at row 0 and id 3
    // sits below it.
    for (int id = 0; id < static_cast<int>(kAutoAgeTexts.size()); ++id) {
        auto* button = new QRadioButton(Q(kAutoAgeTexts[id]), box);
        button->setObjectName(QStringLiteral("rgpAutoAge%1").arg(id));
        AutoAge->addButton(button, id);
        grid->addWidget(button, id % 2, id / 2);
    }
    return box;
}

namespace {

// name defaults to nullptr in the declaration above; a null name leaves the object name unset.
QLabel* Label(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name != nullptr)
        label->setObjectName(name);
    return label;
}

} // namespace

TOrvAutoFrame::TOrvAutoFrame(QWidget* parent)
    : QWidget(parent), FrameModel(TFormatSettings::FromEnvironment(), DefaultCoursesFolder()) {
    setObjectName("TOrvAutoFrame");
    // Widgets are built before Connect, so the values Build sets trigger no handler; the model
    // gets its data only in Initialise.
    Build();
    Connect();
}

TOrvAutoFrame::~TOrvAutoFrame() {
    // Inputs are saved only when a program settings store is open.
    if (TProgIni* ini = ProgIni()) {
        try {
            FrameModel.Save(*ini);
        } catch (const std::exception&) {
            // The program is ending; a store that refuses the inputs keeps the old ones.
        }
    }
}

void TOrvAutoFrame::Build() {
    // Inputs, rates and results stack top to bottom; only the results take extra height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(BuildInputs());
    layout->addWidget(BuildRates());
    layout->addWidget(BuildResults(), 1);

    auto* buttons = new QHBoxLayout;
    BtnCalculate = new QPushButton(QString::fromUtf8("Рассчитать"), this);
    BtnCalculate->setObjectName("btnCalculate");
    buttons->addWidget(BtnCalculate);
    buttons->addSpacing(12);
    const std::array<std::pair<const char*, const char*>, 3> exports = {
        {{"btnNotepad", "В Блокнот"}, {"btnWord", "В Word"}, {"btnExcel", "В Excel"}}};
    for (std::size_t i = 0; i < exports.size(); ++i) {
        BtnExport[i] = new QPushButton(QString::fromUtf8(exports[i].second), this);
        BtnExport[i]->setObjectName(exports[i].first);
        // Export buttons start disabled; ShowModel enables all three together from
        // FrameModel.ExportsEnabled().
        BtnExport[i]->setEnabled(false);
        buttons->addWidget(BtnExport[i]);
    }
    buttons->addStretch(1);
    BtnMinimize = new QPushButton(QString::fromUtf8("Свернуть"), this);
    BtnMinimize->setObjectName("btnMinimize");
    buttons->addWidget(BtnMinimize);
    layout->addLayout(buttons);
}

QWidget* TOrvAutoFrame::BuildInputs() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    // Country, vehicle and the version group on top.
    auto* top = new QHBoxLayout;
    top->addWidget(Label(panel, QString::fromUtf8("Расчет для")));
    Country = new QButtonGroup(panel);
    Country->setObjectName("Country");
    const std::array<std::pair<const char*, const char*>, 3> countries = {
        {{"rbRussia", "flag-russia"},
         {"rbBelarus", "flag-belarus"},
         {"rbKazakhstan", "flag-kazakhstan"}}};
    // Ids 0 to 2 follow kCountryTexts and are cast straight to TCountry in Connect and back in
    // ShowInputs.
    for (int i = 0; i < 3; ++i) {
        QRadioButton* button = Choice(panel, Country, i, countries[i].first, kCountryTexts[i]);
        button->setIcon(OrvAutoPicture(countries[i].second));
        button->setIconSize(QSize(24, 16));
        top->addWidget(button);
    }
    top->addStretch(1);
    Version = new QGroupBox(QString::fromUtf8("Версия:"), panel);
    Version->setObjectName("grpVersion");
    // Empty until SetVersionText fills it.
    VersionText = Label(Version, {}, "lblVersion");
    (new QHBoxLayout(Version))->addWidget(VersionText);
    Version->layout()->setContentsMargins(6, 0, 6, 2);
    top->addWidget(Version);
    // The top row spans all four grid columns above the two input columns.
    grid->addLayout(top, 0, 0, 1, 4);

    auto* vehicle = new QHBoxLayout;
    vehicle->addWidget(Label(panel, QString::fromUtf8("Автомобиль")));
    Vehicle = new QButtonGroup(panel);
    Vehicle->setObjectName("Vehicle");
    const std::array<std::pair<const char*, const char*>, 2> vehicles = {
        {{"rbCar", "car"}, {"rbTruck", "truck"}}};
    // Id 1 is the truck: Connect sets Truck when checkedId() is 1, and ShowInputs checks button 1
    // for a truck.
    for (int i = 0; i < 2; ++i) {
        QRadioButton* button = Choice(panel, Vehicle, i, vehicles[i].first, kVehicleKindTexts[i]);
        button->setIcon(OrvAutoPicture(vehicles[i].second));
        button->setIconSize(QSize(32, 16));
        vehicle->addWidget(button);
    }
    vehicle->addSpacing(8);
    CustomsUnion = new QCheckBox(
        QString::fromUtf8("Соглашение таможенного союза от 18 июня 2010 года"), panel);
    CustomsUnion->setObjectName("cbCustomsUnion");
    vehicle->addWidget(CustomsUnion);
    vehicle->addStretch(1);
    grid->addLayout(vehicle, 1, 0, 1, 4);

    // Left column: date, cost, volume, power, mass, person.
    auto* left = new QGridLayout;
    left->setVerticalSpacing(3);
    left->setColumnStretch(2, 1);
    int row = 0;
    auto caption = [panel](const char* text) {
        QLabel* label = Label(panel, QString::fromUtf8(text));
        label->setWordWrap(true);
        label->setMaximumWidth(kInputLabelWidth);
        return label;
    };
    left->addWidget(caption("Дата расчета"), row, 0);
    Date = new QDateEdit(panel);
    Date->setObjectName("edtDate");
    Date->setDisplayFormat("dd.MM.yyyy");
    Date->setCalendarPopup(true);
    left->addWidget(Date, row++, 1);

    left->addWidget(caption("Стоимость"), row, 0);
    Cost = new QSpinBox(panel);
    Cost->setObjectName("edtCost");
    // The spin box takes any non-negative int; ShowInputs casts the model's number to int to set
    // it.
    Cost->setRange(0, 2147483647);
    Cost->setSingleStep(100);
    left->addWidget(Cost, row, 1);
    CostCurrency = new QComboBox(panel);
    CostCurrency->setObjectName("edtCostCurrency");
    CostCurrency->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CostCurrency->setMinimumContentsLength(12);
    for (std::string_view text : kCostCurrencies)
        CostCurrency->addItem(Q(text));
    left->addWidget(CostCurrency, row++, 2);

    left->addWidget(caption("Объем двигателя"), row, 0);
    Volume = new QSpinBox(panel);
    Volume->setObjectName("edtVolume");
    Volume->setRange(0, 1000000);
    Volume->setSingleStep(100);
    left->addWidget(Volume, row, 1);
    left->addWidget(Label(panel, QString::fromUtf8("куб.см")), row++, 2);

    left->addWidget(caption("Мощность двигателя"), row, 0);
    Power = new QDoubleSpinBox(panel);
    Power->setObjectName("edtPower");
    Power->setRange(0, 1000000);
    Power->setSingleStep(10);
    Power->setDecimals(2);
    left->addWidget(Power, row, 1);
    // Flat and untitled, so the units sit on the power row like a plain line of choices.
    QGroupBox* powerUnit = ChoiceBox(panel, PowerUnit, "rgpPowerUnit", {}, kPowerUnitTexts, true);
    powerUnit->setFlat(true);
    left->addWidget(powerUnit, row++, 2);

    left->addWidget(caption("Полная масса транспортного средства"), row, 0);
    TruckWeight = new QDoubleSpinBox(panel);
    TruckWeight->setObjectName("edtTruckWeight");
    TruckWeight->setRange(0, 1000);
    TruckWeight->setDecimals(2);
    left->addWidget(TruckWeight, row, 1);
    // ShowModel fills this unit from FrameModel.MassUnit() and enables the weight field from
    // TruckWeightEnabled().
    TruckWeightUnit = Label(panel, {}, "lblTruckWeightUnit");
    left->addWidget(TruckWeightUnit, row++, 2);

    auto* person = new QHBoxLayout;
    Person = new QButtonGroup(panel);
    Person->setObjectName("PersonType");
    // Ids 0 and 1 are also the page indices of PersonPages: physical first, juridical second.
    person->addWidget(Choice(panel, Person, 0, "rbPhysicalPerson", kPersonKindTexts[0]));
    person->addWidget(Choice(panel, Person, 1, "rbJuridicalPerson", kPersonKindTexts[1]));
    person->addStretch(1);
    left->addLayout(person, row++, 0, 1, 3);
    // Left inputs take grid columns 0–1 and the choice boxes 2–3; columns 1 and 3 take the spare
    // width.
    grid->addLayout(left, 2, 0, 1, 2);

    // Right column: engine and origin side by side, the age below.
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    auto* engineAndOrigin = new QHBoxLayout;
    engineAndOrigin->addWidget(ChoiceBox(panel, EngineType, "rgpEngineType",
                                         QString::fromUtf8("Двигатель"), kEngineTypeTexts, false));
    engineAndOrigin->addWidget(ChoiceBox(panel, MadeIn, "rgpMadeIn",
                                         QString::fromUtf8("Страна происхождения"), kMadeInTexts,
                                         false));
    right->addLayout(engineAndOrigin);
    right->addWidget(AgeBox(panel));
    right->addStretch(1);
    grid->addLayout(right, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QLineEdit* TOrvAutoFrame::AddRateField(const char* name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    // Actions are added in the order download, proxy, select; Initialise reaches them by that
    // order through actions().
    auto* download = field->addAction(OrvAutoPicture("download"), QLineEdit::TrailingPosition);
    download->setObjectName("btnDownload");
    download->setShortcut(Qt::Key_F4);
    // F4 downloads only while this field has the focus.
    download->setShortcutContext(Qt::WidgetShortcut);
    auto* proxy = field->addAction(OrvAutoPicture("proxy"), QLineEdit::TrailingPosition);
    proxy->setObjectName("btnProxy");
    auto* select = field->addAction(OrvAutoPicture("select"), QLineEdit::TrailingPosition);
    select->setObjectName("btnSelect");
    select->setToolTip(QString::fromUtf8("Выбор курса"));
    connect(download, &QAction::triggered, this, [this] { DownloadRates(); });
    connect(proxy, &QAction::triggered, this, [this] { ShowProxyDialog(); });
    // textEdited fires for user edits only, so the setText calls of ShowModel do not feed back
    // into RateEdited.
    connect(field, &QLineEdit::textEdited, this, [this] { RateEdited(); });
    // Lets eventFilter swap a typed ',' or '.' for the model's decimal separator.
    field->installEventFilter(this);
    return field;
}

QGroupBox* TOrvAutoFrame::BuildRates() {
    Rates = new QGroupBox(Q(kRatesCaption), this);
    Rates->setObjectName("grpCourses");
    auto* grid = new QGridLayout(Rates);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(3);
    // The four rate fields share one set of actions and handlers from AddRateField.
    EuroCourse = AddRateField("edtEuroCourse");
    CostCourse = AddRateField("edtCostCourse");
    TengeCourse = AddRateField("edtTengeCourse");
    BelarusRoubleCourse = AddRateField("edtBelarusRoubleCourse");
    CourseQuantity = new QSpinBox(Rates);
    CourseQuantity->setObjectName("edtCourseQuantity");
    // The quantity cannot go below 1.
    CourseQuantity->setRange(1, 1000000);
    grid->addWidget(Label(Rates, QString::fromUtf8("Евро")), 0, 0);
    grid->addWidget(EuroCourse, 0, 1);
    grid->addWidget(Label(Rates, QString::fromUtf8("Курс валюты стоимости")), 1, 0);
    grid->addWidget(CostCourse, 1, 1);
    grid->addWidget(Label(Rates, QString::fromUtf8("за")), 1, 2);
    grid->addWidget(CourseQuantity, 1, 3);
    grid->addWidget(Label(Rates, QString::fromUtf8("Тенге (100)")), 0, 4);
    grid->addWidget(TengeCourse, 0, 5);
    grid->addWidget(Label(Rates, QString::fromUtf8("Белорусский рубль (1000)")), 1, 4);
    grid->addWidget(BelarusRoubleCourse, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    return Rates;
}

// Cells are created under the frame and reparented by BuildResults to the grid they land in.
QLineEdit* TOrvAutoFrame::AddResultCell(const char* name, bool bold) {
    auto* cell = new QLineEdit(this);
    cell->setObjectName(name);
    cell->setReadOnly(true);
    cell->setAlignment(Qt::AlignRight);
    if (bold) {
        QFont font = cell->font();
        font.setBold(true);
        cell->setFont(font);
    }
    return cell;
}

QWidget* TOrvAutoFrame::BuildResults() {
    auto addRow = [this](QGridLayout* grid, int line, TPaymentRow row) {
        // Column 0 holds the fixed-width title and cells go to columns 1 to 3; cells[0] is set
        // only when the row has a rate name, and ShowModel skips any null cell.
        const TRowCells& names = kRowCells[RowIndex(row)];
        auto* title =
            Label(grid->parentWidget(), QString::fromUtf8(kPaymentRowTitles[RowIndex(row)]));
        title->setFixedWidth(kRowTitleWidth);
        title->setWordWrap(true);
        grid->addWidget(title, line, 0);
        auto& cells = Cells[RowIndex(row)];
        // Only the Total row's two sums are bold; a rate cell never is.
        const bool bold = row == TPaymentRow::Total;
        if (names.Rate != nullptr)
            cells[0] = AddResultCell(names.Rate);
        cells[1] = AddResultCell(names.Rub, bold);
        cells[2] = AddResultCell(names.Val, bold);
        for (int c = 0; c < 3; ++c) {
            if (cells[c] != nullptr) {
                cells[c]->setParent(grid->parentWidget());
                grid->addWidget(cells[c], line, c + 1);
            }
        }
    };
    // Each result block is its own grid; equal stretch of columns 1–3 together with the fixed
    // title width keeps their cells aligned.
    auto newGrid = [](QWidget* owner) {
        auto* grid = new QGridLayout(owner);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(3);
        for (int c = 1; c <= 3; ++c)
            grid->setColumnStretch(c, 1);
        return grid;
    };

    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* headGrid = newGrid(new QWidget(panel));
    const std::array<const char*, 3> heads = {"Ставка", "Сумма в рублях", "Сумма в валюте"};
    // An empty head cell of the title width keeps the three heads above their columns.
    headGrid->addWidget(Label(headGrid->parentWidget(), {}), 0, 0);
    headGrid->itemAtPosition(0, 0)->widget()->setFixedWidth(kRowTitleWidth);
    for (int c = 0; c < 3; ++c) {
        auto* head = Label(headGrid->parentWidget(), QString::fromUtf8(heads[c]));
        head->setAlignment(Qt::AlignCenter);
        headGrid->addWidget(head, 0, c + 1);
    }
    // The customs fee row sits with the heads, shown for both kinds of person.
    addRow(headGrid, 1, TPaymentRow::CustomsFee);
    layout->addWidget(headGrid->parentWidget());

    PersonPages = new QStackedWidget(panel);
    PersonPages->setObjectName("pcPersonType");
    auto* physical = new QWidget(PersonPages);
    physical->setObjectName("tsPhysicalPerson");
    auto* physicalGrid = newGrid(physical);
    addRow(physicalGrid, 0, TPaymentRow::SingleCustomsRate);
    // Stretch below the single physical row keeps it at the top of its page.
    physicalGrid->setRowStretch(1, 1);
    auto* juridical = new QWidget(PersonPages);
    juridical->setObjectName("tsJuridical");
    auto* juridicalGrid = newGrid(juridical);
    addRow(juridicalGrid, 0, TPaymentRow::Excise);
    addRow(juridicalGrid, 1, TPaymentRow::CustomsDuty);
    addRow(juridicalGrid, 2, TPaymentRow::Vat);
    // Page 0 is physical and page 1 juridical, matching the Person ids.
    PersonPages->addWidget(physical);
    PersonPages->addWidget(juridical);
    layout->addWidget(PersonPages);

    auto* totals = newGrid(new QWidget(panel));
    addRow(totals, 0, TPaymentRow::Total);
    addRow(totals, 1, TPaymentRow::Recycling);
    layout->addWidget(totals->parentWidget());

    auto* deposit = new QGroupBox(
        QString::fromUtf8("Обеспечение уплаты таможенных платежей (за штуку)"), panel);
    deposit->setObjectName("grpDeposit");
    auto* depositGrid = newGrid(deposit);
    depositGrid->setContentsMargins(0, 2, 0, 2);
    addRow(depositGrid, 0, TPaymentRow::Deposit);
    layout->addWidget(deposit);

    auto* costs = newGrid(new QWidget(panel));
    addRow(costs, 0, TPaymentRow::CostWithoutCustoms);
    addRow(costs, 1, TPaymentRow::CostWithCustoms);
    layout->addWidget(costs->parentWidget());
    layout->addStretch(1);
    return panel;
}

void TOrvAutoFrame::Connect() {
    // input and context wrap a writer into a slot that ignores the signal's arguments, reads the
    // widget, writes the model inputs and notifies the model: input calls InputChanged, context
    // calls RatesContextChanged and serves the date, country, vehicle, customs union and cost
    // currency. Both do nothing while Loading.
    auto input = [this](auto write) {
        return [this, write](auto&&...) {
            if (Loading)
                return;
            React([this, write] {
                write(FrameModel.Inputs());
                FrameModel.InputChanged();
            });
        };
    };
    auto context = [this](auto write) {
        return [this, write](auto&&...) {
            if (Loading)
                return;
            React([this, write] {
                write(FrameModel.Inputs());
                FrameModel.RatesContextChanged();
            });
        };
    };
    const TFormatSettings& fs = FrameModel.FormatSettings();
    // Numbers keep the value and Inputs its text in the model's format; both are written together.
    connect(Cost, &QSpinBox::valueChanged, this, input([this, &fs](TFrameInputs& in) {
                in.Numbers.Cost = Cost->value();
                in.Inputs.Cost = FrameNumberText(in.Numbers.Cost, fs);
            }));
    connect(Volume, &QSpinBox::valueChanged, this, input([this, &fs](TFrameInputs& in) {
                in.Numbers.Volume = Volume->value();
                in.Inputs.Volume = FrameNumberText(in.Numbers.Volume, fs);
            }));
    connect(Power, &QDoubleSpinBox::valueChanged, this, input([this, &fs](TFrameInputs& in) {
                in.Numbers.Power = Power->value();
                in.Inputs.Power = FrameNumberText(in.Numbers.Power, fs);
            }));
    connect(TruckWeight, &QDoubleSpinBox::valueChanged, this, input([this, &fs](TFrameInputs& in) {
                in.Numbers.Weight = TruckWeight->value();
                in.Inputs.TruckWeight = FrameNumberText(in.Numbers.Weight, fs);
            }));
    connect(PowerUnit, &QButtonGroup::idClicked, this, input([this](TFrameInputs& in) {
                in.Inputs.PowerUnit = static_cast<TPowerUnit>(PowerUnit->checkedId());
            }));
    connect(EngineType, &QButtonGroup::idClicked, this, input([this](TFrameInputs& in) {
                in.Inputs.Engine = static_cast<TEngineType>(EngineType->checkedId());
            }));
    connect(MadeIn, &QButtonGroup::idClicked, this, input([this](TFrameInputs& in) {
                in.Inputs.MadeIn = static_cast<TMadeIn>(MadeIn->checkedId());
            }));
    connect(AutoAge, &QButtonGroup::idClicked, this, input([this](TFrameInputs& in) {
                in.Inputs.Age = static_cast<TAutoAge>(AutoAge->checkedId());
            }));
    // The person choice switches the result page at once and calls PersonChanged instead of
    // InputChanged.
    connect(Person, &QButtonGroup::idClicked, this, [this](int id) {
        if (Loading)
            return;
        React([this, id] {
            // The id arrives with the signal, so it is written directly rather than read back from
            // the group.
            FrameModel.Inputs().Inputs.Person = static_cast<TPersonKind>(id);
            PersonPages->setCurrentIndex(id);
            FrameModel.PersonChanged();
        });
    });
    connect(Date, &QDateEdit::dateChanged, this,
            context([this](TFrameInputs& in) { in.Inputs.Date = TDateOf(Date->date()); }));
    connect(Country, &QButtonGroup::idClicked, this, context([this](TFrameInputs& in) {
                in.Inputs.Country = static_cast<TCountry>(Country->checkedId());
            }));
    connect(Vehicle, &QButtonGroup::idClicked, this,
            context([this](TFrameInputs& in) { in.Inputs.Truck = Vehicle->checkedId() == 1; }));
    connect(CustomsUnion, &QCheckBox::toggled, this, context([this](TFrameInputs& in) {
                in.Inputs.CustomsUnion = CustomsUnion->isChecked();
            }));
    connect(CostCurrency, &QComboBox::currentTextChanged, this, context([this](TFrameInputs& in) {
                in.Inputs.Rates.CostCurrency = S(CostCurrency->currentText());
            }));
    // The quantity belongs with the rate texts, so its change gathers all rate fields through
    // RateEdited.
    connect(CourseQuantity, &QSpinBox::valueChanged, this, [this] {
        if (!Loading)
            RateEdited();
    });
    connect(BtnCalculate, &QPushButton::clicked, this,
            [this] { React([this] { FrameModel.Calculate(); }); });
    // Kinds follow the order of BtnExport: Notepad is Text, then Word and Excel.
    const std::array<TExportKind, 3> kinds = {TExportKind::Text, TExportKind::Word,
                                              TExportKind::Excel};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        connect(BtnExport[i], &QPushButton::clicked, this, [this, kind = kinds[i]] {
            // Each export writes into the program's temporary path; its errors show through React.
            React([this, kind] { FrameModel.Export(kind, ProgramTempPath()); });
        });
}

bool TOrvAutoFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Either separator key typed in a rate field inserts the model's decimal separator, e.g.
        // '.' typed after "72" gives "72," where the separator is a comma; the key event is
        // swallowed, so RateEdited is called here.
        if (key->text() == "," || key->text() == ".") {
            if (auto* field = qobject_cast<QLineEdit*>(watched)) {
                field->insert(Q(FrameModel.FormatSettings().DecimalSeparator));
                RateEdited();
                return true;
            }
        }
    }
    // Other keys and other widgets take the default handling.
    return QWidget::eventFilter(watched, event);
}

void TOrvAutoFrame::RateEdited() {
    React([this] {
        // All four texts and the quantity are copied each time, whichever one changed.
        TRateTexts& rates = FrameModel.Inputs().Inputs.Rates;
        rates.EuroCourse = S(EuroCourse->text());
        rates.CostCourse = S(CostCourse->text());
        rates.CourseQuantity = CourseQuantity->value();
        rates.TengeCourse = S(TengeCourse->text());
        rates.BelarusRoubleCourse = S(BelarusRoubleCourse->text());
        FrameModel.RateTextChanged();
    });
}

// Every reaction that ends normally, by EAbort or by another std::exception ends in ShowModel, so
// the view shows what the model holds even after a failure.
void TOrvAutoFrame::React(const std::function<void()>& reaction) {
    // EAbort ends a reaction quietly; any other std::exception repaints the view first and then
    // shows its message in an error box.
    try {
        reaction();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowModel();
        ShowMessageBox(EMessageKind::Error, error.what());
        return;
    }
    ShowModel();
}

void TOrvAutoFrame::Initialise() {
    const QString downloadHint = QString::fromUtf8("Загрузить с ЦБ России");
    const QString proxyHint = QString::fromUtf8("Настройки прокси-сервера");
    // Tooltips are set on all four rate fields and their select actions are hidden; indices 0, 1
    // and 2 follow the order AddRateField added them.
    for (QLineEdit* field : {EuroCourse, CostCourse, TengeCourse, BelarusRoubleCourse}) {
        const QList<QAction*> buttons = field->actions();
        buttons[0]->setToolTip(downloadHint);
        buttons[1]->setToolTip(proxyHint);
        buttons[2]->setVisible(false);
    }
    // ProgIni() may be null; the model is loaded inside React so a load error is shown, and only
    // afterwards are the inputs pushed to the widgets.
    React([this] { FrameModel.Initialise(ProgIni(), Today()); });
    ShowInputs();
}

void TOrvAutoFrame::ShowInputs() {
    // Loading mutes every handler while the widgets take the model's values, so nothing is written
    // back.
    Loading = true;
    const TFrameInputs& frame = FrameModel.Inputs();
    const TCalculationInputs& in = frame.Inputs;
    // button(id) relies on the enum values matching the ids given when the groups were built.
    Country->button(static_cast<int>(in.Country))->setChecked(true);
    Vehicle->button(in.Truck ? 1 : 0)->setChecked(true);
    Person->button(static_cast<int>(in.Person))->setChecked(true);
    CustomsUnion->setChecked(in.CustomsUnion);
    Date->setDate(QDateOf(in.Date));
    Cost->setValue(static_cast<int>(frame.Numbers.Cost));
    // findText gives -1 for a currency missing from the list; setCurrentText is then tried with
    // the stored text.
    CostCurrency->setCurrentIndex(CostCurrency->findText(Q(in.Rates.CostCurrency)));
    if (CostCurrency->currentIndex() < 0)
        CostCurrency->setCurrentText(Q(in.Rates.CostCurrency));
    Volume->setValue(static_cast<int>(frame.Numbers.Volume));
    Power->setValue(frame.Numbers.Power);
    PowerUnit->button(static_cast<int>(in.PowerUnit))->setChecked(true);
    EngineType->button(static_cast<int>(in.Engine))->setChecked(true);
    TruckWeight->setValue(frame.Numbers.Weight);
    MadeIn->button(static_cast<int>(in.MadeIn))->setChecked(true);
    AutoAge->button(static_cast<int>(in.Age))->setChecked(true);
    // Loading is cleared before ShowModel, which saves and restores it itself.
    Loading = false;
    ShowModel();
}

void TOrvAutoFrame::ShowModel() {
    // ShowModel can run inside ShowInputs or a reaction, so it restores the flag it found instead
    // of clearing it.
    const bool wasLoading = Loading;
    Loading = true;
    const TRateTexts& rates = FrameModel.Inputs().Inputs.Rates;
    const std::array<std::pair<QLineEdit*, const std::string*>, 4> fields = {
        {{EuroCourse, &rates.EuroCourse},
         {CostCourse, &rates.CostCourse},
         {TengeCourse, &rates.TengeCourse},
         {BelarusRoubleCourse, &rates.BelarusRoubleCourse}}};
    for (const auto& [field, text] : fields) {
        // Text is set only when it differs, so the field being typed in keeps its cursor.
        if (S(field->text()) != *text)
            field->setText(Q(*text));
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base,
                         FrameModel.RatesMatchDate() ? palette().color(QPalette::Base) : kLightRed);
        field->setPalette(colours);
    }
    // Under Loading this sets the quantity without its handler calling RateEdited.
    CourseQuantity->setValue(static_cast<int>(rates.CourseQuantity));
    if (Rates->title() != Q(FrameModel.RatesCaption()))
        Rates->setTitle(Q(FrameModel.RatesCaption()));
    const TCalculatorModel& model = FrameModel.Calculator();
    // Cells[i] holds the cells of row i, matching the TPaymentRow value i.
    for (std::size_t i = 0; i < kPaymentRowCount; ++i) {
        const TRowTexts& texts = model.Row(static_cast<TPaymentRow>(i));
        const std::array<const std::string*, 3> values = {&texts.Rate, &texts.Rub, &texts.Val};
        for (int c = 0; c < 3; ++c)
            if (Cells[i][c] != nullptr)
                Cells[i][c]->setText(Q(*values[c]));
    }
    TruckWeightUnit->setText(Q(FrameModel.MassUnit()));
    TruckWeight->setEnabled(FrameModel.TruckWeightEnabled());
    for (QPushButton* button : BtnExport)
        button->setEnabled(FrameModel.ExportsEnabled());
    // The page follows the person in the model, also after a reaction that changed it.
    PersonPages->setCurrentIndex(static_cast<int>(FrameModel.Inputs().Inputs.Person));
    Loading = wasLoading;
}

void TOrvAutoFrame::SetVersionText(const QString& text) {
    VersionText->setText(text);
}

void TOrvAutoFrame::ColorChanged() {
    // Ignored while the frame is loading; otherwise rates from the cache replace the fields' rates
    // and the view is repainted.
    if (Loading)
        return;
    FrameModel.FillRatesFromCache();
    ShowModel();
}

void TOrvAutoFrame::DownloadRates() {
    // A second trigger while a download runs returns at once; the flag is cleared after React
    // returns.
    if (Downloading)
        return;
    Downloading = true;
    TWindowDownloadUi ui(window());
    React([this, &ui] {
        TCoursesDownloadSettings settings;
        // Without program settings the defaults of TCoursesDownloadSettings are used.
        if (const TProgIni* ini = ProgIni())
            settings = ReadCoursesDownloadSettings(*ini);
        // The download gets a TWindowDownloadUi bound to the top-level window, which lives until
        // this method returns.
        FrameModel.DownloadRates(settings, ProgramTempPath(), ui);
    });
    Downloading = false;
}

void TOrvAutoFrame::ShowProxyDialog() {
    // Runs modally over the top-level window.
    TProxyParamsDialog dialog(window());
    dialog.exec();
}

} // namespace orv
