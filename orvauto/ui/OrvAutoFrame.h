#pragma once

#include "orvauto/frame/OrvAutoFrameModel.h"

#include <QWidget>
#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The calculator frame: a view over TOrvAutoFrameModel. Each control carries
// its name as object name; each event writes its input to the model, runs the
// model's reaction and shows the model again. Every text a result cell shows
// is the model's.
namespace orv {

class TOrvAutoFrame : public QWidget {
public:
    explicit TOrvAutoFrame(QWidget* parent = nullptr);
    // Saves the inputs to the program's settings.
    ~TOrvAutoFrame() override;

    // Stored inputs, hints of the rate buttons, rates of the calculation date.
    void Initialise();
    void SetVersionText(const QString& text);
    // The window colour changed: the rate fields take their colours again.
    void ColorChanged();

    TOrvAutoFrameModel& Model() { return FrameModel; }
    QPushButton* MinimizeButton() const { return BtnMinimize; }

protected:
    // "," and "." typed in a rate field become the locale's separator.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* BuildInputs();
    QGroupBox* AgeBox(QWidget* parent);
    QGroupBox* BuildRates();
    QWidget* BuildResults();
    QLineEdit* AddRateField(const char* name);
    QLineEdit* AddResultCell(const char* name, bool bold = false);
    void Connect();

    // Runs a reaction; an error reaches the error message box, the frame
    // stays as it was, and the frame shows the model again either way.
    void React(const std::function<void()>& reaction);
    void ShowInputs();
    void ShowModel();
    void RateEdited();
    void DownloadRates();
    void ShowProxyDialog();

    TOrvAutoFrameModel FrameModel;
    bool Loading = false;
    bool Downloading = false;

    QButtonGroup* Country = nullptr;
    QButtonGroup* Vehicle = nullptr;
    QButtonGroup* Person = nullptr;
    QButtonGroup* PowerUnit = nullptr;
    QButtonGroup* EngineType = nullptr;
    QButtonGroup* MadeIn = nullptr;
    QButtonGroup* AutoAge = nullptr;
    QCheckBox* CustomsUnion = nullptr;
    QDateEdit* Date = nullptr;
    QSpinBox* Cost = nullptr;
    QComboBox* CostCurrency = nullptr;
    QSpinBox* Volume = nullptr;
    QDoubleSpinBox* Power = nullptr;
    QDoubleSpinBox* TruckWeight = nullptr;
    QLabel* TruckWeightUnit = nullptr;
    QGroupBox* Rates = nullptr;
    QLineEdit* EuroCourse = nullptr;
    QLineEdit* CostCourse = nullptr;
    QSpinBox* CourseQuantity = nullptr;
    QLineEdit* TengeCourse = nullptr;
    QLineEdit* BelarusRoubleCourse = nullptr;
    QStackedWidget* PersonPages = nullptr;
    std::array<std::array<QLineEdit*, 3>, kPaymentRowCount> Cells{};
    QGroupBox* Version = nullptr;
    QLabel* VersionText = nullptr;
    QPushButton* BtnCalculate = nullptr;
    std::array<QPushButton*, 3> BtnExport{};
    QPushButton* BtnMinimize = nullptr;
};

} // namespace orv
