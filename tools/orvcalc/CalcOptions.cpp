/*
 * Turns orvcalc's command line into TCalcOptions, starting from the calculator's default inputs
 * for today. Options that take a value are looked up in one map of setters and plain flags in
 * another. A value comes either after "=" in the same argument or as the next argument. Each
 * setter checks its value and throws EOrvError through Fail, so the first bad option stops
 * parsing. The check that --output needs --export runs only after all arguments are read.
 */
#include "tools/orvcalc/CalcOptions.h"

#include "calc/Currencies.h"
#include "calc/PaymentRates.h"
#include "foundation/core/Errors.h"
#include "foundation/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace orv {

// Help text; the value in parentheses after each option is its default.
const char* const kCalcUsage =
    "Использование: orvcalc [параметры]\n"
    "  --date ДД.ММ.ГГГГ       дата расчета (сегодня)\n"
    "  --country 0|1|2         Россия, Беларусь, Казахстан (0)\n"
    "  --person 0|1            физическое, юридическое лицо (0)\n"
    "  --truck                 грузовой автомобиль (легковой)\n"
    "  --age 0..3              меньше 3-х лет, от 3 до 5, от 5 до 7, больше 7 лет (1)\n"
    "  --cost N                стоимость (0)\n"
    "  --currency XXX          код валюты стоимости (USD)\n"
    "  --volume N              объем двигателя, куб.см (2000)\n"
    "  --power N               мощность двигателя (100)\n"
    "  --power-unit 0|1        л.с., кВт (0)\n"
    "  --engine 0|1            бензиновый, дизельный (0)\n"
    "  --made-in 0|1           Россия, иномарка (1)\n"
    "  --mass N                полная масса, тонн (7)\n"
    "  --no-customs-union      без соглашения таможенного союза\n"
    "  --euro T                курс евро\n"
    "  --cost-rate T           курс валюты стоимости\n"
    "  --quantity N            за сколько единиц валюты стоимости курс (1)\n"
    "  --tenge T               курс 100 тенге\n"
    "  --byr T                 курс 1000 белорусских рублей\n"
    "  --download              загрузить курсы валют на дату расчета с сайта ЦБ России\n"
    "  --yes                   ответить \"да\" на вопросы загрузки\n"
    "  --rates-host URL        адрес сервера курсов валют (настройка CbrHost)\n"
    "  --courses КАТАЛОГ       каталог курсов валют (Courses в каталоге программы)\n"
    "  --from-cache            курсы валют и количество из каталога курсов на дату расчета\n"
    "  --rates                 показать курсы валют на дату расчета из каталога курсов\n"
    "  --json                  результат в формате JSON\n"
    "  --export txt|rtf|xls    выгрузить расчет в Блокнот, Word или Excel\n"
    "  --output ФАЙЛ           записать выгрузку в этот файл, не открывая его\n"
    "  --help                  эта справка\n";

namespace {

// Every option error reads "orvcalc: <option>: <text>".
[[noreturn]] void Fail(const std::string& option, const std::string& what) {
    throw EOrvError("orvcalc: " + option + ": " + what);
}

// The whole value must be a decimal integer from 0 to last. For example, with last 3, "4" fails
// the range check and "1x" fails because end stops before the last character. An empty string
// fails on the conversion error, and "-1" parses but is below 0.
int Choice(const std::string& option, const std::string& value, int last) {
    int number = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0 || number > last)
        Fail(option,
             "ожидается число от 0 до " + std::to_string(last) + ", указано \"" + value + "\"");
    return number;
}

// A number of a number field, given back in the locale's own form.
std::string FieldNumber(const std::string& option, const std::string& value, long double maximum,
                        const TFormatSettings& settings) {
    // Both '.' and ',' become the locale's separator, so "12.5" reaches a comma locale as "12,5".
    // The text, not the number, is returned, and the accepted range includes 0 and maximum.
    std::string local;
    for (const char ch : value) {
        if (ch == '.' || ch == ',')
            local += settings.DecimalSeparator;
        else
            local += ch;
    }
    const auto number = TryStrToFloat(local, settings);
    if (!number || *number < 0 || *number > maximum)
        Fail(option, "ожидается число от 0 до " + FormatFloat("0", maximum, settings) +
                         ", указано \"" + value + "\"");
    return local;
}

// A rate text as the calculation reads it; one it would take for a negative or
// an endless number is refused.
std::string Rate(const std::string& option, const std::string& value,
                 const TFormatSettings& settings) {
    // The value is read the way the calculation reads rates. NaN and infinity fail isfinite,
    // negatives fail the sign check, and the text is returned unchanged.
    const long double rate = ReadRateText(value, settings);
    if (!std::isfinite(rate) || rate < 0)
        Fail(option, "ожидается курс не меньше 0, указано \"" + value + "\"");
    return value;
}

} // namespace

