// Each export of one calculation to memory: the whole call sequence and the
// completed document, without the file.

#include "orvauto/export/AutoExport.h"

#include <benchmark/benchmark.h>

namespace {

void ExportToMemory(benchmark::State& state, orv::TExportKind kind) {
    orv::TCalculationInputs in = orv::DefaultCalculationInputs(orv::EncodeDate(2024, 3, 15));
    in.Person = orv::TPersonKind::Juridical;
    in.Cost = "25000";
    in.Rates.EuroCourse = "99,5";
    in.Rates.CostCourse = "91,7";
    in.Rates.TengeCourse = "20,1";
    orv::TCalculatorModel model(orv::TFormatSettings::Russian());
    // The calculation runs once, before the loop, so only the export is timed.
    model.Calculate(in);
    for (auto _ : state) {
        // A fresh helper each iteration times the whole sequence Start, WriteCalculation,
        // TakeDocument, Close, in that order.
        const auto helper = orv::CreateExportHelper(kind, "C:\\orvauto");
        helper->Start();
        orv::WriteCalculation(*helper, in, model);
        benchmark::DoNotOptimize(helper->TakeDocument());
        helper->Close();
    }
}
// BENCHMARK_CAPTURE registers ExportToMemory once per export kind, named by its second argument.
BENCHMARK_CAPTURE(ExportToMemory, Text, orv::TExportKind::Text);
BENCHMARK_CAPTURE(ExportToMemory, Word, orv::TExportKind::Word);
BENCHMARK_CAPTURE(ExportToMemory, Excel, orv::TExportKind::Excel);

} // namespace
