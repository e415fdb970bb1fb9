#pragma once

#include "calc/CalculatorModel.h"
#include "orvauto/export/ExportHelper.h"

#include <memory>
#include <string>
#include <string_view>

// The export of a calculation: the calculator's three export buttons and
// orvcalc's --export run this one sequence over the texts the calculator
// shows.
namespace orv {

enum class TExportKind { Text, Word, Excel };

// "orvauto.txt", "orvauto.rtf", "orvauto.xls": the fixed names in the
// program's temporary folder, replaced by each export.
std::string_view ExportFileTitle(TExportKind kind);

std::unique_ptr<TExportHelper> CreateExportHelper(TExportKind kind, std::string fileName);

// Everything between Start and Finish: title, inputs, rates, payments.
void WriteCalculation(TExportHelper& helper, const TCalculationInputs& inputs,
                      const TCalculatorModel& model);

// Start, the calculation, Finish and Close, then Open when `open` is set.
// A failure closes the exporter, leaves the previous file as it was and
// raises the error; nothing is opened then. False when the document was
// written but could not be opened (the message has been shown).
bool ExportCalculation(TExportKind kind, const TCalculationInputs& inputs,
                       const TCalculatorModel& model, const std::string& fileName, bool open);

} // namespace orv