TCalcOptions ParseCalcOptions(const std::vector<std::string>& arguments,
                              const TFormatSettings& settings, TDateTime today) {
    TCalcOptions options;
    // The setters capture in and options by reference, so they write straight into the options
    // that are returned.
    TCalculationInputs& in = options.Inputs;
    in = DefaultCalculationInputs(today);

    using TSetter = std::function<void(const std::string& option, const std::string& value)>;
    const std::map<std::string, TSetter> withValue = {
        {"--date",
         [&](const auto& o, const auto& v) {
             // A copy of the settings with '.' as date separator lets ДД.ММ.ГГГГ parse whatever
             // the locale's separator is.
             TFormatSettings dotted = settings;
             dotted.DateSeparator = '.';
             const auto date = ParseDateDMY(v, dotted);
             if (!date)
                 Fail(o, "ожидается дата ДД.ММ.ГГГГ, указано \"" + v + "\"");
             in.Date = *date;
         }},
        {"--country",
         [&](const auto& o, const auto& v) { in.Country = TCountry(Choice(o, v, 2)); }},
        {"--person",
         [&](const auto& o, const auto& v) { in.Person = TPersonKind(Choice(o, v, 1)); }},
        {"--age", [&](const auto& o, const auto& v) { in.Age = TAutoAge(Choice(o, v, 3)); }},
        {"--cost",
         [&](const auto& o, const auto& v) { in.Cost = FieldNumber(o, v, 2147483647, settings); }},
        {"--currency",
         [&](const auto& o, const auto& v) {
             // An unknown code gives empty text and is refused. The currency's text is stored, not
             // the code as typed.
             const std::string_view text = CurrencyTextOfCode(v);
             if (text.empty())
                 Fail(o, "неизвестный код валюты \"" + v + "\"");
             in.Rates.CostCurrency = text;
         }},
        {"--volume",
         [&](const auto& o, const auto& v) { in.Volume = FieldNumber(o, v, 1000000, settings); }},
        {"--power",
         [&](const auto& o, const auto& v) { in.Power = FieldNumber(o, v, 1000000, settings); }},
        {"--power-unit",
         [&](const auto& o, const auto& v) { in.PowerUnit = TPowerUnit(Choice(o, v, 1)); }},
        {"--engine",
         [&](const auto& o, const auto& v) { in.Engine = TEngineType(Choice(o, v, 1)); }},
        {"--made-in", [&](const auto& o, const auto& v) { in.MadeIn = TMadeIn(Choice(o, v, 1)); }},
        {"--mass",
         [&](const auto& o, const auto& v) { in.TruckWeight = FieldNumber(o, v, 1000, settings); }},
        {"--euro",
         [&](const auto& o, const auto& v) { in.Rates.EuroCourse = Rate(o, v, settings); }},
        {"--cost-rate",
         [&](const auto& o, const auto& v) { in.Rates.CostCourse = Rate(o, v, settings); }},
        {"--tenge",
         [&](const auto& o, const auto& v) { in.Rates.TengeCourse = Rate(o, v, settings); }},
        {"--byr", [&](const auto& o,
                      const auto& v) { in.Rates.BelarusRoubleCourse = Rate(o, v, settings); }},
        {"--rates-host", [&](const auto&, const auto& v) { options.RatesHost = v; }},
        {"--courses", [&](const auto&, const auto& v) { options.CoursesDir = v; }},
        {"--quantity",
         [&](const auto& o, const auto& v) {
             // The whole value must be an integer of at least 1, for example "100".
             int quantity = 0;
             const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), quantity);
             if (error != std::errc() || end != v.data() + v.size() || quantity < 1)
                 Fail(o, "ожидается целое число не меньше 1, указано \"" + v + "\"");
             in.Rates.CourseQuantity = quantity;
         }},
        {"--export",
         [&](const auto& o, const auto& v) {
             const std::map<std::string, TExportKind> kinds = {{"txt", TExportKind::Text},
                                                               {"rtf", TExportKind::Word},
                                                               {"xls", TExportKind::Excel}};
             const auto kind = kinds.find(v);
             if (kind == kinds.end())
                 Fail(o, "ожидается txt, rtf или xls, указано \"" + v + "\"");
             options.Export = kind->second;
         }},
        {"--output",
         [&](const auto& o, const auto& v) {
             // This rejects "--output=", which gives an empty value.
             if (v.empty())
                 Fail(o, "не указано значение");
             options.Output = v;
         }},
    };
    const std::map<std::string, std::function<void()>> flags = {
        {"--truck", [&] { in.Truck = true; }},
        {"--no-customs-union", [&] { in.CustomsUnion = false; }},
        {"--json", [&] { options.Json = true; }},
        {"--download", [&] { options.Download = true; }},
        {"--yes", [&] { options.Yes = true; }},
        {"--from-cache", [&] { options.FromCache = true; }},
        {"--rates", [&] { options.Rates = true; }},
        {"--help", [&] { options.Help = true; }},
    };

    // Later occurrences override earlier ones, so with two --cost options the last one wins.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        // Only arguments starting with "--" are split, at the first '='. For example,
        // "--date=25.04.2014" gives option "--date", and "--output=a=b" gives value "a=b". An
        // argument such as "x=1" stays whole and is reported as unknown.
        if (const std::size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        // Flags are checked first; an attached value on a flag is an error.
        if (const auto flag = flags.find(option); flag != flags.end()) {
            if (value)
                Fail(option, "параметр не принимает значения");
            flag->second();
            continue;
        }
        const auto setter = withValue.find(option);
        if (setter == withValue.end())
            throw EOrvError("orvcalc: неизвестный параметр \"" + option +
                            "\" (список параметров: orvcalc --help)");
        // Without "=", the next argument is taken verbatim even if it starts with "--". So
        // "--courses --truck" sets the folder to "--truck".
        if (!value) {
            if (i + 1 >= arguments.size())
                Fail(option, "не указано значение");
            value = arguments[++i];
        }
        setter->second(option, *value);
    }
    // Checked after the loop, so --export may come before or after --output.
    if (!options.Output.empty() && !options.Export)
        Fail("--output", "требуется параметр --export");
    return options;
}

} // namespace orv
