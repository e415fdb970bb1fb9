/*
 * Turns a calculator frame's inputs into payment amounts and the texts of each payment row.
 * CalculatePayments builds a TPaymentCalculator whose Run parses the rates and the cost, builds a
 * TAutoPaymentRequest, and lets CreateAutoPaymentParams choose the parameter set. Run then fills
 * the rows in a fixed order: fee, duty, excise and VAT (for juridical persons only), recycling,
 * totals and deposit. Each step stores its amounts in Out.Results and its rate, rouble and
 * currency texts through Write. Later steps read the amounts that earlier ones set.
 */
#include "calc/AutoTools.h"

#include "calc/AutoTypes.h"
#include "foundation/core/Errors.h"
#include "foundation/text/NumberFormat.h"

#include <array>
#include <cmath>
#include <utility>

namespace orv {

namespace {

// Run throws for any date before this one, before it parses anything.
const TDateTime kFirstCalculationDate = EncodeDate(2004, 1, 1);
// From this date on the deposit is fixed in roubles instead of euro.
const TDateTime kDepositSwitchDate = EncodeDate(2007, 2, 4);

// Trucks are looked up by weight, and cars of juridical persons by engine volume. Cars of physical
// persons get a fixed 0.1 or 0.15. Only the Under3 age counts as new. Example: a juridical car of
// 1800 cm3 aged From3To5 falls in the 2000 band, giving 8.26, so Recycling charges 20000 * 8.26 =
// 165,200 roubles.
long double RecyclingFactor(const TCalculationInputs& inputs, long double volume,
                            long double truckWeight) {
    const bool isNew = inputs.Age == TAutoAge::Under3;
    struct TBand {
        long double Limit;
        long double New;
        long double Older;
    };
    // Band limits are ascending and a value equal to a limit belongs to that band. Above the last
    // limit the two fallback factors apply; for example, a 400-tonne truck gets 37 when new and 40
    // when older.
    const auto pick = [isNew](const auto& bands, long double value, long double newAbove,
                              long double olderAbove) {
        for (const TBand& band : bands)
            if (value <= band.Limit)
                return isNew ? band.New : band.Older;
        return isNew ? newAbove : olderAbove;
    };
    if (inputs.Truck) {
        static constexpr std::array<TBand, 9> kTrucks = {{
            {2.5L, 0.5L, 0.88L},
            {3.5L, 0.8L, 1.25L},
            {5, 1.0L, 1.6L},
            {8, 1.1L, 4.56L},
            {12, 1.34L, 6.91L},
            {20, 1.47L, 10.06L},
            {50, 2.9L, 11.8L},
            {80, 13.6L, 30.98L},
            {350, 25, 32},
        }};
        return pick(kTrucks, truckWeight, 37, 40);
    }
    if (inputs.Person == TPersonKind::Physical)
        return isNew ? 0.1L : 0.15L;
    static constexpr std::array<TBand, 4> kJuridicalCars = {{
        {1000, 0.86L, 5.3L},
        {2000, 1.34L, 8.26L},
        {3000, 2.56L, 16.12L},
        {3500, 3.47L, 28.5L},
    }};
    return pick(kJuridicalCars, volume, 5.5L, 35.01L);
}

class TPaymentCalculator {
public:
    TPaymentCalculator(const TCalculationInputs& inputs, const TFormatSettings& settings)
        : Inputs(inputs), Settings(settings) {}

    // Out is moved out at the end, so each calculator serves one Run, which is how
    // CalculatePayments uses it.
    TPaymentCalculation Run() {
        if (Inputs.Date < kFirstCalculationDate)
            throw EOrvError(kDateTooEarlyMessage);
        Out.Rates = ReadPaymentRates(Inputs.Rates, Settings);
        TAutoPaymentResults& results = Out.Results;
        results.CostValue = Number(Inputs.Cost);
        results.CostRub = results.CostValue * Out.Rates.CostRate;
        // Without a euro rate, CostEuro stays 0 instead of dividing by zero.
        results.CostEuro = Out.Rates.EuroRate > 0 ? results.CostRub / Out.Rates.EuroRate : 0;
        // Request copies CostRub and CostEuro, so it must run after they are set above.
        Req = Request();
        const auto params = CreateAutoPaymentParams(Inputs.Person, Inputs.Truck, Inputs.Age, Req);
        Out.ParamsClass = params->ClassName();
        Fee(*params);
        Duty(*params);
        // Excise must precede Vat because the VAT base includes ExciseRub. For physical persons
        // both amounts keep their zero defaults and their rows are not written.
        if (Inputs.Person == TPersonKind::Juridical) {
            Excise(*params);
            Vat(*params);
        }
        // Recycling must run before Totals, which add RecyclingRub into the two cost rows.
        Recycling();
        Totals();
        Deposit(*params);
        return std::move(Out);
    }

private:
    long double Number(const std::string& text) const {
        // Text that does not parse, such as an empty field, counts as 0 instead of raising an
        // error.
        return TryStrToFloat(text, Settings).value_or(0);
    }

