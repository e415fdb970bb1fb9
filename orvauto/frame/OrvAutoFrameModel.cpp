/*
 * Keeps the frame's inputs beside a TCalculatorModel and decides when to calculate. UpdateCount
 * holds off Calculate until the outermost EndUpdate, and each event reaction either calculates,
 * refills the rates from the cache first, or clears the rows that depend on rates. Caption and
 * RatesMatch are set only by FillRatesFromCache.
 */
#include "orvauto/frame/OrvAutoFrameModel.h"

#include "orvauto/export/MassUnit.h"
#include "orvauto/rates/CacheRates.h"

namespace orv {

TOrvAutoFrameModel::TOrvAutoFrameModel(TFormatSettings settings, std::string coursesFolder)
    : Model(std::move(settings)), CoursesFolder(std::move(coursesFolder)) {}

void TOrvAutoFrameModel::Initialise(const TCustomIniFile* ini, TDateTime today) {
    BeginUpdate();
    try {
        if (ini != nullptr) {
            Frame = LoadFrameInputs(*ini, today, Model.FormatSettings());
        } else {
            Frame = TFrameInputs{};
            Frame.Inputs = DefaultCalculationInputs(today);
        }
        FillRatesFromCache();
    } catch (...) {
        // The counter drops back without EndUpdate, so a failed load leaves it as it was and runs
        // no calculation.
        --UpdateCount;
        throw;
    }
    EndUpdate();
}

void TOrvAutoFrameModel::EndUpdate() {
    // The guard keeps an unmatched EndUpdate from driving the counter below 0.
    if (UpdateCount > 0 && --UpdateCount == 0)
        Calculate();
}

void TOrvAutoFrameModel::Calculate() {
    if (Updating())
        return;
    Model.Calculate(Frame.Inputs);
}

void TOrvAutoFrameModel::InputChanged() {
    if (ExportsEnabled())
        Calculate();
}

void TOrvAutoFrameModel::RatesContextChanged() {
    if (Updating())
        return;
    if (FillRatesFromCache())
        Calculate();
    else
        ClearAndRecalculate();
}

void TOrvAutoFrameModel::ClearAndRecalculate() {
    if (Updating())
        return;
    TPaymentRowSet rows;
    for (TPaymentRow row : {TPaymentRow::CustomsFee, TPaymentRow::SingleCustomsRate,
                            TPaymentRow::Total, TPaymentRow::Deposit, TPaymentRow::Vat})
        rows.set(RowIndex(row));
    // Updating() was false, so this pair takes the counter from 0 to 1 and back, and EndUpdate
    // runs the single Calculate.
    BeginUpdate();
    Model.ClearRows(rows);
    EndUpdate();
}

bool TOrvAutoFrameModel::FillRatesFromCache(TDateTime date) {
    const TDateTime calculationDate = Frame.Inputs.Date;
    // A date of 0 stands for the calculation date, which is what Initialise and
    // RatesContextChanged use.
    const TCacheRatesFill fill =
        orv::FillRatesFromCache(Frame.Inputs.Rates, date != 0 ? date : calculationDate,
                                calculationDate, CoursesFolder, Model.FormatSettings());
    Caption = fill.Caption;
    RatesMatch = fill.Matches;
    return RatesMatch;
}

void TOrvAutoFrameModel::DownloadRates(const TCoursesDownloadSettings& settings,
                                       const std::string& tempPath, TCoursesDownloadUi& ui) {
    TDateTime date = Frame.Inputs.Date;
    TCoursesDownloadHelper helper(settings, {CoursesFolder, tempPath}, Model.FormatSettings());
    // Download receives date as a variable; the fill then reads the cache for date as it stands
    // afterwards, and no calculation runs here.
    helper.Download(date, ui);
    FillRatesFromCache(date);
}

void TOrvAutoFrameModel::Export(TExportKind kind, const std::string& tempPath) const {
    ExportCalculation(kind, Frame.Inputs, Model, tempPath + std::string(ExportFileTitle(kind)),
                      true);
}

std::string_view TOrvAutoFrameModel::MassUnit() const {
    return MassUnitText(Frame.Numbers.Weight);
}

} // namespace orv
