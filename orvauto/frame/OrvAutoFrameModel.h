#pragma once

#include "calc/CalculatorModel.h"
#include "orvauto/export/AutoExport.h"
#include "orvauto/frame/FrameInputs.h"
#include "orvauto/rates/CoursesDownload.h"

#include <string>
#include <string_view>

// What the calculator frame shows and how it reacts, without the widgets: the
// inputs, the update counter, the rates caption and colour, the result texts
// and the export commands. The frame's widgets write an input, call the
// event's reaction and show the model again.
namespace orv {

inline constexpr std::string_view kRatesCaption = "Курсы валют";

class TOrvAutoFrameModel {
public:
    TOrvAutoFrameModel(TFormatSettings settings, std::string coursesFolder);

    // The stored inputs (today and the customs union set) inside one update
    // pair, so one calculation runs at its end; the rates are then filled from
    // the cache of the calculation date.
    // Without settings the inputs are the first start's.
    void Initialise(const TCustomIniFile* ini, TDateTime today);
    void Save(TCustomIniFile& ini) const { SaveFrameInputs(ini, Frame); }

    // The counter; when EndUpdate brings it back to 0, Calculate runs.
    void BeginUpdate() { ++UpdateCount; }
    void EndUpdate();
    bool Updating() const { return UpdateCount > 0; }

    // Writable so the widgets can set a field before calling its reaction.
    TFrameInputs& Inputs() { return Frame; }
    const TFrameInputs& Inputs() const { return Frame; }

    // "Рассчитать"; nothing while updating. A date before 2004 raises EOrvError.
    void Calculate();
    // Cost, volume, power and its unit, origin, engine, age, mass: once the
    // export commands are enabled, Calculate.
    void InputChanged();
    // The page of the person kind is shown; Calculate.
    void PersonChanged() { Calculate(); }
    // Date, country, vehicle, customs union, cost currency: the rates from the
    // cache; a calculation when they match the date, else clear and recalculate.
    void RatesContextChanged();
    // A rate text or the quantity: clear and recalculate.
    void RateTextChanged() { ClearAndRecalculate(); }
    // Empties the fee, single rate, total, deposit and VAT rows and
    // recalculates (ignored while updating).
    void ClearAndRecalculate();

    // The rate fields from the cache of the date (the calculation date when
    // 0); true when the rates are of the calculation date.
    bool FillRatesFromCache(TDateTime date = 0);
    // The first rate button: the download of the calculation date, then the
    // rates of the date it answered. Errors raise as the download does.
    void DownloadRates(const TCoursesDownloadSettings& settings, const std::string& tempPath,
                       TCoursesDownloadUi& ui);
    // One of the three export buttons; the file goes to the temporary folder.
    void Export(TExportKind kind, const std::string& tempPath) const;

    const TCalculatorModel& Calculator() const { return Model; }
    // The export buttons: enabled by the first successful calculation.
    bool ExportsEnabled() const { return Model.Calculated(); }
    const std::string& RatesCaption() const { return Caption; }
    // The rate fields are drawn light red when false.
    bool RatesMatchDate() const { return RatesMatch; }
    // The unit label of the truck's mass and whether the mass can be edited.
    std::string_view MassUnit() const;
    bool TruckWeightEnabled() const { return Frame.Inputs.Truck; }
    const TFormatSettings& FormatSettings() const { return Model.FormatSettings(); }

private:
    TCalculatorModel Model;
    std::string CoursesFolder;
    TFrameInputs Frame;
    int UpdateCount = 0;
    std::string Caption = std::string(kRatesCaption);
    bool RatesMatch = false;
};

} // namespace orv