    TAutoPaymentRequest Request() const {
        TAutoPaymentRequest request;
        request.CostRub = Out.Results.CostRub;
        request.CostEuro = Out.Results.CostEuro;
        request.CustomsUnion = Inputs.CustomsUnion;
        request.Diesel = Inputs.Engine == TEngineType::Diesel;
        // The enums are copied as their numbers, matching the request's encoding (MadeIn 0 Russia,
        // 1 foreign; PowerUnit 0 hp, 1 kW).
        request.MadeIn = static_cast<std::int32_t>(Inputs.MadeIn);
        request.Date = Inputs.Date;
        request.Power = Number(Inputs.Power);
        request.PowerUnit = static_cast<std::int32_t>(Inputs.PowerUnit);
        request.Volume = Number(Inputs.Volume);
        request.TruckWeight = Number(Inputs.TruckWeight);
        request.Country = static_cast<std::int32_t>(Inputs.Country);
        return request;
    }

    // Division by the cost currency's rate; 0 while the rate is not known.
    long double PerCostRate(long double roubles) const {
        return Out.Rates.CostRate > 0 ? roubles / Out.Rates.CostRate : 0;
    }

    std::string Money(long double value) const {
        return FormatFloat(kMoneyPicture, value, Settings);
    }
    std::string Rate(long double value) const { return FormatFloat(kRatePicture, value, Settings); }
    std::string RubText(long double value) const { return Money(value) + " РУБ"; }
    std::string ValText(long double value) const {
        return Money(value) + " " + Out.Rates.CurrencyCode;
    }

    // A currency amount derived from a rouble amount means nothing while the
    // cost currency's rate is unknown, so it is shown only with a rate.
    std::string Shown(long double roubles, long double value) const {
        return roubles > 0 && Out.Rates.CostRate > 0 ? ValText(value) : std::string();
    }

    // The Written bit records which rows this calculation set. Rows that Run skips keep their bit
    // clear.
    void Write(TPaymentRow row, std::string rate, std::string rub, std::string val) {
        TRowTexts& texts = Out.Texts[RowIndex(row)];
        texts.Rate = std::move(rate);
        texts.Rub = std::move(rub);
        texts.Val = std::move(val);
        Out.Written.set(RowIndex(row));
    }

    void Fee(const TAutoPaymentParams& params) {
        TAutoPaymentResults& results = Out.Results;
        const int fee = params.GetCustomsFee();
        results.FeeRub = fee;
        std::string val;
        // Without a cost-currency rate, FeeVal stays 0 and the currency text is left empty.
        if (Out.Rates.CostRate > 0) {
            results.FeeVal = results.FeeRub / Out.Rates.CostRate;
            val = ValText(results.FeeVal);
        }
        Write(TPaymentRow::CustomsFee, std::to_string(fee) + " РУБ", RubText(results.FeeRub),
              std::move(val));
    }

    void Duty(const TAutoPaymentParams& params) {
        TAutoPaymentResults& results = Out.Results;
        const TDutyRate duty = params.GetDutyRate();
        // The larger of the percentage of the cost and the per-cm3 minimum wins, and a tie goes to
        // the percentage. Example: cost value 10,000 at CostRate 80 with 54% gives 432,000
        // roubles, while 2000 cm3 at 2.5 euro and EuroRate 90 gives 450,000. The volume branch
        // wins, and DutyVal is 450,000 / 80 = 5,625.
        const long double byPercent = results.CostValue * duty.Percent / 100;
        const long double byPercentRub = byPercent * Out.Rates.CostRate;
        const long double byVolumeRub = Req.Volume * duty.MinEuroPerCm3 * Out.Rates.EuroRate;
        std::string rate;
        if (byPercentRub >= byVolumeRub) {
            results.DutyRub = byPercentRub;
            results.DutyVal = byPercent;
            rate = std::to_string(duty.Percent) + "%";
        } else {
            results.DutyRub = byVolumeRub;
            results.DutyVal = PerCostRate(byVolumeRub);
            rate = Rate(duty.MinEuroPerCm3) + " ЕВРО/СМ3";
        }
        // A physical person's duty is shown in the single customs rate row.
        const TPaymentRow row = Inputs.Person == TPersonKind::Physical
                                    ? TPaymentRow::SingleCustomsRate
                                    : TPaymentRow::CustomsDuty;
        Write(row, std::move(rate), RubText(results.DutyRub),
              results.DutyVal > 0 ? ValText(results.DutyVal) : std::string());
    }

    // Horsepower for the excise: the whole part of the power, kW converted after it.
    long double ExciseHorsePower() const {
        // Example: 100.9 kW is truncated to 100, which gives 133.33 hp.
        const long double whole = std::trunc(Req.Power);
        return Inputs.PowerUnit == TPowerUnit::Kilowatt ? whole / 0.75L : whole;
    }

