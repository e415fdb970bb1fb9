/*
 * Exports a calculation to an old-format Excel file and reads it back with python3-xlrd, run
 * through popen. It then compares the title, the country, the cost line and every payment row
 * against the texts of the TCalculatorModel that was exported. ReadCells turns the reader's "row,
 * column, text" lines, separated by tabs, into a map keyed by (row, column) from zero. Only cells
 * that are not empty appear in that map.
 */
#include "orvauto/export/AutoExport.h"
#include "platform/machine/PathMapping.h"
#include "tests/support/TestRoot.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Debian's reader of old Excel files (python3-xlrd), independent of our
// writer; it decodes the texts by the file's code page record.
constexpr const char* kReader = "/usr/bin/python3 -c \"import sys, xlrd\n"
                                "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                "for r in range(s.nrows):\n"
                                "    for c in range(s.ncols):\n"
                                "        v = s.cell_value(r, c)\n"
                                "        if v != '': print(r, c, v, sep='\\t')\" ";

using TCells = std::map<std::pair<int, int>, std::string>;

// Each line is split at its first two tabs. A text after the second tab keeps any tabs of its own.
TCells ReadCells(const fs::path& file) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen((kReader + ("'" + file.string() + "'")).c_str(), "r"), ::pclose);
    std::string output;
    char chunk[4096];
    // Reads in 4 KiB chunks until fread returns 0 at the end of the reader's output.
    for (std::size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
        output.append(chunk, n);
    TCells cells;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        cells[{std::stoi(line.substr(0, tab1)), std::stoi(line.substr(tab1 + 1, tab2))}] =
            line.substr(tab2 + 1);
    }
    return cells;
}

TEST(XlsReadBack, AnIndependentReaderFindsTheModelsTexts) {
    test::TTestRoot root;
    TCalculationInputs in = DefaultCalculationInputs(EncodeDate(2024, 3, 15));
    in.Person = TPersonKind::Juridical;
    in.Cost = "20000";
    in.Rates.EuroCourse = "99,5";
    in.Rates.CostCourse = "91,7";
    in.Rates.TengeCourse = "20,1";
    TCalculatorModel model(TFormatSettings::Russian());
    model.Calculate(in);
    // The file goes beside the root's directory. FullWindowsPath gives the exporter the Windows
    // form of that host path.
    const fs::path file = root.Dir().parent_path() / "orvauto.xls";
    ASSERT_TRUE(
        ExportCalculation(TExportKind::Excel, in, model, FullWindowsPath(file.string()), false));

    const TCells cells = ReadCells(file);
    ASSERT_FALSE(cells.empty()) << "python3-xlrd did not read the file";
    EXPECT_EQ(cells.at({0, 0}), "ОРВ Авто - расчет таможенных платежей при ввозе автомобилей "
                                "юридическими лицами");
    EXPECT_EQ(cells.at({5, 1}), "Расчет для:");
    // The default country, in the form the sentence "Расчет для:" needs.
    EXPECT_EQ(cells.at({5, 2}), "России");
    // The cost cell joins the cost and the currency text with a blank.
    EXPECT_EQ(cells.at({8, 2}), "20000 USD - Доллары США");

    // Each payment row, found by its label, shows the model's three texts.
    const std::pair<const char*, TPaymentRow> rows[] = {
        {"Сбор за таможенное оформление:", TPaymentRow::CustomsFee},
        {"Акциз:", TPaymentRow::Excise},
        {"Таможенная пошлина:", TPaymentRow::CustomsDuty},
        {"НДС:", TPaymentRow::Vat},
        {"Всего:", TPaymentRow::Total},
        {"Утилизационный сбор:", TPaymentRow::Recycling},
        {"Депозит:", TPaymentRow::Deposit},
        {"Стоимость без таможенного оформления:", TPaymentRow::CostWithoutCustoms},
        {"Стоимость с таможенным оформлением:", TPaymentRow::CostWithCustoms},
    };
    // A label is looked for in column 1 of any row. If it appears twice, the last row found is
    // used.
    for (const auto& [label, row] : rows) {
        int found = -1;
        for (const auto& [place, text] : cells)
            if (place.second == 1 && text == label)
                found = place.first;
        ASSERT_GE(found, 0) << label;
        const TRowTexts& texts = model.Row(row);
        // A cell the reader left out counts as an empty text, so an empty model text matches it.
        const auto cell = [&](int column) {
            const auto it = cells.find({found, column});
            return it == cells.end() ? std::string() : it->second;
        };
        EXPECT_EQ(cell(2), texts.Rate) << label;
        EXPECT_EQ(cell(3), texts.Rub) << label;
        EXPECT_EQ(cell(4), texts.Val) << label;
        // The roubles text is never empty, so each row is checked against a value that was
        // actually written.
        EXPECT_FALSE(texts.Rub.empty()) << label;
    }
}

} // namespace
} // namespace orv
