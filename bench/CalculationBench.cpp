// One full calculation, from the frame's inputs to every row text.

#include "calc/CalculatorModel.h"

#include <benchmark/benchmark.h>

namespace {

orv::TCalculationInputs JuridicalInputs() {
    // Starts from the defaults for the date and then overrides what a juridical calculation reads.
    // The rates are text with a comma decimal separator, matching the Russian format settings used
    // below.
    orv::TCalculationInputs in = orv::DefaultCalculationInputs(orv::EncodeDate(2013, 3, 15));
    in.Person = orv::TPersonKind::Juridical;
    in.Age = orv::TAutoAge::Under3;
    in.Cost = "25000";
    in.Power = "180";
    in.Rates.EuroCourse = "40,1235";
    in.Rates.CostCourse = "30,5";
    in.Rates.TengeCourse = "20,1";
    in.Rates.BelarusRoubleCourse = "3,5";
    return in;
}

void FullCalculation(benchmark::State& state) {
    orv::TCalculatorModel model(orv::TFormatSettings::Russian());
    const orv::TCalculationInputs inputs = JuridicalInputs();
    for (auto _ : state) {
        model.Calculate(inputs);
        // A row is read after each Calculate, so the result counts as used.
        benchmark::DoNotOptimize(model.Row(orv::TPaymentRow::CostWithCustoms));
    }
}
BENCHMARK(FullCalculation);

} // namespace