    void Excise(const TAutoPaymentParams& params) {
        TAutoPaymentResults& results = Out.Results;
        const long double rate = params.GetExciseRate();
        // The negated comparison is also true for a NaN rate, which then writes an empty row.
        if (!(rate > 0)) {
            results.ExciseRub = 0;
            Write(TPaymentRow::Excise, {}, {}, {});
            return;
        }
        std::string rateText;
        // The Kazakhstan branch charges by whole cm3 at the tenge rate. Its text shows the rate
        // times 100, while the amount uses the rate itself.
        switch (Inputs.Country) {
        case TCountry::Russia:
            results.ExciseRub = rate * ExciseHorsePower();
            rateText = Rate(rate) + " РУБ/Л.С.";
            break;
        case TCountry::Belarus:
            results.ExciseRub = ExciseHorsePower() * rate * (Out.Rates.BelarusRoubleRate / 1000);
            rateText = Rate(rate) + " БЕЛ.РУБ/Л.С.";
            break;
        case TCountry::Kazakhstan:
            results.ExciseRub = std::trunc(Req.Volume) * rate * Out.Rates.TengeRate;
            rateText = Rate(rate * 100) + " ТЕНГЕ/СМ3";
            break;
        }
        results.ExciseVal = PerCostRate(results.ExciseRub);
        Write(TPaymentRow::Excise, std::move(rateText), RubText(results.ExciseRub),
              Shown(results.ExciseRub, results.ExciseVal));
    }

    void Vat(const TAutoPaymentParams& params) {
        TAutoPaymentResults& results = Out.Results;
        const long double rate = params.GetVatRate();
        if (!(rate > 0)) {
            results.VatRub = 0;
            Write(TPaymentRow::Vat, {}, {}, {});
            return;
        }
        // The fee is not part of the base.
        results.VatRub = (results.CostRub + results.DutyRub + results.ExciseRub) * rate / 100;
        results.VatVal = PerCostRate(results.VatRub);
        Write(TPaymentRow::Vat, Rate(rate) + "%", RubText(results.VatRub),
              Shown(results.VatRub, results.VatVal));
    }

    void Recycling() {
        TAutoPaymentResults& results = Out.Results;
        results.RecyclingRub = 0;
        results.RecyclingVal = 0;
        // Only Russia has a recycling charge. Other countries get zero amounts and an empty row.
        if (Inputs.Country != TCountry::Russia) {
            Write(TPaymentRow::Recycling, {}, {}, {});
            return;
        }
        // The charge is this base times the factor from RecyclingFactor.
        const long double base = Inputs.Truck ? 150000 : 20000;
        const long double factor = RecyclingFactor(Inputs, Req.Volume, Req.TruckWeight);
        results.RecyclingRub = base * factor;
        results.RecyclingVal = PerCostRate(results.RecyclingRub);
        Write(TPaymentRow::Recycling, Rate(base) + " РУБ. * " + Rate(factor),
              RubText(results.RecyclingRub), ValText(results.RecyclingVal));
    }

    void Totals() {
        TAutoPaymentResults& r = Out.Results;
        // The totals hold fee, duty, excise and VAT only. Recycling is added separately into both
        // cost rows, and the deposit is never summed.
        r.TotalRub = r.FeeRub + r.DutyRub + r.ExciseRub + r.VatRub;
        r.TotalVal = r.FeeVal + r.DutyVal + r.ExciseVal + r.VatVal;
        Write(TPaymentRow::Total, {}, RubText(r.TotalRub), ValText(r.TotalVal));
        Write(TPaymentRow::CostWithoutCustoms, {}, RubText(r.CostRub + r.RecyclingRub),
              ValText(r.CostValue + r.RecyclingVal));
        Write(TPaymentRow::CostWithCustoms, {}, RubText(r.CostRub + r.TotalRub + r.RecyclingRub),
              ValText(r.CostValue + r.TotalVal + r.RecyclingVal));
    }

    void Deposit(const TAutoPaymentParams& params) {
        std::string rate;
        // From the switch date the deposit is taken in roubles. Before it, the euro deposit is
        // converted at EuroRate, which gives 0 when that rate is 0.
        if (Inputs.Date >= kDepositSwitchDate) {
            const int deposit = params.GetDepositRub();
            rate = std::to_string(deposit) + " РУБ";
            Out.DepositRub = deposit;
        } else {
            const int deposit = params.GetDepositEuro();
            rate = std::to_string(deposit) + " ЕВРО";
            Out.DepositRub = deposit * Out.Rates.EuroRate;
        }
        Write(TPaymentRow::Deposit, std::move(rate), RubText(Out.DepositRub),
              Out.Rates.CostRate > 0 ? ValText(Out.DepositRub / Out.Rates.CostRate)
                                     : std::string());
    }

    // Inputs and Settings are references, so the calculator must not outlive the arguments of
    // CalculatePayments, which keeps it a temporary.
    const TCalculationInputs& Inputs;
    const TFormatSettings& Settings;
    TAutoPaymentRequest Req;
    TPaymentCalculation Out;
};

} // namespace

TPaymentCalculation CalculatePayments(const TCalculationInputs& inputs,
                                      const TFormatSettings& settings) {
    return TPaymentCalculator(inputs, settings).Run();
}

// The three sum rows carry no rate text; Totals writes an empty rate for each of them.
bool RowHasRate(TPaymentRow row) {
    return row != TPaymentRow::Total && row != TPaymentRow::CostWithoutCustoms &&
           row != TPaymentRow::CostWithCustoms;
}

} // namespace orv
