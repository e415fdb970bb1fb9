/*
 * Converts the calculator inputs to and from one ini section. Loading starts from the defaults for
 * today, reads each key with its own default, maps stored integers to enums with a fallback, and
 * then derives the cost, volume, power and mass texts from the stored numbers through
 * FrameNumberText. Saving writes the same keys, taking the four numbers from Numbers rather than
 * from the texts, so the texts are rebuilt on each load.
 */
#include "orvauto/frame/FrameInputs.h"

#include "calc/Currencies.h"
#include "foundation/text/NumberFormat.h"

namespace orv {

namespace {

// An index inside 0..count-1 becomes that enumerator and anything else becomes the default; with
// count 2, a stored 5 or -1 gives defaultValue.
template <typename E> E ChoiceOf(int index, int count, E defaultValue) {
    return index >= 0 && index < count ? static_cast<E>(index) : defaultValue;
}

} // namespace

std::string FrameNumberText(double value, const TFormatSettings& settings) {
    // Up to eight decimals, none when the value is whole: 2000 gives "2000", and 7.25 gives "7.25"
    // or "7,25" depending on the separator.
    return FormatFloat("0.########", value, settings);
}

TFrameInputs LoadFrameInputs(const TCustomIniFile& ini, TDateTime today,
                             const TFormatSettings& settings) {
    const std::string_view s = kFrameSection;
    TFrameInputs loaded;
    TCalculationInputs& in = loaded.Inputs;
    in = DefaultCalculationInputs(today);
    in.Truck = ini.ReadBool(s, "Truck", false);
    const int country = ini.ReadInteger(s, "Country", 0);
    // 0 and 1 pick Russia and Belarus; every other value, negative ones included, gives
    // Kazakhstan.
    in.Country = country == 0   ? TCountry::Russia
                 : country == 1 ? TCountry::Belarus
                                : TCountry::Kazakhstan;
    // Any non-zero PersonType counts as juridical.
    in.Person =
        ini.ReadInteger(s, "PersonType", 0) != 0 ? TPersonKind::Juridical : TPersonKind::Physical;
    TFrameNumbers& n = loaded.Numbers;
    n.Cost = ini.ReadFloat(s, "Cost", 0);
    // Ini files lose a value's trailing blanks, which some list texts have:
    // the text stored stands for the list text of its code.
    in.Rates.CostCurrency = ini.ReadString(s, "CostCurrency", kDefaultCostCurrency);
    // When the code has no list text, the stored text stays as read.
    if (const std::string_view listed = CurrencyTextOfCode(CurrencyCode(in.Rates.CostCurrency));
        !listed.empty())
        in.Rates.CostCurrency = listed;
    n.Volume = ini.ReadFloat(s, "Volume", 2000);
    n.Power = ini.ReadFloat(s, "Power", 100);
    in.PowerUnit = ChoiceOf(ini.ReadInteger(s, "PowerUnit", 0), 2, TPowerUnit::HorsePower);
    in.Engine = ChoiceOf(ini.ReadInteger(s, "EngineType", 0), 2, TEngineType::Petrol);
    n.Weight = ini.ReadFloat(s, "Weight", 7);
    in.MadeIn = ChoiceOf(ini.ReadInteger(s, "MadeIn", 1), 2, TMadeIn::Foreign);
    in.Age = ChoiceOf(ini.ReadInteger(s, "AutoAge", 1), 4, TAutoAge::From3To5);
    // The rates are kept as the texts typed, empty when absent.
    in.Rates.EuroCourse = ini.ReadString(s, "EuroCourse", "");
    in.Rates.CostCourse = ini.ReadString(s, "CostCourse", "");
    in.Rates.TengeCourse = ini.ReadString(s, "TengeCourse", "");
    in.Rates.BelarusRoubleCourse = ini.ReadString(s, "BelarusRoubleCourse", "");
    in.Cost = FrameNumberText(n.Cost, settings);
    in.Volume = FrameNumberText(n.Volume, settings);
    in.Power = FrameNumberText(n.Power, settings);
    in.TruckWeight = FrameNumberText(n.Weight, settings);
    return loaded;
}

void SaveFrameInputs(TCustomIniFile& ini, const TFrameInputs& inputs) {
    const std::string_view s = kFrameSection;
    const TCalculationInputs& in = inputs.Inputs;
    ini.WriteBool(s, "Truck", in.Truck);
    ini.WriteInteger(s, "Country", static_cast<int>(in.Country));
    ini.WriteInteger(s, "PersonType", in.Person == TPersonKind::Juridical ? 1 : 0);
    ini.WriteFloat(s, "Cost", inputs.Numbers.Cost);
    ini.WriteString(s, "CostCurrency", in.Rates.CostCurrency);
    ini.WriteFloat(s, "Volume", inputs.Numbers.Volume);
    ini.WriteFloat(s, "Power", inputs.Numbers.Power);
    ini.WriteInteger(s, "PowerUnit", static_cast<int>(in.PowerUnit));
    ini.WriteInteger(s, "EngineType", static_cast<int>(in.Engine));
    ini.WriteFloat(s, "Weight", inputs.Numbers.Weight);
    ini.WriteInteger(s, "MadeIn", static_cast<int>(in.MadeIn));
    ini.WriteInteger(s, "AutoAge", static_cast<int>(in.Age));
    ini.WriteString(s, "EuroCourse", in.Rates.EuroCourse);
    ini.WriteString(s, "CostCourse", in.Rates.CostCourse);
    ini.WriteString(s, "TengeCourse", in.Rates.TengeCourse);
    ini.WriteString(s, "BelarusRoubleCourse", in.Rates.BelarusRoubleCourse);
}

} // namespace orv
