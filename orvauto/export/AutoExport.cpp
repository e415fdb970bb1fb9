/*
 * Writes one calculation into any exporter. ExportCalculation creates the helper for the chosen
 * kind and calls Start, WriteCalculation, Finish and Close in that order. It opens the result only
 * after a successful write. WriteCalculation emits the title, then the inputs, rates and payment
 * sections, taking the texts already shown by the inputs and the model's rows instead of
 * recalculating. Which payment rows appear depends on the person kind and the country.
 */
#include "orvauto/export/AutoExport.h"

#include "calc/Currencies.h"
#include "foundation/text/NumberFormat.h"
#include "orvauto/ProgramTitle.h"
#include "orvauto/export/ExportExcelHelper.h"
#include "orvauto/export/ExportTextHelper.h"
#include "orvauto/export/ExportWordHelper.h"
#include "orvauto/export/MassUnit.h"

namespace orv {

namespace {

// Every labelled input is padded to this width in the text document.
constexpr int kPairWidth = 25;

// The choice's numeric value is the index into the table, so the enumerators and the texts share
// one order.
template <std::size_t N>
std::string ChoiceText(const std::array<std::string_view, N>& texts, auto choice) {
    return std::string(texts[static_cast<std::size_t>(choice)]);
}

void WriteInputs(TExportHelper& helper, const TCalculationInputs& in,
                 const TFormatSettings& settings) {
    helper.AddSection("Исходные данные");
    helper.AddPair("Расчет для: ", ChoiceText(kCountryTexts, in.Country), kPairWidth);
    // The truck flag selects index 1 of the vehicle texts, otherwise index 0.
    helper.AddPair("Автомобиль: ", ChoiceText(kVehicleKindTexts, in.Truck ? 1 : 0), kPairWidth);
    helper.AddPair("Дата расчета:", FormatDateDMY(in.Date, settings.DateSeparator), kPairWidth);
    helper.AddPair("Стоимость автомобиля:", in.Cost + " " + in.Rates.CostCurrency, kPairWidth);
    helper.AddPair("Объем двигателя:", in.Volume + " куб.см", kPairWidth);
    helper.AddPair("Мощность двигателя:",
                   in.Power + " " + ChoiceText(kPowerUnitTexts, in.PowerUnit), kPairWidth);
    helper.AddPair("Тип двигателя:", ChoiceText(kEngineTypeTexts, in.Engine), kPairWidth);
    helper.AddPair("Страна происхождения:", ChoiceText(kMadeInTexts, in.MadeIn), kPairWidth);
    helper.AddPair("Возраст автомобиля:", ChoiceText(kAutoAgeTexts, in.Age), kPairWidth);
    if (in.Truck) {
        // An unparsable weight counts as 0 only for choosing the unit text; the typed weight
        // itself is written unchanged.
        const long double mass = TryStrToFloat(in.TruckWeight, settings).value_or(0);
        helper.AddPair("Полная масса транспортного средства: ",
                       in.TruckWeight + " " + std::string(MassUnitText(mass)), kPairWidth);
    }
}

// The Belarusian rouble's rate is not part of the document.
void WriteRates(TExportHelper& helper, const TRateTexts& rates, const TFormatSettings& settings) {
    helper.AddSection("Курсы валют");
    helper.AddLine("  ЕВРО: " + rates.EuroCourse +
                   " РУБ, Курс валюты стоимости автомобиля: " + rates.CostCourse + " РУБ за " +
                   FormatFloat("0", rates.CourseQuantity, settings) + " " +
                   CurrencyCode(rates.CostCurrency) + ", ТЕНГЕ: " + rates.TengeCourse + " РУБ");
}

void WriteRow(TExportHelper& helper, std::string_view label, const TCalculatorModel& model,
              TPaymentRow row) {
    const TRowTexts& texts = model.Row(row);
    // The rate is always passed as present, even when empty, so the text export keeps its column;
    // only the final costs omit it.
    helper.AddPaymentRow(label, std::string_view(texts.Rate), texts.Val, texts.Rub);
}

void WritePayments(TExportHelper& helper, const TCalculationInputs& in,
                   const TCalculatorModel& model) {
    helper.AddSection("Таможенное оформление");
    WriteRow(helper, " Сбор за таможенное оформление: ", model, TPaymentRow::CustomsFee);
    // Physical persons pay the single customs rate instead of excise, duty and VAT; the total row
    // follows in both cases.
    if (in.Person == TPersonKind::Physical) {
        WriteRow(helper, " Единая таможенная ставка:      ", model, TPaymentRow::SingleCustomsRate);
    } else {
        WriteRow(helper, " Акциз:                         ", model, TPaymentRow::Excise);
        WriteRow(helper, " Таможенная пошлина:            ", model, TPaymentRow::CustomsDuty);
        WriteRow(helper, " НДС:                           ", model, TPaymentRow::Vat);
    }
    WriteRow(helper, " Всего:                         ", model, TPaymentRow::Total);

    // The recycling fee section is written only for Russia.
    if (in.Country == TCountry::Russia) {
        helper.AddSection("Утилизационный сбор");
        WriteRow(helper, " Утилизационный сбор:           ", model, TPaymentRow::Recycling);
    }

    helper.AddSection("Обеспечение уплаты таможенных платежей (за штуку)");
    WriteRow(helper, " Депозит:                       ", model, TPaymentRow::Deposit);

    // The final costs have no rate cell.
    helper.AddSection("Итоговые стоимости");
    // With no rate, the text exporter leaves the column out and the spreadsheet writes an empty
    // rate cell.
    const auto cost = [&](std::string_view label, TPaymentRow row) {
        const TRowTexts& texts = model.Row(row);
        helper.AddPaymentRow(label, std::nullopt, texts.Val, texts.Rub);
    };
    cost(" Стоимость без таможенного оформления:              ", TPaymentRow::CostWithoutCustoms);
    cost(" Стоимость с таможенным оформлением:                ", TPaymentRow::CostWithCustoms);
}

} // namespace

std::string_view ExportFileTitle(TExportKind kind) {
    switch (kind) {
    case TExportKind::Text:
        return "orvauto.txt";
    case TExportKind::Word:
        return "orvauto.rtf";
    case TExportKind::Excel:
        return "orvauto.xls";
    }
    // Reached only for a value outside the enumeration; the title is then empty.
    return {};
}

std::unique_ptr<TExportHelper> CreateExportHelper(TExportKind kind, std::string fileName) {
    switch (kind) {
    case TExportKind::Text:
        return std::make_unique<TExportTextHelper>(std::move(fileName));
    case TExportKind::Word:
        return std::make_unique<TExportWordHelper>(std::move(fileName));
    case TExportKind::Excel:
        return std::make_unique<TExportExcelHelper>(std::move(fileName));
    }
    // An unknown kind gives no helper.
    return {};
}

void WriteCalculation(TExportHelper& helper, const TCalculationInputs& inputs,
                      const TCalculatorModel& model) {
    const bool physical = inputs.Person == TPersonKind::Physical;
    // For a physical person, for example, the title reads "ОРВ Авто - расчет таможенных платежей
    // при ввозе автомобилей физическими лицами".
    helper.AddTitle(std::string(kProgramTitle) +
                    " - расчет таможенных платежей при ввозе автомобилей " +
                    (physical ? "физическими" : "юридическими") + " лицами");
    WriteInputs(helper, inputs, model.FormatSettings());
    WriteRates(helper, inputs.Rates, model.FormatSettings());
    WritePayments(helper, inputs, model);
}

bool ExportCalculation(TExportKind kind, const TCalculationInputs& inputs,
                       const TCalculatorModel& model, const std::string& fileName, bool open) {
    const std::unique_ptr<TExportHelper> helper = CreateExportHelper(kind, fileName);
    try {
        helper->Start();
        WriteCalculation(*helper, inputs, model);
        helper->Finish();
        helper->Close();
    } catch (...) {
        helper->Close();
        throw;
    }
    // When opening is not asked for, the export counts as successful without starting anything.
    return !open || helper->Open();
}

} // namespace orv
